// The figures line of the in-process timing programs, as bench/table.py reads it:
// "label ... n=N median X ms  p99 Y ms  max Z ms", or that no run of the label finished.
#pragma once
#include <algorithm>
#include <cstdio>
#include <vector>

inline void ReportTimes(const char* label, std::vector<double> times) {
    if (times.empty()) {
        std::printf("%-42s no run finished\n", label);
        return;
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double p) {
        return times[std::min(times.size() - 1, static_cast<size_t>(p * (times.size() - 1) + 0.5))];
    };
    std::printf("%-42s n=%zu median %.2f ms  p99 %.2f ms  max %.2f ms\n", label, times.size(), at(0.5),
                at(0.99), times.back());
}
