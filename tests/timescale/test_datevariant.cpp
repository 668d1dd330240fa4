// The date variant: alternatives by index, the unit it starts with.
#include "timescale/date.h"

#include <gtest/gtest.h>

namespace ambrix {
namespace {

TEST(DateVariant, AlternativeOfEachForm)
{
    // The index is the position of the alternative in the variant, so TDB comes before TT although
    // TT is tested first. Reordering the alternatives breaks these numbers and the std::get<8> and
    // std::get<13> calls below.
    EXPECT_EQ(Date<double>(JulianDay<double, TT>(2451545, 0)).cvalue<0>().index(), 1u);
    EXPECT_EQ(Date<double>(JulianDay<double, TDB>(2451545, 0)).cvalue<0>().index(), 0u);
    EXPECT_EQ(Date<double>(JulianDay<double, UT1>(2451545, 0)).cvalue<0>().index(), 2u);
    EXPECT_EQ(Date<double>(GregorianDate<TDB>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 3u);
    EXPECT_EQ(Date<double>(GregorianDate<TT>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 4u);
    EXPECT_EQ(Date<double>(GregorianDate<UTC>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 5u);
    EXPECT_EQ(Date<double>(GregorianDate<UT1>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 6u);
    EXPECT_EQ(Date<double>(GregorianDate<UTCOffset>(2000, 1, 1, 0, 0, 0.0, UTCOffset(1, 0))).cvalue<0>().index(), 7u);
    EXPECT_EQ(Date<double>(GregorianDate<LocalTime>({2000, 1, 1, 0, 0, 0.0}, LocalTime(), UTCOffset(1, 0), "Europe/Paris"))
                  .cvalue<0>()
                  .index(),
              8u);
    EXPECT_EQ(Date<double>(JulianCalendarDate<TDB>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 9u);
    EXPECT_EQ(Date<double>(JulianCalendarDate<TT>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 10u);
    EXPECT_EQ(Date<double>(JulianCalendarDate<UTC>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 11u);
    EXPECT_EQ(Date<double>(JulianCalendarDate<UT1>(2000, 1, 1, 0, 0, 0.0)).cvalue<0>().index(), 12u);
}

TEST(DateVariant, OffsetKeptAndNoUnitChosen)
{
    // 29 February 1900 exists in the Julian calendar but not in the Gregorian one. Hours and
    // minutes of the offset both carry the sign: -5 * 3600 - 30 * 60 = -19800.
    const Date<double> date(JulianCalendarDate<UTCOffset>(1900, 2, 29, 23, 30, 0.5, UTCOffset(-5, -30)));
    // Ends the test on another alternative, for which std::get<13> would throw.
    ASSERT_EQ(date.cvalue<0>().index(), 13u);
    const auto& held = std::get<13>(date.cvalue<0>());
    EXPECT_EQ(held.cunit<0>().getOffset(), -19800);
    EXPECT_EQ(held.data().second, 0.5);
    EXPECT_FALSE(date.cunit<0>().isSet());
    // A date with no unit chosen still returns a numeric code, but its name is null, so callers
    // must check before printing it.
    EXPECT_EQ(static_cast<short>(date.cunit<0>().getUnit()), 38);
    EXPECT_EQ(date.cunit<0>().getUnitName(), nullptr);
    const Date<double> local(GregorianDate<LocalTime>({2000, 1, 1, 0, 0, 0.0}, LocalTime(), UTCOffset(1, 0), "Zone"));
    // The copy has to carry the zone name along with the date.
    const Date<double> copy = local;
    EXPECT_EQ(std::get<8>(copy.cvalue<0>()).getTimeZoneName(), "Zone");
}

} // namespace
} // namespace ambrix
