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
#include <cstring>

namespace tabulix_impl {

// A serial never given out before (never 0).
std::uint64_t tabulix_segment_nextserial();

namespace segmentmemo_detail {

// Entries per thread: sets chosen by the segment's serial, so that the dates of one
// segment (the target along its light-time iterations) do not push out those of the
// others (the observer's segments, asked again after the target's); each set keeps
// the last two dates or orders of its segments.
constexpr std::uint64_t kSets = 16;
constexpr int kWays = 2;  // a power of two

struct Key {
    std::uint64_t serial;
    std::uint64_t jd0;
    std::uint64_t time;
    std::uint64_t order;
};

struct Entry {
    Key key;
    stateType state;  // vectors 0 to key.order valid
};

struct Set {
    Entry ways[kWays];
    int next;
};

struct Memo {
    Set sets[kSets];
    bool disabled;
};

// Zero-initialised: serial 0 is never given out, so an unused entry never matches.
extern constinit thread_local Memo memo;

inline std::uint64_t bits(double value)
{
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// The vectors 0 to order of from into to (vector by vector: a loop of variable length
// would become a call of memcpy).
inline void copyVectors(stateType& to, const stateType& from, int order)
{
    switch (order) {
    case 3:
        to.v[3][0] = from.v[3][0], to.v[3][1] = from.v[3][1], to.v[3][2] = from.v[3][2];
        [[fallthrough]];
    case 2:
        to.v[2][0] = from.v[2][0], to.v[2][1] = from.v[2][1], to.v[2][2] = from.v[2][2];
        [[fallthrough]];
    case 1:
        to.v[1][0] = from.v[1][0], to.v[1][1] = from.v[1][1], to.v[1][2] = from.v[1][2];
        [[fallthrough]];
    default:
        to.v[0][0] = from.v[0][0], to.v[0][1] = from.v[0][1], to.v[0][2] = from.v[0][2];
    }
}

} // namespace segmentmemo_detail

// The segment's memo is found and filled by its serial (SPKSegment::serial).
// Copies the stored state of the segment at the date into state (of the order set in
// state) and returns true; false when none is stored.
inline bool tabulix_segmentmemo_find(std::uint64_t serial, double JD0, double time, stateType& state)
{
    using namespace segmentmemo_detail;
    if (memo.disabled)
        return false;
    const std::uint64_t jd0 = bits(JD0), t = bits(time), order = static_cast<std::uint64_t>(state.order);
    const Set& set = memo.sets[serial & (kSets - 1)];
    for (const Entry& entry : set.ways)
        if (((entry.key.serial ^ serial) | (entry.key.jd0 ^ jd0) | (entry.key.time ^ t) |
             (entry.key.order ^ order)) == 0) {
            copyVectors(state, entry.state, state.order);
            return true;
        }
    return false;
}

// Stores the state (of its own order) of the segment at the date.
inline void tabulix_segmentmemo_store(std::uint64_t serial, double JD0, double time, const stateType& state)
{
    using namespace segmentmemo_detail;
    if (memo.disabled)
        return;
    Set& set = memo.sets[serial & (kSets - 1)];
    Entry& entry = set.ways[set.next];
    entry.key = {serial, bits(JD0), bits(time), static_cast<std::uint64_t>(state.order)};
    copyVectors(entry.state, state, state.order);
    entry.state.order = state.order;
    set.next = (set.next + 1) & (kWays - 1);
}

// Forgets every state stored by the calling thread (for tests).
void tabulix_segmentmemo_clear();
// Turns the calling thread's memo off (nothing found, nothing stored) or back on; on
// at the start of every thread. Off, every state is evaluated in full (for tests).
void tabulix_segmentmemo_setenabled(bool enabled);

} // namespace tabulix_impl
