// Reversal of the byte order of 4-byte integers and 8-byte doubles, in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tabulix_impl {

inline void swapint(std::int32_t& value)
{
    std::uint32_t u;
    std::memcpy(&u, &value, 4);
    u = __builtin_bswap32(u);
    std::memcpy(&value, &u, 4);
}

inline void swapdbl(double& value)
{
    std::uint64_t u;
    std::memcpy(&u, &value, 8);
    u = __builtin_bswap64(u);
    std::memcpy(&value, &u, 8);
}

inline void swapintarray(std::int32_t* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        swapint(values[i]);
}

inline void swapdblarray(double* values, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        swapdbl(values[i]);
}

} // namespace tabulix_impl
