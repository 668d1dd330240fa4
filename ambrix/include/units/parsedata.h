// Reading the numbers of angle texts.
//
// ParseData is a group of static functions. parseTFloat<double, 0> reads a
// whole text as one floating-point number with the standard string-to-double
// conversion in the C locale (leading white space skipped; signs, exponents,
// infinities, NaN and hexadecimal forms as that conversion accepts them).
// Failures: no number at all throws std::invalid_argument "stod"; a value
// outside the range of double throws std::out_of_range "stod"; characters left
// after the number (trailing blanks included) throw std::runtime_error
// "The angle " + text + " should be a floating-point number".
#pragma once

#include <string>

namespace ambrix {

class ParseData {
public:
    template <class T, int N>
    static T parseTFloat(const std::string& text);
};

template <>
double ParseData::parseTFloat<double, 0>(const std::string& text);

} // namespace ambrix
