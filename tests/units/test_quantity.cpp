/*
 * Checks the layer that ties values to units, whether the unit is fixed in the type or chosen at
 * run time. The tests go from unset and named run-time units, through the storage a unit implies,
 * to conversions of single values and of whole quantities converted element by element. Failures
 * are checked as well: the message, and which outputs keep their old value. Many expected numbers
 * are compared exactly, so they are written with a chosen order of operations. The last parts
 * repeat copies and conversions in long double.
 */
#include "units/angle.h"
#include "units/angleconstants.h"
#include "units/convertdistance.h"
#include "units/convertunitdyntostatic.h"
#include "units/elapsedtime.h"
#include "units/quantity.h"
#include "units/unitruntime.h"

#include "throwtext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <variant>

namespace ambrix {
namespace {

using test::throwsWithText;

TEST(UnitRuntime, FamiliesStartUnset)
{
    const UnitAngle angle;
    const UnitElapsedTime duration;
    const UnitSignedDistance distance;
    const UnitDate date;
    // An unset unit reports its family's own number as its unit: 37 for angles, 39 for durations,
    // 36 for distances and 38 for dates.
    EXPECT_EQ(static_cast<short>(angle.getFamily()), 37);
    EXPECT_EQ(static_cast<short>(angle.getUnit()), 37);
    EXPECT_EQ(static_cast<short>(duration.getUnit()), 39);
    EXPECT_EQ(static_cast<short>(distance.getUnit()), 36);
    EXPECT_EQ(static_cast<short>(date.getUnit()), 38);
    EXPECT_FALSE(angle.isSet());
    // The two name calls differ when nothing is set: getUnitName gives null, so callers must test
    // it, while getName gives the bare prefix.
    EXPECT_EQ(angle.getUnitName(), nullptr);
    EXPECT_EQ(angle.getName(), "Dyn.");
}

TEST(UnitRuntime, CurrentUnitAndName)
{
    UnitAngle angle(Unit::eUnit::DMS360);
    // The family stays 37 after a unit is set; getUnit and isSet tell the two states apart.
    EXPECT_EQ(static_cast<short>(angle.getFamily()), 37);
    EXPECT_TRUE(angle.isSet());
    EXPECT_EQ(angle.getName(), "Dyn.DMS360");
    angle.setUnit(Unit::eUnit::Deg);
    EXPECT_EQ(angle.getName(), "Dyn.Deg");
    EXPECT_STREQ(angle.getUnitName(), "Deg");
    // Such a text is not a unit name.
    EXPECT_THROW(Unit::getUnitFromName(angle.getName()), std::runtime_error);
    EXPECT_EQ(UnitElapsedTime(Unit::eUnit::Hour).getName(), "Dyn.Hour");
    // An identifier without a name gives the bare prefix here and does not throw, whereas the
    // distance conversion refuses such a number.
    EXPECT_EQ(UnitSignedDistance(static_cast<Unit::eUnit>(42)).getName(), "Dyn.");
}

TEST(Quantity, HoldsValuesAndUnitsElementByElement)
{
    using JD = Quantity<std::tuple<std::array<double, 2>>, QuantityUnit<TT>>;
    // One element may itself be an array, so two doubles share a single unit.
    JD jd({std::array<double, 2>{2451545.0, 0.25}}, QuantityUnit<TT>());
    EXPECT_EQ(jd.cvalue<0>()[1], 0.25);
    EXPECT_EQ(static_cast<short>(jd.cunit<0>().getId()), 30);
    // value gives a reference into the quantity, so the write is seen through cvalues.
    jd.value<0>()[0] = 1.0;
    EXPECT_EQ(std::get<0>(jd.cvalues())[0], 1.0);

    // Radian appears four times, so elements must be reached by index; std::get by type would not
    // compile for it.
    const QuantityUnit<Km, Radian, Radian, Radian, Radian> units;
    EXPECT_EQ(static_cast<short>(std::get<0>(units).getId()), 1);
    EXPECT_EQ(static_cast<short>(std::get<4>(units).getId()), 6);
}

TEST(ScalarQuantity, StorageFollowsTheUnit)
{
    static_assert(std::is_same_v<ScalarQuantity<double, Day>::value_type, double>);
    static_assert(std::is_same_v<ScalarQuantity<long double, Radian>::value_type, long double>);
    // Sexagesimal units ignore the requested number type: whole, minutes and seconds use the same
    // raw struct for double and long double.
    static_assert(std::is_same_v<ScalarQuantity<double, DMS360>::value_type, AngleXMSRaw>);
    static_assert(std::is_same_v<ScalarQuantity<long double, HMSRaw<18>>::value_type, AngleXMSRaw>);
    static_assert(std::is_same_v<ScalarQuantity<double, DM180>::value_type, AngleXMRaw>);
    static_assert(std::is_same_v<ScalarQuantity<double, HMRaw<20>>::value_type, AngleXMRaw>);
    // With a run-time unit the storage form is not known in advance, hence a variant. Its order
    // gives the indices used by std::get: 0 number, 1 whole and minutes, 2 with seconds.
    static_assert(std::is_same_v<UnitStorage<long double, UnitAngle>::value_type,
                                 std::variant<long double, AngleXMRaw, AngleXMSRaw>>);
    const ScalarQuantity<double, Day> days(2.5, Day());
    EXPECT_EQ(days.data(), 2.5);
}

TEST(ScalarQuantity, SecondsConvertIntoDays)
{
    const ScalarQuantity<double, Second> seconds(43200.0, Second());
    // The constructor converts on the way in: 43200 / 86400 gives 0.5.
    const ScalarQuantity<double, Day> days(seconds);
    EXPECT_EQ(days.data(), 0.5);
    ScalarQuantity<double, Day> other(9.0, Day());
    // convertFrom replaces the old 9.0, and the sign carries through: -86400 seconds are -1 day.
    other.convertFrom(ScalarQuantity<double, Second>(-86400.0, Second()));
    EXPECT_EQ(other.data(), -1.0);
}

// getTyped checks the unit and does not convert. 2.5 hours requested in days throws instead of
// giving a fraction of a day.
TEST(ElapsedTime, TypedReadInDays)
{
    const ElapsedTime<double> days(2.5, UnitElapsedTime(Unit::eUnit::Day));
    EXPECT_EQ(days.getTyped<Day>().data(), 2.5);
    const ElapsedTime<double> hours(2.5, UnitElapsedTime(Unit::eUnit::Hour));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { hours.getTyped<Day>(); },
                                                   "The elapsed time is expressed in Dyn.Hour but request in Day"));
    const ElapsedTime<double> unset;
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { unset.getTyped<Day>(); },
                                                   "The elapsed time is expressed in Dyn. but request in Day"));
    const ElapsedTime<double> wrong(AngleXMRaw(1, 0.0), UnitElapsedTime(Unit::eUnit::Day));
    // The unit matches here but the stored alternative does not, so the error comes from the
    // variant and not from the unit check.
    EXPECT_THROW(wrong.getTyped<Day>(), std::bad_variant_access);
}

TEST(Angle, DefaultIsZeroInAnUnsetUnit)
{
    const Angle<double> a;
    ASSERT_EQ(a.getValue().index(), 0u);
    EXPECT_EQ(std::get<0>(a.getValue()), 0.0);
    EXPECT_EQ(static_cast<short>(a.getUnit().getUnit()), 37);
    const Angle<long double> b(AngleXMSRaw(1, 2, 3.0), UnitAngle(Unit::eUnit::DMS360));
    EXPECT_EQ(b.getValue().index(), 2u);
    EXPECT_EQ(b.getUnit().getName(), "Dyn.DMS360");
}

TEST(DistanceIntoKm, ByUnit)
{
    Km km;
    // Starts at a value that none of the conversions gives, so an output left unwritten would be
    // noticed.
    double out = -1;
    convertUnit(out, km, 1.5, UnitSignedDistance(Unit::eUnit::AU));
    // Metres times 1.5, then divided by 1000. The order matters because the comparison is exact
    // and another order could differ in the last bit.
    EXPECT_EQ(out, 1.495978707e11 * 1.5 / 1000);
    EXPECT_NEAR(out, 224396806.05, 1e-6);
    convertUnit(out, km, 1.5, UnitSignedDistance(Unit::eUnit::TenMm));
    // One TenMm counts as 10000 km, so 1.5 gives 15000.
    EXPECT_EQ(out, 15000.0);
    convertUnit(out, km, 7.25, UnitSignedDistance(Unit::eUnit::Km));
    EXPECT_EQ(out, 7.25);
    long double outL = 0;
    convertUnit(outL, km, 2.0L, UnitSignedDistance(Unit::eUnit::AU));
    EXPECT_EQ(outL, 299195741.4L);
    // Three kinds of wrong unit have three messages: a real unit that is no distance, a number
    // outside the known units, and a unit never set.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { convertUnit(out, km, 1.0, UnitSignedDistance(Unit::eUnit::Rad)); },
        "Unit Rad is not in the list Km, AU, TenMm"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { convertUnit(out, km, 1.0, UnitSignedDistance(static_cast<Unit::eUnit>(43))); },
        "Invalid unit identifier  43"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { convertUnit(out, km, 1.0, UnitSignedDistance()); },
                                                   "In Unit::getUnitFromId : Unknown unit '36'"));
    EXPECT_EQ(out, 7.25); // unchanged by the failures
}

TEST(Quantity, CelestiodeticFromRunTimeUnits)
{
    using Source = Quantity<std::tuple<Angle<double>::value_type, Angle<double>::value_type, double>,
                            QuantityUnit<UnitAngle, UnitAngle, UnitSignedDistance>>;
    using Target = Quantity<std::tuple<double, double, double>, QuantityUnit<Radian, Radian, Km>>;
    // The three source elements use different forms: a plain number, a sexagesimal value and a
    // distance, each with its own run-time unit.
    const Source source({90.0, AngleXMSRaw(-45, 0, 0.0), 2.0},
                        {UnitAngle(Unit::eUnit::Deg), UnitAngle(Unit::eUnit::DMS180),
                         UnitSignedDistance(Unit::eUnit::AU)});
    Target target;
    target.convertFrom(source);
    EXPECT_EQ(target.cvalue<0>(), 90.0 * 0.017453292519943295);
    EXPECT_EQ(target.cvalue<1>(), -45.0 * 0.017453292519943295);
    EXPECT_EQ(target.cvalue<2>(), 299195741.4);

    // A failing element keeps the later ones as they were.
    const Source bad({1.0, 2.0, 3.0}, {UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::Km),
                                       UnitSignedDistance(Unit::eUnit::Km)});
    // The second element carries a distance unit where an angle is needed, so the conversion stops
    // there.
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { target.convertFrom(bad); },
        "Unit Km is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, "
        "HM, HM12, HM24, DM360, DM180, Hour, Hour24, Second"));
    // The first element was already overwritten with 1.0 before the throw. A caller that catches
    // the error therefore holds a mix of new and old values.
    EXPECT_EQ(target.cvalue<0>(), 1.0);
    EXPECT_EQ(target.cvalue<1>(), -45.0 * 0.017453292519943295);
    EXPECT_EQ(target.cvalue<2>(), 299195741.4);
}

} // namespace
} // namespace ambrix

namespace ambrix {
namespace {

// Copies of a long double angle keep every field of a sexagesimal value (GCC
// 12.2 at -O2 once dropped the seconds when the variant was returned by value
// from a function with two return paths and copied into an Angle).
struct Record {
    Unit::eUnit unit;
    int whole;
    double minutes, seconds;
};

// For Deg the number sits in the minutes field, and whole is not used.
const Record records[] = {{Unit::eUnit::DMS360, -169, -6.0, -13.599289092838688},
                          {Unit::eUnit::HM, -111, -4.1885661597918933, 0},
                          {Unit::eUnit::Deg, 0, -6.0, 0}};

// Returns by value along several paths on purpose, as that shape is what the copy check depends
// on; folding it into one return would weaken the test.
template <class T>
typename Angle<T>::value_type valueOf(const Record& r)
{
    if (r.unit == Unit::eUnit::DMS360)
        return AngleXMSRaw(r.whole, static_cast<int>(r.minutes), r.seconds);
    if (r.unit == Unit::eUnit::HM)
        return AngleXMRaw(r.whole, r.minutes);
    // Naming alternative 0 leaves no choice to the variant's converting constructor, whichever
    // number type T is.
    return typename Angle<T>::value_type(std::in_place_index<0>, static_cast<T>(r.minutes));
}

template <class T>
void checkCopies()
{
    for (const auto& r : records) {
        const Angle<T> angle(valueOf<T>(r), UnitAngle(r.unit));
        const Angle<T> copy = angle;
        if (r.unit == Unit::eUnit::DMS360) {
            // Exact equality is right here, since a copy does no arithmetic.
            EXPECT_EQ(std::get<2>(copy.getValue()).seconds, r.seconds);
        } else if (r.unit == Unit::eUnit::HM) {
            EXPECT_EQ(std::get<1>(copy.getValue()).minutes, r.minutes);
        }
        EXPECT_EQ(angle.getValue(), copy.getValue());
        const T degrees = std::get<0>(angle.convertTo(Unit::eUnit::Deg).getValue());
        // The expected degrees are worked out apart from the code: for HM, (-111 - 4.1886 / 60) *
        // 15 is about -1666.047. A tolerance is used because the conversion rounds.
        EXPECT_LT(std::fabs(degrees - (r.unit == Unit::eUnit::DMS360 ? T(-169.10377758030356630L)
                                       : r.unit == Unit::eUnit::HM   ? T((-111 - 4.1885661597918933L / 60) * 15)
                                                                     : T(-6))),
                  1e-9);
    }
}

TEST(AngleCopies, KeepEveryFieldInDoubleAndLongDouble)
{
    checkCopies<double>();
    checkCopies<long double>();
}

} // namespace
} // namespace ambrix

namespace ambrix {
namespace {

TEST(Quantity, LongDoubleAndFiveElementForms)
{
    using SourceL = Quantity<std::tuple<Angle<long double>::value_type, Angle<long double>::value_type, long double>,
                             QuantityUnit<UnitAngle, UnitAngle, UnitSignedDistance>>;
    using TargetL = Quantity<std::tuple<long double, long double, long double>, QuantityUnit<Radian, Radian, Km>>;
    const SourceL source({AngleXMRaw(10, 30.0), 2.0L, 0.5L},
                         {UnitAngle(Unit::eUnit::DM360), UnitAngle(Unit::eUnit::Hour), UnitSignedDistance(Unit::eUnit::TenMm)});
    TargetL target;
    target.convertFrom(source);
    // 30 / 60 + 10 gives 10.5 degrees before the factor to radians. The expected value follows
    // these steps in long double, since the comparison is exact.
    EXPECT_EQ(target.cvalue<0>(), (30.0L / 60 + 10) * AngleConstants<long double>::piOver180);
    // 2 hours are 7200 seconds of time, times 15 gives 108000 arcseconds, which is 30 degrees.
    EXPECT_EQ(target.cvalue<1>(), ((2.0L * 3600) * 15) * AngleConstants<long double>::piOver648000);
    EXPECT_EQ(target.cvalue<2>(), 5000.0L);

    using Elements = Quantity<std::tuple<double, Angle<double>::value_type, Angle<double>::value_type,
                                         Angle<double>::value_type, Angle<double>::value_type>,
                              QuantityUnit<UnitSignedDistance, UnitAngle, UnitAngle, UnitAngle, UnitAngle>>;
    using ElementsOut = Quantity<std::tuple<double, double, double, double, double>,
                                 QuantityUnit<Km, Radian, Radian, Radian, Radian>>;
    // The distance comes first here and four angles follow, each with a different unit.
    const Elements elements({1.0, 180.0, 0.5, AngleXMSRaw(0, 30, 0.0), 3600.0},
                            {UnitSignedDistance(Unit::eUnit::AU), UnitAngle(Unit::eUnit::Deg),
                             UnitAngle(Unit::eUnit::Rad), UnitAngle(Unit::eUnit::DMS180), UnitAngle(Unit::eUnit::Arcsec)});
    ElementsOut out;
    out.convertFrom(elements);
    EXPECT_EQ(out.cvalue<0>(), 149597870.7);
    EXPECT_EQ(out.cvalue<1>(), 180.0 * 0.017453292519943295);
    EXPECT_EQ(out.cvalue<2>(), 0.5);
    // 0 degrees 30 minutes is 0.5 degree.
    EXPECT_EQ(out.cvalue<3>(), 0.5 * 0.017453292519943295);
    // 3600 arcseconds make one degree, but the expected value uses the arcsecond factor directly,
    // because going through degrees could round differently.
    EXPECT_EQ(out.cvalue<4>(), 3600.0 * 4.84813681109536e-06);
}

} // namespace
} // namespace ambrix
