#pragma once
// The heap in use while a printout runs: a Qt printer into a PDF file that samples the heap
// (and SQLite's own share of it) as each page ends, so a benchmark can show that pages go
// to the file as they are made and the heap does not grow with them.

#include <malloc.h>
#include <sqlite3.h>
#include <vector>

#include "platform/Printer.h"

namespace bench {

inline constexpr double kMB = 1024.0 * 1024.0;

// The heap in use: the allocator's chunks in use and its mapped blocks.
inline double heapInUseMB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / kMB;
}

// Of which SQLite's own: its page cache fills as the rows are first read, up to its bound,
// however the pages are printed.
inline double sqliteInUseMB() {
    return double(sqlite3_memory_used()) / kMB;
}

// A printer into a PDF file, sampling the heap at each page break and at the end of the
// document (its last page).
class HeapSamplingPrinter : public platform::QtPrinter {
public:
    using platform::QtPrinter::QtPrinter;
    void newPage() override {
        sample();
        platform::QtPrinter::newPage();
    }
    void endDoc() override {
        sample();
        pages = page();
        platform::QtPrinter::endDoc();
    }
    // From the end of the tenth page to the end of the last.
    double growthFromTenthPage() const {
        return samples.size() > 10 ? samples.back() - samples[9] : 0;
    }
    double sqliteGrowthFromTenthPage() const {
        return sqliteSamples.size() > 10 ? sqliteSamples.back() - sqliteSamples[9] : 0;
    }
    void clear() {
        samples.clear();
        sqliteSamples.clear();
    }
    std::vector<double> samples;
    std::vector<double> sqliteSamples;
    int pages = 0;

private:
    void sample() {
        samples.push_back(heapInUseMB());
        sqliteSamples.push_back(sqliteInUseMB());
    }
};

} // namespace bench
