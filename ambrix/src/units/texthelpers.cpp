/*
 * Small text helpers for listing strings, removing a character, testing for digits and printing
 * numbers with fixed decimals.
 */
#include "units/texthelpers.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace ambrix {

std::string buildStringFromVectorString(const std::vector<std::string>& list)
{
    std::string text = "[ ";
    for (const auto& item : list) {
        // Any item adds at least its quotes, so the bare opening marks the first item even when
        // that item is empty.
        if (text != "[ ")
            text += ", ";
        text += "'" + item + "'";
    }
    return text + " ]";
}

std::string eraseAll(const std::string& text, char c)
{
    std::string copy = text;
    copy.erase(std::remove(copy.begin(), copy.end(), c), copy.end());
    return copy;
}

namespace internal::stringnumbers {

bool isDigit(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string toString(double x, int n)
{
    std::ostringstream stream;
    // The classic locale keeps the decimal point a dot, whatever the global locale.
    stream.imbue(std::locale::classic());
    stream.precision(n);
    stream << std::fixed << x;
    return stream.str();
}

} // namespace internal::stringnumbers

} // namespace ambrix
