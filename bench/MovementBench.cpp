// The movement outline against plain SQLite on the same generated catalogue: loading a work
// of 200 movements, and saving it restructured (20 lines deleted, 20 inserted, 20 outdented)
// while 20 recordings time every one of its movements. Plain SQLite makes the same reads and
// writes with prepared statements, the save in one transaction. The two sides take turns
// (layer, SQLite, layer, ...) nine times, so a busy machine slows both alike; the ratios
// printed at the end are of the medians.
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
#include "compositions/MovementOutline.h"
#include "compositions/MovementSave.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"
#include "platform/db/Collation.h"

namespace {

// Times loading and saving one long work through the movement outline and through hand-written SQL
// on a second connection to the same file. setUp generates the catalogue, adds the work to some
// recordings, opens the layer's globals and stores the movements. Each save first puts the stored
// rows back and repeats the same edits with the clock stopped, so the saves all start alike. The
// plain save takes its edits from a layer outline and then carries them out with its own
// statements. main registers the rounds, compares medians and closes everything in order.
constexpr int kMovements = 200;
constexpr int kRecordings = 20;
constexpr int kRounds = 9;

// Names one work on one recording: the three values together pick out its rows in
// RecordingMvtTimes.
struct Selection {
    QString label, id;
    int workSequence;
};

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QString composer;
    QString title = QStringLiteral("Symphonic Cycle of Two Hundred Movements");
    // Filled by AddLongWork and read by RestoreWork, which would store no times if it ran first.
    std::vector<Selection> selections;
    sqlite3* raw = nullptr;
};

Fixture* g_fx = nullptr;

// The detail comes from the plain connection and is left empty while there is none, so for a
// failure in the layer it is what that names the step.
[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, g_fx && g_fx->raw ? sqlite3_errmsg(g_fx->raw) : "");
    std::exit(1);
}

void check(int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        die(what);
}

// The plain side's statements, on the fixture's plain connection.
class Stmt : public rawsql::Query {
public:
    // Prepared on the fixture's connection, so a Stmt can't be made before setUp has opened it.
    explicit Stmt(const char* sql) : Query(g_fx->raw, sql) {}
};

// Sequences 1, 11, 21 and so on are level 1, the rest level 2; 10 and 20 still belong to the group
// before them.
int levelOf(int sequence) {
    return sequence % 10 == 1 ? 1 : 2;
}

// The work as stored before every save: a first movement at level 1 opening each group of ten,
// and every recording timing each movement in order.
void RestoreWork() {
    // One transaction, so the plain connection sees the old rows or the new ones and no mixture.
    // It writes 200 movements and 20 x 200 = 4,000 times.
    g_db.beginTrans();
    // Deletes by work and not by sequence, because a save may have left other lines and numbers
    // behind.
    g_db.execute(QStringLiteral("DELETE FROM Movements WHERE Composer = ? AND WorkTitle = ?"),
                 {g_fx->composer, g_fx->title});
    // Each third movement has a second title, so both filled and empty ones are loaded and saved.
    for (int s = 1; s <= kMovements; ++s)
        g_db.execute(QStringLiteral("INSERT INTO Movements (Composer, WorkTitle, Sequence, Level, "
                                    "Designator, Title1, Title2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {g_fx->composer, g_fx->title, s, levelOf(s), QString::number(s),
                      QStringLiteral("Allegro moderato ma non troppo %1").arg(s),
                      s % 3 == 0 ? vdb::Value(QStringLiteral("attacca")) : vdb::Value()});
    for (const Selection& sel : g_fx->selections) {
        g_db.execute(QStringLiteral("DELETE FROM RecordingMvtTimes WHERE Label = ? AND ID = ? AND "
                                    "WorkSequence = ?"),
                     {sel.label, sel.id, sel.workSequence});
        // RecMvtSeq, the place within the recording, and MvtSequence, the movement timed, start
        // out equal. The save changes them separately.
        for (int s = 1; s <= kMovements; ++s)
            g_db.execute(QStringLiteral("INSERT INTO RecordingMvtTimes (Label, ID, WorkSequence, "
                                        "RecMvtSeq, MvtSequence, Indent, Time) VALUES (?, ?, ?, "
                                        "?, ?, ?, ?)"),
                         {sel.label, sel.id, sel.workSequence, s, s, levelOf(s), 60 + s});
    }
    g_db.commitTrans();
}

// The long work is added beside the generated rows: its own movements, and a selection of it
// at the end of the first recordings.
void AddLongWork() {
    // The recordings are chosen by key, so the same catalogue gives the same 20.
    Stmt first("SELECT Label, ID FROM Recordings ORDER BY Label, ID LIMIT ?1");
    first.num(1, kRecordings);
    while (first.step())
        g_fx->selections.push_back({first.column(0), first.column(1), 90});
    first.reset();
    check(sqlite3_exec(g_fx->raw, "BEGIN", nullptr, nullptr, nullptr), "begin");
    Stmt sel("INSERT INTO RecordingSelections (Label, ID, WorkSequence, Composer, Title) "
             "VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const Selection& s : g_fx->selections)
        sel.text(1, s.label)
            .text(2, s.id)
            .num(3, s.workSequence)
            .text(4, g_fx->composer)
            .text(5, g_fx->title)
            .run();
    check(sqlite3_exec(g_fx->raw, "COMMIT", nullptr, nullptr, nullptr), "commit");
}

void setUp() {
    g_fx = new Fixture;
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    const catgen::Generated g = catgen::GenerateCatalogue(g_fx->path, catgen::Scale::small());
    // The long work goes under the generator's heavy composer, so its rows are looked up beside
    // that composer's other works.
    g_fx->composer = g.heavyComposer;
    check(sqlite3_open_v2(g_fx->path.toUtf8().constData(), &g_fx->raw,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          "open");
    // Needed on this connection before AddLongWork prepares its statements, since SQLite doesn't
    // store collations in the file.
    vdb::registerCatalogueCollation(g_fx->raw);
    check(sqlite3_exec(g_fx->raw, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr),
          "cache");
    // Both connections write to the file, so a lock held by the other is waited for up to five
    // seconds before SQLite reports it busy.
    sqlite3_busy_timeout(g_fx->raw, 5000);
    // Commits before the layer opens the file, and supplies the selections that RestoreWork needs
    // at the end.
    AddLongWork();
    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    InitSharedState();
    if (!OpenTables())
        die("tables");
    // Goes through g_db, so it can't run before the database is open. The load benchmark reads
    // what it stores here.
    RestoreWork();
}

// ---- LoadMovements ------------------------------------------------------------------------

void BM_Load_Layer(benchmark::State& state) {
    // One outline is loaded again and again. The count check below therefore also fails if a load
    // adds to the previous lines instead of replacing them.
    MovementOutline m(WorkWindowKind::Single);
    for (auto _ : state) {
        m.LoadMovements(g_fx->composer, g_fx->title);
        if (m.m_iSavedMovementCount() != kMovements)
            state.SkipWithError("load lost rows");
    }
}

void BM_Load_Raw(benchmark::State& state) {
    Stmt rows("SELECT Level, Designator, Title1, Title2 FROM Movements WHERE Composer = ?1 AND "
              "WorkTitle = ?2 AND Sequence >= 1 ORDER BY Sequence");
    std::vector<SavedMovement> list;
    std::vector<QString> lines;
    for (auto _ : state) {
        list.clear();
        lines.clear();
        rows.text(1, g_fx->composer).text(2, g_fx->title);
        while (rows.step()) {
            SavedMovement s;
            s.Level = int16_t(rows.integer(0));
            s.Designator = rows.column(1);
            s.Title1 = rows.column(2);
            s.Title2 = rows.column(3);
            // The list still lacks this row, so the first gets 1. Equal numbers mean the movement
            // hasn't moved.
            s.Sequence = s.NewSequence = int16_t(list.size() + 1);
            // The lines are formatted here too, so the plain side does more than fetch rows.
            lines.push_back(FormatMovementLine(s.Designator, s.Title1, s.Title2));
            list.push_back(s);
        }
        // Lets the next iteration bind the statement again.
        rows.reset();
        if (list.size() != kMovements)
            state.SkipWithError("load lost rows");
        benchmark::DoNotOptimize(lines.data());
    }
}

// ---- the restructuring save -----------------------------------------------------------------

// Loaded and edited as a user would: in each group of ten the eighth line outdented, the fifth
// deleted and a new line inserted above the third; bottom up, so each index still names the
// line it named when loaded.
void LoadAndRestructure(MovementOutline& m) {
    m.LoadMovements(g_fx->composer, g_fx->title);
    // Starts with group 19, at base 190. Each group loses one line and gains one, so the outline
    // ends with 200 again.
    for (int group = kMovements / 10 - 1; group >= 0; --group) {
        const int base = group * 10;
        // Indexes count from 0 and sequences from 1: in the first group, index 7 is movement 8, a
        // level 2 line that can be outdented.
        m.outMovements.setListIndex(base + 7);
        if (!m.Left())
            die("outdent refused");
        m.outMovements.setListIndex(base + 4);
        m.Delete();
        m.outMovements.setListIndex(base + 2);
        m.Insert();
        // In the first group the new line is "2a", between movements 2 and 3. Movements 3 and 4
        // then stand fourth and fifth, in the place of the deleted 5.
        m.UpdateMovementLine(QStringLiteral("%1a").arg(base + 2), QStringLiteral("Intermezzo"),
                             QString());
    }
}

void BM_Save_Layer(benchmark::State& state) {
    MovementSaveFlags flags;
    flags.m_bQuietSave = -1;
    for (auto _ : state) {
        // Restoring, loading and editing take place off the clock. Each iteration needs them,
        // because the save before it has changed the stored rows.
        state.PauseTiming();
        RestoreWork();
        MovementOutline m(WorkWindowKind::Tabbed);
        LoadAndRestructure(m);
        state.ResumeTiming();
        if (SaveMovements(m, flags, g_fx->composer, g_fx->title, -1) != MovementSaveResult::Saved)
            state.SkipWithError("save failed");
    }
}

void BM_Save_Raw(benchmark::State& state) {
    // All the statements are prepared once, before the timing, and bound again for each use.
    Stmt selections("SELECT Label, ID, WorkSequence FROM RecordingSelections WHERE Composer = ?1 "
                    "AND Title = ?2 ORDER BY Label, ID, WorkSequence");
    Stmt delTime("DELETE FROM RecordingMvtTimes WHERE Label = ?1 AND ID = ?2 AND WorkSequence = "
                 "?3 AND MvtSequence = ?4");
    Stmt moveTime("UPDATE RecordingMvtTimes SET MvtSequence = ?5 WHERE Label = ?1 AND ID = ?2 AND "
                  "WorkSequence = ?3 AND MvtSequence = ?4");
    Stmt seqs("SELECT RecMvtSeq FROM RecordingMvtTimes WHERE Label = ?1 AND ID = ?2 AND "
              "WorkSequence = ?3 ORDER BY RecMvtSeq");
    Stmt setSeq("UPDATE RecordingMvtTimes SET RecMvtSeq = ?5 WHERE Label = ?1 AND ID = ?2 AND "
                "WorkSequence = ?3 AND RecMvtSeq = ?4");
    Stmt delMvt("DELETE FROM Movements WHERE Composer = ?1 AND WorkTitle = ?2 AND Sequence = ?3");
    Stmt delRest("DELETE FROM Movements WHERE Composer = ?1 AND WorkTitle = ?2");
    Stmt insMvt("INSERT INTO Movements (Composer, WorkTitle, Sequence, Level, Designator, Title1, "
                "Title2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (auto _ : state) {
        state.PauseTiming();
        RestoreWork();
        MovementOutline m(WorkWindowKind::Tabbed);
        LoadAndRestructure(m);
        RemoveBlankMovementLines(m);
        // Still lists the movements as loaded, the deleted ones included: NewSequence 0 marks a
        // deletion, another value the movement's new place.
        const QList<SavedMovement> saved = m.m_aSavedMovements;
        // Texts and levels are taken out of the outline before the clock restarts, so the timed
        // part is mostly the SQL.
        std::vector<MovementParts> parts;
        std::vector<int> levels;
        for (int i = 0; i < m.outMovements.count(); ++i) {
            parts.push_back(ParseMovementText(m.outMovements.text(i)));
            levels.push_back(m.outMovements.indent(i));
        }
        state.ResumeTiming();

        check(sqlite3_exec(g_fx->raw, "BEGIN", nullptr, nullptr, nullptr), "begin");
        std::vector<Selection> sels;
        selections.text(1, g_fx->composer).text(2, g_fx->title);
        while (selections.step())
            sels.push_back({selections.column(0), selections.column(1), selections.integer(2)});
        selections.reset();
        // Binds the three parameters that the time statements share and returns the query, so that
        // the caller can chain the fourth and fifth.
        auto bindSel = [](rawsql::Query& st, const Selection& s) -> rawsql::Query& {
            return st.text(1, s.label).text(2, s.id).num(3, s.workSequence);
        };
        // Counts the time rows removed: 20 deleted movements on 20 recordings, with one row each,
        // make 400. At 0 the renumbering below is skipped.
        int deleted = 0;
        // Deletions come before the moves. If movement 4 became 5 while the old 5 still had its
        // times, the two could no longer be told apart.
        for (const SavedMovement& e : saved)
            if (e.NewSequence == 0)
                for (const Selection& s : sels) {
                    bindSel(delTime, s).num(4, e.Sequence).run();
                    deleted += sqlite3_changes(g_fx->raw);
                }
        // Movements going to higher numbers are taken from the last backwards, so the target is
        // already free: 4 to 5, then 3 to 4. Forwards, 3 would become 4 and then move on to 5 with
        // the real 4. An empty list starts j at -1 and does nothing.
        for (qsizetype j = saved.size() - 1; j >= 0; --j)
            if (saved[j].NewSequence > saved[j].Sequence)
                for (const Selection& s : sels)
                    bindSel(moveTime, s)
                        .num(4, saved[j].Sequence)
                        .num(5, saved[j].NewSequence)
                        .run();
        // Movements going to lower numbers are taken forwards for the same reason: 6 to 5 first,
        // and then 7 to 6.
        for (const SavedMovement& e : saved)
            if (e.NewSequence > 0 && e.NewSequence < e.Sequence)
                for (const Selection& s : sels)
                    bindSel(moveTime, s).num(4, e.Sequence).num(5, e.NewSequence).run();
        // Closes the gaps that the deletions left in each recording's own numbering. With 5 gone,
        // 6 becomes 5 and 7 becomes 6; going upwards, each target is already free. Of the 180 rows
        // left per recording, the first four keep their number and 176 are rewritten.
        if (deleted > 0)
            for (const Selection& s : sels) {
                // The numbers are read to the end before any is changed, so the updates don't
                // alter rows that an open query is still walking.
                std::vector<int> old;
                bindSel(seqs, s);
                while (seqs.step())
                    old.push_back(seqs.integer(0));
                seqs.reset();
                for (size_t k = 0; k < old.size(); ++k)
                    if (old[k] != int(k + 1))
                        bindSel(setSeq, s).num(4, old[k]).num(5, int(k + 1)).run();
            }
        // The old rows are removed one by one, then whatever the work still has; with sequences 1
        // to 200 nothing is left for delRest. This has to precede the inserts, which use the same
        // numbers again.
        for (qsizetype s = 1; s <= saved.size(); ++s)
            delMvt.text(1, g_fx->composer).text(2, g_fx->title).num(3, int(s)).run();
        delRest.text(1, g_fx->composer).text(2, g_fx->title).run();
        // The whole outline is written anew, numbered by position, so inserted, moved and
        // untouched lines need no separate handling.
        for (size_t i = 0; i < parts.size(); ++i)
            insMvt.text(1, g_fx->composer)
                .text(2, g_fx->title)
                .num(3, int(i + 1))
                .num(4, levels[i])
                .text(5, parts[i].Designator)
                .text(6, parts[i].Title1)
                .text(7, parts[i].Title2)
                .run();
        // Part of the timed work. It also frees the write lock for the next RestoreWork, which
        // writes through the layer's connection.
        check(sqlite3_exec(g_fx->raw, "COMMIT", nullptr, nullptr, nullptr), "commit");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    // Registered in turns, so the rounds of the two sides interleave.
    for (int round = 1; round <= kRounds; ++round) {
        // A fixed count of 200 makes both sides do the same number of loads in each round.
        benchmark::RegisterBenchmark(rawsql::NumberedName("Load", "_Layer", round).c_str(),
                                     BM_Load_Layer)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
        benchmark::RegisterBenchmark(rawsql::NumberedName("Load", "_Raw", round).c_str(),
                                     BM_Load_Raw)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(200);
    }
    // Begins after all the load rounds are registered, so the loads read the rows stored by setUp.
    // Four saves in each of nine rounds give 36 a side.
    for (int round = 1; round <= kRounds; ++round) {
        benchmark::RegisterBenchmark(rawsql::NumberedName("Save", "_Layer", round).c_str(),
                                     BM_Save_Layer)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
        benchmark::RegisterBenchmark(rawsql::NumberedName("Save", "_Raw", round).c_str(),
                                     BM_Save_Raw)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(4);
    }
    rawsql::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Divides one side's median by the other's. Both sides of a pair use the same time unit, so it
    // cancels out: 3.0 over 2.5 gives 1.20, within the target of 1.5. If a side has no time,
    // nothing is printed.
    auto ratio = [&](const char* what, const char* layer, const char* raw) {
        const double a = reporter.median(layer), b = reporter.median(raw);
        if (a <= 0 || b <= 0)
            return;
        const double q = a / b;
        std::printf("ratio %-24s layer/sqlite = %.2f%s\n", what, q,
                    q <= 1.5 ? "  (within target)" : "  (OVER target)");
    };
    ratio("LoadMovements 200", "Load_Layer", "Load_Raw");
    ratio("SaveMovements 200 x 20", "Save_Layer", "Save_Raw");
    // The tables close before the database they belong to, and both connections before the
    // fixture, whose temporary directory is removed with the file in it.
    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(g_fx->raw);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
