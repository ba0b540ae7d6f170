// The Compositions window against plain SQLite on the same generated catalogue: the title
// list of a composer with 2,000 works filled into the sorted combo, and showing a work of 200
// movements (its row, its score, its note titles and its outline). Plain SQLite reads the same
// rows with prepared statements and sorts the titles with the catalogue comparison. The two
// sides take turns (window, SQLite, window, ...) fifteen times, offscreen; each ratio printed
// at the end is the median of the repetitions' window-over-SQLite ratios.
#include <QApplication>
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
#include "Interleaved.h"
#include "RawSqlite.h"
#include "compositions/MovementOutline.h"
#include "compositions/frmTabWorks.h"
#include "core/CatalogueTables.h"
#include "core/DatabaseSession.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "platform/db/Collation.h"
#include "platform/db/Value.h"

namespace {

constexpr int kTitles = 2000;
constexpr int kMovements = 200;
constexpr int kRepetitions = 15;
constexpr int kTitleIterations = 5;
constexpr int kShowIterations = 40;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    QString composer;
    QString title = QStringLiteral("Symphonic Cycle of Two Hundred Movements");
    sqlite3* raw = nullptr;
    frmTabWorks* window = nullptr;
};

Fixture* g_fx = nullptr;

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
    explicit Stmt(const char* sql) : Query(g_fx->raw, sql) {}
};

void setUp() {
    g_fx = new Fixture;
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    catgen::Scale scale = catgen::Scale::small();
    scale.heavyComposerWorks = kTitles;
    scale.works = std::max(scale.works, kTitles + 500);
    const catgen::Generated g = catgen::GenerateCatalogue(g_fx->path, scale);
    g_fx->composer = g.heavyComposer;
    check(sqlite3_open_v2(g_fx->path.toUtf8().constData(), &g_fx->raw,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          "open");
    vdb::registerCatalogueCollation(g_fx->raw);
    sqlite3_busy_timeout(g_fx->raw, 5000);
    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    InitSharedState();
    FillKeyList();
    if (!OpenTables())
        die("tables");
    g_db.beginTrans();
    g_db.execute(QStringLiteral("INSERT INTO Works (Composer, Title, Genre) VALUES (?, ?, ?)"),
                 {g_fx->composer, g_fx->title, QStringLiteral("Symphony")});
    for (int s = 1; s <= kMovements; ++s)
        g_db.execute(QStringLiteral("INSERT INTO Movements (Composer, WorkTitle, Sequence, Level, "
                                    "Designator, Title1, Title2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {g_fx->composer, g_fx->title, s, s % 10 == 1 ? 1 : 2, QString::number(s),
                      QStringLiteral("Allegro moderato ma non troppo %1").arg(s),
                      s % 3 == 0 ? vdb::Value(QStringLiteral("attacca")) : vdb::Value()});
    g_db.commitTrans();
    LoadComposerNames();
    LoadGenreNames();
    g_fx->window = new frmTabWorks;
    g_fx->window->load();
    g_fx->window->cmbComposers->setText(g_fx->composer);
}

void BM_Titles_Layer(benchmark::State& state) {
    frmTabWorks* w = g_fx->window;
    for (auto _ : state) {
        w->LoadWorkTitles();
        if (w->cmbTitles->count() < kTitles)
            state.SkipWithError("titles lost");
    }
}

void BM_Titles_Raw(benchmark::State& state) {
    Stmt titles("SELECT Title FROM Works WHERE Composer = ?1");
    QStringList list;
    for (auto _ : state) {
        list.clear();
        titles.text(1, g_fx->composer);
        while (titles.step())
            list << titles.column(0);
        titles.reset();
        std::sort(list.begin(), list.end(),
                  [](const QString& a, const QString& b) { return vdb::compareText(a, b) < 0; });
        if (list.size() < kTitles)
            state.SkipWithError("titles lost");
    }
}

void BM_Show_Layer(benchmark::State& state) {
    frmTabWorks* w = g_fx->window;
    w->cmbTitles->setText(g_fx->title);
    for (auto _ : state) {
        if (w->OpenWork(0, -1) != -1 || w->movements().m_iSavedMovementCount() != kMovements)
            state.SkipWithError("work not shown");
    }
}

void BM_Show_Raw(benchmark::State& state) {
    Stmt work("SELECT \"Sub-title\", Identifier, Genre, Key, ComposeStart, ComposeEnd, "
              "PublishedYear FROM Works WHERE Composer = ?1 AND Title = ?2");
    Stmt score("SELECT Instrument, Role FROM WorkScore WHERE Composer = ?1 AND WorkTitle = ?2");
    Stmt notes("SELECT Title FROM WorkNotes WHERE Composer = ?1 AND WorkTitle = ?2");
    Stmt rows("SELECT Level, Designator, Title1, Title2 FROM Movements WHERE Composer = ?1 AND "
              "WorkTitle = ?2 AND Sequence >= 1 ORDER BY Sequence");
    std::vector<QString> header, lines;
    std::vector<int> levels;
    for (auto _ : state) {
        header.clear();
        lines.clear();
        levels.clear();
        work.text(1, g_fx->composer).text(2, g_fx->title);
        if (work.step())
            for (int i = 0; i < 7; ++i)
                header.push_back(work.column(i));
        work.reset();
        score.text(1, g_fx->composer).text(2, g_fx->title);
        while (score.step())
            header.push_back(score.column(0) + score.column(1));
        score.reset();
        notes.text(1, g_fx->composer).text(2, g_fx->title);
        while (notes.step())
            header.push_back(notes.column(0));
        notes.reset();
        rows.text(1, g_fx->composer).text(2, g_fx->title);
        while (rows.step()) {
            levels.push_back(rows.integer(0));
            lines.push_back(FormatMovementLine(rows.column(1), rows.column(2), rows.column(3)));
        }
        rows.reset();
        if (lines.size() != kMovements)
            state.SkipWithError("work not shown");
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    // A show takes a fraction of a millisecond: each repetition shows the work many times,
    // and the ratio is the median of each repetition's window run over the SQLite run right
    // after it, so a change in the machine's speed between repetitions does not move it.
    bench::Interleaved runs(kRepetitions);
    runs.add("LoadWorkTitles 2000", BM_Titles_Layer, BM_Titles_Raw, kTitleIterations);
    runs.add("ShowWork 200 movements", BM_Show_Layer, BM_Show_Raw, kShowIterations);
    runs.run();
    std::printf("\nmedians of %d interleaved repetitions (ratio: median of the pairs)\n",
                kRepetitions);
    runs.ratio("LoadWorkTitles 2000", 2.0);
    runs.ratio("ShowWork 200 movements", 2.0);
    delete g_fx->window;
    CloseCatalogueTables();
    g_db.close();
    sqlite3_close_v2(g_fx->raw);
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
