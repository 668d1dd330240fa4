/*
 * Writes a UTC offset, held in seconds, as signed hours and minutes.
 */
#include "timescale/timescaletags.h"

#include <cstdio>
#include <cstdlib>

namespace ambrix {

std::string UTCOffset::toString() const
{
    // Splitting the magnitude keeps the sign out of both parts: -5400 gives -01:30. Leftover
    // seconds are dropped.
    const long long magnitude = std::llabs(static_cast<long long>(offset_));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%c%02lld:%02lld", offset_ < 0 ? '-' : '+', magnitude / 3600,
                  (magnitude / 60) % 60);
    return buffer;
}

} // namespace ambrix
