/*
 * Holds each thread's memo and hands out serials across the whole process; only the serial counter
 * is shared between threads, and clearing the entries leaves the on/off switch as it was.
 */
#include "segmentmemo.h"

#include <atomic>

namespace tabulix_impl {

namespace segmentmemo_detail {

constinit thread_local Memo memo{};

} // namespace segmentmemo_detail

std::uint64_t tabulix_segment_nextserial()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void tabulix_segmentmemo_clear()
{
    for (segmentmemo_detail::Set& set : segmentmemo_detail::memo.sets)
        set = segmentmemo_detail::Set{};
}

void tabulix_segmentmemo_setenabled(bool enabled)
{
    segmentmemo_detail::memo.disabled = !enabled;
}

} // namespace tabulix_impl
