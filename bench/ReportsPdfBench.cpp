// The full recordings list printed into a PDF file through our printer, against the same
// lines printed straight to a Qt printer: each text drawn where and in the font our
// printer drew it, the lines having been made beforehand (by the report on a printer that
// measures as the Qt printer does and keeps what it would draw). What is left between the
// two is the report's own work: reading the rows, making and measuring the fields, the
// pages.
//
// The report runs on two generated catalogues, a tenth and the whole of the scale, to show
// that its time per recording stays the same as the catalogue grows. The heap in use is
// sampled at each page break of our side: pages go to the file as they are made, so it must
// not grow from the tenth page to the last.
//
// Repetitions alternate between the two sides; the ratios printed at the end are of the
// medians.
//
//     build/bench/varneth_reportspdfbench             5,000 and 50,000 recordings
//     VARNETH_BENCH_SCALE=0.1 build/bench/varneth_reportspdfbench      500 and 5,000
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sqlite3.h>
#include <string>

#include "CatalogueGenerator.h"
#include "HeapSamplingPrinter.h"
#include "Interleaved.h"
#include "MeasuringPrinter.h"
#include "Offscreen.h"
#include "core/CatalogueTables.h"
#include "core/SharedState.h"
#include "platform/Printer.h"
#include "reports/ListReports.h"

namespace {

constexpr int kRepetitions = 5;

struct Catalogue {
    QString path;
    vdb::Database db; // opened once: its page cache stays filled from one run to the next
    QString pdfPath;
    int recordings = 0;
    bench::DrawnDocument drawn;
    int drawnPages = 0;
    double heapGrowthMB = 0; // outside SQLite
    double sqliteGrowthMB = 0;
    int printedPages = 0;
};

struct Fixture {
    QTemporaryDir dir;
    Catalogue small, large;
};
Fixture* g_fx = nullptr;
const Catalogue* g_open = nullptr;

// The reports read the catalogue through the shared database.
void useCatalogue(const Catalogue& c) {
    if (g_open == &c)
        return;
    g_db = c.db;
    g_sDbPath = c.path;
    g_open = &c;
}

void printThroughReport(benchmark::State& state, Catalogue& c) {
    useCatalogue(c);
    bench::HeapSamplingPrinter printer(c.pdfPath);
    for (auto _ : state) {
        printer.clear();
        PrintAllRecordings(printer);
        c.heapGrowthMB = std::max(c.heapGrowthMB, printer.growthFromTenthPage() -
                                                      printer.sqliteGrowthFromTenthPage());
        c.sqliteGrowthMB = std::max(c.sqliteGrowthMB, printer.sqliteGrowthFromTenthPage());
    }
    c.printedPages = printer.pages;
    state.counters["pages"] = printer.pages;
    // The heap outside SQLite, whose page cache fills on the first run up to its bound.
    state.counters["heap_growth_MB"] =
        printer.growthFromTenthPage() - printer.sqliteGrowthFromTenthPage();
    state.counters["sqlite_growth_MB"] = printer.sqliteGrowthFromTenthPage();
}

void printStraight(benchmark::State& state, const Catalogue& c) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(c.pdfPath + QStringLiteral(".straight.pdf"));
    printer.setPageOrientation(c.drawn.orientation == platform::PrintOrientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    for (auto _ : state) {
        QPainter painter(&printer);
        int page = 1;
        int font = -1;
        for (const bench::DrawnText& t : c.drawn.texts) {
            if (t.page != page) {
                printer.newPage();
                page = t.page;
            }
            if (t.font != font) {
                painter.setFont(c.drawn.fonts[size_t(t.font)]);
                font = t.font;
            }
            painter.drawText(t.at, t.text);
        }
        painter.end();
    }
}

void makeCatalogue(Catalogue& c, const char* name, double factor) {
    c.path = QDir(g_fx->dir.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".mdb"));
    c.pdfPath = QDir(g_fx->dir.path()).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
    try {
        c.recordings =
            catgen::GenerateCatalogue(c.path, catgen::Scale().scaled(factor)).counts.recordings;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
    c.db = vdb::Database::open(c.path, vdb::OpenMode::ReadOnly);
    // The lines the report draws, made once.
    useCatalogue(c);
    bench::MeasuringPrinter measuring;
    measuring.keepDrawnTexts(&c.drawn);
    PrintAllRecordings(measuring);
    measuring.keepDrawnTexts(nullptr);
    c.drawnPages = c.drawn.texts.empty() ? 0 : c.drawn.texts.back().page;
}

} // namespace

int main(int argc, char** argv) {
    bench::UseOffscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    double factor = 1;
    if (const char* f = std::getenv("VARNETH_BENCH_SCALE"))
        factor = std::atof(f);
    g_fx = new Fixture;
    makeCatalogue(g_fx->small, "small", factor / 10);
    makeCatalogue(g_fx->large, "large", factor);
    InitSharedState();

    bench::Interleaved runs(kRepetitions);
    const std::string smallName = "pdf " + std::to_string(g_fx->small.recordings);
    const std::string largeName = "pdf " + std::to_string(g_fx->large.recordings);
    runs.add(
        smallName, [](benchmark::State& s) { printThroughReport(s, g_fx->small); },
        [](benchmark::State& s) { printStraight(s, g_fx->small); });
    runs.add(
        largeName, [](benchmark::State& s) { printThroughReport(s, g_fx->large); },
        [](benchmark::State& s) { printStraight(s, g_fx->large); }, 1);
    runs.run();

    std::printf("\n");
    runs.ratio(smallName, 1.3);
    runs.ratio(largeName, 1.3);
    for (const Catalogue* c : {&g_fx->small, &g_fx->large}) {
        std::printf("%d recordings: %d pages (%d made beforehand)%s; heap growth from the tenth "
                    "page to the last %.3f MB%s, and %.3f MB in SQLite's page cache\n",
                    c->recordings, c->printedPages, c->drawnPages,
                    c->printedPages == c->drawnPages ? "" : "  (PAGES DIFFER)", c->heapGrowthMB,
                    c->heapGrowthMB < 2 ? "  (within target)" : "  (OVER target)",
                    c->sqliteGrowthMB);
    }
    const double perSmall =
        runs.median(bench::Interleaved::layerName(smallName)) / std::max(1, g_fx->small.recordings);
    const double perLarge =
        runs.median(bench::Interleaved::layerName(largeName)) / std::max(1, g_fx->large.recordings);
    if (perSmall > 0) {
        const double r = perLarge / perSmall;
        std::printf("ratio %-20s %.2f us at %d, %.2f us at %d  = %.2f%s\n", "time per recording",
                    perLarge * 1000, g_fx->large.recordings, perSmall * 1000,
                    g_fx->small.recordings, r, r <= 1.2 ? "  (within target)" : "  (OVER target)");
    }
    delete g_fx; // the catalogues and PDF files go with their folder
    return 0;
}
