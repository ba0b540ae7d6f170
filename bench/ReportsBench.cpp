// The list reports against plain SQLite reading the same rows in the same order and making
// every printed field's text, on the same generated catalogue. The reports print to a
// printer that measures text as the Qt printer does (the font's metrics at the printer's
// resolution) and draws nothing, so the ratio shows the page engine and the row reading.
//
// Repetitions alternate between the two sides; the ratios printed at the end are of the
// medians.
//
//     build/bench/varneth_reportsbench                  the default scale (50,000 recordings)
//     VARNETH_BENCH_SCALE=0.1 build/bench/varneth_reportsbench     a tenth, for a quick run
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

#include "CatalogueGenerator.h"
#include "Interleaved.h"
#include "MeasuringPrinter.h"
#include "Offscreen.h"
#include "RawSqlite.h"
#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/DatabaseSession.h"
#include "core/SharedState.h"
#include "platform/Printer.h"
#include "platform/db/Collation.h"
#include "reports/ListReports.h"

namespace {

constexpr int kRepetitions = 5;

// One instance serves the whole run, so both sides of each pair read one generated file. The
// report side goes through the shared database handle and this printer; the plain side uses the
// separate connection kept here. Deleting the object removes the temporary folder with everything
// in it.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    sqlite3* raw = nullptr;
    catgen::Scale scale;
    bench::MeasuringPrinter printer;
};
Fixture* g_fx = nullptr;

// A NULL column comes back as a null pointer and becomes an empty string. The text is fetched
// before its byte count, so the count is that of the UTF-8 form. The result is a copy and outlives
// the next step of the statement.
QString text(sqlite3_stmt* st, int c) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, c)) : QString();
}

// Steps through the statement and makes each row's texts with make; answers a checksum of
// their lengths, so nothing is optimised away.
template <class Make> int64_t walk(const char* sql, Make make) {
    sqlite3_stmt* st = nullptr;
    // Preparing belongs to the measured work, because walk runs anew in each iteration.
    if (sqlite3_prepare_v2(g_fx->raw, sql, -1, &st, nullptr) != SQLITE_OK)
        rawsql::Fail(g_fx->raw, sql);
    int64_t sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        sum += make(st);
    sqlite3_finalize(st);
    return sum;
}

// Columns are read by position, so the order here is tied to the select list of kListSql; a column
// moved there has to move here too.
int64_t listRow(sqlite3_stmt* st) {
    // NULL reads as 0 here, so a recording without a time gets an empty text, as it does without a
    // year.
    const int64_t seconds = sqlite3_column_int64(st, 5);
    // The ID is cut to 15 characters and the title to 63, so a title of 80 characters adds 63 to
    // the sum.
    const QStringList fields{
        text(st, 0),
        text(st, 1).left(15),
        text(st, 2).left(63),
        text(st, 3),
        QString::number(sqlite3_column_int64(st, 4)),
        seconds > 0 ? SecondsToTimeText(int32_t(seconds)) : QString(),
        sqlite3_column_int64(st, 6) > 0 ? QString::number(sqlite3_column_int64(st, 6)) : QString(),
        text(st, 7),
        text(st, 8),
        text(st, 9),
        ReportPriceText(vdb::Currency::fromUnits(sqlite3_column_int64(st, 10))),
        RatingName(int16_t(sqlite3_column_int64(st, 11))),
        RatingName(int16_t(sqlite3_column_int64(st, 12)))};
    int64_t n = 0;
    for (const QString& f : fields)
        n += f.size();
    return n;
}

// It ends after the table name so that callers can append their own WHERE and ORDER BY. The quotes
// round the names ending in a question mark are needed: SQLite would otherwise take the mark for a
// parameter.
constexpr const char* kListSql =
    "SELECT Label, ID, Title, Media, NumUnits, TotalTime, Year, SPARS, \"Owned?\", "
    "\"Reissue?\", Price, RateSound, RatePerformance FROM Recordings";

void BM_List_Layer(benchmark::State& state) {
    for (auto _ : state)
        PrintAllRecordings(g_fx->printer);
}
void BM_List_Raw(benchmark::State& state) {
    // Joined outside the loop, so building the string is not timed.
    const std::string sql = std::string(kListSql) + " ORDER BY Label, ID";
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(sql.c_str(), listRow));
}

void BM_Owned_Layer(benchmark::State& state) {
    for (auto _ : state)
        PrintRecordingsListFiltered(g_fx->printer, -1, 0, -1);
}
void BM_Owned_Raw(benchmark::State& state) {
    // Rows where the column is NULL or holds another letter drop out, since neither comparison is
    // true for them.
    const std::string sql =
        std::string(kListSql) + " WHERE \"Owned?\" = 'Y' OR \"Owned?\" = 'W' ORDER BY Label, ID";
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(sql.c_str(), listRow));
}

void BM_Titles_Layer(benchmark::State& state) {
    for (auto _ : state)
        PrintRecordingTitles(g_fx->printer);
}
void BM_Titles_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            walk("SELECT Label, ID, Title, Media FROM Recordings ORDER BY Label, ID",
                 [](sqlite3_stmt* st) {
                     // Here the ID and title count at full length, unlike in listRow.
                     return text(st, 0).size() + text(st, 1).size() + text(st, 2).size() +
                            text(st, 3).size();
                 }));
}

void BM_Sound_Layer(benchmark::State& state) {
    for (auto _ : state)
        PrintRecordingsBySound(g_fx->printer);
}
void BM_Sound_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            walk("SELECT Label, ID, Title, RateSound, RatePerformance FROM Recordings WHERE "
                 "RateSound > 0 ORDER BY RateSound DESC, Label, ID",
                 [](sqlite3_stmt* st) {
                     // Label and ID are joined into one text first: "ABC" and "12" count as 6 with
                     // the space. RateSound serves only to filter and sort; the rating turned into
                     // a name is column 4, RatePerformance.
                     return (text(st, 0) + u' ' + text(st, 1)).size() + text(st, 2).size() +
                            RatingName(int16_t(sqlite3_column_int64(st, 4))).size();
                 }));
}

void BM_Artists_Layer(benchmark::State& state) {
    for (auto _ : state)
        PrintArtistsList(g_fx->printer);
}
void BM_Artists_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(
            "SELECT ArtistName, BornCity, BornState, BornCountry, Nationality, BornMo, BornDay, "
            "BornYr, DiedMo, DiedDay, DiedYr FROM Artists ORDER BY ArtistName",
            [](sqlite3_stmt* st) {
                // Empty parts are left out before joining, so no stray comma appears: "Wien", ""
                // and "Austria" give "Wien, Austria", 13 characters.
                QStringList place;
                for (int c : {1, 2, 3})
                    if (!text(st, c).isEmpty())
                        place.append(text(st, c));
                // A NULL date part reads as 0 and is passed on as such. Columns 5 to 7 are month,
                // day and year of birth, 8 to 10 those of death.
                auto i = [st](int c) { return sqlite3_column_int64(st, c); };
                return text(st, 0).size() + place.join(QStringLiteral(", ")).size() +
                       ReportPersonDate(i(5), i(6), i(7)).size() +
                       ReportPersonDate(i(8), i(9), i(10)).size() + text(st, 4).size();
            }));
}

void BM_Stats_Layer(benchmark::State& state) {
    for (auto _ : state)
        PrintRecordingStats(g_fx->printer);
}
void BM_Stats_Raw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(
            "SELECT Media, COUNT(*), SUM(Price) FROM Recordings GROUP BY Media ORDER BY Media",
            [](sqlite3_stmt* st) {
                // One row per medium: SQLite does the counting and adding, and only the results
                // become text. Recordings with NULL in Media form a group of their own, with an
                // empty name.
                return text(st, 0).size() + QString::number(sqlite3_column_int64(st, 1)).size() +
                       ReportAmountText(vdb::Currency::fromUnits(sqlite3_column_int64(st, 2)))
                           .size();
            }));
}

void setUp() {
    // Must come first, since the steps below and walk reach their data through g_fx.
    g_fx = new Fixture;
    if (const char* factor = std::getenv("VARNETH_BENCH_SCALE"))
        g_fx->scale = catgen::Scale().scaled(std::atof(factor));
    g_fx->path = QDir(g_fx->dir.path()).filePath(QStringLiteral("Varneth32.mdb"));
    try {
        catgen::GenerateCatalogue(g_fx->path, g_fx->scale);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
    // Opened only after the catalogue is written. Without the create flag a missing file is an
    // error instead of a new empty database.
    if (sqlite3_open_v2(g_fx->path.toUtf8().constData(), &g_fx->raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        rawsql::Fail(g_fx->raw, "open");
    // SQLite keeps collations per connection, so this one needs its own registration before a
    // statement sorts by it.
    vdb::registerCatalogueCollation(g_fx->raw);
    // A negative size counts in KiB, so this allows 32 MiB of page cache.
    rawsql::Exec(g_fx->raw, "PRAGMA cache_size = -32768");
    g_db = vdb::Database::open(g_fx->path);
    g_sDbPath = g_fx->path;
    InitSharedState();
    if (!OpenTables()) {
        std::fprintf(stderr, "cannot open the tables\n");
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs after the application object exists, because the fixture's printer works with font
    // metrics, and Qt needs that object for fonts.
    setUp();
    bench::Interleaved runs(kRepetitions);
    runs.add("list", BM_List_Layer, BM_List_Raw);
    runs.add("owned list", BM_Owned_Layer, BM_Owned_Raw);
    runs.add("titles", BM_Titles_Layer, BM_Titles_Raw);
    runs.add("by sound", BM_Sound_Layer, BM_Sound_Raw);
    runs.add("artists", BM_Artists_Layer, BM_Artists_Raw);
    runs.add("statistics", BM_Stats_Layer, BM_Stats_Raw);
    runs.run();
    std::printf("\n");
    // These names have to match the ones given to runs.add above.
    for (const char* what : {"list", "owned list", "titles", "by sound", "artists", "statistics"})
        runs.ratio(what, 2.0);
    delete g_fx; // the catalogue goes with its folder
    return 0;
}
