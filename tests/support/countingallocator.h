#pragma once
// Replaces the global operator new and delete with versions that count every
// allocation of the program, for tests and benchmarks that check a path
// allocates nothing.
//
// Include this header in exactly ONE .cpp file of an executable: it defines
// the replacement functions, which may be neither inline nor defined twice
// (a second inclusion in the same executable fails at link time).
// Over-aligned allocations are left to the library's own functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace ambrix::test {

// Calls of operator new (plain, array and nothrow) since the program started.
inline std::atomic<long> allocations{0};

namespace countingallocator_detail {

inline void* counted(std::size_t size) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// Kept out of line so that the compiler does not pair free with operator new.
[[gnu::noinline]] inline void release(void* p) noexcept { std::free(p); }

} // namespace countingallocator_detail
} // namespace ambrix::test

void* operator new(std::size_t size)
{
    if (void* p = ambrix::test::countingallocator_detail::counted(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* p = ambrix::test::countingallocator_detail::counted(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return ambrix::test::countingallocator_detail::counted(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return ambrix::test::countingallocator_detail::counted(size);
}

void operator delete(void* p) noexcept { ambrix::test::countingallocator_detail::release(p); }
void operator delete[](void* p) noexcept { ambrix::test::countingallocator_detail::release(p); }
void operator delete(void* p, std::size_t) noexcept { ambrix::test::countingallocator_detail::release(p); }
void operator delete[](void* p, std::size_t) noexcept { ambrix::test::countingallocator_detail::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { ambrix::test::countingallocator_detail::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { ambrix::test::countingallocator_detail::release(p); }
