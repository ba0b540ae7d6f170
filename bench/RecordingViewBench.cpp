// What a recording window reads to show one recording of a large generated catalogue: the
// artist rows, each artist's assignments for the synopsis patterns, and the selections
// outline with its Composers, Works and Movements lookups, for a recording with 40
// selections, 160 movement times, 5 artists and 200 assignments. The layer against plain
// SQLite prepared statements reading the same rows and building the same texts, on the same
// file; repetitions interleaved layer, SQLite, layer, SQLite. Ends by printing the median of
// the ratios of each layer run to the SQLite run after it.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "CatalogueGenerator.h"
#include "RawSqlite.h"
#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/DatabaseSession.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "recordings/SelectionsOutline.h"

namespace {

// The check in setUp works out the expected number of outline rows from these. Composers change
// every five selections, so kSelections should stay a multiple of five.
constexpr int kSelections = 40;
constexpr int kTimesPerSelection = 4;
// Also the size of the instruments array, which lists five names; a larger value would leave null
// entries there.
constexpr int kArtists = 5;
constexpr int kRepetitions = 9;

const QString kLabel = QStringLiteral("Window Test Label");
const QString kId = QStringLiteral("VIEW-000040");

// Takes the result of a prepare, an exec or a step alike, so a row and a finished statement both
// count as success. Anything else ends the program with the connection's message.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// A prepared statement with positional text and integer binds.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        check(sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr), db);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Binds go by call order: m_at moves on one place with each call, so values must be given in
    // the order of the question marks. SQLITE_TRANSIENT makes SQLite copy the bytes, because b is
    // gone when this returns.
    Statement& text(const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(m_st, ++m_at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(long long v) {
        sqlite3_bind_int64(m_st, ++m_at, v);
        return *this;
    }
    Statement& null() {
        sqlite3_bind_null(m_st, ++m_at);
        return *this;
    }
    bool step() { // true on a row
        const int rc = sqlite3_step(m_st);
        check(rc, m_db);
        return rc == SQLITE_ROW;
    }
    // Setting m_at back to 0 makes the next bind start at the first parameter again; without it a
    // second use would bind past the last one. Clearing the bindings keeps old values out of the
    // next run.
    void reset() {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        m_at = 0;
    }
    // One step completes an insert, and the reset leaves the statement ready for the next set of
    // values.
    void run() {
        step();
        reset();
    }
    // A NULL column comes back as an empty string, so callers test isEmpty() for both cases.
    QString str(int col) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, col)),
                                 sqlite3_column_bytes(m_st, col));
    }
    long long num(int col) const { return sqlite3_column_int64(m_st, col); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_st = nullptr;
    int m_at = 0;
};

// The recording the benchmark shows, added to the generated catalogue: 40 selections in
// runs of five by two composers, each with four movement times, and five artists who all
// play on every selection. Its works and movements are the generator's own.
void AddFortySelectionRecording(sqlite3* db, const catgen::Scale& scale) {
    // One transaction covers the label, the recording and its child rows.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    // The temporary statement lives to the end of the full expression, so run() finishes before it
    // is finalized.
    Statement(db, "INSERT INTO Labels (LabelName) VALUES (?)").text(kLabel).run();
    Statement(db, "INSERT INTO Recordings (Label, ID, Title) VALUES (?, ?, ?)")
        .text(kLabel)
        .text(kId)
        .text(QStringLiteral("Forty works"))
        .run();
    // These inserts name no columns, so the values must match the number and order of the tables'
    // columns.
    Statement selection(db, "INSERT INTO RecordingSelections VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement time(db, "INSERT INTO RecordingMvtTimes VALUES (?, ?, ?, ?, ?, ?, ?)");
    Statement artist(db, "INSERT INTO RecordingArtists VALUES (?, ?, ?, ?, ?, ?)");
    Statement assignment(db,
                         "INSERT INTO RecordingArtistSelections VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Selections 1 to 5 get composer 0, 6 to 10 composer 1, and 11 to 15 composer 0 again. Forty
    // selections make eight runs, so the same composer heads several groups in the outline.
    auto composerOf = [&](int ws) { return catgen::ComposerName(((ws - 1) / 5) % 2, scale); };
    auto titleOf = [&](int ws) { return catgen::WorkTitle(ws - 1, scale); };
    for (int ws = 1; ws <= kSelections; ++ws) {
        // Every seventh selection gets a time of 0, which brings in outline rows without a time;
        // the others get 600 plus their number, so selection 1 has 601 seconds.
        selection.text(kLabel)
            .text(kId)
            .integer(ws)
            .text(composerOf(ws))
            .text(titleOf(ws))
            .integer(ws % 7 ? 600 + ws : 0)
            .integer(ws % 3)
            .text(QStringLiteral("Hall %1").arg(ws))
            .integer(1990)
            .run();
        // The second movement has no time and the others have 101, 103 and 104 seconds, so both
        // forms of a movement row occur.
        for (int m = 1; m <= kTimesPerSelection; ++m)
            time.text(kLabel)
                .text(kId)
                .integer(ws)
                .integer(m)
                .integer(m)
                .integer(3)
                .integer(m == 2 ? 0 : 100 + m)
                .run();
    }
    const char* instruments[kArtists] = {"Violin", "Cello", "Piano", "Flute", "Oboe"};
    for (int a = 0; a < kArtists; ++a) {
        const QString name = catgen::ArtistName(10 + a, scale);
        // Five values are bound here and the sixth, the role, just below: "Solo" for artists 0, 2
        // and 4, NULL for 1 and 3.
        artist.text(kLabel).text(kId).integer(a).text(name).text(
            QString::fromLatin1(instruments[a]));
        (a % 2 ? artist.null() : artist.text(QStringLiteral("Solo"))).run();
        // Composer and title come from the same two lambdas as the selections, so an assignment
        // agrees with the selection it points to.
        for (int ws = 1; ws <= kSelections; ++ws)
            assignment.text(kLabel)
                .text(kId)
                .integer(a)
                .integer(ws)
                .text(name)
                .text(QString::fromLatin1(instruments[a]))
                .text(composerOf(ws))
                .text(titleOf(ws))
                .run();
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// The raw connection is closed by main, not here, and that must happen before dir removes the
// directory with the file.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
};

Fixture* g_fx = nullptr;

// What the window shows, however it was read.
struct Shown {
    // Each entry is the indent, a colon and the row's text, such as "2:" before a work, so
    // comparing two lists also compares the indents.
    QStringList outline;
    QString synopsis;
    int selections = 0;
    bool operator==(const Shown&) const = default;
};

// The calls depend on each other: the artist rows give the patterns, the outline is loaded with
// those patterns, and the synopsis text is made from both.
Shown ShowWithLayer() {
    const QList<RecordingArtistRow> artists = LoadRecordingArtists(kLabel, kId);
    const ArtistSynopsis a = BuildArtistSynopsis(kLabel, kId, artists);
    const SelectionsOutline o = LoadSelectionsOutline(kLabel, kId, a.patterns);
    Shown s;
    for (const OutlineRow& r : o.rows)
        s.outline << QString::number(r.indent) + u':' + r.text;
    s.synopsis = SynopsisText(a, o);
    s.selections = o.selectionCount();
    return s;
}

// The same rows and texts through hand-written statements, prepared once.
struct RawReader {
    // Prepares the eight statements once, so show() pays only for binding, stepping and building
    // text. The connection must outlive this object.
    explicit RawReader(sqlite3* db)
        : artists(db, "SELECT Seq, ArtistName, Instrument, Role FROM RecordingArtists WHERE "
                      "Label = ? AND ID = ? ORDER BY Seq"),
          lastSelection(db, "SELECT WorkSequence FROM RecordingSelections WHERE Label = ? AND "
                            "ID = ? ORDER BY WorkSequence DESC LIMIT 1"),
          assignments(db, "SELECT Seq, WorkSequence FROM RecordingArtistSelections WHERE "
                          "Label = ? AND ID = ? ORDER BY Seq, WorkSequence"),
          selections(db, "SELECT WorkSequence, Composer, Title, Time, Location, YearRecorded, "
                         "Venue FROM RecordingSelections WHERE Label = ? AND ID = ? AND "
                         "WorkSequence >= 1 ORDER BY WorkSequence"),
          composer(db, "SELECT ComposerName, ShortName FROM Composers WHERE ComposerName = ?"),
          work(db, "SELECT Title, Identifier, \"Sub-title\" FROM Works WHERE Composer = ? AND "
                   "Title = ?"),
          times(db, "SELECT WorkSequence, RecMvtSeq, MvtSequence, Indent, Time FROM "
                    "RecordingMvtTimes WHERE Label = ? AND ID = ? AND RecMvtSeq >= 1 ORDER BY "
                    "WorkSequence, RecMvtSeq"),
          movement(db, "SELECT Designator, Title1 FROM Movements WHERE Composer = ? AND "
                       "WorkTitle = ? AND Sequence = ?") {}

    // Follows the layer's result text for text, as setUp compares the two. Each statement is reset
    // after use, so the next call can bind from its first parameter.
    Shown show() {
        Shown shown;
        // Artists and their patterns.
        lastSelection.text(kLabel).text(kId);
        // The highest selection number sets the length of each artist's pattern, 40 here. With no
        // selections it is 0 and the patterns are skipped.
        const int s = lastSelection.step() ? int(lastSelection.num(0)) : 0;
        lastSelection.reset();
        QList<QList<bool>> patterns;
        QString artistText;
        // One query reads the assignments of the whole recording, grouped by the artist's Seq,
        // instead of one query for each artist.
        std::map<long long, std::vector<long long>> assigned;
        if (s >= 1) {
            assignments.text(kLabel).text(kId);
            while (assignments.step())
                assigned[assignments.num(0)].push_back(assignments.num(1));
            assignments.reset();
        }
        artists.text(kLabel).text(kId);
        while (artists.step()) {
            int number = 0;
            if (s >= 1) {
                // One flag for each selection number, with selection w at index w - 1. Numbers
                // outside 1 to s are passed over below, since they have no place in the list.
                QList<bool> flags(s, false);
                bool any = false;
                for (const long long w : assigned[artists.num(0)]) {
                    if (w >= 1 && w <= s) {
                        flags[w - 1] = true;
                        any = true;
                    }
                }
                // An artist without a usable assignment counts as playing on the whole recording.
                if (!any)
                    flags.fill(true);
                // Only an artist who misses some selection gets a pattern number. In this fixture
                // all five play on all forty, so number stays 0 and patterns stays empty.
                if (flags.contains(false)) {
                    // indexOf answers -1 for a new pattern, which becomes 0 here; the pattern is
                    // then appended and numbered by the new size. The first gets 1, and a later
                    // artist with equal flags finds it at index 0 and shares the 1.
                    number = int(patterns.indexOf(flags)) + 1;
                    if (number == 0) {
                        patterns.append(flags);
                        number = int(patterns.size());
                    }
                }
            }
            artistText += SynopsisUpperCase(artists.str(1)) + u' ' + artists.str(2);
            if (number > 0)
                artistText += QStringLiteral(" [") + QString::number(number) + QStringLiteral("] ");
            artistText += QStringLiteral("\r\n");
        }
        artists.reset();

        // The outline: the selections, then their movement times, then the lookups.
        struct Time {
            long long mvt, indent, seconds;
        };
        struct Sel {
            long long ws, seconds;
            QString composer, title;
            std::vector<Time> times;
        };
        std::vector<Sel> sels;
        // Maps a selection's number to its index in sels. An index stays good while the vector
        // grows, where a pointer would not.
        std::map<long long, size_t> at;
        selections.text(kLabel).text(kId);
        while (selections.step()) {
            at[selections.num(0)] = sels.size();
            sels.push_back(
                {selections.num(0), selections.num(3), selections.str(1), selections.str(2), {}});
            // The location goes into no text, but it is still read here so that its cost counts on
            // the plain side.
            benchmark::DoNotOptimize(selections.str(4));
        }
        selections.reset();
        times.text(kLabel).text(kId);
        while (times.step()) {
            // A time whose selection was not read above is dropped.
            const auto found = at.find(times.num(0));
            if (found == at.end())
                continue;
            std::vector<Time>& t = sels[found->second].times;
            // Rows arrive in RecMvtSeq order, so a selection whose first time is not number 1 ends
            // up with none: with 2 and 3 both are skipped, while with 1 and 3 both are kept.
            if (t.empty() && times.num(1) != 1)
                continue;
            t.push_back({times.num(2), times.num(3), times.num(4)});
        }
        times.reset();
        QString selectionText;
        QString previous;
        int worksOfComposer = 0;
        bool first = true;
        for (const Sel& sel : sels) {
            // A heading is written when the composer changes, so one who returns later gets
            // another. The first flag is needed because an empty composer name would match the
            // empty previous.
            if (first || !vdb::textEquals(sel.composer, previous)) {
                shown.outline << QStringLiteral("1:") + sel.composer;
                if (!first)
                    selectionText += QStringLiteral("; ");
                composer.text(sel.composer);
                // The synopsis uses the short name, or the full name where the short one is empty,
                // or the selection's own text if the lookup finds no row. The outline heading
                // above keeps the selection's text.
                QString name = sel.composer;
                if (composer.step())
                    name = composer.str(1).isEmpty() ? composer.str(0) : composer.str(1);
                composer.reset();
                selectionText += SynopsisUpperCase(name);
                previous = sel.composer;
                worksOfComposer = 0;
                first = false;
            }
            QString text = sel.title;
            work.text(sel.composer).text(sel.title);
            // Without a matching work the plain title stands. An identifier is added only if the
            // work's title does not already contain it, ignoring case: "Sonata Op. 5" with "op. 5"
            // stays as it is.
            if (work.step()) {
                const QString identifier = work.str(1);
                if (!identifier.isEmpty() && !work.str(0).contains(identifier, Qt::CaseInsensitive))
                    text += QStringLiteral(", ") + identifier;
                const QString sub = work.str(2);
                if (!sub.isEmpty())
                    text += QStringLiteral(" \"") + sub + u'"';
            }
            work.reset();
            // The first work follows the composer's name after a space and later ones after a
            // semicolon, as in "NAME a; b; c". The counter starts again at each heading.
            selectionText += (worksOfComposer++ == 0 ? QStringLiteral(" ") : QStringLiteral("; "));
            selectionText += text;
            // The time goes only into the outline row. Text, already added to the synopsis, stays
            // without it.
            QString row = text;
            if (sel.seconds > 0)
                row += QStringLiteral(" (") + SecondsToTimeText(int32_t(sel.seconds)) + u')';
            shown.outline << QStringLiteral("2:") + row;
            QStringList numbers;
            // Lists the 1-based numbers of the patterns that include this selection, so patterns 1
            // and 3 give " [1,3]". With no patterns nothing is added.
            for (qsizetype g = 0; g < patterns.size(); ++g)
                if (sel.ws >= 1 && sel.ws <= s && patterns.at(g).at(sel.ws - 1))
                    numbers << QString::number(g + 1);
            if (!numbers.isEmpty())
                selectionText += QStringLiteral(" [") + numbers.join(u',') + u']';
            for (const Time& t : sel.times) {
                movement.text(sel.composer).text(sel.title).integer(t.mvt);
                // A time whose movement is not found adds no outline row. The statement is reset
                // in either case, so the next movement binds from the start.
                if (movement.step()) {
                    QString m = movement.str(0) + u' ' + movement.str(1);
                    if (t.seconds > 0)
                        m += QStringLiteral(" (") + SecondsToTimeText(int32_t(t.seconds)) +
                             QStringLiteral(") ");
                    shown.outline << QString::number(t.indent) + u':' + m;
                }
                movement.reset();
            }
            ++shown.selections;
        }
        shown.synopsis = artistText + QStringLiteral("\r\n") + selectionText;
        return shown;
    }

    Statement artists, lastSelection, assignments, selections, composer, work, times, movement;
};

// Made by setUp once the connection is ready and deleted by main before that connection is closed.
RawReader* g_raw = nullptr;

// The recording is written over the plain connection before the layer opens the file. The reader
// is prepared last, and both sides are then run once and compared.
void setUp() {
    g_fx = new Fixture;
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    const catgen::Scale scale;
    try {
        catgen::GenerateCatalogue(g_fx->path, scale);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot make the catalogue: %s\n", e.what());
        std::exit(1);
    }
    sqlite3* raw = nullptr;
    check(sqlite3_open_v2(g_fx->path.toUtf8().constData(), &raw,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          raw);
    // Collations belong to one connection, so this one needs its own before the inserts and the
    // reader's statements use the catalogue's tables.
    vdb::registerCatalogueCollation(raw);
    // A negative cache size counts KiB, so this allows 32 MiB of pages.
    check(sqlite3_exec(raw, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr), raw);
    AddFortySelectionRecording(raw, scale);
    g_fx->raw = raw;
    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    if (!OpenTables()) {
        std::fprintf(stderr, "cannot open the table handles\n");
        std::exit(1);
    }
    g_raw = new RawReader(raw);
    // Both sides must show the very same thing, and each has read its pages once.
    const Shown layer = ShowWithLayer();
    const Shown plain = g_raw->show();
    // Equality alone would pass if both sides missed the same rows, so the size is checked too: 40
    // / 5 = 8 composer headings plus 40 x (1 + 4) = 200 work and movement rows make 208.
    if (!(layer == plain) || layer.selections != kSelections ||
        layer.outline.size() != kSelections / 5 + kSelections * (1 + kTimesPerSelection)) {
        std::fprintf(stderr, "the two readings differ or miss rows (%d rows, %d selections)\n",
                     int(layer.outline.size()), layer.selections);
        std::exit(1);
    }
}

// No iteration count is set at registration, so the library decides how often each run repeats the
// reading. DoNotOptimize keeps the unused result from being optimized away.
void BM_RecordingView_Layer(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ShowWithLayer());
}

void BM_RecordingView_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(g_raw->show());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    // Layer, SQLite, layer, SQLite...: a busy machine slows both sides alike.
    for (int rep = 1; rep <= kRepetitions; ++rep) {
        // The names end in "/1" to "/9". The reporter cuts them at the slash, so the nine runs of
        // a side gather under the one name looked up below.
        benchmark::RegisterBenchmark(
            rawsql::NumberedName("BM_RecordingView_Layer", "", rep).c_str(), BM_RecordingView_Layer)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(rawsql::NumberedName("BM_RecordingView_Raw", "", rep).c_str(),
                                     BM_RecordingView_Raw)
            ->Unit(benchmark::kMicrosecond);
    }
    rawsql::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each layer run against the SQLite run right after it, so a machine that grows busier
    // or quieter during the program moves both sides of every pair alike.
    const std::vector<double>& layer = reporter.times["BM_RecordingView_Layer"];
    // Both lists are in the order the runs finished, so equal indexes are neighbouring runs. A
    // name that never ran gives an empty list here.
    const std::vector<double>& plain = reporter.times["BM_RecordingView_Raw"];
    std::vector<double> ratios;
    // Stops at the shorter list and leaves out a plain time of 0, which cannot be divided by.
    for (size_t i = 0; i < layer.size() && i < plain.size(); ++i)
        if (plain[i] > 0)
            ratios.push_back(layer[i] / plain[i]);
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        // The middle of the sorted ratios, index 4 of nine. This is the median of the pairs'
        // ratios, unlike printRatio, which divides one median by the other.
        const double r = ratios[ratios.size() / 2];
        std::printf("medians: layer %.0f us, sqlite %.0f us; pairs from %.2f to %.2f\n",
                    reporter.median("BM_RecordingView_Layer"),
                    reporter.median("BM_RecordingView_Raw"), ratios.front(), ratios.back());
        // The 1.5 target only changes the printed words and does not affect the exit code.
        std::printf("ratio %-16s layer/sqlite = %.2f%s\n", "recording view", r,
                    r <= 1.5 ? "  (within target)" : "  (OVER target)");
    }
    // The reader goes first so that its statements are finalized before the raw connection closes.
    // The fixture goes after both connections, because it removes the database file's directory.
    delete g_raw;
    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(g_fx->raw);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
