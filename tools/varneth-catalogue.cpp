// Makes an empty catalogue file at a given path, carrying the whole schema, for a new
// installation and for the tests. It never overwrites a file.
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "core/CatalogueSchema.h"

int main(int argc, char** argv) {
    if (argc != 2) {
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
