/*
 * Fills an empty catalogue database with rows worked out from a row index and a Scale, so that
 * equal scales give equal rows. GenerateCatalogue makes the file and hands it to FillCatalogue,
 * which runs the fill functions on one connection inside one transaction and afterwards records
 * the file's length. The fill functions share a Fill: the earlier ones leave in it the names and
 * works they wrote, and fillRecordings picks from these by position, so it has to run last. Rows
 * refer to one another by name and title text, which must therefore come out identical wherever it
 * is used. Random numbers are drawn only while recordings are filled.
 */
#include "CatalogueGenerator.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CatalogueSchema.h"
#include "platform/db/Collation.h"

namespace catgen {
namespace {

// A small generator of our own rather than std's distributions, whose results differ between
// standard libraries: the same scale must give the same file everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    // The state moves by a fixed odd step, so it passes through all 2^64 values before repeating;
    // the shifts and multiplications then scramble a copy of it. Unsigned overflow wraps by
    // definition, which keeps the sequence the same on every platform.
    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives a value from 0 to n - 1. For n of 1 or less it returns 0 without drawing, so such a
    // call does not move the sequence on.
    int below(int n) { return n <= 1 ? 0 : int(next() % uint64_t(n)); }

private:
    uint64_t m_state;
};

// Copies SQLite's message into the exception, so it must run before the connection is closed or
// used for another call.
[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string("catalogue generator: ") + what + ": " +
                             (db ? sqlite3_errmsg(db) : "no connection"));
}

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db, sql);
}

// One prepared INSERT, bound field by field in order and run by row().
class Insert {
public:
    // If preparing fails, the constructor throws and the destructor does not run; SQLite leaves
    // the statement null in that case, so nothing is left to finalize.
    Insert(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
            SQLITE_OK)
            fail(db, sql);
    }
    // The Insert objects are locals of the fill functions, so their statements are finalized
    // before FillCatalogue commits, and also before its catch block closes the connection when an
    // exception unwinds.
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    Insert& text(const QString& v) {
        const QByteArray utf8 = v.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because utf8 is
        // destroyed on return while the value is read only later, in row(). Parameters are
        // numbered from 1, hence the increment before use.
        sqlite3_bind_text(m_stmt, ++m_col, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert& integer(int64_t v) {
        sqlite3_bind_int64(m_stmt, ++m_col, v);
        return *this;
    }
    Insert& null() {
        sqlite3_bind_null(m_stmt, ++m_col);
        return *this;
    }
    // Runs the INSERT and readies the statement for the next row. Resetting alone keeps the old
    // bindings, so they are cleared too, and the column counter returns to 0; otherwise the next
    // row would start binding after the last parameter.
    void row() {
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            fail(m_db, sqlite3_sql(m_stmt));
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_col = 0;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_col = 0;
};

// ---- Names ------------------------------------------------------------------------------

// Puts accents on the vowels of a plain name; the letters chosen vary with the index.
QString accented(QString name, int index) {
    static const char16_t* const variants[] = {u"áéíóú", u"äëïöü", u"àèìòù", u"âêîôû"};
    const char16_t* v = variants[(index / 7) % 4];
    int changed = 0;
    for (qsizetype i = 1; i < name.size() && changed < 2; ++i) {
        const int at = QStringView(u"aeiou").indexOf(name[i]);
        if (at >= 0) {
            name[i] = QChar(v[at]);
            ++changed;
        }
    }
    return name;
}

// An accentEvery of 0 turns accents off and also keeps the remainder from dividing by zero. Index
// 0 is accented for every positive value.
bool accentFor(int index, const Scale& s) {
    return s.accentEvery > 0 && index % s.accentEvery == 0;
}

// Three syllables from a mixed radix of the index: unique for 8,000 indexes, and a number
// after them beyond that, so no two names fold to the same key.
QString surname(int index) {
    static const char* const a[] = {"Bar", "Cor", "Dal", "Fen", "Gar", "Hol", "Kan",
                                    "Lor", "Mar", "Nov", "Pel", "Ros", "Sal", "Tor",
                                    "Val", "Wen", "Ber", "Lan", "Mor", "Ster"};
    static const char* const b[] = {"en", "ov", "al", "ic", "an", "er", "os", "ud", "im", "ag",
                                    "el", "on", "ar", "is", "ut", "em", "ol", "ir", "ab", "et"};
    static const char* const c[] = {"sky", "berg", "ini",   "ton",  "mann", "ard",   "ez",
                                    "ova", "elli", "stein", "ieu",  "ak",   "ström", "ley",
                                    "ani", "ger",  "ardt",  "ovic", "ino",  "ay"};
    QString s = QString::fromUtf8(a[index % 20]) + QString::fromUtf8(b[(index / 20) % 20]) +
                QString::fromUtf8(c[(index / 400) % 20]);
    if (index >= 8000)
        s += u' ' + QString::number(index / 8000 + 1);
    return s;
}

// Accents go on the joined name, so both parts can change: with index 0 and accents due, "Anton
// Barensky" becomes "Antón Bárensky". firstCount must not exceed the length of firstNames.
QString personName(const char* const* firstNames, int firstCount, int index, const Scale& s) {
    const QString name = QString::fromUtf8(firstNames[index % firstCount]) + u' ' + surname(index);
    return accentFor(index, s) ? accented(name, index) : name;
}

// Three letters with the first changing fastest: 0 is "AAA", 1 is "BAA", 26 is "ABA" and 676 is
// "AAB". The codes repeat from index 17,576 on.
QString labelCode(int index) {
    return QString(QChar(u'A' + index % 26)) + QChar(u'A' + (index / 26) % 26) +
           QChar(u'A' + (index / 676) % 26);
}

// ---- Fixed lists ------------------------------------------------------------------------

const QStringList& genres() {
    static const QStringList g = {
        u"Symphony"_qs,     u"Concerto"_qs,  u"Sonata"_qs,     u"String Quartet"_qs,
        u"Opera"_qs,        u"Mass"_qs,      u"Requiem"_qs,    u"Cantata"_qs,
        u"Oratorio"_qs,     u"Lied"_qs,      u"Étude"_qs,      u"Prélude"_qs,
        u"Nocturne"_qs,     u"Suite"_qs,     u"Overture"_qs,   u"Serenade"_qs,
        u"Divertimento"_qs, u"Tone Poem"_qs, u"Variations"_qs, u"Fantasia"_qs,
        u"Motet"_qs,        u"Madrigal"_qs,  u"Piano Trio"_qs, u"Ballet"_qs,
        u"Partita"_qs,      u"Toccata"_qs,   u"Rhapsody"_qs,   u"Chaconne"_qs,
        u"Élégie"_qs,       u"Ständchen"_qs};
    return g;
}

const QStringList& instruments() {
    static const QStringList i = {
        u"Conductor"_qs,   u"Orchestra"_qs,     u"Chorus"_qs,        u"Piano"_qs,
        u"Violin"_qs,      u"Viola"_qs,         u"Cello"_qs,         u"Double Bass"_qs,
        u"Flute"_qs,       u"Oboe"_qs,          u"Clarinet"_qs,      u"Bassoon"_qs,
        u"Horn"_qs,        u"Trumpet"_qs,       u"Trombone"_qs,      u"Tuba"_qs,
        u"Harp"_qs,        u"Organ"_qs,         u"Harpsichord"_qs,   u"Guitar"_qs,
        u"Lute"_qs,        u"Soprano"_qs,       u"Mezzo-soprano"_qs, u"Alto"_qs,
        u"Tenor"_qs,       u"Baritone"_qs,      u"Bass"_qs,          u"Percussion"_qs,
        u"Timpani"_qs,     u"Viola d'amore"_qs, u"Oboe d'amore"_qs,  u"Flûte à bec"_qs,
        u"Cor anglais"_qs, u"Fortepiano"_qs,    u"Celesta"_qs,       u"Ensemble"_qs};
    return i;
}
// The first three entries are filled by position in fillRecordings and skipped when solo
// instruments are chosen, so moving them within the list means changing this number as well.
constexpr int kSoloFrom = 3; // instruments() from here on are played by one artist

const QStringList& media() {
    static const QStringList m = {u"CD"_qs,  u"SACD"_qs,    u"LP"_qs,      u"Cassette"_qs,
                                  u"DVD"_qs, u"Blu-ray"_qs, u"Download"_qs};
    return m;
}

const QStringList& musicalKeys() {
    static const QStringList k = {u"C major"_qs,      u"C minor"_qs, u"D major"_qs, u"D minor"_qs,
                                  u"E-flat major"_qs, u"E minor"_qs, u"F major"_qs, u"F minor"_qs,
                                  u"G major"_qs,      u"G minor"_qs, u"A major"_qs, u"A minor"_qs,
                                  u"B-flat major"_qs, u"B minor"_qs};
    return k;
}

const QStringList& tempi() {
    static const QStringList t = {u"Allegro"_qs,
                                  u"Andante"_qs,
                                  u"Adagio"_qs,
                                  u"Presto"_qs,
                                  u"Menuetto: Allegretto"_qs,
                                  u"Scherzo: Vivace"_qs,
                                  u"Largo"_qs,
                                  u"Allegro con brio"_qs,
                                  u"Andante cantabile"_qs,
                                  u"Finale: Allegro molto"_qs,
                                  u"Très lent"_qs,
                                  u"Modéré"_qs};
    return t;
}

// Numerals stop at X; a number outside 1 to 10 is written in digits, so a work may have more than
// ten movements.
QString roman(int n) {
    static const char* const r[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    return n >= 1 && n <= 10 ? QString::fromUtf8(r[n - 1]) : QString::number(n);
}

QString noteText(int index) {
    return QStringLiteral("Notes %1: an account of the circumstances of the piece, its first "
                          "performance and its reception, with remarks on the recording, the "
                          "balance of the soloists and the acoustics of the hall.")
        .arg(index);
}

// ---- The fill ---------------------------------------------------------------------------

struct WorkRef {
    int composer;
    int number; // the composer's own count, which makes the title
};

// State shared by the fill functions. s and g refer to the caller's objects, so counts added
// through g appear in the result. The members are initialized by position in FillCatalogue, so
// their order here must match. Entry 0 of the artist names and the first entries of the label and
// composer names are the heavy items.
struct Fill {
    sqlite3* db;
    const Scale& s;
    Generated& g;
    Random rnd;
    std::vector<WorkRef> works;
    std::vector<QString> composerNames;
    std::vector<QString> artistNames;
    std::vector<QString> labelNames;
};

void fillReferenceLists(Fill& f) {
    Insert genre(f.db, "INSERT INTO Genres (Genre) VALUES (?)");
    for (const QString& g : genres()) {
        genre.text(g).row();
        ++f.g.counts.genres;
    }
    Insert instrument(f.db, "INSERT INTO Instruments (Name) VALUES (?)");
    for (const QString& i : instruments()) {
        instrument.text(i).row();
        ++f.g.counts.instruments;
    }
    Insert medium(f.db, "INSERT INTO RecordingMedia (Media) VALUES (?)");
    for (const QString& m : media()) {
        medium.text(m).row();
        ++f.g.counts.media;
    }
    Insert score(f.db,
                 "INSERT INTO GenreStandardScores (Genre, Instrument, Role) VALUES (?, ?, ?)");
    // Gives each genre three neighbouring instruments from the twenty that start at kSoloFrom.
    // Genre 0 gets entries 3, 4 and 5; for genre 7 the offset 21 wraps to 1, which gives entries
    // 4, 5 and 6. Neighbours stay different after wrapping, so no genre gets the same instrument
    // twice.
    for (int g = 0; g < genres().size(); ++g)
        for (int k = 0; k < 3; ++k) {
            const QString& instrument = instruments()[kSoloFrom + (g * 3 + k) % 20];
            score.text(genres()[g]).text(instrument).text(k ? u"Soloist"_qs : u"Continuo"_qs).row();
            ++f.g.counts.standardScores;
        }
}

void fillLabels(Fill& f) {
    Insert label(f.db, "INSERT INTO Labels (LabelName, RecordCo) VALUES (?, ?)");
    for (int i = 0; i < f.s.labels; ++i) {
        f.labelNames.push_back(LabelName(i, f.s));
        label.text(f.labelNames.back()).text(QStringLiteral("Record Company %1").arg(i % 37)).row();
        ++f.g.counts.labels;
    }
}

// Writes composers or artists, whose tables take the same twelve values. The names are appended to
// names in index order, because later rows find a person by position; rows and noteRows are the
// caller's counters for the two tables.
void fillPeople(Fill& f, const char* table, const char* notesTable, int count,
                std::vector<QString>& names, QString (*nameOf)(int, const Scale&), int64_t& rows,
                int64_t& noteRows) {
    // A table name cannot be a bound parameter, so it is joined into the text. VALUES without a
    // column list ties the order of the bindings below to the column order of the table.
    const std::string sql =
        std::string("INSERT INTO ") + table + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const std::string notesSql = std::string("INSERT INTO ") + notesTable + " VALUES (?, ?, ?)";
    Insert person(f.db, sql.c_str());
    Insert note(f.db, notesSql.c_str());
    for (int i = 0; i < count; ++i) {
        names.push_back(nameOf(i, f.s));
        const QString& name = names.back();
        // Years run from 1600 to 1979. Index 0 is born in 1600; index 50 in 1950, the first year
        // whose people get no death date.
        const int born = 1600 + (i * 7) % 380;
        person.text(name)
            .text(name.section(u' ', -1).left(40))
            .text(QStringLiteral("City %1").arg(i % 300))
            .null()
            .text(QStringLiteral("Country %1").arg(i % 40))
            .text(QStringLiteral("Nationality %1").arg(i % 40))
            .integer(1 + i % 12)
            .integer(1 + i % 28)
            .integer(born);
        // Both branches have to bind three values to complete the twelve. The days stop at 28, so
        // each month and day pair is a real date, and a death falls 30 to 79 years after the
        // birth.
        if (born < 1950)
            person.integer(1 + (i / 12) % 12)
                .integer(1 + (i / 28) % 28)
                .integer(born + 30 + i % 50);
        else
            person.null().null().null();
        person.row();
        ++rows;
        if (f.s.personNoteEvery > 0 && i % f.s.personNoteEvery == 0) {
            note.text(name).text(QStringLiteral("Biography")).text(noteText(i)).row();
            ++noteRows;
        }
    }
}

void fillComposers(Fill& f) {
    fillPeople(f, "Composers", "ComposerNotes", f.s.composers, f.composerNames, ComposerName,
               f.g.counts.composers, f.g.counts.composerNotes);
}

void fillArtists(Fill& f) {
    fillPeople(f, "Artists", "ArtistNotes", f.s.artists, f.artistNames, ArtistName,
               f.g.counts.artists, f.g.counts.artistNotes);
}

// The works of every composer: the first composers carry the heavy counts (the heavy one,
// then the copies of the two delete sizes), the rest share the remainder in turn.
std::vector<int> heavyComposerWorks(const Scale& s) {
    std::vector<int> heavy = {s.heavyComposerWorks};
    for (int i = 0; i < s.deleteComposerCopies; ++i)
        heavy.push_back(s.deleteComposerWorks);
    for (int i = 0; i < s.deleteComposerCopies; ++i)
        heavy.push_back(s.smallDeleteComposerWorks);
    return heavy;
}

// Decides how many works each composer has, then lists them grouped by composer and numbered from
// 0 within each. fillRecordings relies on this grouping to find the first work of a given
// composer.
void planWorks(Fill& f) {
    const int c = f.s.composers;
    const std::vector<int> heavy = heavyComposerWorks(f.s);
    const int h = int(heavy.size());
    std::vector<int> perComposer(size_t(c), 0);
    int planned = 0;
    for (int i = 0; i < h && i < c; ++i)
        planned += perComposer[size_t(i)] = heavy[size_t(i)];
    // Deals the remaining works to the composers after the heavy ones. By default 22,500 works go
    // round 1,497 composers, so the first 45 get 16 and the others 15. Without an ordinary
    // composer the loop is skipped, which also avoids a remainder by zero; the total may then
    // differ from Scale::works, as it does when the heavy counts alone exceed it.
    for (int w = planned, i = 0; w < f.s.works && c > h; ++w, ++i)
        ++perComposer[size_t(h + i % (c - h))];
    for (int i = 0; i < c; ++i)
        for (int n = 0; n < perComposer[size_t(i)]; ++n)
            f.works.push_back({i, n});
}

void fillWorks(Fill& f) {
    planWorks(f);
    Insert work(f.db, "INSERT INTO Works VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert movement(f.db, "INSERT INTO Movements VALUES (?, ?, ?, ?, ?, ?, ?)");
    Insert score(f.db, "INSERT INTO WorkScore VALUES (?, ?, ?, ?)");
    Insert note(f.db, "INSERT INTO WorkNotes VALUES (?, ?, ?, ?)");
    for (size_t w = 0; w < f.works.size(); ++w) {
        const WorkRef& ref = f.works[w];
        const QString& composer = f.composerNames[size_t(ref.composer)];
        const QString title = WorkTitle(ref.number, f.s);
        const int start = 1650 + int(w % 350);
        // The genre and key use the same indexes as WorkTitle, so these columns agree with the
        // title, except that the title may carry accents. For number 3 the genre stays "String
        // Quartet" while an accented title starts "Stríng Qúartet".
        work.text(composer)
            .text(title)
            .text(ref.number % 5 == 0 ? QStringLiteral("Dedicated to a patron") : QString())
            .text(QStringLiteral("Op. %1").arg(ref.number + 1))
            .text(genres()[ref.number % genres().size()])
            .text(musicalKeys()[ref.number % musicalKeys().size()].left(13))
            .integer(start)
            .integer(start + int(w % 4))
            .integer(start + 1 + int(w % 6))
            .row();
        ++f.g.counts.works;
        for (int m = 1; m <= f.s.movementsPerWork; ++m) {
            movement.text(composer)
                .text(title)
                .integer(m)
                .integer(1)
                .text(roman(m))
                .text(tempi()[(int(w) + m) % tempi().size()])
                .null()
                .row();
            ++f.g.counts.movements;
        }
        // Steps of 5 through the 33 solo instruments do not meet again until all have been used,
        // so a work gets different instruments for up to 33 scores. Work 0 gets Piano and then
        // Flute.
        for (int k = 0; k < f.s.scoresPerWork; ++k) {
            score.text(composer)
                .text(title)
                .text(instruments()[kSoloFrom +
                                    (int(w) + k * 5) % (instruments().size() - kSoloFrom)])
                .text(k ? u"Soloist"_qs : u"Obbligato"_qs)
                .row();
            ++f.g.counts.workScores;
        }
        if (f.s.workNoteEvery > 0 && int(w) % f.s.workNoteEvery == 0) {
            note.text(composer)
                .text(title)
                .text(QStringLiteral("Background"))
                .text(noteText(int(w)))
                .row();
            ++f.g.counts.workNotes;
        }
    }
}

// Which label each recording carries: the heavy label's recordings first, then the small
// one's, then the other labels in turn.
int labelOfRecording(const Scale& s, int r) {
    if (r < s.heavyLabelRecordings || s.labels < 2)
        return 0;
    if (r < s.heavyLabelRecordings + s.smallLabelRecordings || s.labels < 3)
        return 1;
    return 2 + (r - s.heavyLabelRecordings - s.smallLabelRecordings) % (s.labels - 2);
}

// Writes each recording with its selections, movement times, artists and notes. What identifies a
// recording follows from its number r; the random draws choose the order of insertion, the works,
// the artists and the durations. Without works, labels or artists it writes nothing and leaves the
// heavy work's names empty.
void fillRecordings(Fill& f) {
    const Scale& s = f.s;
    if (f.works.empty() || f.labelNames.empty() || f.artistNames.empty())
        return;
    // The heavy work is the first of the first ordinary composer.
    size_t heavyWork = 0;
    // The sum of the heavy counts is the index of that work, because works are grouped by
    // composer: by default 2000 + 400 + 100 = 2500. If all composers are heavy ones, index 0 is
    // used instead.
    if (f.s.composers > int(heavyComposerWorks(s).size()))
        for (int n : heavyComposerWorks(s))
            heavyWork += size_t(n);
    // When the heavy counts leave no work for ordinary composers, the sum lies one past the end,
    // and the last work is taken.
    const size_t heavyWorkAt = std::min(heavyWork, f.works.size() - 1);
    f.g.heavyWorkComposer = f.composerNames[size_t(f.works[heavyWorkAt].composer)];
    f.g.heavyWorkTitle = WorkTitle(f.works[heavyWorkAt].number, s);
    // Spreads the heavy items evenly over the recording numbers. With 50,000 recordings and 500
    // for the heavy work the step is 100, so recordings 0, 100, 200 and on to 49,900 carry it.
    // Division rounds down, so the requested number fits as long as it does not exceed the
    // recordings. The inner max guards against division by zero when none is wanted.
    const int heavyWorkStep = std::max(1, s.recordings / std::max(1, s.heavyWorkRecordings));
    const int heavyArtistStep = std::max(1, s.recordings / std::max(1, s.heavyArtistRecordings));
    // A time row refers to a movement by number, so there can be no more times than the work has
    // movements.
    const int timesPerSelection = std::min(s.movementTimesPerSelection, s.movementsPerWork);

    // Every recording's catalogue number within its label, then a shuffled order to add them.
    std::vector<int> idWithinLabel(size_t(s.recordings));
    std::vector<int> perLabel(size_t(s.labels), 0);
    for (int r = 0; r < s.recordings; ++r)
        idWithinLabel[size_t(r)] = perLabel[size_t(labelOfRecording(s, r))]++;
    std::vector<int> order(size_t(s.recordings));
    for (int r = 0; r < s.recordings; ++r)
        order[size_t(r)] = r;
    // A Fisher-Yates shuffle: each position from the last down swaps with a random one at or
    // before it. It takes its draws before any recording does, so a change here also changes the
    // works, artists and durations that follow.
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[size_t(f.rnd.below(int(i)))]);

    Insert recording(f.db, "INSERT INTO Recordings VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert selection(f.db, "INSERT INTO RecordingSelections VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Insert time(f.db, "INSERT INTO RecordingMvtTimes VALUES (?, ?, ?, ?, ?, ?, ?)");
    Insert artist(f.db, "INSERT INTO RecordingArtists VALUES (?, ?, ?, ?, ?, ?)");
    Insert assignment(f.db,
                      "INSERT INTO RecordingArtistSelections VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    Insert note(f.db, "INSERT INTO RecordingNotes VALUES (?, ?, ?, ?)");

    std::vector<size_t> chosenWorks;
    std::vector<int> chosenArtists;
    for (int r : order) {
        const int l = labelOfRecording(s, r);
        const QString& label = f.labelNames[size_t(l)];
        const QString id = labelCode(l) + u'-' +
                           QStringLiteral("%1").arg(idWithinLabel[size_t(r)], 6, 10, QChar(u'0'));

        chosenWorks.clear();
        for (int k = 0; k < s.selectionsPerRecording; ++k) {
            // The draw is made even when the heavy work then replaces it, so the heavy settings do
            // not change how many numbers this loop uses. An ordinary draw that hits the heavy
            // work moves to the next one, wrapping at the end, which keeps the heavy count exact
            // when there is more than one work. One recording may hold the same work twice; the
            // selection number tells the rows apart.
            size_t w = size_t(f.rnd.below(int(f.works.size())));
            if (k == 0 && r % heavyWorkStep == 0 && r / heavyWorkStep < s.heavyWorkRecordings)
                w = heavyWorkAt;
            else if (w == heavyWorkAt && f.works.size() > 1)
                w = (w + 1) % f.works.size();
            chosenWorks.push_back(w);
        }
        chosenArtists.clear();
        for (int a = 0; a < s.artistsPerRecording && a < int(f.artistNames.size()); ++a) {
            // Artist 0 is reserved for the first place on the heavy artist's recordings, and the
            // draws begin at 1, so that artist gets no extra recordings. A repeated artist is
            // drawn again only while there are more artists than places on a recording; this
            // guarantees an unused one is left, where otherwise the loop might never end.
            int who = 0;
            if (a == 0 && r % heavyArtistStep == 0 && r / heavyArtistStep < s.heavyArtistRecordings)
                who = 0;
            else
                do
                    who = 1 + f.rnd.below(int(f.artistNames.size()) - 1);
                while (std::find(chosenArtists.begin(), chosenArtists.end(), who) !=
                           chosenArtists.end() &&
                       int(f.artistNames.size()) > s.artistsPerRecording);
            chosenArtists.push_back(who);
        }

        // Each movement lasts 120 to 719 seconds. The sums are carried up to the selection and
        // then to the recording, so the three levels of time agree. This is why the recording's
        // own row is written after those of its selections and artists.
        int64_t total = 0;
        for (int k = 0; k < s.selectionsPerRecording; ++k) {
            const WorkRef& ref = f.works[chosenWorks[size_t(k)]];
            const QString& composer = f.composerNames[size_t(ref.composer)];
            const QString title = WorkTitle(ref.number, s);
            int64_t selectionTime = 0;
            for (int m = 1; m <= timesPerSelection; ++m) {
                const int seconds = 120 + f.rnd.below(600);
                selectionTime += seconds;
                time.text(label)
                    .text(id)
                    .integer(k + 1)
                    .integer(m)
                    .integer(m)
                    .integer(3) // every generated movement is of level 1: right under its work
                    .integer(seconds)
                    .row();
                ++f.g.counts.movementTimes;
            }
            total += selectionTime;
            selection.text(label)
                .text(id)
                .integer(k + 1)
                .text(composer)
                .text(title)
                .integer(selectionTime)
                .integer(r % 3)
                .text(QStringLiteral("Hall %1").arg(r % 90))
                .integer(1955 + r % 70)
                .row();
            ++f.g.counts.selections;
        }
        for (size_t a = 0; a < chosenArtists.size(); ++a) {
            const QString& name = f.artistNames[size_t(chosenArtists[a])];
            // The first three places are conductor, orchestra and chorus, and their role is null;
            // later places get a solo instrument that varies with r and the place. The heavy
            // artist, being in place 0, is always the conductor.
            const QString& instrument =
                a < size_t(kSoloFrom)
                    ? instruments()[int(a)]
                    : instruments()[kSoloFrom + (r + int(a)) % (instruments().size() - kSoloFrom)];
            // Positions run 0..n-1, as the program numbers a recording's artists: a new
            // artist takes the count as its position.
            artist.text(label).text(id).integer(int64_t(a)).text(name).text(instrument);
            if (a < size_t(kSoloFrom))
                artist.null();
            else
                artist.text(u"Soloist"_qs);
            artist.row();
            ++f.g.counts.recordingArtists;
            // Every artist is assigned to every selection, so the default scale writes 3 * 5 = 15
            // of these rows per recording. The name and instrument repeat those of the artist row
            // just written.
            for (int k = 0; k < s.selectionsPerRecording; ++k) {
                const WorkRef& ref = f.works[chosenWorks[size_t(k)]];
                assignment.text(label)
                    .text(id)
                    .integer(int64_t(a))
                    .integer(k + 1)
                    .text(name)
                    .text(instrument)
                    .text(f.composerNames[size_t(ref.composer)])
                    .text(WorkTitle(ref.number, s))
                    .row();
                ++f.g.counts.artistSelections;
            }
        }
        // A recording is titled after its first selection; with no selections the first work of
        // all lends its title. Apart from the total time, the other columns follow from r, so they
        // do not depend on the seed, and the year matches the one in the selection rows.
        const WorkRef& first = f.works[chosenWorks.empty() ? 0 : chosenWorks[0]];
        recording.text(label)
            .text(id)
            .text(WorkTitle(first.number, s))
            .text(media()[r % media().size()])
            .integer(1 + r % 3)
            .integer(total)
            .text(r % 4 ? u"DDD"_qs : u"ADD"_qs)
            .integer((999 + (r % 3000)) * 100)
            .text(r % 5 ? u"Y"_qs : u"N"_qs)
            .integer(1955 + r % 70)
            .text(r % 7 ? u"N"_qs : u"Y"_qs)
            .integer(1 + r % 5)
            .integer(1 + (r / 5) % 5)
            .row();
        ++f.g.counts.recordings;
        if (s.recordingNoteEvery > 0 && r % s.recordingNoteEvery == 0) {
            note.text(label).text(id).text(QStringLiteral("Liner notes")).text(noteText(r)).row();
            ++f.g.counts.recordingNotes;
        }
    }
}

} // namespace

Scale Scale::small() {
    return Scale().scaled(0.1);
}

Scale Scale::scaled(double factor) const {
    Scale s = *this;
    // Rounds to the nearest whole number and never goes below 1, so even a count of 0 becomes 1.
    // At a factor of 0.1 the 400 labels become 40.
    auto times = [factor](int& n) { n = std::max(1, int(n * factor + 0.5)); };
    // Only totals are scaled. The counts per recording or work, the "every" intervals, the number
    // of delete copies and the seed stay as they are, so a smaller catalogue keeps the same
    // density of rows.
    for (int* n :
         {&s.recordings, &s.labels, &s.composers, &s.works, &s.artists, &s.heavyLabelRecordings,
          &s.smallLabelRecordings, &s.heavyComposerWorks, &s.deleteComposerWorks,
          &s.smallDeleteComposerWorks, &s.heavyWorkRecordings, &s.heavyArtistRecordings})
        times(*n);
    // Three labels leave one beside the heavy and the small one. The minimum for composers is the
    // heavy one, both sets of delete copies and one more, so that planWorks has an ordinary
    // composer to give works to: 4 with one copy.
    s.labels = std::max(s.labels, 3);
    s.composers = std::max(s.composers, 2 + 2 * s.deleteComposerCopies);
    return s;
}

// The first word changes fastest and a number sets later rounds apart. Before accents, index 0 is
// "Aurora Classics", 21 is "Boreal Records" and 400 is "Aurora Classics 2".
QString LabelName(int index, const Scale& s) {
    static const char* const first[] = {"Aurora",  "Boreal",   "Cantus",   "Delta",  "Echo",
                                        "Fidelio", "Gloria",   "Harmonia", "Iris",   "Jubilate",
                                        "Kairos",  "Lyra",     "Meridian", "Nova",   "Orfeo",
                                        "Polar",   "Quadrant", "Resonanz", "Sonora", "Tempus"};
    static const char* const second[] = {
        "Classics", "Records",     "Music",      "Edition",    "Digital", "Archive", "Gold",
        "Masters",  "Sound",       "Phonograph", "Recordings", "Audio",   "Series",  "Collection",
        "Studio",   "Productions", "Artists",    "Heritage",   "Live",    "Premiere"};
    QString name =
        QString::fromUtf8(first[index % 20]) + u' ' + QString::fromUtf8(second[(index / 20) % 20]);
    if (index >= 400)
        name += u' ' + QString::number(index / 400 + 1);
    return accentFor(index, s) ? accented(name, index) : name;
}

QString ComposerName(int index, const Scale& s) {
    static const char* const first[] = {
        "Anton",   "Bela",   "Carl",   "Dmitri",  "Emil",    "Franz",   "Gustav",   "Henrik",
        "Igor",    "Johann", "Karol",  "Leos",    "Max",     "Nikolai", "Ottorino", "Paul",
        "Richard", "Sergei", "Thomas", "Umberto", "Vincent", "William"};
    // The count must follow the length of the list, here and in ArtistName. A longer list also
    // gives different first names from the old length on.
    return personName(first, 22, index, s);
}

QString ArtistName(int index, const Scale& s) {
    static const char* const first[] = {"Alma",   "Bruno",  "Clara",  "Daniel", "Elena", "Felix",
                                        "Greta",  "Hanna",  "Ingrid", "Julia",  "Kurt",  "Lena",
                                        "Marta",  "Nadia",  "Oskar",  "Pia",    "Rosa",  "Stefan",
                                        "Tamara", "Ursula", "Viktor", "Wanda",  "Yuri"};
    return personName(first, 23, index, s);
}

// The opus number alone makes the title unique within a composer. Number 33 gives "String Quartet
// No. 2 in E minor, Op. 34": genre 33 % 30 = 3, round 33 / 30 + 1 = 2 and key 33 % 14 = 5. The
// accent test uses the number plus one, so with accentEvery at 4 the first accented title is
// number 3.
QString WorkTitle(int workOfComposer, const Scale& s) {
    const QStringList& g = genres();
    const QStringList& k = musicalKeys();
    const QString title = QStringLiteral("%1 No. %2 in %3, Op. %4")
                              .arg(g[workOfComposer % g.size()])
                              .arg(workOfComposer / g.size() + 1)
                              .arg(k[workOfComposer % k.size()])
                              .arg(workOfComposer + 1);
    return accentFor(workOfComposer + 1, s) ? accented(title, workOfComposer) : title;
}

Generated FillCatalogue(const QString& path, const Scale& scale) {
    Generated g;
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. The
    // message is copied before closing because it belongs to the connection, which SQLite usually
    // hands back even when opening fails.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        throw std::runtime_error("catalogue generator: cannot open the file: " + why);
    }
    try {
        vdb::registerCatalogueCollation(db);
        // Room for the whole file: the recordings arrive in shuffled key order, and every
        // index page they touch should stay in memory until the commit.
        exec(db, "PRAGMA cache_size = -1500000");
        exec(db, "BEGIN");
        Fill f{db, scale, g, Random(scale.seed), {}, {}, {}, {}};
        fillReferenceLists(f);
        fillLabels(f);
        fillComposers(f);
        fillArtists(f);
        fillWorks(f);
        fillRecordings(f);
        exec(db, "COMMIT");
        g.heavyLabel = f.labelNames.empty() ? QString() : f.labelNames[0];
        g.smallLabel = f.labelNames.size() > 1 ? f.labelNames[1] : QString();
        g.heavyComposer = f.composerNames.empty() ? QString() : f.composerNames[0];
        // Copies of the larger delete size sit at indexes 1 to copies and those of the smaller
        // right after them, as heavyComposerWorks lays them out. With two copies these are 1 and
        // 2, then 3 and 4.
        const int copies = scale.deleteComposerCopies;
        for (int i = 0; i < copies; ++i) {
            if (size_t(1 + i) < f.composerNames.size())
                g.deleteComposers << f.composerNames[size_t(1 + i)];
            if (size_t(1 + copies + i) < f.composerNames.size())
                g.smallDeleteComposers << f.composerNames[size_t(1 + copies + i)];
        }
        // value(0) gives an empty string when there are no copies, where plain indexing would be
        // out of range.
        g.deleteComposer = g.deleteComposers.value(0);
        g.smallDeleteComposer = g.smallDeleteComposers.value(0);
        g.heavyArtist = f.artistNames.empty() ? QString() : f.artistNames[0];
        // Closed before measuring, so that the length read is that of the finished file. The
        // pointer is cleared so the catch block cannot close the same connection a second time.
        sqlite3_close_v2(db);
        db = nullptr;
        g.fileSize = QFileInfo(path).size();
        // A generated file counts as just compacted, so the program does not compact it on
        // its first start.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A collation belongs to the connection it was registered on, so the second connection
        // needs its own registration.
        vdb::registerCatalogueCollation(db);
        const std::string update =
            "UPDATE DBVersion SET LastCompactSize = " + std::to_string(g.fileSize);
        exec(db, update.c_str());
        sqlite3_close_v2(db);
    } catch (...) {
        // Closing a connection with an open transaction rolls it back, so a failure before the
        // commit leaves none of the rows in the file. Closing a null connection does nothing.
        sqlite3_close_v2(db);
        throw;
    }
    return g;
}

// Turns the error text of CreateCatalogue into an exception, so callers handle both stages in one
// way. If the fill fails, the newly made file stays on disk.
Generated GenerateCatalogue(const QString& path, const Scale& scale) {
    QString error;
    if (!CreateCatalogue(path, &error))
        throw std::runtime_error("catalogue generator: " + error.toStdString());
    return FillCatalogue(path, scale);
}

} // namespace catgen
