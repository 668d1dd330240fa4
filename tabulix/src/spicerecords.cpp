/*
 * Describes a set of ephemeris segments from their records alone: the time scale they share, the
 * whole Julian dates they cover and whether that cover has gaps. The two questions are answered
 * independently, with no state kept between calls. For the span, the bounds are also grouped by
 * target and centre, and the groups are then searched for gaps and, failing any, for unequal
 * cover.
 */
#include "spicerecords.h"

#include "errorreport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace tabulix_impl {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kSecondsPerDay = 86400.0;

int timeScaleClass(int type)
{
    switch (type) {
    case 1: case 2: case 3: case 5: case 8: case 9: case 12: case 13: case 14: case 17: case 18: case 19: case 20:
    case 21:
        return 1;
    case 102: case 103: case 120:
        return 2;
    default:
        return 0;
    }
}

} // namespace

double recordJulianDate(double seconds)
{
    return kJ2000 + seconds / kSecondsPerDay;
}

int tabulix_spice_records_timescale(const std::vector<SegmentRecord>& records)
{
    int scale = 0;
    for (const SegmentRecord& r : records) {
        const int c = timeScaleClass(r.type);
        if (c == 0)
            continue;
        // Once a mix has set scale to -1 it matches neither 0 nor a class, so each later classed
        // segment is reported too and the result stays 0.
        if (scale == 0 || scale == c) {
            scale = c;
        } else {
            tabulix_fatalerror("Mix the time scale TDB and TCB in the same kernel");
            scale = -1;
        }
    }
    return scale < 0 ? 0 : scale;
}

int tabulix_spice_records_timespan(const std::vector<SegmentRecord>& records, double& first, double& last,
                                   int& continuous)
{
    first = 0.0;
    last = -1.0;
    continuous = -1;
    if (records.empty()) {
        tabulix_fatalerror("The SPICE kernels do not contain any segment with a time span.\n");
        return 0;
    }
    // Each pair's segments, in whole days for the span and in seconds for the gaps.
    std::map<std::pair<int, int>, std::vector<std::pair<double, double>>> pairs;
    for (const SegmentRecord& r : records) {
        const double b = std::trunc(recordJulianDate(r.begin));
        const double e = std::trunc(recordJulianDate(r.end));
        if (continuous == -1) {
            first = b;
            last = e;
            continuous = 1;
        } else {
            first = std::min(first, b);
            last = std::max(last, e);
        }
        pairs[{r.target, r.centre}].emplace_back(r.begin, r.end);
    }
    // A gap: a segment that begins after every earlier one of its pair (in date order)
    // has ended.
    for (auto& [pair, spans] : pairs) {
        std::sort(spans.begin(), spans.end());
        double reached = spans.front().second;
        for (const auto& [b, e] : spans) {
            // Comparing with the furthest end so far, not the previous one, keeps nested segments
            // from looking like gaps: with (0,100), (10,20), (50,120) the third begins before 100.
            // Segments that just touch leave no gap.
            if (b > reached)
                continuous = 2;
            reached = std::max(reached, e);
        }
    }
    if (continuous != 2)
        for (const auto& [pair, spans] : pairs) {
            double b = spans.front().first, e = spans.front().second;
            for (const auto& s : spans) {
                b = std::min(b, s.first);
                e = std::max(e, s.second);
            }
            // Compared in whole days, so pairs whose bounds differ only within one Julian day
            // still count as the same span.
            if (std::trunc(recordJulianDate(b)) != first || std::trunc(recordJulianDate(e)) != last)
                continuous = 3;
        }
    return 1;
}

} // namespace tabulix_impl
