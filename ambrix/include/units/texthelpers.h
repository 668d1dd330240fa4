// The small text helpers that the engine's messages use: lists of accepted
// values and numbers in fixed-point notation.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ambrix {

// "[ 'a', 'b' ]"; an empty list gives "[  ]".
std::string buildStringFromVectorString(const std::vector<std::string>& list);

// The same text built from the keys of a map, in the map's order.
template <class T>
std::string buildStringFromKeysMap(const std::map<std::string, T>& map)
{
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return buildStringFromVectorString(keys);
}

// A copy of text without any occurrence of c.
std::string eraseAll(const std::string& text, char c);

namespace internal::stringnumbers {

// True when text is not empty and every character is a decimal digit.
bool isDigit(const std::string& text);

// x in fixed-point notation with n digits after the point, in the classic locale.
std::string toString(double x, int n);

} // namespace internal::stringnumbers

} // namespace ambrix
