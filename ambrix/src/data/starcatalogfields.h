// Fixed-column fields of the star catalogue files, read as the C library's
// atof / atoi read them: from the field's first column (1-based), leading
// blanks skipped, ending at the first character that cannot continue the
// number or at the field's end. A column beyond the end of the line reads as
// a blank; a field holding no number reads as 0. Numbers use the classic
// locale of the process.
#pragma once

#include <cstdlib>
#include <optional>
#include <string_view>

namespace ambrix::internal::starfields {

// The characters of columns [first, end) present in line (end 0: to the end).
inline std::string_view field(std::string_view line, int first, int end = 0)
{
    if (first < 1 || static_cast<std::size_t>(first) > line.size())
        return {};
    std::string_view rest = line.substr(static_cast<std::size_t>(first) - 1);
    if (end > first && static_cast<std::size_t>(end - first) < rest.size())
        rest = rest.substr(0, static_cast<std::size_t>(end - first));
    return rest;
}

// The decimal number at the start of text, or nothing when it holds none.
std::optional<double> readDecimal(std::string_view text);
// The integer at the start of text, or nothing when it holds none or when it
// does not fit 32 bits.
std::optional<int> readInteger(std::string_view text);

inline bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

} // namespace ambrix::internal::starfields
