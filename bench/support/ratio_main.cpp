/*
 * Runs the registered Google Benchmark cases through a console reporter that also records each
 * benchmark's fastest repetition, then checks every target's measured-over-baseline ratio. One
 * line is printed per target. The exit status is 0 when all targets are met, 1 when any is missed,
 * and 2 for unrecognized flags.
 */
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// Keeps the fastest repetition of every benchmark: the minimum is the figure
// least disturbed by other work on the machine.
class FastestRunCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregate rows such as means and medians are skipped, as are failed runs, so only
            // single repetitions compete for the minimum.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            const std::string name = run.run_name.str();
            const double time = run.GetAdjustedRealTime();
            auto found = fastest.find(name);
            if (found == fastest.end()) {
                fastest[name] = time;
            } else {
                found->second = std::min(found->second, time);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> fastest;
};

}  // namespace

int run_ratio_benchmarks(int argc, char** argv, const std::vector<RatioTarget>& targets) {
    // A filtered run measures only some benchmarks; otherwise every target must be measured.
    bool filtered = false;
    for (int i = 1; i < argc; ++i) {
        // The flag is looked for before Initialize, because Initialize strips the flags it
        // recognizes from argv; 18 is the length of the prefix.
        filtered = filtered || std::strncmp(argv[i], "--benchmark_filter", 18) == 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    FastestRunCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    bool allMet = true;
    for (const RatioTarget& target : targets) {
        auto measured = collector.fastest.find(target.measured);
        auto baseline = collector.fastest.find(target.baseline);
        if (measured == collector.fastest.end() || baseline == collector.fastest.end() ||
            baseline->second <= 0.0) {
            std::printf("ratio %s / %s: not measured\n", target.measured.c_str(),
                        target.baseline.c_str());
            // A missing figure fails the run unless a filter explains its absence.
            allMet = allMet && filtered;
            continue;
        }
        // For example, 5 ms over 2.5 ms gives 2.0, which meets a target of 2.0.
        const double ratio = measured->second / baseline->second;
        const bool met = ratio <= target.maxRatio;
        allMet = allMet && met;
        std::printf("ratio %s / %s = %.2f (target <= %.2f): %s\n", target.measured.c_str(),
                    target.baseline.c_str(), ratio, target.maxRatio, met ? "met" : "MISSED");
    }
    return allMet ? 0 : 1;
}
