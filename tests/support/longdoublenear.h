// Closeness of long double values judged in long double. GoogleTest's
// EXPECT_NEAR and EXPECT_DOUBLE_EQ take double operands: a long double result
// is rounded to double first, which hides every difference below double's
// resolution and makes tolerances finer than that meaningless.
//
//   EXPECT_NEAR_LD(a, b, tolerance)  |a - b| <= tolerance, all in long double
//   ASSERT_NEAR_LD(a, b, tolerance)  the same, ending the test on failure
//
// NaN operands fail. A failure prints the operands to the full precision of
// long double.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

namespace ambrix::test {

inline std::string longDoubleText(long double value)
{
    std::ostringstream out;
    out << std::setprecision(std::numeric_limits<long double>::max_digits10) << value;
    return out.str();
}

inline ::testing::AssertionResult nearInLongDouble(const char* aText, const char* bText, const char* toleranceText,
                                                   long double a, long double b, long double tolerance)
{
    const long double difference = std::fabs(a - b);
    if (difference <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "The difference between " << aText << " and " << bText << " is "
                                         << longDoubleText(difference) << ", which exceeds " << toleranceText
                                         << ", where\n"
                                         << aText << " evaluates to " << longDoubleText(a) << ",\n"
                                         << bText << " evaluates to " << longDoubleText(b) << ", and\n"
                                         << toleranceText << " evaluates to " << longDoubleText(tolerance) << ".";
}

} // namespace ambrix::test

#define EXPECT_NEAR_LD(a, b, tolerance) EXPECT_PRED_FORMAT3(::ambrix::test::nearInLongDouble, a, b, tolerance)
#define ASSERT_NEAR_LD(a, b, tolerance) ASSERT_PRED_FORMAT3(::ambrix::test::nearInLongDouble, a, b, tolerance)
