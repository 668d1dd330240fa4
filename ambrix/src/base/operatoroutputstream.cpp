/*
 * Writes a double right-aligned in at least 23 characters with 17 significant digits, enough to
 * restore the exact value, and bypasses the stream's own formatting flags.
 */
#include "base/operatoroutputstream.h"

#include <algorithm>
#include <cstdio>

namespace ambrix::internal {

void writeScientific(std::ostream& stream, double value)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%23.16E", value);
    stream.write(text, n > 0 ? std::min<int>(n, sizeof text - 1) : 0);
}

} // namespace ambrix::internal
