#pragma once
// The plain side of the benchmarks that time a change through our layer against the same
// change made by prepared statements on a plain SQLite connection to the same file, and the
// reporter that keeps every repetition's time so the ratios are taken of the medians.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace rawsql {

// A benchmark's name with its repetition's number, "Save_Layer/3". Formatted rather than
// concatenated: GCC 12 at -O3 reports a false -Wrestrict on a literal added in front of a
// std::string, and a Release build must stay free of warnings.
inline std::string NumberedName(const char* stem, const char* side, int number) {
    char name[160];
    std::snprintf(name, sizeof name, "%s%s/%d", stem, side, number);
    return name;
}

[[noreturn]] inline void Fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    std::exit(1);
}

inline void Exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(db, sql);
}

// A statement prepared once and run with its values bound in order.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
            Fail(db, sql);
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values (texts or whole numbers) from ?1 on, steps to the end, and answers the
    // first column of the last row (a count), or 0.
    template <typename... V> int64_t run(const V&... values) {
        int at = 0;
        (bind(++at, values), ...);
        int64_t first = 0;
        int rc;
        while ((rc = sqlite3_step(m_st)) == SQLITE_ROW)
            first = sqlite3_column_int64(m_st, 0);
        if (rc != SQLITE_DONE)
            Fail(m_db, sqlite3_sql(m_st));
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        return first;
    }

private:
    void bind(int at, const QString& v) {
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(m_st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bind(int at, int64_t v) { sqlite3_bind_int64(m_st, at, v); }
    void bind(int at, int v) { sqlite3_bind_int64(m_st, at, v); }
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

// A statement prepared once whose rows the caller reads: values bound by position, then
// step() through the rows, reset() before the next run.
class Query {
public:
    Query(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
            Fail(db, sql);
    }
    ~Query() { sqlite3_finalize(m_st); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query& text(int i, const QString& v) {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& num(int i, int v) {
        sqlite3_bind_int(m_st, i, v);
        return *this;
    }
    bool step() {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            Fail(m_db, sqlite3_sql(m_st));
        return rc == SQLITE_ROW;
    }
    void run() {
        step();
        reset();
    }
    void reset() { sqlite3_reset(m_st); }
    QString column(int i) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                                 sqlite3_column_bytes(m_st, i));
    }
    int integer(int i) const { return sqlite3_column_int(m_st, i); }
    bool isNull(int i) const { return sqlite3_column_type(m_st, i) == SQLITE_NULL; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
};

// Keeps each run's time under its function's name (without the "/rep:n" part).
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            times[name.substr(0, name.find('/'))].push_back(r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) {
        std::vector<double> t = times[name];
        if (t.empty())
            return 0;
        std::sort(t.begin(), t.end());
        return t[t.size() / 2];
    }
    // Prints the layer's median over the plain side's, against the bound.
    void printRatio(const char* what, const char* layer, const char* raw, double bound) {
        const double a = median(layer);
        const double b = median(raw);
        if (a <= 0 || b <= 0) {
            std::printf("ratio %-24s not measured\n", what);
            return;
        }
        const double r = a / b;
        std::printf("ratio %-24s layer/sqlite = %.2f (%.3f ms / %.3f ms)%s\n", what, r, a, b,
                    r <= bound ? "  (within target)" : "  (OVER target)");
    }
    std::map<std::string, std::vector<double>> times;
};

using BenchFunction = void (*)(benchmark::State&);

// Registers the sides two by two (layer, plain), each pair's repetitions in alternation:
// layer, plain, layer, plain, ..., so a change in the machine's speed falls on both.
inline void RegisterAlternating(const std::vector<std::pair<const char*, BenchFunction>>& sides,
                                int repetitions, int iterations) {
    for (size_t pair = 0; pair + 1 < sides.size(); pair += 2)
        for (int rep = 0; rep < repetitions; ++rep)
            for (size_t side = pair; side < pair + 2; ++side)
                benchmark::RegisterBenchmark(
                    (std::string(sides[side].first) + "/rep:" + std::to_string(rep)).c_str(),
                    sides[side].second)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(iterations);
}

} // namespace rawsql
