// Makes a generated large catalogue at a path, for trying the program at the size of a
// serious collection: varneth-generate PATH [SCALE], SCALE 1 (the default) being 50,000
// recordings and 0.1 a tenth of that.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "CatalogueGenerator.h"

// Checks the command line, has the generator write the catalogue, and prints its row counts,
// heaviest label and composer, file size and time taken. Bad arguments and exceptions from the
// generator both end with a message on stderr and exit code 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // atof gives 0 for text that isn't a number, so a SCALE of "abc" is refused below along with
    // zero and negative ones.
    const double factor = argc == 3 ? std::atof(argv[2]) : 1.0;
    // The count is tested first, so argv[1] is read when it exists. A leading dash, as in --help,
    // brings up the usage text.
    if (argc < 2 || argc > 3 || argv[1][0] == '-' || factor <= 0) {
        std::fprintf(stderr, "usage: varneth-generate PATH [SCALE]\n"
                             "Makes a generated catalogue at PATH (SCALE 1 = 50,000 "
                             "recordings); an existing file is left alone.\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    try {
        const catgen::Generated g = catgen::GenerateCatalogue(QString::fromLocal8Bit(argv[1]),
                                                              catgen::Scale().scaled(factor));
        const catgen::Counts& n = g.counts;
        std::printf("%lld recordings, %lld selections, %lld movement times, %lld recording "
                    "artists, %lld assignments, %lld works, %lld composers, %lld artists, "
                    "%lld labels\n",
                    (long long)n.recordings, (long long)n.selections, (long long)n.movementTimes,
                    (long long)n.recordingArtists, (long long)n.artistSelections,
                    (long long)n.works, (long long)n.composers, (long long)n.artists,
                    (long long)n.labels);
        // The size is in decimal megabytes: 2,500,000 bytes print as 2.5 MB.
        std::printf("heavy label: %s; composer of %s works: %s; file %.1f MB in %.1f s\n",
                    qPrintable(g.heavyLabel), "the most", qPrintable(g.heavyComposer),
                    double(g.fileSize) / 1e6, double(clock.elapsed()) / 1000.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "varneth-generate: %s\n", e.what());
        return 1;
    }
    return 0;
}
