/*
 * Formats parts of error messages: a source position with its text, and numbers with six decimals.
 */
#include "timescale/timemessage.h"

#include <cstdio>

namespace ambrix::internal {

std::string locatedText(const char* path, int line, const char* text)
{
    return std::string(path) + " (" + std::to_string(line) + ")" + text;
}

std::string fixedSix(double value)
{
    // The longest finite double takes 317 characters here: sign, 309 digits, point and six
    // decimals.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string fixedSix(long double value)
{
    // "%Lf" of the largest long double needs almost 5000 characters.
    const int size = std::snprintf(nullptr, 0, "%Lf", value);
    // The size leaves out the terminator, which the next call writes over the string's own; a
    // failed measurement gives an empty text.
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%Lf", value);
    return text;
}

} // namespace ambrix::internal
