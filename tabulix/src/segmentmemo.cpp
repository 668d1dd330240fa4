#include "segmentmemo.h"

#include "daf.h"

#include <atomic>
#include <cstring>

namespace tabulix_impl {
namespace {

// Entries per thread: sets chosen by the segment's serial, so that the dates of one
// segment (the target along its light-time iterations) do not push out those of the
// others (the observer's segments, asked again after the target's); each set keeps
// the last two dates or orders of its segments.
constexpr std::uint64_t kSets = 16;
constexpr int kWays = 2;

struct Key {
    std::uint64_t serial;
    std::uint64_t jd0;
    std::uint64_t time;
    std::uint64_t order;
};

struct Entry {
    Key key;
    stateType state;
};

struct Set {
    Entry ways[kWays];
    int next;
};

// Zero-initialised: serial 0 is never given out, so an unused entry never matches.
thread_local Set sets[kSets];
thread_local bool disabled = false;

std::uint64_t bits(double value)
{
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

Key keyOf(const SPKSegment& segment, double JD0, double time, int order)
{
    return {segment.serial, bits(JD0), bits(time), static_cast<std::uint64_t>(order)};
}

bool same(const Key& a, const Key& b)
{
    return ((a.serial ^ b.serial) | (a.jd0 ^ b.jd0) | (a.time ^ b.time) | (a.order ^ b.order)) == 0;
}

Set& setOf(std::uint64_t serial)
{
    return sets[serial & (kSets - 1)];
}

} // namespace

std::uint64_t tabulix_segment_nextserial()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool tabulix_segmentmemo_find(const SPKSegment& segment, double JD0, double time, stateType& state)
{
    if (disabled)
        return false;
    const Key key = keyOf(segment, JD0, time, state.order);
    const Set& set = setOf(key.serial);
    for (const Entry& entry : set.ways)
        if (same(entry.key, key)) {
            for (int k = 0; k <= state.order; ++k)
                for (int i = 0; i < 3; ++i)
                    state.v[k][i] = entry.state.v[k][i];
            return true;
        }
    return false;
}

void tabulix_segmentmemo_store(const SPKSegment& segment, double JD0, double time, const stateType& state)
{
    if (disabled)
        return;
    Set& set = setOf(segment.serial);
    Entry& entry = set.ways[set.next];
    entry.key = keyOf(segment, JD0, time, state.order);
    entry.state = state;
    set.next = (set.next + 1) % kWays;
}

void tabulix_segmentmemo_clear()
{
    for (Set& set : sets)
        set = Set{};
}

void tabulix_segmentmemo_setenabled(bool enabled)
{
    disabled = !enabled;
}

} // namespace tabulix_impl
