// Rounding of cell values to the precision their format prints, then printed:
// carries into the coarser fields, wraps into the unit's range, each component
// by its own format, calendar dates with the leap second of 2016-12-31 taken
// from the ERFA-based TAI-UTC model.
#include "format/roundformatdata.h"

#include "format/formatdatadatecell.h"

#include "../units/throwtext.h"
#include "config/appliedmodel.h"
#include "config/modelbase.h"
#include "timescale/taimutcmodels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

// NaN compares unequal to itself, so results that should stay NaN are checked with std::isnan and
// not with EXPECT_EQ.
const double nan = std::numeric_limits<double>::quiet_NaN();

// The text comes from the printer of FormatData, which rounds once more while it prints. An equal
// text therefore proves a carry or a wrap, but for plain digits the tests also compare the stored
// number.
template <class T>
std::string text(const FormatData<T>& data)
{
    std::ostringstream out;
    out << data;
    return out.str();
}

// An applied set holding nothing but the TAI-UTC model, which is what the UTC family of dates asks
// for when it is rounded. The other dates are rounded with an empty set.
AppliedModel leapSeconds() { return AppliedModel({Model(std::make_shared<TAImUTC_SOFA>())}); }

// A negative angle carries its sign in each field, as in xms(-179, -59, -59.96, DMS180); the
// fields are passed on as given.
Angle<double> xms(int w, int m, double s, Unit::eUnit unit) { return Angle<double>(AngleXMSRaw(w, m, s), UnitAngle(unit)); }

// One row of the table below. The expected text includes the padding of the field widths, so
// blanks count: "%3dd" prints a zero as two blanks and a 0.
struct AngleCase {
    const char* label;
    Angle<double> value;
    const char* format;
    const char* rounded;  // printed after rounding
};

TEST(RoundAngle, CarriesAndWrapsBeforePrinting)
{
    using U = Unit::eUnit;
    // Rounding starts at the finest field of the format and carries upwards. For 359 59 59.996
    // with two decimals the seconds become 60.00, the minutes 60 and the degrees 360, which DMS360
    // turns into 0. The upper end lies outside a wrapped range: 180 becomes -180 and 12 h becomes
    // -12, while -180 stays. HMS has no range and prints 24; Hour24 also keeps 24.0000. The ties
    // use 0.125, which is exact in binary, so the expected 0.13 really tests half away from zero.
    const AngleCase cases[] = {
        {"DMS360 wraps to 0", xms(359, 59, 59.996, U::DMS360), "%3dd %2dm %5.2fs", "  0  0  0.00"},
        {"DMS180 wraps to -180", xms(179, 59, 59.96, U::DMS180), "%dd:%02dm:%04.01fs", "-180:00:00.0"},
        {"DMS180 negative to -180", xms(-179, -59, -59.96, U::DMS180), "%dd:%02dm:%04.01fs", "-180:00:00.0"},
        {"HMS24 wraps to 0", xms(23, 59, 59.996, U::HMS24), "%2dh %2dm %5.2fs", " 0  0  0.00"},
        {"HMS does not wrap", xms(23, 59, 59.996, U::HMS), "%2dh %2dm %5.2fs", "24  0  0.00"},
        {"HMS12 wraps to -12", xms(11, 59, 59.996, U::HMS12), "%2dh %2dm %5.2fs", "-12  0  0.00"},
        {"whole minutes up", xms(10, 29, 30.0, U::DMS360), "%3dd %2dm", " 10 30"},
        {"whole minutes down", xms(10, 29, 29.9, U::DMS360), "%3dd %2dm", " 10 29"},
        {"whole degrees, seconds not looked at", xms(10, 29, 59.9, U::DMS360), "%3dd", " 10"},
        {"whole degrees up", xms(10, 30, 0.0, U::DMS360), "%3dd", " 11"},
        {"whole degrees down", xms(-10, -30, 0.0, U::DMS180), "%3dd", "-11"},
        {"total minutes", xms(1, 59, 59.5, U::DMS360), "%4di'", " 120'"},
        {"HM minutes", Angle<double>(AngleXMRaw(10, 59.996), UnitAngle(U::HM)), "%2dh %5.2fm", "11  0.00"},
        {"DM360 wraps", Angle<double>(AngleXMRaw(359, 59.9999), UnitAngle(U::DM360)), "%3dd %5.2fm", "  0  0.00"},
        {"Deg360 wraps", Angle<double>(359.999996, UnitAngle(U::Deg360)), "%10.5fN", "   0.00000"},
        {"Deg180 wraps", Angle<double>(179.999996, UnitAngle(U::Deg180)), "%10.5fN", "-180.00000"},
        {"Hour24 stays 24", Angle<double>(23.99996, UnitAngle(U::Hour24)), "%11.4fN", "    24.0000"},
        {"half away from zero", Angle<double>(0.125, UnitAngle(U::Deg)), "%14.2fN", "          0.13"},
        {"half away from zero, negative", Angle<double>(-0.125, UnitAngle(U::Deg)), "%14.2fN", "         -0.13"},
        {"no field of the unit", xms(1, 2, 3.456, U::DMS360), "", ""},
    };
    // Each row goes through the form without models and the one with an empty applied set. Both
    // must give the same text, since angles consult no model.
    for (const AngleCase& c : cases) {
        const FormatDataSpecifier specifier(c.format);
        EXPECT_EQ(text(roundFormatData(specifier, c.value)), c.rounded) << c.label;
        EXPECT_EQ(text(roundFormatData(specifier, c.value, AppliedModel())), c.rounded) << c.label;
    }
    // Without rounding the printer's own rounding shows 60.00 seconds.
    EXPECT_EQ(text(FormatData<Angle<double>>("%3dd %2dm %5.2fs", xms(10, 59, 59.996, U::DMS360))), " 10 59 60.00");
    // The same value with the carry: 59.996 becomes 60.00, which makes minute 60, which makes
    // degree 11 with both finer fields at zero.
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier("%3dd %2dm %5.2fs"), xms(10, 59, 59.996, U::DMS360))),
              " 11  0  0.00");
}

TEST(RoundAngle, NotANumberStaysAndValueIsCopied)
{
    // Only the seconds are NaN here, while degrees and minutes hold ordinary integers. The NaN
    // must come through the rounding without being turned into a number or a carry.
    const Angle<double> value = xms(1, 2, nan, Unit::eUnit::DMS360);
    const FormatData<Angle<double>> rounded = roundFormatData(FormatDataSpecifier("%3dd %2dm %5.2fs"), value);
    // The first getValue takes the angle out of the FormatData, the second its variant. std::get
    // then names the storage that belongs to the unit, AngleXMSRaw for DMS360.
    EXPECT_TRUE(std::isnan(std::get<AngleXMSRaw>(rounded.getValue().getValue()).seconds));
    const Angle<double> deg(1.23456, UnitAngle(Unit::eUnit::Deg));
    // The stored number itself is compared here, not its print: 1.23456 at two decimals must equal
    // the double nearest to 1.23.
    EXPECT_EQ(std::get<double>(roundFormatData(FormatDataSpecifier("%6.2fN"), deg).getValue().getValue()), 1.23);
    // The rounded value lives in the returned FormatData; the caller's angle keeps all its digits.
    EXPECT_EQ(std::get<double>(deg.getValue()), 1.23456);
}

TEST(RoundDuration, ByTheDurationUnit)
{
    // A duration in HMS has no upper end, so 23 59 59.996 becomes 24 h and does not return to 0.
    const ElapsedTime<double> hms(AngleXMSRaw(23, 59, 59.996), UnitElapsedTime(Unit::eUnit::HMS));
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier("%2dh %2dm %5.2fs"), hms)), "24  0  0.00");
    // In HM the minute is the finest field and carries the decimals: 59.96 at one decimal is 60.0,
    // which gives 1 h 0.0 m.
    const ElapsedTime<double> hm(AngleXMRaw(0, 59.96), UnitElapsedTime(Unit::eUnit::HM));
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier("%2dh %4.1fm"), hm, AppliedModel())), " 1  0.0");
    // A unit with a single number has nothing to carry into, so only the decimals change: 1.23456
    // days becomes 1.235.
    const ElapsedTime<double> days(1.23456, UnitElapsedTime(Unit::eUnit::Day));
    EXPECT_EQ(std::get<double>(roundFormatData(FormatDataSpecifier("%8.3fN"), days).getValue().getValue()), 1.235);
}

TEST(RoundAngle, RefusedUnitsAndStorage)
{
    // UnitAngle takes its unit at run time, so it can be built with a unit that is no angle. The
    // refusal comes from the lookup of the fields, and its text lists the accepted units in a
    // fixed order that is compared in full.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { getUnitRoundPriority(UnitAngle(Unit::eUnit::Km)); },
        "Unit Km is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, "
        "HM12, HM24, DM360, DM180, Hour, Hour24, Second"));
    // A number outside the enumeration has no name to print, so it gets a text of its own. The two
    // blanks before 50 are part of the expected message.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { getUnitRoundPriority(UnitAngle(static_cast<Unit::eUnit>(50))); },
                                                   "Invalid unit identifier  50"));
    // The list depends on the quantity as well as on the unit: Deg is fine for an angle but
    // refused for a duration, and below for a distance.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [] { getUnitRoundPriority(UnitElapsedTime(Unit::eUnit::Deg)); },
        "Unit Deg is not in the list HMS, HM, Day, Hour, Minute, Second"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([] { getUnitRoundPriority(UnitSignedDistance(Unit::eUnit::Deg)); },
                                                   "Unit Deg is not in the list Km, AU, TenMm"));
    // Unit and storage have to agree. DMS360 goes with AngleXMSRaw, so a plain 12.5 under that
    // unit ends in std::bad_variant_access instead of being converted.
    EXPECT_THROW(roundFormatData(FormatDataSpecifier("%3dd %2dm %5.2fs"),
                                 Angle<double>(12.5, UnitAngle(Unit::eUnit::DMS360))),
                 std::bad_variant_access);
}

TEST(RoundPriority, RuntimeUnitsAndQuantities)
{
    using V = std::vector<char>;
    // The letters run from the coarsest field to the finest, the order in which a carry climbs
    // back. Here i is the letter that the "%4di'" case above prints as total minutes, m the
    // minutes within the degree or hour.
    EXPECT_EQ(getUnitRoundPriority(UnitAngle(Unit::eUnit::DMS180)), (V{'d', 'i', 'm', 's'}));
    EXPECT_EQ(getUnitRoundPriority(UnitAngle(Unit::eUnit::HMS24)), (V{'h', 'i', 'm', 's'}));
    // Without seconds the list ends at m, which then takes the decimals. Units that are one plain
    // number have the single letter N.
    EXPECT_EQ(getUnitRoundPriority(UnitAngle(Unit::eUnit::HM12)), (V{'h', 'm'}));
    EXPECT_EQ(getUnitRoundPriority(UnitAngle(Unit::eUnit::Hour24)), (V{'N'}));
    EXPECT_EQ(getUnitRoundPriority(UnitElapsedTime(Unit::eUnit::Minute)), (V{'N'}));
    EXPECT_EQ(getUnitRoundPriority(UnitSignedDistance(Unit::eUnit::AU)), (V{'N'}));
    // For dates the case of the letter matters: M is the month and m the minute.
    EXPECT_EQ(getUnitRoundPriority(TT()), (V{'Y', 'M', 'D', 'h', 'm', 's'}));

    // The three components have different units, and the result holds one list for each, in
    // component order. A date counts as one quantity and gives a single list of six letters.
    const Pos<double>::LonLatDist form(AngleXMSRaw(1, 2, 3.0), AngleXMRaw(4, 5.0), 6.0, UnitAngle(Unit::eUnit::DMS360),
                                       UnitAngle(Unit::eUnit::DM180), UnitSignedDistance(Unit::eUnit::Km));
    EXPECT_EQ(getQuantityRoundPriority(form), (std::vector<V>{{'d', 'i', 'm', 's'}, {'d', 'm'}, {'N'}}));
    EXPECT_EQ(getQuantityRoundPriority(GregorianDate<TT>(2024, 1, 1, 0, 0, 0.0)),
              (std::vector<V>{{'Y', 'M', 'D', 'h', 'm', 's'}}));
}

TEST(RoundMulti, EachComponentByItsOwnRequest)
{
    using P = Pos<double>;
    // Not const, because handleRoundMulti rounds the components in place.
    P::LonLatDist::values_type values{AngleXMSRaw(10, 59, 59.96), AngleXMRaw(-5, -29.96), 1.23456};
    const P::LonLatDist::units_type units{UnitAngle(Unit::eUnit::DMS360), UnitAngle(Unit::eUnit::DM180),
                                          UnitSignedDistance(Unit::eUnit::AU)};
    // One optional request per component: two field letters and the number of decimals. With d, s
    // and 1, the value 10 59 59.96 becomes 11 0 0.0. The empty request leaves -29.96 alone, and N
    // with 2 turns 1.23456 into 1.23. The index sequence must cover the same three components.
    handleRoundMulti(values, units, {std::make_tuple('d', 's', 1), std::nullopt, std::make_tuple('N', 'N', 2)},
                     std::make_index_sequence<3>{});
    EXPECT_EQ(std::get<AngleXMSRaw>(std::get<0>(values)).whole, 11);
    EXPECT_EQ(std::get<AngleXMSRaw>(std::get<0>(values)).seconds, 0.0);
    EXPECT_EQ(std::get<AngleXMRaw>(std::get<1>(values)).minutes, -29.96);
    EXPECT_EQ(std::get<2>(values), 1.23);

    const P::LonLatDist finite(1.0, 2.0, 3.0, UnitAngle(Unit::eUnit::Deg), UnitAngle(Unit::eUnit::Deg),
                               UnitSignedDistance(Unit::eUnit::Km));
    EXPECT_TRUE(isFiniteN(finite));
    // One NaN component is enough to make the whole form not finite. In the next check the NaN
    // sits in the seconds field of an AngleXMSRaw, so the fields are examined too.
    EXPECT_FALSE(isFiniteN(P::LonLatDist(1.0, 2.0, nan, UnitAngle(Unit::eUnit::Deg), UnitAngle(Unit::eUnit::Deg),
                                         UnitSignedDistance(Unit::eUnit::Km))));
    EXPECT_FALSE(isFiniteN(P::AzEl(AngleXMSRaw(1, 2, nan), 3.0, UnitAngle(Unit::eUnit::DMS360),
                                   UnitAngle(Unit::eUnit::Deg))));
    // The two differences use different storage, a plain double and an AngleXMRaw, and both are
    // accepted by the same call.
    EXPECT_TRUE(isFiniteN(DiffLonLatValue(Angle<double>(1.0, UnitAngle(Unit::eUnit::Deg)),
                                          Angle<double>(AngleXMRaw(0, -3.0), UnitAngle(Unit::eUnit::DM180)))));
}

TEST(RoundPosition, CartesianCoordinatesEachByItsOwnFormat)
{
    // The same number in all three coordinates makes the outcome depend on the format alone:
    // 0.12345 becomes 0.1, 0.12 and 0.123.
    const Pos<double> pos(Pos<double>::Cartesian(0.12345, 0.12345, 0.12345, UnitSignedDistance(Unit::eUnit::Km)),
                          Frame(BCRF{}));
    const FormatData<Pos<double>> rounded =
        roundFormatData(FormatDataSpecifier({"%.1fN ", "%.2fN ", "%.3fN"}), pos, AppliedModel());
    // Alternative 0 of the position variant is the Cartesian form. Rounding must not change the
    // form, otherwise this std::get would throw.
    const auto& xyz = std::get<0>(rounded.getValue().getPos()).vector();
    EXPECT_EQ(xyz[0], 0.1);
    EXPECT_EQ(xyz[1], 0.12);
    EXPECT_EQ(xyz[2], 0.123);
    EXPECT_EQ(text(rounded), "0.1 0.12 0.123");
    // A hidden x does not stop y and z from being rounded.
    const FormatData<Pos<double>> hidden =
        roundFormatData(FormatDataSpecifier({"", "%.2fN ", "%.3fN"}), pos, AppliedModel());
    const auto& kept = std::get<0>(hidden.getValue().getPos()).vector();
    EXPECT_EQ(kept[0], 0.12345);
    EXPECT_EQ(kept[1], 0.12);
    EXPECT_EQ(kept[2], 0.123);
    // The rounded position is a new object, so the frame has to be carried over along with the
    // coordinates.
    EXPECT_STREQ(rounded.getValue().getFrame().getName(), "BCRF");
}

TEST(RoundPosition, AngleFormsByTheirUnits)
{
    const UnitAngle dms360(Unit::eUnit::DMS360);
    const UnitAngle dms180(Unit::eUnit::DMS180);
    // The azimuth wraps from 359 59 59.996 to zero. The elevation's format ends at the minutes, so
    // its 59.6 seconds round 29 up to 30, away from zero, and the sign is printed once.
    const Pos<double> azEl(Pos<double>::AzEl(AngleXMSRaw(359, 59, 59.996), AngleXMSRaw(-10, -29, -59.6), dms360, dms180),
                           Frame(LocalCelestiodeticENU{}));
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier({"%3dd %2dm %5.2fs|", "%3dd %2dm"}), azEl, AppliedModel())),
              "  0  0  0.00|-10 30");
    // An empty format keeps its component, a NaN component stays NaN.
    const Pos<double> nanEl(Pos<double>::AzEl(AngleXMSRaw(1, 2, 3.456), AngleXMSRaw(1, 2, nan), dms360, dms180),
                            Frame(LocalCelestiodeticENU{}));
    const FormatData<Pos<double>> kept =
        roundFormatData(FormatDataSpecifier({"", "%3dd %2dm %5.2fs"}), nanEl, AppliedModel());
    // Alternative 3 is the azimuth and elevation form. The stored fields are compared because an
    // empty format prints nothing that could show the kept 3.456.
    const auto& form = std::get<3>(kept.getValue().getPos());
    EXPECT_EQ(std::get<AngleXMSRaw>(form.cvalue<0>()).seconds, 3.456);
    EXPECT_TRUE(std::isnan(std::get<AngleXMSRaw>(form.cvalue<1>()).seconds));

    const CelestiodeticFrameProperty<double> wgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
    const Pos<double> geodetic(Pos<double>::Celestiodetic(
        PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance>(
            AngleXMSRaw(2, 20, 59.95), AngleXMSRaw(48, 51, 29.94), 0.0355, dms360, dms180,
            UnitSignedDistance(Unit::eUnit::Km)),
        wgs84));
    // Three formats, three precisions: 59.95 s at one decimal carries into minute 21, 29.94 s at
    // none becomes 30 without a carry, and the height 0.0355 becomes 0.04.
    const FormatData<Pos<double>> surface = roundFormatData(
        FormatDataSpecifier({"%3dd %2dm %4.1fs ", "%3dd %2dm %2.0fs ", "%.2fN"}), geodetic, AppliedModel());
    EXPECT_EQ(text(surface), "  2 21  0.0  48 51 30 0.04");
    // The ellipsoid belongs to the celestiodetic form, alternative 5, and must survive the
    // rounding, because the coordinates mean nothing without it.
    EXPECT_STREQ(std::get<5>(surface.getValue().getPos()).ellipsoid.getName(), "WGS84");

}

TEST(RoundDifferences, EachDifferenceByItsFormat)
{
    // Both differences are negative and use different units. At two decimals -0.0051 becomes
    // -0.01; -59 -59.96 at one decimal carries to minus one degree, printed with the sign ahead of
    // the padding.
    const DiffLonLatValue diff(Angle<double>(-0.0051, UnitAngle(Unit::eUnit::Deg)),
                               xms(0, -59, -59.96, Unit::eUnit::DMS180));
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier({"%7.2fN ", "%3dd %2dm %4.1fs"}), diff, AppliedModel())),
              "  -0.01 - 1  0  0.0");
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier({"", "%3dd %2dm %4.1fs"}), diff, AppliedModel())),
              "- 1  0  0.0");
}

TEST(RoundNumber, DoubleIsNeverRoundedDistanceIs)
{
    // A bare double has no unit to look fields up with, so it comes back unchanged even though the
    // format shows two decimals. The distance below holds the same 0.125, has a unit, and becomes
    // 0.13.
    EXPECT_EQ(roundFormatData("%14.2fN", 0.125).getValue(), 0.125);
    EXPECT_EQ(roundFormatData(std::vector<std::string>{"%14.2fN"}, -0.125).getValue(), -0.125);
    const ScalarQuantity<double, UnitSignedDistance> dist(0.125, UnitSignedDistance(Unit::eUnit::AU));
    EXPECT_EQ(roundFormatData(FormatDataSpecifier("%5.2fN"), dist).getValue().data(), 0.13);
    // Here the unit is the type DMS180 and not a run-time UnitAngle. The wrap must be the same:
    // 179 59 59.96 ends at -180.
    const ScalarQuantity<AngleXMSRaw, DMS180> lat(AngleXMSRaw(179, 59, 59.96), DMS180());
    EXPECT_EQ(text(FormatData<AngleXMSRaw>("%dd:%02dm:%04.01fs",
                                           roundFormatData("%dd:%02dm:%04.01fs", lat).getValue().data())),
              "-180:00:00.0");
}

// Dates.

template <class D>
std::string roundedDate(const char* format, const D& date, const AppliedModel& models = AppliedModel())
{
    // Wrapping the date in Date<double> sends it through the run-time choice of calendar and time
    // scale. The default applied set is empty, so a UTC date needs its models passed in.
    return text(roundFormatData(FormatDataSpecifier(format), Date<double>(date), models));
}

// Seconds without decimals: a date is rounded to the whole second, and a fraction from .5 upwards
// can carry as far as the year.
const char* const secondsFormat = "%4dY-%02dM-%02dD %02dh:%02dm:%02.0fs";

TEST(RoundDate, UniformScalesCarryIntoTheCalendar)
{
    // 59.6 becomes 60 and carries through minute, hour, day, month and year.
    const GregorianDate<TT> endOfYear(2020, 12, 31, 23, 59, 59.6);
    EXPECT_EQ(roundedDate(secondsFormat, endOfYear), "2021-01-01 00:00:00");
    // With the day as finest field, noon is the limit: 12:00:00 moves to the next day, here into
    // the next year, while 11:59:59.9 in the next check stays.
    EXPECT_EQ(roundedDate("%4dY %2dM %2dD", GregorianDate<TT>(2020, 12, 31, 12, 0, 0.0)), "2021  1  1");
    EXPECT_EQ(roundedDate("%4dY %2dM %2dD", GregorianDate<TT>(2020, 12, 31, 11, 59, 59.9)), "2020 12 31");
    // Hours and minutes without a date field: the day is not carried.
    EXPECT_EQ(roundedDate("%02dh:%02dm", GregorianDate<TDB>(GregorianCalendarDateRaw{2020, 12, 31, 23, 59, 45.0}, TDB())),
              "24:00");
    // The minute as coarsest field keeps 60 minutes.
    EXPECT_EQ(roundedDate("%02dm:%04.1fs", GregorianDate<UT1>(GregorianCalendarDateRaw{2020, 12, 31, 10, 59, 59.96}, UT1())),
              "60:00.0");
    // 1900 is a leap year in the Julian calendar only.
    EXPECT_EQ(roundedDate("%04dY-%02dM-%02dDT%02dh:%02dm:%06.03fs",
                          JulianCalendarDate<UT1>(JulianCalendarDateRaw{1900, 2, 28, 23, 59, 59.9996}, UT1())),
              "1900-02-29T00:00:00.000");
    // The counterpart of the Julian date above: in the Gregorian calendar 1900 has no 29 February,
    // so the carry lands on 1 March.
    EXPECT_EQ(roundedDate(secondsFormat, GregorianDate<TT>(1900, 2, 28, 23, 59, 59.9996)), "1900-03-01 00:00:00");
    // The plain TT entry points.
    EXPECT_EQ(text(roundFormatData(secondsFormat, endOfYear)), "2021-01-01 00:00:00");
    EXPECT_EQ(text(roundFormatData(std::vector<std::string>{secondsFormat}, endOfYear)), "2021-01-01 00:00:00");
    // Without a request the date passes through with its seconds untouched.
    EXPECT_EQ(roundSingle(endOfYear, std::nullopt).data().second, 59.6);
}

TEST(RoundDate, YearOrMonthAsFinestFieldFails)
{
    // The day is the coarsest field a date can be rounded to, as months and years differ in
    // length. A format that ends at M or Y is refused with the letter and its code in the text,
    // both for Date<double> and for the plain TT form.
    EXPECT_TRUE(throwsWithText<std::range_error>(
        [] { roundedDate("%4dY %2dM", GregorianDate<TT>(2020, 12, 31, 12, 0, 0.0)); },
        "Invalid round field : 'M' (ascii code : 77)"));
    EXPECT_TRUE(throwsWithText<std::range_error>(
        [] { roundFormatData("%4dY", GregorianDate<TT>(2020, 12, 31, 12, 0, 0.0)); },
        "Invalid round field : 'Y' (ascii code : 89)"));
}

TEST(RoundDate, LeapSecondOfTheModel)
{
    const AppliedModel models = leapSeconds();
    const auto utc = [](int y, int mo, int d, int h, int mi, double s) {
        return GregorianDate<UTC>(GregorianCalendarDateRaw{y, mo, d, h, mi, s}, UTC());
    };
    // The last minute of that day has 61 seconds, so 60.4 rounds to 60 and stays within it. 60.6
    // rounds to 61, the full length of the minute, and carries into the new year.
    EXPECT_EQ(roundedDate(secondsFormat, utc(2016, 12, 31, 23, 59, 60.4), models), "2016-12-31 23:59:60");
    EXPECT_EQ(roundedDate(secondsFormat, utc(2016, 12, 31, 23, 59, 60.6), models), "2017-01-01 00:00:00");
    // A day earlier the minute has its usual 60 seconds and 59.6 carries. The next check does the
    // same for the end of 2015, so the last day of a year is not enough to get a leap second.
    EXPECT_EQ(roundedDate(secondsFormat, utc(2016, 12, 30, 23, 59, 59.6), models), "2016-12-31 00:00:00");
    EXPECT_EQ(roundedDate(secondsFormat, utc(2015, 12, 31, 23, 59, 59.6), models), "2016-01-01 00:00:00");
    // At an offset the minute is asked in UTC: 00:59 at +01:00 is the leap minute.
    const GregorianDate<UTCOffset> east(GregorianCalendarDateRaw{2017, 1, 1, 0, 59, 60.4}, UTCOffset(1, 0));
    EXPECT_EQ(roundedDate(secondsFormat, east, models), "2017-01-01 00:59:60");
    // The Julian-calendar day of 2016-12-31 is 2016-12-18.
    const JulianCalendarDate<UTC> julian(JulianCalendarDateRaw{2016, 12, 18, 23, 59, 60.4}, UTC());
    EXPECT_EQ(roundedDate(secondsFormat, julian, models), "2016-12-18 23:59:60");
    EXPECT_EQ(roundedDate(secondsFormat, JulianCalendarDate<UTC>(JulianCalendarDateRaw{2016, 12, 18, 23, 59, 60.6}, UTC()),
                          models),
              "2016-12-19 00:00:00");
    // The same with the model given directly.
    const TAImUTC_SOFA model;
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier(secondsFormat), utc(2016, 12, 31, 23, 59, 60.4), model)),
              "2016-12-31 23:59:60");
    // With the model passed directly, the local time must still be taken back to UTC before the
    // length of the minute is looked up.
    EXPECT_EQ(text(roundFormatData(FormatDataSpecifier(secondsFormat), east, model)), "2017-01-01 00:59:60");
}

TEST(RoundDate, UtcFamilyNeedsTheModelWhateverTheFormat)
{
    const GregorianDate<UTC> date(GregorianCalendarDateRaw{2016, 12, 31, 23, 59, 59.0}, UTC());
    // The empty format rounds nothing and still has to fail, so the model is asked for before the
    // format has any say.
    for (const char* format : {secondsFormat, ""}) {
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { roundedDate(format, date); },
                                                       "A TimeScale-TAImUTC model should be provided."))
            << format;
    }
    // TT has no leap seconds and is rounded with the empty applied set that fails for UTC.
    EXPECT_EQ(roundedDate(secondsFormat, GregorianDate<TT>(2016, 12, 31, 23, 59, 59.0)), "2016-12-31 23:59:59");
}

TEST(RoundDate, JulianDaysAndUnsetDatesUnchanged)
{
    // The two parts of a Julian day are checked separately, because adding them would lose digits
    // of the fraction. The format prints 16 decimals, yet neither part may change.
    const JulianDay<double, TT> jd(std::array<double, 2>{2460371.0, 0.123456789123}, TT());
    const FormatData<Date<double>> rounded = roundFormatData(FormatDataSpecifier("%23.16fT"), Date<double>(jd), AppliedModel());
    const auto& kept = std::get<1>(std::get<0>(rounded.getValue().cvalues()));
    EXPECT_EQ(kept.date1(), 2460371.0);
    EXPECT_EQ(kept.date2(), 0.123456789123);
    // The unset date (largest fields, NaN seconds) through a day format.
    const GregorianDate<TT> unset(GregorianCalendarDateRaw{}, TT());
    // An hour of the largest int would count as past noon, and adding one to a day of the largest
    // int would overflow. The unset date must therefore be recognised and returned as it is.
    const FormatData<Date<double>> same = roundFormatData(FormatDataSpecifier("%4dY %2dM %2dD"), Date<double>(unset), AppliedModel());
    const auto& fields = std::get<4>(std::get<0>(same.getValue().cvalues())).data();
    EXPECT_EQ(fields.day, std::numeric_limits<int>::max());
    EXPECT_EQ(fields.hour, std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isnan(fields.second));
}

} // namespace
} // namespace ambrix
