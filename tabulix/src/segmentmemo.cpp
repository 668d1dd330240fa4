#include "segmentmemo.h"

#include "daf.h"

#include <atomic>
#include <cstring>

namespace tabulix_impl {
namespace {

// Entries per thread: one observed position asks for some six segment dates.
constexpr int kEntries = 8;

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

struct Ring {
    Entry entries[kEntries];
    int next = 0;
};

// Zero-initialised: serial 0 is never given out, so an unused entry never matches.
thread_local Ring ring;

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

} // namespace

std::uint64_t tabulix_segment_nextserial()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool tabulix_segmentmemo_find(const SPKSegment& segment, double JD0, double time, stateType& state)
{
    const Key key = keyOf(segment, JD0, time, state.order);
    // The most recent entry first.
    for (int k = 1; k <= kEntries; ++k) {
        const Entry& entry = ring.entries[(ring.next + kEntries - k) % kEntries];
        if (same(entry.key, key)) {
            state = entry.state;
            return true;
        }
    }
    return false;
}

void tabulix_segmentmemo_store(const SPKSegment& segment, double JD0, double time, const stateType& state)
{
    Entry& entry = ring.entries[ring.next];
    entry.key = keyOf(segment, JD0, time, state.order);
    entry.state = state;
    ring.next = (ring.next + 1) % kEntries;
}

void tabulix_segmentmemo_clear()
{
    ring = Ring{};
}

} // namespace tabulix_impl
