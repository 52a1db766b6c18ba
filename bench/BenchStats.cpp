/*
 * Sorts its own copy of the frame times, then reads the median, 99th percentile and worst by
 * position.
 */
#include "BenchStats.h"

#include <algorithm>
#include <numeric>

TFrameStats Summarise(std::vector<double> ms)
{
    TFrameStats s;
    s.Count = ms.size();
    if (ms.empty())
        return s;
    std::sort(ms.begin(), ms.end());
    s.Median = ms[ms.size() / 2];
    s.Mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    // With 200 frames this is index 198, the second slowest; up to 100 frames it equals the worst.
    s.P99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    s.Worst = ms.back();
    return s;
}
