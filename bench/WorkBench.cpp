// Renaming a work that many recordings hold, and deleting it with its counts, against plain
// SQLite making the same row changes with prepared statements in one transaction, on the same
// generated catalogue. The work is the generator's most recorded one (500 recordings at the
// default scale), moved to the second of the five selections of each recording it is on, so a
// delete closes a gap of three selections, their movement times and their assignments on each.
//
// Repetitions alternate between the two sides (layer, plain, layer, plain, ...), so a change
// in the machine's speed falls on both; the ratios printed at the end are of the medians.
//
//     build/bench/varneth_workbench                  the default scale (50,000 recordings)
//     VARNETH_BENCH_SCALE=0.1 build/bench/varneth_workbench     a tenth, for a quick run
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "CatalogueGenerator.h"
#include "RawSqlite.h"
#include "compositions/WorkDelete.h"
#include "compositions/WorkSave.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"
#include "platform/db/Collation.h"

namespace {

using rawsql::Statement;

constexpr int kRepetitions = 9;
constexpr int kIterations = 10;

// The tables a delete changes, each copied aside once so every timed delete starts from the
// same catalogue; the first three are restored per recording, the rest per work.
constexpr const char* kRecordingTables[] = {"RecordingSelections", "RecordingMvtTimes",
                                            "RecordingArtistSelections"};
constexpr const char* kWorkTables[] = {"Works", "Movements", "WorkNotes", "WorkScore"};

struct Fixture {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
    catgen::Scale scale;
    QString composer;
    QString title;      // the work's title now; each rename moves it to the other one
    QString otherTitle; // sorts after the first, in the same composer's works
    WorkHeaderBoxes boxes;
    int recordings = 0;
};

Fixture* g_fx = nullptr;

// The field that holds the work's title: Works names it Title, its child tables WorkTitle.
std::string titleField(const char* workTable) {
    return std::string(workTable) == "Works" ? "Title" : "WorkTitle";
}

void exec(const char* sql) {
    rawsql::Exec(g_fx->raw, sql);
}

// The generator puts the work first on each of its recordings; swaps it with the second
// selection there, their movement times and assignments with them, through the negative
// numbers so no key is held twice.
void PutWorkSecond() {
    exec("BEGIN");
    Statement chosen(g_fx->raw, "CREATE TABLE BenchRecordings AS SELECT Label, ID FROM "
                                "RecordingSelections WHERE Composer = ?1 AND Title = ?2 AND "
                                "WorkSequence = 1");
    chosen.run(g_fx->composer, g_fx->title);
    for (const char* table : kRecordingTables) {
        const std::string of = std::string(" WHERE (Label, ID) IN (SELECT Label, ID FROM "
                                           "BenchRecordings)");
        exec((std::string("UPDATE ") + table + " SET WorkSequence = -WorkSequence" + of +
              " AND WorkSequence IN (1, 2)")
                 .c_str());
        exec((std::string("UPDATE ") + table + " SET WorkSequence = 3 + WorkSequence" + of +
              " AND WorkSequence < 0")
                 .c_str());
    }
    exec("COMMIT");
}

// The copies the delete benchmarks restore from, made once.
void KeepCopies() {
    exec("BEGIN");
    for (const char* table : kRecordingTables)
        exec((std::string("CREATE TABLE Bench") + table + " AS SELECT * FROM " + table +
              " WHERE (Label, ID) IN (SELECT Label, ID FROM BenchRecordings)")
                 .c_str());
    for (const char* table : kWorkTables) {
        Statement copy(g_fx->raw,
                       (std::string("CREATE TABLE Bench") + table + " AS SELECT * FROM " + table +
                        " WHERE Composer = ?1 AND " + titleField(table) + " = ?2")
                           .c_str());
        copy.run(g_fx->composer, g_fx->title);
    }
    exec("COMMIT");
}

// Puts the catalogue back as it was before a delete, through the connection that is about to
// be timed, so each side starts with the rows in its own cache.
template <class Run> void Restore(Run run) {
    run("BEGIN");
    for (const char* table : kRecordingTables) {
        run((std::string("DELETE FROM ") + table +
             " WHERE (Label, ID) IN (SELECT Label, ID FROM BenchRecordings)")
                .c_str());
        run((std::string("INSERT INTO ") + table + " SELECT * FROM Bench" + table).c_str());
    }
    for (const char* table : kWorkTables) {
        const std::string key = "(Composer, " + titleField(table) + ")";
        run((std::string("DELETE FROM ") + table + " WHERE " + key + " IN (SELECT " +
             key.substr(1, key.size() - 2) + " FROM Bench" + table + ")")
                .c_str());
        run((std::string("INSERT INTO ") + table + " SELECT * FROM Bench" + table).c_str());
    }
    run("COMMIT");
}

void RestoreThroughLayer(benchmark::State& state) {
    state.PauseTiming();
    Restore([](const char* sql) {
        const QString s = QString::fromUtf8(sql);
        if (s == QLatin1String("BEGIN"))
            g_db.beginTrans();
        else if (s == QLatin1String("COMMIT"))
            g_db.commitTrans();
        else
            g_db.execute(s);
    });
    state.ResumeTiming();
}

void RestoreThroughPlain(benchmark::State& state) {
    state.PauseTiming();
    Restore([](const char* sql) { exec(sql); });
    state.ResumeTiming();
}

void setUp() {
    g_fx = new Fixture;
    if (const char* factor = std::getenv("VARNETH_BENCH_SCALE"))
        g_fx->scale = catgen::Scale().scaled(std::atof(factor));
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    catgen::Generated generated;
    try {
        generated = catgen::GenerateCatalogue(g_fx->path, g_fx->scale);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
    g_fx->composer = generated.heavyWorkComposer;
    g_fx->title = generated.heavyWorkTitle;
    g_fx->otherTitle = generated.heavyWorkTitle + QStringLiteral(" (revised)");
    if (sqlite3_open_v2(g_fx->path.toUtf8().constData(), &g_fx->raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        rawsql::Fail(g_fx->raw, "open");
    vdb::registerCatalogueCollation(g_fx->raw);
    // The same connection settings as the layer's, so the ratio shows the layer's own cost.
    exec("PRAGMA cache_size = -32768");
    sqlite3_busy_timeout(g_fx->raw, 1000);
    PutWorkSecond();
    KeepCopies();
    Statement held(g_fx->raw, "SELECT Count(*) FROM BenchRecordings");
    g_fx->recordings = int(held.run());

    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    InitSharedState();
    if (!OpenTables() || !SeekStoredWork({g_fx->composer, g_fx->title})) {
        std::fprintf(stderr, "cannot open the tables or find the work\n");
        std::exit(1);
    }
    const auto box = [](const char* field) {
        const vdb::Value v = g_tblWorks.field(QString::fromLatin1(field));
        return v.toString();
    };
    g_fx->boxes = {box("Composer"),     box("Title"),      box("Sub-title"),
                   box("Identifier"),   box("Genre"),      box("Key"),
                   box("ComposeStart"), box("ComposeEnd"), box("PublishedYear")};
    std::printf("work %s / %s on %d recordings\n", qPrintable(g_fx->composer),
                qPrintable(g_fx->title), g_fx->recordings);
}

// ---- the rename -----------------------------------------------------------------------------

void BM_Rename_Layer(benchmark::State& state) {
    for (auto _ : state) {
        WorkSaveInput in;
        in.stored = {g_fx->composer, g_fx->title};
        in.boxes = g_fx->boxes;
        in.boxes.Title = g_fx->otherTitle;
        const WorkSaveResult r = SaveWorkHeader(in);
        if (r.outcome != WorkSaveResult::Outcome::Saved || !r.renamed) {
            state.SkipWithError(qPrintable(r.description + r.refusal.Text));
            break;
        }
        std::swap(g_fx->title, g_fx->otherTitle);
    }
}

void BM_Rename_Raw(benchmark::State& state) {
    Statement header(g_fx->raw,
                     "UPDATE Works SET Composer = ?1, Title = ?2, \"Sub-title\" = ?3, "
                     "Identifier = ?4, Genre = ?5, Key = ?6, ComposeStart = ?7, ComposeEnd = "
                     "?8, PublishedYear = ?9 WHERE Composer = ?10 AND Title = ?11");
    std::vector<std::unique_ptr<Statement>> rekeys;
    for (const char* table : {"RecordingSelections", "RecordingArtistSelections"})
        rekeys.push_back(std::make_unique<Statement>(
            g_fx->raw, (std::string("UPDATE ") + table +
                        " SET Composer = ?1, Title = ?2 WHERE Composer = ?3 AND Title = ?4")
                           .c_str()));
    for (const char* table : {"Movements", "WorkNotes", "WorkScore"})
        rekeys.push_back(std::make_unique<Statement>(
            g_fx->raw, (std::string("UPDATE ") + table +
                        " SET Composer = ?1, WorkTitle = ?2 WHERE Composer = ?3 AND WorkTitle = ?4")
                           .c_str()));
    const WorkHeaderBoxes& b = g_fx->boxes;
    const auto year = [](const QString& t) { return int64_t(t.toInt()); };
    for (auto _ : state) {
        exec("BEGIN");
        for (int i = 0; i < 2; ++i)
            rekeys[size_t(i)]->run(g_fx->composer, g_fx->otherTitle, g_fx->composer, g_fx->title);
        header.run(g_fx->composer, g_fx->otherTitle, b.SubTitle, b.Identifier, b.Genre, b.Key,
                   year(b.YrStart), year(b.YrEnd), year(b.YrPublished), g_fx->composer,
                   g_fx->title);
        for (size_t i = 2; i < rekeys.size(); ++i)
            rekeys[i]->run(g_fx->composer, g_fx->otherTitle, g_fx->composer, g_fx->title);
        exec("COMMIT");
        std::swap(g_fx->title, g_fx->otherTitle);
    }
}

// ---- the delete with its counts ---------------------------------------------------------

void BM_Delete_Layer(benchmark::State& state) {
    for (auto _ : state) {
        RestoreThroughLayer(state);
        const WorkKey key{g_fx->composer, g_fx->title};
        const WorkDeleteCounts counts = CountWorkRows(key);
        if (counts.Selections != g_fx->recordings) {
            state.SkipWithError("wrong counts");
            break;
        }
        benchmark::DoNotOptimize(WorkDeleteQuestion(counts));
        const WorkDeleteResult r = DeleteStoredWork(key);
        if (r.outcome != WorkDeleteResult::Outcome::Deleted) {
            state.SkipWithError(qPrintable(r.description));
            break;
        }
    }
}

void BM_Delete_Raw(benchmark::State& state) {
    std::vector<std::unique_ptr<Statement>> counts;
    for (const char* count :
         {"SELECT Count(*) FROM Movements WHERE Composer = ?1 AND WorkTitle = ?2",
          "SELECT Count(*) FROM WorkScore WHERE Composer = ?1 AND WorkTitle = ?2",
          "SELECT Count(*) FROM WorkNotes WHERE Composer = ?1 AND WorkTitle = ?2",
          "SELECT Count(*) FROM RecordingSelections WHERE Composer = ?1 AND Title = ?2"})
        counts.push_back(std::make_unique<Statement>(g_fx->raw, count));
    exec("CREATE TEMP TABLE IF NOT EXISTS BenchPlan (Label, ID, OldNumber, NewNumber)");
    Statement clearPlan(g_fx->raw, "DELETE FROM temp.BenchPlan");
    Statement plan(g_fx->raw,
                   "INSERT INTO temp.BenchPlan WITH gone AS (SELECT Label, ID, "
                   "min(WorkSequence) AS First FROM RecordingSelections WHERE Composer = ?1 AND "
                   "Title = ?2 GROUP BY Label, ID) SELECT s.Label, s.ID, s.WorkSequence, "
                   "gone.First - 1 + row_number() OVER (PARTITION BY s.Label, s.ID ORDER BY "
                   "s.WorkSequence) FROM RecordingSelections AS s JOIN gone ON s.Label = "
                   "gone.Label AND s.ID = gone.ID WHERE s.WorkSequence > gone.First AND "
                   "(s.Composer = ?1 AND s.Title = ?2) IS NOT 1");
    std::vector<std::unique_ptr<Statement>> deletes, moves;
    for (const char* table : {"RecordingMvtTimes", "RecordingArtistSelections"})
        deletes.push_back(std::make_unique<Statement>(
            g_fx->raw, (std::string("DELETE FROM ") + table +
                        " WHERE (Label, ID, WorkSequence) IN (SELECT Label, ID, WorkSequence "
                        "FROM RecordingSelections WHERE Composer = ?1 AND Title = ?2)")
                           .c_str()));
    deletes.push_back(std::make_unique<Statement>(
        g_fx->raw, "DELETE FROM RecordingSelections WHERE Composer = ?1 AND Title = ?2"));
    for (const char* table : kRecordingTables) {
        const std::string update = std::string("UPDATE ") + table +
                                   " AS t SET WorkSequence = %s FROM temp.BenchPlan AS m WHERE "
                                   "t.Label = m.Label AND t.ID = m.ID AND t.WorkSequence = %s";
        char sql[512];
        std::snprintf(sql, sizeof sql, update.c_str(), "-m.NewNumber", "m.OldNumber");
        moves.push_back(std::make_unique<Statement>(g_fx->raw, sql));
        std::snprintf(sql, sizeof sql, update.c_str(), "m.NewNumber", "-m.NewNumber");
        moves.push_back(std::make_unique<Statement>(g_fx->raw, sql));
    }
    std::vector<std::unique_ptr<Statement>> work;
    for (const char* table : {"WorkNotes", "WorkScore", "Movements"})
        work.push_back(std::make_unique<Statement>(
            g_fx->raw,
            (std::string("DELETE FROM ") + table + " WHERE Composer = ?1 AND WorkTitle = ?2")
                .c_str()));
    work.push_back(std::make_unique<Statement>(
        g_fx->raw, "DELETE FROM Works WHERE Composer = ?1 AND Title = ?2"));
    for (auto _ : state) {
        RestoreThroughPlain(state);
        const QString& c = g_fx->composer;
        const QString& t = g_fx->title;
        int64_t selections = 0;
        for (auto& count : counts)
            selections = count->run(c, t);
        if (selections != g_fx->recordings) {
            state.SkipWithError("wrong counts");
            break;
        }
        exec("BEGIN");
        clearPlan.run();
        plan.run(c, t);
        for (auto& del : deletes)
            del->run(c, t);
        for (auto& move : moves)
            move->run();
        for (auto& del : work)
            del->run(c, t);
        exec("COMMIT");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    rawsql::RegisterAlternating({{"BM_Rename_Layer", BM_Rename_Layer},
                                 {"BM_Rename_Raw", BM_Rename_Raw},
                                 {"BM_Delete_Layer", BM_Delete_Layer},
                                 {"BM_Delete_Raw", BM_Delete_Raw}},
                                kRepetitions, kIterations);
    rawsql::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("rename of the work", "BM_Rename_Layer", "BM_Rename_Raw", 1.5);
    reporter.printRatio("delete with its counts", "BM_Delete_Layer", "BM_Delete_Raw", 1.5);
    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(g_fx->raw);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
