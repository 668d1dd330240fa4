// Readable names for the cases of a parameterised test (the last argument of
// INSTANTIATE_TEST_SUITE_P). GoogleTest takes only letters, digits and '_' in
// a name and wants the names of a suite unique, so a name is the case's index
// followed by its description, where
//   "->" reads "to"; a sign ('-' or '+' not after a letter or a digit, or in
//   an exponent) reads "minus" or "plus"; any other run of characters that are
//   neither letters nor digits becomes one '_';
//   a fraction keeps its first maxCaseNameFractionDigits digits, without trailing
//   zeros (a value streamed at full precision stays readable: "3.14159265358979" reads
//   "3_1415", "1.00000000000000002e-300" reads "1eminus300");
//   the description is cut after maxCaseNameDescription characters.
// So that the test lists stay narrow, a case name is short: the names above
// are what tells the cases apart, the full values are in the failure messages.
//
//   caseName(index, pieces...)  the pieces as operator<< writes them (floating-point
//                               ones in their shortest exact form), a space between two
//   StreamedCaseName{}          a generator naming a case by its own operator<<
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>

namespace ambrix::test {

inline constexpr std::size_t maxCaseNameDescription = 32;
inline constexpr std::size_t maxCaseNameFractionDigits = 4;

inline std::string nameDescription(const std::string& text)
{
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    bool separator = false;
    const auto append = [&](const std::string& word) {
        if (separator && !out.empty())
            out += '_';
        separator = false;
        out += word;
    };
    const auto digit = [&](std::size_t j) {
        return j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) != 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool afterAlnum = i > 0 && alnum(text[i - 1]);
        const bool inExponent = i > 1 && (text[i - 1] == 'e' || text[i - 1] == 'E') && digit(i - 2);
        if (c == '.' && i > 0 && digit(i - 1) && digit(i + 1)) {
            // The fraction's first digits, its trailing zeros dropped.
            std::size_t end = i + 1;
            while (digit(end))
                ++end;
            std::string fraction = text.substr(i + 1, std::min(end - i - 1, maxCaseNameFractionDigits));
            while (!fraction.empty() && fraction.back() == '0')
                fraction.pop_back();
            if (!fraction.empty())
                out += '_' + fraction;
            i = end - 1;
        } else if (alnum(c)) {
            append(std::string(1, c));
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
            append("to");
            separator = true;
            ++i;
        } else if ((c == '-' || c == '+') && inExponent) {
            out += c == '-' ? "minus" : "plus";
        } else if ((c == '-' || c == '+') && !afterAlnum) {
            append(c == '-' ? "minus" : "plus");
        } else {
            separator = true;
        }
    }
    if (out.size() > maxCaseNameDescription)
        out.resize(maxCaseNameDescription);
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out;
}

template <class Piece>
void writeNamePiece(std::ostream& out, const Piece& piece)
{
    if constexpr (std::is_floating_point_v<Piece>) {
        char digits[64];
        const auto end = std::to_chars(digits, digits + sizeof digits, piece).ptr;
        out.write(digits, end - digits);
    } else {
        out << piece;
    }
    out << ' ';
}

template <class... Pieces>
std::string caseName(std::size_t index, const Pieces&... pieces)
{
    std::ostringstream text;
    (writeNamePiece(text, pieces), ...);
    const std::string description = nameDescription(text.str());
    return std::to_string(index) + (description.empty() ? "" : "_" + description);
}

struct StreamedCaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        return caseName(info.index, info.param);
    }
};

} // namespace ambrix::test
