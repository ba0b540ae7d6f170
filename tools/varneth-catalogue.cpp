// Makes an empty catalogue file at a given path, carrying the whole schema, for a new
// installation and for the tests. It never overwrites a file.
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "core/CatalogueSchema.h"

int main(int argc, char** argv) {
    // An argument that starts with "-" is an option we do not have (--help among them), not a
    // file to make; "./-name" still reaches such a file.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: varneth-catalogue PATH\n"
                             "Makes an empty catalogue at PATH; an existing file is left alone.\n");
        return 1;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QString error;
    if (!CreateCatalogue(path, &error)) {
        std::fprintf(stderr, "varneth-catalogue: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Empty catalogue made: %s\n", qPrintable(path));
    return 0;
}
