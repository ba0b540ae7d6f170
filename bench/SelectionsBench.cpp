// The recording selections model against plain SQLite on the same generated catalogue: the
// "All" works outline of a composer with 2,000 works; and for a recording of 50 selections of
// 20 timed movements each its load, a restructuring save (10 selections removed, the 10 after
// them moved down, 10 new ones added with their movements and assignments) and the sum of
// every selection's movement times and of the total (against one GROUP BY). Plain SQLite makes
// the same reads and writes with prepared statements, the save in one transaction. The two
// sides take turns nine times, so a busy machine slows both alike; the ratios printed at the
// end are of the medians.
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "CatalogueGenerator.h"
#include "RawSqlite.h"
#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Collation.h"
#include "selections/SelectionState.h"

namespace {

// Restructure and BM_Save_Raw name the selections 31 to 50 outright, so a change here must be
// carried into both, or the two saves no longer change the same rows.
constexpr int kSelections = 50;
// Movement k lasts 60 + k seconds, so the times run from 61 to 80 and a selection sums to 20 * 60
// + 210 = 1,410 seconds. The fifty selections give 70,500, the total both sum benchmarks check.
constexpr int kMovements = 20;
// The generated catalogue must hold at least this many artists, since they are fetched by index.
// The index is also stored as Seq, so Seq starts at 0 here while works and movements count from 1.
constexpr int kArtists = 3;
constexpr int kRounds = 9;

// The saves beep and set status texts; nothing here has a window to show them.
class QuietShell : public platform::Shell {
public:
    // Answers at once, so that a box cannot stop an unattended run, and leaves its text on stderr
    // where a failing save or load can be traced.
    int messageBox(const QString& text, int, int, const QString&) override {
        std::fprintf(stderr, "box: %s\n", text.toUtf8().constData());
        return vbOK;
    }
    void beep() override {}
    QString statusText() const override { return m_status; }
    void setStatusText(const QString& text) override { m_status = text; }
    void setBusy(bool on) override { m_busy = on; }
    bool isBusy() const override { return m_busy; }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    QString programFolder() const override { return QString(); }
    void help(int) override {}

private:
    QString m_status;
    bool m_busy = false;
};

// Members are destroyed in reverse order, so dir, declared first, removes its folder last. The raw
// connection has no owner here: main closes it before the fixture is deleted.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    QString heavyComposer;     // 2,000 works
    QString recordingComposer; // the works of the long recording
    QString addComposer;       // the works the save adds
    QString label, id = QStringLiteral("LONG-50");
    QStringList artists;
    sqlite3* raw = nullptr;
    QuietShell shell;
};

// Stmt, exec and the benchmarks dereference this without a test, so setUp must have run before any
// of them.
Fixture* g_fx = nullptr;

// The message after the colon is the plain connection's latest one, also when the failed step
// belonged to the layer. Before that connection is open the message is empty.
[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, g_fx && g_fx->raw ? sqlite3_errmsg(g_fx->raw) : "");
    std::exit(1);
}

// Three codes count as success: SQLITE_OK from opening or executing, and SQLITE_ROW or SQLITE_DONE
// from a step.
void check(int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(what);
}

// The plain side's statements, on the fixture's plain connection.
class Stmt : public rawsql::Query {
public:
    // The connection is taken at construction, so a Stmt can only be made once setUp has opened
    // it.
    explicit Stmt(const char* sql) : Query(g_fx->raw, sql) {}
};

void exec(const char* sql) {
    check(sqlite3_exec(g_fx->raw, sql, nullptr, nullptr, nullptr), sql);
}

// Works, movements, selections and artist assignments all store this title, and the joins match on
// it. A change of wording must therefore come from here alone; CycleTitle(7) is "Cycle of Twenty
// Pieces No. 7".
QString CycleTitle(int n) {
    return QStringLiteral("Cycle of Twenty Pieces No. %1").arg(n);
}

// One statement of the restore with its values, run through either connection.
struct Param {
    // Tells which of the two values below counts; P leaves the other one empty or zero.
    bool isText;
    QString text;
    int number;
};
Param P(const QString& t) {
    return {true, t, 0};
}
Param P(int n) {
    return {false, QString(), n};
}

// The long recording as stored before every save: 50 selections of 20 timed movements, each
// played by the recording's three artists. Each side restores through its own connection, so
// that neither finds its page cache spoilt by the other's writes.
void RestoreRecording(bool throughLayer) {
    // Keyed by the SQL text, so that each distinct statement is prepared once per call and reused
    // for all its rows. It stays empty when the layer does the work.
    std::map<std::string, std::unique_ptr<Stmt>> prepared;
    const auto run = [&](const char* sql, const std::vector<Param>& params) {
        if (throughLayer) {
            QList<vdb::Value> values;
            for (const Param& p : params)
                values << (p.isText ? vdb::Value(p.text) : vdb::Value(p.number));
            // The same text serves both connections because its plain question marks are numbered
            // from 1 in the order they appear, which is also the order of the values.
            g_db.execute(QString::fromUtf8(sql), values);
            return;
        }
        std::unique_ptr<Stmt>& st = prepared[sql];
        if (!st)
            st = std::make_unique<Stmt>(sql);
        // SQLite counts parameters from 1 and the vector from 0, hence i + 1.
        for (size_t i = 0; i < params.size(); ++i)
            params[i].isText ? st->text(int(i + 1), params[i].text)
                             : st->num(int(i + 1), params[i].number);
        st->run();
    };
    const Param L = P(g_fx->label), I = P(g_fx->id), C = P(g_fx->recordingComposer);
    // One transaction holds the three deletions and the 1,200 insertions (50 selections, 1,000
    // times, 150 assignments), which saves a commit for every row.
    if (throughLayer)
        g_db.beginTrans();
    else
        exec("BEGIN");
    // The deletions go by recording and not by WorkSequence, so they also clear what an earlier
    // save renumbered or added. Every call thus ends in the same state, whatever came before it.
    run("DELETE FROM RecordingSelections WHERE Label = ? AND ID = ?", {L, I});
    run("DELETE FROM RecordingMvtTimes WHERE Label = ? AND ID = ?", {L, I});
    run("DELETE FROM RecordingArtistSelections WHERE Label = ? AND ID = ?", {L, I});
    for (int w = 1; w <= kSelections; ++w) {
        run("INSERT INTO RecordingSelections (Label, ID, WorkSequence, Composer, Title, Time, "
            "Venue, Location, YearRecorded) VALUES (?, ?, ?, ?, ?, 0, 1, 'Berlin', 1985)",
            {L, I, P(w), C, P(CycleTitle(w))});
        // k serves as both RecMvtSeq and MvtSequence, so every timed movement finds its row in
        // Movements. The indent of 3 agrees with the outline's rule of 2 + Level, as
        // AddLongRecording stores Level 1.
        for (int k = 1; k <= kMovements; ++k)
            run("INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, RecMvtSeq, MvtSequence, "
                "Indent, Time) VALUES (?, ?, ?, ?, ?, 3, ?)",
                {L, I, P(w), P(k), P(k), P(60 + k)});
        for (int a = 0; a < kArtists; ++a)
            run("INSERT INTO RecordingArtistSelections (Label, ID, Seq, WorkSequence, "
                "ArtistName, Instrument, Composer, Title) VALUES (?, ?, ?, ?, ?, 'Piano', ?, ?)",
                {L, I, P(a), P(w), P(g_fx->artists[a]), C, P(CycleTitle(w))});
    }
    if (throughLayer)
        g_db.commitTrans();
    else
        exec("COMMIT");
}

// Beside the generated rows: the works of the long recording, each of 20 movements, and the
// recording with its three artists.
void AddLongRecording() {
    Stmt label("SELECT LabelName FROM Labels ORDER BY LabelName LIMIT 1");
    label.step();
    g_fx->label = label.column(0);
    // Ends the read, so that the statement does not keep a read transaction open while the rows
    // below are written.
    label.reset();
    Stmt artists("SELECT ArtistName FROM Artists ORDER BY ArtistName LIMIT ?1");
    artists.num(1, kArtists);
    while (artists.step())
        g_fx->artists << artists.column(0);
    artists.reset();
    exec("BEGIN");
    Stmt work("INSERT INTO Works (Composer, Title, Genre) VALUES (?1, ?2, 'Cycle')");
    Stmt mvt("INSERT INTO Movements (Composer, WorkTitle, Sequence, Level, Designator, Title1) "
             "VALUES (?1, ?2, ?3, 1, ?4, 'Allegro moderato ma non troppo')");
    for (int w = 1; w <= kSelections; ++w) {
        work.text(1, g_fx->recordingComposer).text(2, CycleTitle(w)).run();
        for (int k = 1; k <= kMovements; ++k)
            mvt.text(1, g_fx->recordingComposer)
                .text(2, CycleTitle(w))
                .num(3, k)
                .text(4, QString::number(k))
                .run();
    }
    Stmt rec("INSERT INTO Recordings (Label, ID, Title, NumUnits, TotalTime) VALUES (?1, ?2, "
             "'Fifty Cycles', 2, 0)");
    rec.text(1, g_fx->label).text(2, g_fx->id).run();
    Stmt artist("INSERT INTO RecordingArtists (Label, ID, Seq, ArtistName, Instrument) VALUES "
                "(?1, ?2, ?3, ?4, 'Piano')");
    // Seq and artist pair up exactly as in RestoreRecording, so the assignments of each selection
    // agree with the recording's own cast.
    for (int a = 0; a < kArtists; ++a)
        artist.text(1, g_fx->label).text(2, g_fx->id).num(3, a).text(4, g_fx->artists[a]).run();
    exec("COMMIT");
}

// The order matters: the file is generated first, the plain connection then adds and commits the
// long recording, and only after that does the layer open the file and its tables.
void setUp() {
    g_fx = new Fixture;
    platform::setShell(&g_fx->shell);
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    catgen::Scale scale = catgen::Scale::small();
    // Both outline benchmarks take fewer than 2,000 lines as lost rows, so this number and their
    // checks belong together.
    scale.heavyComposerWorks = 2000;
    scale.works = 5000;
    const catgen::Generated g = catgen::GenerateCatalogue(g_fx->path, scale);
    g_fx->heavyComposer = g.heavyComposer;
    g_fx->recordingComposer = g.deleteComposer;
    // Restructure takes ten works from this composer and ends the program if it finds fewer.
    g_fx->addComposer = g.smallDeleteComposer;
    check(sqlite3_open_v2(g_fx->path.toUtf8().constData(), &g_fx->raw,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          "open");
    // SQLite keeps collations per connection, so the plain one needs its own registration before
    // it runs statements that compare or sort by the catalogue's collation.
    vdb::registerCatalogueCollation(g_fx->raw);
    // A negative size is in KiB, so this allows a page cache of 32 MiB.
    exec("PRAGMA cache_size = -32768");
    // Two connections write to the same file. A lock held by the other one is waited for, up to
    // five seconds, instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(g_fx->raw, 5000);
    AddLongRecording();
    RestoreRecording(false);
    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    InitSharedState();
    if (!OpenTables())
        die("tables");
}

// The label and ID reach the model through the global DialogArgs, which must be filled before
// Open. The block is reset first so that no value of an earlier opening carries over.
void OpenRecording(SelectionsModel& m) {
    DialogArgs = DialogArgsBlock{};
    DialogArgs.Text1 = g_fx->label;
    DialogArgs.Text2 = g_fx->id;
    if (!m.Open())
        die("open");
}

// ---- the "All" works outline --------------------------------------------------------------

void BM_Outline_Layer(benchmark::State& state) {
    // Model and composer are set up outside the loop, so the iterations time only the reloading of
    // the outline and the check of its length.
    SelectionsModel m;
    m.ComposerText = g_fx->heavyComposer;
    for (auto _ : state) {
        m.LoadWorksOutline();
        if (m.outWorks.count() < 2000)
            state.SkipWithError("outline lost rows");
    }
}

// Builds the same kind of outline by hand: genre headings at indent 1, works at 2, movements below
// them. The query gives one row per movement with the work's columns repeated, so headings and
// works are written only where those columns change.
void BM_Outline_Raw(benchmark::State& state) {
    Stmt rows("SELECT w.Title, w.Identifier, w.Genre, m.Sequence, m.Level, m.Designator, "
              "m.Title1, m.Title2 FROM Works w LEFT JOIN Movements m ON m.Composer = w.Composer "
              "AND m.WorkTitle = w.Title WHERE w.Composer = ?1 ORDER BY w.Genre, w.Title, "
              "m.Sequence");
    struct Row {
        QString text;
        int indent;
        int sequence;
    };
    std::vector<Row> out;
    for (auto _ : state) {
        out.clear();
        rows.text(1, g_fx->heavyComposer);
        QString previousTitle, previousGenre;
        bool first = true, previousNull = false;
        while (rows.step()) {
            const QString title = rows.column(0);
            // Comparing with the previous row is enough because the ORDER BY keeps a work's rows
            // together. The flag covers the first row, as previousTitle starts out empty.
            if (first || title != previousTitle) {
                const bool null = rows.isNull(2);
                const QString genre = rows.column(2);
                // A null genre and an empty one start separate groups although both are headed
                // "(No type specified)". Case is ignored, so a "sonata" following a "Sonata" stays
                // under the same heading.
                if (first || null != previousNull ||
                    (!null && QString::compare(genre, previousGenre, Qt::CaseInsensitive)))
                    out.push_back(
                        {genre.isEmpty() ? QStringLiteral("(No type specified)") : genre, 1, 0});
                previousGenre = genre;
                previousNull = null;
                const QString identifier = rows.column(1);
                // The identifier is added only if the title lacks it, whatever the case: "Sonata"
                // with "Op. 5" gets it after a backslash, while "Sonata op. 5" stays as it is.
                out.push_back(
                    {identifier.isEmpty() || title.contains(identifier, Qt::CaseInsensitive)
                         ? title
                         : title + QStringLiteral(" \\ ") + identifier,
                     2, 0});
                previousTitle = title;
                first = false;
            }
            // The LEFT JOIN returns a work without movements as one row with a null Sequence. Its
            // work line is already written by now, so only the movement line is skipped.
            if (rows.isNull(3))
                continue;
            // A movement of Level 1 lands at indent 3, one step below its work.
            out.push_back({SelectionMovementText(rows.column(5), rows.column(6), rows.column(7)),
                           2 + rows.integer(4), rows.integer(3)});
        }
        rows.reset();
        if (out.size() < 2000)
            state.SkipWithError("outline lost rows");
        // Marks the result as used, so that the optimiser cannot drop the work that built it.
        benchmark::DoNotOptimize(out.data());
    }
}

// ---- the load ------------------------------------------------------------------------------

void BM_Load_Layer(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh model for each iteration, so its construction and destruction count as part of
        // the load.
        SelectionsModel m;
        OpenRecording(m);
        if (m.MovementTimeStates.size() != kSelections * kMovements)
            state.SkipWithError("load lost rows");
    }
}

void BM_Load_Raw(benchmark::State& state) {
    Stmt sels("SELECT WorkSequence, Composer, Title, Time, Venue, Location, YearRecorded FROM "
              "RecordingSelections WHERE Label = ?1 AND ID = ?2 ORDER BY WorkSequence");
    // The times hold no composer or title, so the join goes through the selection to reach the
    // movement texts. The LEFT JOIN keeps a timed movement whose work has no such Sequence, so the
    // count of 1,000 does not depend on it.
    Stmt times("SELECT t.WorkSequence, t.RecMvtSeq, t.MvtSequence, t.Indent, t.Time, "
               "m.Sequence, m.Designator, m.Title1, m.Title2 FROM RecordingMvtTimes t JOIN "
               "RecordingSelections s ON s.Label = t.Label AND s.ID = t.ID AND s.WorkSequence = "
               "t.WorkSequence LEFT JOIN Movements m ON m.Composer = s.Composer AND m.WorkTitle "
               "= s.Title AND m.Sequence = t.MvtSequence WHERE t.Label = ?1 AND t.ID = ?2 ORDER "
               "BY t.WorkSequence, t.RecMvtSeq");
    std::vector<QString> rows, info;
    for (auto _ : state) {
        rows.clear();
        info.clear();
        // Keyed by WorkSequence. The two queries run one after the other and are brought together
        // below, because the display rows mix work titles with movement texts.
        std::map<int, std::vector<QString>> movements;
        std::vector<std::pair<QString, QString>> works;
        sels.text(1, g_fx->label).text(2, g_fx->id);
        while (sels.step())
            works.push_back({sels.column(1), sels.column(2)});
        sels.reset();
        times.text(1, g_fx->label).text(2, g_fx->id);
        while (times.step()) {
            QString text = SelectionMovementText(times.column(6), times.column(7), times.column(8));
            movements[times.integer(0)].push_back(text);
            info.push_back(text + QStringLiteral(" (") + SecondsToTimeText(times.integer(4)) +
                           u')');
        }
        times.reset();
        // Index w stands for WorkSequence w + 1, which holds because RestoreRecording numbers the
        // selections from 1 without gaps. The composer is written once, before the first work,
        // since all fifty selections share it.
        for (size_t w = 0; w < works.size(); ++w) {
            if (w == 0)
                rows.push_back(works[w].first);
            rows.push_back(works[w].second);
            for (const QString& t : movements[int(w + 1)])
                rows.push_back(t);
        }
        if (info.size() != kSelections * kMovements)
            state.SkipWithError("load lost rows");
        benchmark::DoNotOptimize(rows.data());
    }
}

// ---- the restructuring save ----------------------------------------------------------------

// Selections 31..40 removed (41..50 move down to 31..40), then ten works of another composer
// appended, each with its movements.
void Restructure(SelectionsModel& m) {
    OpenRecording(m);
    // Working from the highest down leaves the places still to be visited in front of the one just
    // removed. The list row is looked up again each time, since a removal can shift rows.
    for (int w = 40; w >= 31; --w) {
        m.outSel1.setListIndex(m.SelectionStates[size_t(w - 1)].Sel1Row);
        m.RemoveSelection();
    }
    m.ComposerText = g_fx->addComposer;
    m.GenreText = QStringLiteral("All");
    m.LoadWorksOutline();
    int added = 0;
    for (int r = 0; r < m.outWorks.count() && added < 10; ++r)
        if (m.outWorks.indent(r) == 2) {
            // Cleared before every insertion, so that the work goes to the end and not to a row
            // left current by the step before.
            m.outSel1.setListIndex(-1);
            m.outWorks.setListIndex(r);
            // Only successful insertions count, so a work that is refused is passed over and the
            // next one tried.
            if (m.InsertSelection())
                ++added;
        }
    if (added != 10)
        die("too few works to add");
}

// Restoring, loading and editing are done with the clock stopped. The model lives until the end of
// the loop body, so its destruction falls within the timed part, here as on the plain side.
void BM_Save_Layer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RestoreRecording(true);
        SelectionsModel m;
        Restructure(m);
        state.ResumeTiming();
        if (m.SaveSelectionStructure() != SaveOutcome::Saved)
            state.SkipWithError("save failed");
    }
}

// The statements are prepared once, outside the loop. The model serves only to work out, with the
// clock stopped, which rows the new selections need, so that the plain side writes the result of
// the same edit.
void BM_Save_Raw(benchmark::State& state) {
    Stmt delSel("DELETE FROM RecordingSelections WHERE Label = ?1 AND ID = ?2 AND WorkSequence = "
                "?3");
    Stmt delTimes("DELETE FROM RecordingMvtTimes WHERE Label = ?1 AND ID = ?2 AND WorkSequence "
                  "= ?3");
    Stmt delAssign("DELETE FROM RecordingArtistSelections WHERE Label = ?1 AND ID = ?2 AND "
                   "WorkSequence = ?3");
    Stmt moveSel("UPDATE RecordingSelections SET WorkSequence = ?4 WHERE Label = ?1 AND ID = ?2 "
                 "AND WorkSequence = ?3");
    Stmt moveTimes("UPDATE RecordingMvtTimes SET WorkSequence = ?4 WHERE Label = ?1 AND ID = ?2 "
                   "AND WorkSequence = ?3");
    Stmt moveAssign("UPDATE RecordingArtistSelections SET WorkSequence = ?4 WHERE Label = ?1 AND "
                    "ID = ?2 AND WorkSequence = ?3");
    Stmt artists("SELECT Seq, ArtistName, Instrument FROM RecordingArtists WHERE Label = ?1 AND "
                 "ID = ?2 ORDER BY Seq");
    Stmt insSel("INSERT INTO RecordingSelections (Label, ID, WorkSequence, Composer, Title, Time, "
                "Venue, Location, YearRecorded) VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, NULL, 0)");
    Stmt insAssign("INSERT INTO RecordingArtistSelections (Label, ID, Seq, WorkSequence, "
                   "ArtistName, Instrument, Composer, Title) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
                   "?8)");
    Stmt insTime("INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, RecMvtSeq, "
                 "MvtSequence, Indent, Time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0)");
    for (auto _ : state) {
        state.PauseTiming();
        RestoreRecording(false);
        SelectionsModel m;
        Restructure(m);
        struct NewSelection {
            int work;
            QString title;
            // These point into the model's MovementTimeStates, so the model must stay alive and
            // unchanged until the last insertion.
            std::vector<const MovementTimeState*> movements;
        };
        std::vector<NewSelection> added;
        // No stored number but a current one means added since the load. Selections that were
        // loaded have a stored number and are left to the fixed ranges below.
        for (const SelectionState& s : m.SelectionStates)
            if (s.StoredWorkSeq == 0 && s.CurWorkSeq > 0)
                added.push_back({s.CurWorkSeq, m.outSel1.text(s.Sel1Row), {}});
        // Only times not yet stored are taken, and they keep the model's order within each
        // selection.
        for (const MovementTimeState& t : m.MovementTimeStates)
            for (NewSelection& n : added)
                if (t.StoredRecMvtSeq == 0 && t.CurWorkSeq == n.work)
                    n.movements.push_back(&t);
        state.ResumeTiming();

        exec("BEGIN");
        // Label, ID and work are parameters 1 to 3 in nearly all these statements; the caller
        // chains on whatever else its statement needs.
        const auto bind = [](rawsql::Query& st, int work) -> rawsql::Query& {
            return st.text(1, g_fx->label).text(2, g_fx->id).num(3, work);
        };
        // The removed selections go first, from all three tables, which frees the numbers 31 to 40
        // for the move. Moving first would leave two selections under one number, and the deletion
        // would then take both.
        for (int w = 31; w <= 40; ++w) {
            bind(delSel, w).run();
            bind(delTimes, w).run();
            bind(delAssign, w).run();
        }
        // Selection 41 becomes 31 and 50 becomes 40. This vacates 41 to 50 before the new
        // selections are inserted.
        for (int w = 41; w <= 50; ++w) {
            bind(moveSel, w).num(4, w - 10).run();
            bind(moveTimes, w).num(4, w - 10).run();
            bind(moveAssign, w).num(4, w - 10).run();
        }
        struct Artist {
            int seq;
            QString name, instrument;
        };
        std::vector<Artist> cast;
        artists.text(1, g_fx->label).text(2, g_fx->id);
        while (artists.step())
            cast.push_back({artists.integer(0), artists.column(1), artists.column(2)});
        artists.reset();
        for (const NewSelection& n : added) {
            bind(insSel, n.work).text(4, g_fx->addComposer).text(5, n.title).run();
            // In this statement parameter 3 is the artist's Seq, so the work number that bind put
            // there is overwritten and given again as parameter 4. With three artists, ten new
            // selections make 30 assignments.
            for (const Artist& a : cast)
                bind(insAssign, n.work)
                    .num(3, a.seq)
                    .num(4, n.work)
                    .text(5, a.name)
                    .text(6, a.instrument)
                    .text(7, g_fx->addComposer)
                    .text(8, n.title)
                    .run();
        }
        for (const NewSelection& n : added)
            for (const MovementTimeState* t : n.movements)
                bind(insTime, n.work)
                    .num(4, t->CurRecMvtSeq)
                    .num(5, t->MvtSequence)
                    .num(6, t->Indent)
                    .run();
        exec("COMMIT");
    }
}

// ---- the sums ------------------------------------------------------------------------------

void BM_Sum_Layer(benchmark::State& state) {
    // Restores first because the save rounds leave the recording with ten other works. Once is
    // enough, as the loop only recomputes sums.
    RestoreRecording(true);
    SelectionsModel m;
    OpenRecording(m);
    for (auto _ : state) {
        m.RunTimeSums(QStringLiteral("0"));
        // 50 * (60 * 20 + 20 * 21 / 2) = 50 * 1,410 = 70,500 seconds.
        if (m.EditedTotalTime !=
            kSelections * (60 * kMovements + kMovements * (kMovements + 1) / 2))
            state.SkipWithError("wrong total");
    }
}

void BM_Sum_Raw(benchmark::State& state) {
    Stmt sums("SELECT WorkSequence, SUM(Time) FROM RecordingMvtTimes WHERE Label = ?1 AND ID = "
              "?2 GROUP BY WorkSequence ORDER BY WorkSequence");
    RestoreRecording(false);
    std::vector<QString> texts;
    for (auto _ : state) {
        texts.clear();
        long total = 0;
        sums.text(1, g_fx->label).text(2, g_fx->id);
        while (sums.step()) {
            // The total is added up from the group sums, 1,410 for each of the fifty selections,
            // so one query yields both.
            total += sums.integer(1);
            texts.push_back(CycleTitle(sums.integer(0)) + QStringLiteral(" (") +
                            SecondsToTimeText(sums.integer(1)) + u')');
        }
        sums.reset();
        if (total != kSelections * (60 * kMovements + kMovements * (kMovements + 1) / 2))
            state.SkipWithError("wrong total");
        benchmark::DoNotOptimize(texts.data());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Must come before any benchmark runs, since they all reach the database through the fixture.
    setUp();
    // The iteration count is fixed for each pair, so the library does not choose its own and both
    // sides repeat the work equally often.
    struct Pair {
        const char* name;
        void (*layer)(benchmark::State&);
        void (*raw)(benchmark::State&);
        int iterations;
        benchmark::TimeUnit unit;
    };
    // The order counts: Load does not restore the recording and relies on the state setUp left, so
    // it has to stand before Save, which replaces ten selections with works of another composer.
    const Pair pairs[] = {
        {"Outline", BM_Outline_Layer, BM_Outline_Raw, 20, benchmark::kMillisecond},
        {"Load", BM_Load_Layer, BM_Load_Raw, 50, benchmark::kMillisecond},
        {"Save", BM_Save_Layer, BM_Save_Raw, 5, benchmark::kMillisecond},
        {"Sum", BM_Sum_Layer, BM_Sum_Raw, 200, benchmark::kMicrosecond},
    };
    // Registered in turns, so the rounds of the two sides interleave.
    for (const Pair& p : pairs)
        for (int round = 1; round <= kRounds; ++round) {
            benchmark::RegisterBenchmark(rawsql::NumberedName(p.name, "_Layer", round).c_str(),
                                         p.layer)
                ->Unit(p.unit)
                ->Iterations(p.iterations);
            benchmark::RegisterBenchmark(rawsql::NumberedName(p.name, "_Raw", round).c_str(), p.raw)
                ->Unit(p.unit)
                ->Iterations(p.iterations);
        }
    // Takes the place of the library's own reporter and is asked for medians by name without the
    // round number, so the names below must match those registered above.
    rawsql::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Pair& p : pairs) {
        const double a = reporter.median(std::string(p.name) + "_Layer");
        const double b = reporter.median(std::string(p.name) + "_Raw");
        // Without a positive median on both sides no ratio is printed, which also keeps the
        // division from meeting a zero.
        if (a <= 0 || b <= 0)
            continue;
        const double q = a / b;
        // 3.0 against 2.0 gives 1.50 and is still within target; 3.1 against 2.0 gives 1.55 and is
        // over. The verdict is only printed: the exit code is 0 either way.
        std::printf("ratio %-10s layer/sqlite = %.2f  (layer %.3f, sqlite %.3f)%s\n", p.name, q, a,
                    b, q <= 1.5 ? "  (within target)" : "  (OVER target)");
    }
    // Tables are closed before their database, and both connections before the fixture, whose
    // deletion removes the folder with the file. The shell is a member of the fixture, so it is
    // unset before that as well.
    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(g_fx->raw);
    platform::setShell(nullptr);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
