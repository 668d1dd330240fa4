// The calling thread's memo of the last segment states it computed: a segment asked
// again at the same date (the same two date parts, bit for bit) and the same order
// gives back the state computed the first time, bits included. Within one observed
// position the same segments come back at the same date through different chains (the
// Earth from the barycentre, the Sun from the Earth and the Earth from the Sun share
// the Earth-Moon barycentre's and the Earth's segments).
//
// The key names the segment by its serial (given out once per segment made in the
// process, so that a segment of a closed kernel set, or one at a reused address, never
// meets an entry of another), the two date parts and the order. A segment's state
// depends on nothing else: its records are fixed once its kernel is open. The memo is
// a few entries per thread (sets chosen by the serial, two entries each), without
// locks; only states computed without failure are stored.
#pragma once

#include "statetype.h"

#include <cstdint>

namespace tabulix_impl {

struct SPKSegment;

// A serial never given out before (never 0).
std::uint64_t tabulix_segment_nextserial();

// Copies the stored state of the segment at the date into state (of the order set in
// state) and returns true; false when none is stored.
bool tabulix_segmentmemo_find(const SPKSegment& segment, double JD0, double time, stateType& state);
// Stores the state (of its own order) of the segment at the date.
void tabulix_segmentmemo_store(const SPKSegment& segment, double JD0, double time, const stateType& state);
// Forgets every state stored by the calling thread (for tests).
void tabulix_segmentmemo_clear();
// Turns the calling thread's memo off (nothing found, nothing stored) or back on; on
// at the start of every thread. Off, every state is evaluated in full (for tests).
void tabulix_segmentmemo_setenabled(bool enabled);

} // namespace tabulix_impl
