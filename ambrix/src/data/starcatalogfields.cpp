/*
 * Reads a leading number with strtod or strtol and returns nothing when no character was consumed,
 * so a blank field differs from 0.
 */
#include "data/starcatalogfields.h"

#include <cerrno>
#include <climits>
#include <string>

namespace ambrix::internal::starfields {

std::optional<double> readDecimal(std::string_view text)
{
    const std::string copy(text); // terminated, so strtod stops at the field's end
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return std::nullopt;
    return value;
}

std::optional<int> readInteger(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    // strtol leaves errno alone on success, so an old ERANGE would reject a good number.
    errno = 0;
    const long value = std::strtol(copy.c_str(), &end, 10);
    if (end == copy.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace ambrix::internal::starfields
