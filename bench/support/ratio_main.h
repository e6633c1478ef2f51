// Speed targets are ratios against a baseline measured in the same run, so a
// shared, noisy machine slows both sides alike. A benchmark program lists its
// targets and hands its main over to run_ratio_benchmarks.
#pragma once

#include <string>
#include <vector>

struct RatioTarget {
    std::string measured;  // full benchmark name, e.g. "BM_ReadFont"
    std::string baseline;  // full benchmark name of the baseline
    double maxRatio;       // measured time / baseline time must not exceed this
};

// Runs the registered benchmarks (command-line flags of Google Benchmark apply),
// prints one line per target and returns 0 when every target is met, 1 otherwise.
int run_ratio_benchmarks(int argc, char** argv, const std::vector<RatioTarget>& targets);
