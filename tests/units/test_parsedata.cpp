#include "units/parsedata.h"

#include "throwtext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ambrix {
namespace {

using test::throwsWithText;

TEST(ParseTFloat, WholeTextIsOneNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {{" 12.5", 12.5}, {"12.5", 12.5}, {"-0.25", -0.25}, {"+3", 3.0}, {"1e3", 1000.0},
                          {"0x1p-2", 0.25}, {"\t7", 7.0}, {"inf", INFINITY}, {"-Infinity", -INFINITY}};
    auto parse = [](const std::string& text) { return ParseData::parseTFloat<double, 0>(text); };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isnan(parse("nan")));
    EXPECT_TRUE(std::signbit(parse("-0")));
}

double parseText(const std::string& text) { return ParseData::parseTFloat<double, 0>(text); }

TEST(ParseTFloat, Failures)
{
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { parseText("12.5 "); },
                                                   "The angle 12.5  should be a floating-point number"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { parseText("12,5"); },
                                                   "The angle 12,5 should be a floating-point number"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { parseText("1 2"); },
                                                   "The angle 1 2 should be a floating-point number"));
    EXPECT_TRUE(throwsWithText<std::invalid_argument>([] { parseText(""); }, "stod"));
    EXPECT_TRUE(throwsWithText<std::invalid_argument>([] { parseText("  "); }, "stod"));
    EXPECT_TRUE(throwsWithText<std::invalid_argument>([] { parseText("deg"); }, "stod"));
    EXPECT_TRUE(throwsWithText<std::out_of_range>([] { parseText("1e400"); }, "stod"));
    EXPECT_TRUE(throwsWithText<std::out_of_range>([] { parseText("-1e400"); }, "stod"));
}

} // namespace
} // namespace ambrix
