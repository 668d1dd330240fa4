// Positioned reads of an ephemeris file through stdio, with 64-bit offsets.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/types.h>

namespace tabulix_impl {

inline bool seekTo(std::FILE* file, std::int64_t offset)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// Reads exactly size bytes; false on a short read, with errno set (EIO when the
// file simply ended, which has no system error of its own).
inline bool readBytes(std::FILE* file, void* target, std::size_t size)
{
    errno = 0;
    const std::size_t got = std::fread(target, 1, size, file);
    if (got != size && errno == 0)
        errno = EIO;
    return got == size;
}

} // namespace tabulix_impl
