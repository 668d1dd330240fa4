// The description of a kernel set through its segments: time scale and time span with
// its continuity code. Records are the segments of the SPK (position records) and
// binary PCK (orientation records) kernels, in the set's record order.
#pragma once

#include <vector>

namespace tabulix_impl {

struct SegmentRecord {
    double begin = 0.0, end = 0.0;  // seconds from J2000
    int target = 0;                 // SPK target, or binary PCK frame class id
    int centre = 0;                 // -1 for a binary PCK segment
    int frame = 0;
    int type = 0;
};

// Julian date of a segment bound.
double recordJulianDate(double seconds);

// 1 when every classed segment is TDB (types 1, 2, 3, 5, 8, 9, 12, 13, 14, 17, 18, 19,
// 20, 21), 2 when every one is TCB (102, 103, 120), 0 when none is classed or both
// occur (the mix is reported, once per mixed segment).
int tabulix_spice_records_timescale(const std::vector<SegmentRecord>& records);

// The whole Julian dates (truncated) of the first and last covered instants, and the
// continuity code: 1 every (target, centre) pair covers the same span without gap, 2
// some pair has a gap between its segments, 3 no gap but the pairs cover different
// spans. 0 after a report when there is no segment.
int tabulix_spice_records_timespan(const std::vector<SegmentRecord>& records, double& first, double& last,
                                   int& continuous);

} // namespace tabulix_impl
