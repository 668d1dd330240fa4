// Positioned reads of an ephemeris file through stdio, with 64-bit offsets.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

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

// Reads exactly size bytes at a byte offset with one positioned read of the file's
// descriptor (the stdio stream must be unbuffered); false with errno set otherwise.
inline bool readBytesAt(std::FILE* file, std::int64_t offset, void* target, std::size_t size)
{
    const int fd = fileno(file);
    unsigned char* bytes = static_cast<unsigned char*>(target);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace tabulix_impl
