#pragma once
// Frame times (milliseconds) summed up against the frame budget.
#include <cstddef>
#include <vector>

// One frame at 90 frames a second: 11.1 ms.
constexpr double FrameBudgetMs = 1000.0 / 90.0;

struct TFrameStats {
    double Median = 0, Mean = 0, P99 = 0, Worst = 0;
    size_t Count = 0;
    // The median as a percentage of the frame budget.
    double BudgetShare() const { return 100.0 * Median / FrameBudgetMs; }
};

// All zero for no frames.
TFrameStats Summarise(std::vector<double> ms);
