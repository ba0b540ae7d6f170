// The Views builders against plain SQLite on the same generated catalogue. For every
// category/path pair, on its heaviest and a typical item, one whole build through the
// builder is timed against the same statements, with the same parameters, stepped through
// plain SQLite prepared statements reading every column: the rows the builder reads, in its
// order. Also timed: the same typical items in a catalogue a tenth the size (the cost of a row
// should not depend on the catalogue's size), and all More parts of each heavy view at the
// default capacity against one whole build.
//
// Layer and plain SQLite alternate run by run (ABAB...), so a busy machine weighs on both
// alike; each ratio is the median of the repetitions' ratios, the times shown are medians.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "views/ViewPairs.h"
#include "views/ViewsEngine.h"

namespace {

constexpr int kRepetitions = 9;

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// What the Views views need beyond the generator's default catalogue: more composers with
// works of their own, and one instrument played by a third of the recording artists (with
// their assignments), so the Instrument views have a heavy item. Scaled with the catalogue.
void ExtendForViews(const QString& path, double factor) {
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    vdb::registerCatalogueCollation(db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    auto run = [db](const char* sql, const std::vector<QByteArray>& texts,
                    const std::vector<int>& numbers) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
        int at = 1;
        for (const QByteArray& t : texts)
            sqlite3_bind_text(st, at++, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        for (int n : numbers)
            sqlite3_bind_int(st, at++, n);
        check(sqlite3_step(st), db);
        sqlite3_finalize(st);
    };
    const int composers = std::max(1, int(3000 * factor));
    const int works = std::max(1, int(10000 * factor));
    std::vector<QByteArray> genres;
    {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT Genre FROM Genres ORDER BY Genre", -1, &st, nullptr),
              db);
        while (sqlite3_step(st) == SQLITE_ROW)
            genres.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    for (int c = 0; c < composers; ++c)
        run("INSERT INTO Composers (ComposerName) VALUES (?1)",
            {QStringLiteral("Views Composer %1").arg(c, 5, 10, QChar(u'0')).toUtf8()}, {});
    for (int w = 0; w < works; ++w)
        run("INSERT INTO Works (Composer, Title, Identifier, Genre, \"Key\", ComposeStart) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            {QStringLiteral("Views Composer %1").arg(w % composers, 5, 10, QChar(u'0')).toUtf8(),
             QStringLiteral("Sonata No. %1").arg(w / composers + 1).toUtf8(),
             QStringLiteral("VC %1").arg(w).toUtf8(), genres[size_t(w) % genres.size()],
             w % 7 ? QByteArray("C major") : QByteArray()},
            {1700 + w % 200});
    QByteArray instrument;
    {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT Name FROM Instruments ORDER BY Name LIMIT 1", -1, &st,
                                 nullptr),
              db);
        check(sqlite3_step(st), db);
        instrument = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    // The tables are stored in key order without a rowid: a third of the rows, picked by key.
    run("UPDATE RecordingArtists SET Instrument = ?1 "
        "WHERE (unicode(substr(ID, -1)) + Seq) % 3 = 0",
        {instrument}, {});
    run("UPDATE RecordingArtistSelections SET Instrument = ?1 WHERE EXISTS (SELECT 1 FROM "
        "RecordingArtists a WHERE a.Label = RecordingArtistSelections.Label AND a.ID = "
        "RecordingArtistSelections.ID AND a.Seq = RecordingArtistSelections.Seq AND "
        "a.Instrument = ?1)",
        {instrument}, {});
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close_v2(db);
}

// The first text of a one-column query.
QString firstText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

struct Catalogue {
    QString path;
    vdb::Database db;
    sqlite3* raw = nullptr;
    // Heavy and typical item of each category.
    std::map<QString, std::pair<QString, QString>> items;
};

struct Fixture {
    QTemporaryDir dir;
    Catalogue big, small;
};
Fixture* g_fx = nullptr;

void makeCatalogue(Catalogue& c, const QString& path, const catgen::Scale& scale, double factor) {
    c.path = path;
    // A file kept from an earlier run (--keep) is used again as it is: generating the full
    // catalogue takes minutes.
    const bool kept = QFileInfo::exists(path);
    catgen::Generated g;
    QString instrument;
    if (kept) {
        g.heavyLabel = catgen::LabelName(0, scale);
        g.heavyComposer = catgen::ComposerName(0, scale);
        g.heavyArtist = catgen::ArtistName(0, scale);
    } else {
        g = catgen::GenerateCatalogue(path, scale);
        ExtendForViews(path, factor);
    }
    c.db = vdb::Database::open(path);
    check(sqlite3_open_v2(path.toUtf8().constData(), &c.raw, SQLITE_OPEN_READWRITE, nullptr),
          c.raw);
    vdb::registerCatalogueCollation(c.raw);
    // Both connections get the layer's page cache.
    sqlite3_exec(c.raw, "PRAGMA cache_size = -32768", nullptr, nullptr, nullptr);
    // Typical items: ones of the ordinary share, present in both scales.
    const int typical = 30;
    c.items[QStringLiteral("Composer")] = {g.heavyComposer, catgen::ComposerName(typical, scale)};
    c.items[QStringLiteral("Artist")] = {g.heavyArtist, catgen::ArtistName(typical, scale)};
    c.items[QStringLiteral("Label")] = {g.heavyLabel, catgen::LabelName(typical, scale)};
    c.items[QStringLiteral("Genre")] = {
        firstText(c.raw, "SELECT Genre FROM Works GROUP BY Genre ORDER BY COUNT(*) DESC LIMIT 1"),
        firstText(c.raw, "SELECT Genre FROM Works WHERE Genre <> '' GROUP BY Genre "
                         "ORDER BY COUNT(*) LIMIT 1")};
    instrument = firstText(c.raw, "SELECT Name FROM Instruments ORDER BY Name LIMIT 1");
    c.items[QStringLiteral("Instrument")] = {
        instrument, firstText(c.raw, "SELECT Instrument FROM (SELECT Instrument, COUNT(*) AS n, "
                                     "ROW_NUMBER() OVER (ORDER BY COUNT(*)) AS k, COUNT(*) OVER () "
                                     "AS m FROM RecordingArtists GROUP BY Instrument) "
                                     "WHERE k = (m + 1) / 2")};
    for (const auto& [category, pair] : c.items)
        std::fprintf(stderr, "%s: heavy %s, typical %s\n", qPrintable(category),
                     qPrintable(pair.first), qPrintable(pair.second));
}

// The statements one build runs, in order, with their parameters.
struct Run {
    QString sql;
    QList<vdb::Value> params;
};

int buildView(Catalogue& c, const views::ViewPair& p, const QString& item, int capacity,
              bool allParts) {
    views::ViewsOutline outline(capacity);
    views::ViewsEngine engine(outline);
    int rows = 0;
    views::ViewBuildResult r = engine.BuildView(c.db, p.category, item, p.path);
    rows += outline.count();
    while (allParts && r.outcome == views::ViewBuildOutcome::Partial) {
        r = engine.BuildView(c.db, p.category, item, p.path, true);
        rows += outline.count();
    }
    if (r.outcome == views::ViewBuildOutcome::Failed) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(r.errorDescription));
        std::exit(1);
    }
    return rows;
}

std::vector<Run> capture(Catalogue& c, const views::ViewPair& p, const QString& item) {
    std::vector<Run> runs;
    vdb::setQueryRunObserver([&runs](const QString& sql, const QList<vdb::Value>& params) {
        runs.push_back({sql, params});
    });
    buildView(c, p, item, ui::OutlineModel::kUnlimited, false);
    vdb::setQueryRunObserver({});
    return runs;
}

// The same statements through plain SQLite, every column of every row read. Like the
// builder, a build prepares each statement once and runs it as often as the builder did.
long long replay(sqlite3* db, const std::vector<Run>& runs) {
    std::map<QString, sqlite3_stmt*> cache;
    long long bytes = 0;
    for (const Run& r : runs) {
        sqlite3_stmt*& st = cache[r.sql];
        if (!st)
            check(sqlite3_prepare_v3(db, r.sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT,
                                     &st, nullptr),
                  db);
        sqlite3_reset(st);
        for (int i = 0; i < r.params.size(); ++i) {
            const vdb::Value& v = r.params[i];
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.isInteger())
                sqlite3_bind_int64(st, i + 1, v.toInt());
            else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int col = 0; col < n; ++col) {
                sqlite3_column_text(st, col);
                bytes += sqlite3_column_bytes(st, col);
            }
    }
    for (auto& [sql, stmt] : cache)
        sqlite3_finalize(stmt);
    return bytes;
}

struct Case {
    const views::ViewPair* pair;
    QString item;
    bool heavy;
    Catalogue* catalogue;
    int rows = 0;
    // The statements of one build, captured right before the case's first repetition and let
    // go after its last plain run: captures held for every case at once would fill the heap
    // with hundreds of megabytes the program never holds, and make every allocation of the
    // later cases dearer on both sides.
    std::vector<Run> runs;
    bool prepared = false;
    int plainRunsLeft = 0;
};
std::vector<Case> g_cases;

std::string caseName(const Case& c, const char* what) {
    return (QStringLiteral("%1\\%2/%3/%4/%5")
                .arg(c.pair->category, c.pair->path,
                     QLatin1String(c.catalogue == &g_fx->big ? "full" : "tenth"),
                     QLatin1String(c.heavy ? "heavy" : "typical"), QLatin1String(what)))
        .toStdString();
}

// Untimed, before the case's first repetition: its statements, and one run of each side so
// both connections hold the pages the case reads.
void prepare(Case& c) {
    if (c.prepared)
        return;
    c.prepared = true;
    c.runs = capture(*c.catalogue, *c.pair, c.item);
    replay(c.catalogue->raw, c.runs);
    c.plainRunsLeft = kRepetitions;
}

void release(Case& c) {
    if (--c.plainRunsLeft == 0)
        std::vector<Run>().swap(c.runs);
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) const {
        auto it = times.find(name);
        return it == times.end() ? 0 : bench::Median(it->second);
    }
    // The median over the repetitions of each run of a over the run of b in the same
    // repetition: the runs of one repetition follow each other and meet the machine in the
    // same state.
    double pairedRatio(const std::string& a, const std::string& b) const {
        auto x = times.find(a);
        auto y = times.find(b);
        if (x == times.end() || y == times.end())
            return 0;
        return bench::PairedMedian(x->second, y->second);
    }
    std::map<std::string, std::vector<double>> times;
    using Run = benchmark::BenchmarkReporter::Run;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_fx = new Fixture;
    // --keep=DIR keeps the generated catalogues in DIR for the next run; --pairs=TEXT times
    // only the pairs whose "category\path" holds the text, --pair=TEXT only the one it names.
    QString folder = g_fx->dir.path();
    QString only, exact;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]).startsWith("--keep="))
            folder = QString::fromLocal8Bit(argv[i] + 7);
        if (QByteArray(argv[i]).startsWith("--pairs="))
            only = QString::fromLocal8Bit(argv[i] + 8);
        if (QByteArray(argv[i]).startsWith("--pair="))
            exact = QString::fromLocal8Bit(argv[i] + 7);
    }
    QDir().mkpath(folder);
    std::fprintf(stderr, "generating the catalogues...\n");
    makeCatalogue(g_fx->big, QDir(folder).filePath("Varneth32.mdb"), catgen::Scale(), 1.0);
    makeCatalogue(g_fx->small, QDir(folder).filePath("Tenth.mdb"), catgen::Scale::small(), 0.1);

    for (const views::ViewPair& p : views::AllViewPairs()) {
        const QString name = p.category + u'\\' + p.path;
        if (!name.contains(only) || (!exact.isEmpty() && name != exact))
            continue;
        for (Catalogue* cat : {&g_fx->big, &g_fx->small})
            for (bool heavy : {true, false}) {
                if (cat == &g_fx->small && heavy)
                    continue;
                const auto& items = cat->items[p.category];
                Case c{&p, heavy ? items.first : items.second, heavy, cat, 0, {}, false, 0};
                c.rows = buildView(*cat, p, c.item, ui::OutlineModel::kUnlimited, false);
                g_cases.push_back(std::move(c));
            }
    }
    // Case by case, so the memory a heavy view leaves to free weighs on no other case; within
    // a case the repetitions run builder, plain SQLite and (heavy items) all More parts in
    // turn, and each ratio is the median of the repetitions' ratios.
    for (Case& c : g_cases) {
        for (int rep = 0; rep < kRepetitions; ++rep) {
            benchmark::RegisterBenchmark(
                caseName(c, "builder").c_str(),
                [&c](benchmark::State& st) {
                    prepare(c);
                    for (auto _ : st)
                        benchmark::DoNotOptimize(buildView(*c.catalogue, *c.pair, c.item,
                                                           ui::OutlineModel::kUnlimited, false));
                })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(caseName(c, "sqlite").c_str(),
                                         [&c](benchmark::State& st) {
                                             prepare(c);
                                             for (auto _ : st)
                                                 benchmark::DoNotOptimize(
                                                     replay(c.catalogue->raw, c.runs));
                                             release(c);
                                         })
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
            if (c.heavy)
                benchmark::RegisterBenchmark(
                    caseName(c, "more").c_str(),
                    [&c](benchmark::State& st) {
                        for (auto _ : st)
                            benchmark::DoNotOptimize(
                                buildView(*c.catalogue, *c.pair, c.item,
                                          views::ViewsOutline::kDefaultCapacity, true));
                    })
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-48s %8s %8s %8s %7s %7s %7s\n", "pair (item)", "rows", "builder", "sqlite",
                "ratio", "more", "perrow");
    for (const Case& c : g_cases) {
        const double b = reporter.median(caseName(c, "builder") + "/iterations:1");
        const double s = reporter.median(caseName(c, "sqlite") + "/iterations:1");
        const std::string builder = caseName(c, "builder") + "/iterations:1";
        const double ratio = reporter.pairedRatio(builder, caseName(c, "sqlite") + "/iterations:1");
        const double more =
            c.heavy ? reporter.pairedRatio(caseName(c, "more") + "/iterations:1", builder) : 0;
        // Per row against the typical item of the full catalogue.
        double perRow = 0;
        for (const Case& t : g_cases)
            if (t.pair == c.pair && !t.heavy && t.catalogue == &g_fx->big && t.rows > 0 &&
                c.rows > 0 && &t != &c)
                perRow = (b / c.rows) /
                         (reporter.median(caseName(t, "builder") + "/iterations:1") / t.rows);
        std::printf("%-48s %8d %8.2f %8.2f %7.2f %7s %7s\n",
                    (c.pair->category + u'\\' + c.pair->path +
                     (c.catalogue == &g_fx->small
                          ? QStringLiteral(" (tenth)")
                          : (c.heavy ? QStringLiteral(" (heavy)") : QStringLiteral(" (typical)"))))
                        .toUtf8()
                        .constData(),
                    c.rows, b, s, ratio,
                    more > 0 ? QByteArray::number(more, 'f', 2).constData() : "",
                    perRow > 0 ? QByteArray::number(perRow, 'f', 2).constData() : "");
    }
    std::printf("ratio = builder / plain SQLite (target at most 2 where SQLite takes 10 ms or "
                "more, below that the builder within 10 ms of it); more = all More parts at "
                "32,000 rows / one whole build (at most 1.5); perrow = time per row against the "
                "typical item of the full catalogue (within 1.3)\n");
    for (Catalogue* c : {&g_fx->big, &g_fx->small}) {
        c->db.close();
        sqlite3_close_v2(c->raw);
    }
    delete g_fx;
    benchmark::Shutdown();
    return 0;
}
