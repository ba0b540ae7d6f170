#pragma once
// Interleaved repetitions for the benchmarks that compare the layer with plain SQLite: each
// pair runs layer, plain, layer, plain, ... so a drift in the machine's speed falls on both
// sides, and each ratio is the median of the repetitions' layer-over-plain ratios.
//
//     bench::Interleaved runs(5);
//     runs.add("walk", layerWalk, plainWalk);            // (benchmark::State&) functions
//     runs.run();                                         // instead of RunSpecifiedBenchmarks
//     runs.ratio("walk", 1.5);                            // prints medians and the ratio

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The median of the times (or ratios); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median over the repetitions of each time of a over the time of b in the same
// repetition; 0 for none.
inline double PairedMedian(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0)
            r.push_back(a[i] / b[i]);
    return Median(std::move(r));
}

class Interleaved {
public:
    using Body = std::function<void(benchmark::State&)>;

    explicit Interleaved(int repetitions) : m_repetitions(repetitions) {}

    // A pair under one name; iterations 0 lets the library choose, 1 suits a change that
    // can be made only once per run (a delete).
    void add(const std::string& what, Body layer, Body plain, int iterations = 0) {
        m_pairs.push_back({what, std::move(layer), std::move(plain), iterations});
    }

    static std::string layerName(const std::string& what) { return "layer/" + what; }
    static std::string plainName(const std::string& what) { return "plain/" + what; }

    void run() {
        for (int rep = 0; rep < m_repetitions; ++rep)
            for (const Pair& p : m_pairs)
                for (int side = 0; side < 2; ++side) {
                    auto* b = benchmark::RegisterBenchmark(
                        (side ? plainName(p.what) : layerName(p.what)).c_str(),
                        side ? p.plain : p.layer);
                    b->Unit(benchmark::kMillisecond);
                    if (p.iterations > 0)
                        b->Iterations(p.iterations);
                }
        benchmark::RunSpecifiedBenchmarks(&m_reporter);
    }

    // The median time of one side in milliseconds; 0 when it did not run.
    double median(const std::string& name) const {
        auto it = m_reporter.times.find(name);
        return it == m_reporter.times.end() ? 0 : Median(it->second);
    }

    // The median over the repetitions of each layer run's time over that of the plain run
    // right after it; 0 when a side did not run. The two runs of a pair follow each other, so
    // they meet the machine in the same state: on a shared machine whose speed changes from
    // one second to the next, the medians of the two sides taken apart can come from
    // different spells and move the ratio by a third between runs.
    double pairedRatio(const std::string& what) const {
        auto a = m_reporter.times.find(layerName(what));
        auto b = m_reporter.times.find(plainName(what));
        if (a == m_reporter.times.end() || b == m_reporter.times.end())
            return 0;
        return PairedMedian(a->second, b->second);
    }

    // Prints both medians and the paired ratio against bound (0: no bound); answers the ratio.
    double ratio(const std::string& what, double bound) const {
        const double a = median(layerName(what)), b = median(plainName(what));
        const double r = pairedRatio(what);
        if (a <= 0 || b <= 0 || r <= 0)
            return 0;
        std::printf("ratio %-20s layer %9.2f ms  plain %9.2f ms  = %.2f%s\n", what.c_str(), a, b, r,
                    bound <= 0   ? ""
                    : r <= bound ? "  (within target)"
                                 : "  (OVER target)");
        return r;
    }

private:
    struct Pair {
        std::string what;
        Body layer, plain;
        int iterations;
    };
    class Reporter : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs)
                if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                    times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
            ConsoleReporter::ReportRuns(runs);
        }
        std::map<std::string, std::vector<double>> times;
    };

    int m_repetitions;
    std::vector<Pair> m_pairs;
    Reporter m_reporter;
};

} // namespace bench
