/*
 * Checks isFinite at the edges of double and long double: the largest values, negative zero and
 * the smallest subnormal count as finite, while infinities and NaN, with either sign for double,
 * do not.
 */
#include "units/isfinite.h"

#include <gtest/gtest.h>

#include <limits>

namespace ambrix {
namespace {

TEST(IsFinite, DoubleAndLongDouble)
{
    using D = std::numeric_limits<double>;
    EXPECT_TRUE(isFinite(D::max()));
    EXPECT_TRUE(isFinite(-D::max()));
    EXPECT_TRUE(isFinite(-0.0));
    EXPECT_TRUE(isFinite(D::denorm_min()));
    EXPECT_FALSE(isFinite(D::infinity()));
    EXPECT_FALSE(isFinite(-D::infinity()));
    EXPECT_FALSE(isFinite(D::quiet_NaN()));
    EXPECT_FALSE(isFinite(-D::quiet_NaN()));
    using L = std::numeric_limits<long double>;
    EXPECT_TRUE(isFinite(L::max()));
    EXPECT_FALSE(isFinite(L::infinity()));
    EXPECT_FALSE(isFinite(L::quiet_NaN()));
}

} // namespace
} // namespace ambrix
