/*
 * Checks the unit identifiers from three sides: the lookups between number and name, the ranges
 * found by name, and the tag types that fix an identifier at compile time. The expected numbers,
 * names and messages are written out here as literals, so a change in the tables under test shows
 * up as a difference. Failing lookups are compared by exception type and complete text, which
 * makes the wording and the order of the listed names part of the contract. A last test covers the
 * conversion from seconds to days through tag objects.
 */
#include "units/unitbase.h"
#include "units/unittags.h"

#include "throwtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ambrix {
namespace {

using test::throwsWithText;

// The order is by byte value, so capitals come before small letters: 'AU' precedes 'Arcmin', and
// 'DMS360' precedes 'Day'. A new name has to be inserted accordingly.
const char* const allNamesList =
    "[ 'AU', 'Arcmin', 'Arcsec', 'Celsius', 'DM180', 'DM360', 'DMS180', 'DMS360', 'Day', 'Deg', 'Deg180', "
    "'Deg360', 'HM', 'HM12', 'HM24', 'HMS', 'HMS12', 'HMS24', 'Hour', 'Hour24', 'Kelvin', 'Km', 'Minute', 'Rad', "
    "'Second', 'TAI', 'TCB', 'TCG', 'TDB', 'TT', 'TenMm', 'UT1', 'UTC' ]";

struct NamedUnit {
    // The same type as the identifier parameter and the enum's underlying type, so no value is
    // narrowed on the way.
    short id;
    const char* name;
};

// The full identifier table, written out independently of the code.
constexpr NamedUnit namedUnits[] = {
    {1, "Km"},      {4, "AU"},      {5, "TenMm"},   {6, "Rad"},     {7, "Deg"},     {8, "Deg360"},  {9, "Deg180"},
    {10, "Arcmin"}, {11, "Arcsec"}, {12, "DMS360"}, {13, "DM360"},  {14, "DMS180"}, {15, "DM180"},  {16, "HMS"},
    {17, "HMS12"},  {18, "HMS24"},  {19, "HM"},     {20, "HM12"},   {21, "HM24"},   {22, "Hour24"}, {23, "Day"},
    {24, "Hour"},   {25, "Minute"}, {26, "Second"}, {27, "UT1"},    {28, "UTC"},    {29, "TAI"},    {30, "TT"},
    {31, "TCG"},    {32, "TCB"},    {33, "TDB"},    {40, "Celsius"}, {41, "Kelvin"},
};

TEST(UnitNames, EveryNamedIdentifierRoundTrips)
{
    // Both directions are checked for each row, so two names sharing one number or two numbers
    // sharing one name would fail.
    for (const auto& u : namedUnits) {
        EXPECT_EQ(Unit::getUnitFromId(u.id), u.name);
        EXPECT_EQ(static_cast<short>(Unit::getUnitFromName(u.name)), u.id) << u.name;
    }
}

TEST(UnitNames, UnnamedIdentifiersFailWithTheirNumber)
{
    // Takes the gaps in the table (2, 3, 34 to 39 and 42), the neighbours of both ends, and the
    // limits of short.
    for (short id : {2, 3, 34, 35, 36, 37, 38, 39, 42, 0, -1, 43, 32767, -32768}) {
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { Unit::getUnitFromId(id); },
                                                       "In Unit::getUnitFromId : Unknown unit '" +
                                                           std::to_string(id) + "'"))
            << id;
    }
}

TEST(UnitNames, UnknownNamesListAllNamesInByteOrder)
{
    // Matching is exact: a change of case, a blank on either side, a prefix or a longer spelling
    // all miss.
    for (const char* name : {"", "Dyn.Deg", "deg", " Deg", "Deg ", "DEG", "Degree"}) {
        EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { Unit::getUnitFromName(name); },
                                                       std::string("In Unit::getUnitFromName : Unknown unit '") +
                                                           name + "'. Possible values : " + allNamesList))
            << name;
    }
}

TEST(UnitNames, SomeLookups)
{
    EXPECT_EQ(Unit::getUnitFromId(41), "Kelvin");
    EXPECT_EQ(Unit::getUnitFromName("TenMm"), Unit::eUnit::TenMm);
    EXPECT_EQ(static_cast<short>(Unit::getUnitFromName("HMS12")), 17);
    EXPECT_EQ(static_cast<short>(Unit::getUnitFromName("Hour24")), 22);
    // Two signed bytes, so the casts to short in these tests keep each identifier unchanged.
    static_assert(sizeof(Unit::eUnit) == 2 && std::is_signed_v<std::underlying_type_t<Unit::eUnit>>);
    // A Unit is no larger than its identifier, which leaves no room for a virtual table pointer or
    // another member.
    static_assert(sizeof(Unit) == 2);
}

TEST(UnitRanges, BoundedNames)
{
    struct Case {
        const char* name;
        double lower, upper;
    };
    // The bounds are in the unit's own measure, degrees or hours: a full turn is 360 for Deg360
    // and 24 for HMS24.
    const Case cases[] = {{"Deg360", 0, 360}, {"DMS360", 0, 360},  {"DM360", 0, 360},  {"Deg180", -180, 180},
                          {"DMS180", -180, 180}, {"DM180", -180, 180}, {"HMS24", 0, 24}, {"HM24", 0, 24},
                          {"Hour24", 0, 24}};
    for (const auto& c : cases) {
        const auto [lo, hi] = Unit::getRangeFromName<double>(c.name);
        EXPECT_EQ(lo, c.lower) << c.name;
        EXPECT_EQ(hi, c.upper) << c.name;
    }
    // Names that are valid units elsewhere, such as Deg and HMS12, are refused here, and the
    // message lists only the nine names that have a range.
    for (const char* name : {"Deg", "HMS12", "HM12", "Hour", ""}) {
        EXPECT_TRUE(throwsWithText<std::runtime_error>(
            [&] { Unit::getRangeFromName<double>(name); },
            std::string("Unit::getRangeFromName : Unknown unit '") + name +
                "'. Possible values : [ 'DM180', 'DM360', 'DMS180', 'DMS360', 'Deg180', 'Deg360', 'HM24', "
                "'HMS24', 'Hour24' ]"))
            << name;
    }
}

// Reads the identifier from a default-constructed object, so the constructor is tested and not
// just the template argument.
template <class Tag>
short idOf()
{
    return static_cast<short>(Tag().getId());
}

TEST(UnitTags, EveryTagHoldsItsIdentifier)
{
    EXPECT_EQ(idOf<Km>(), 1);
    EXPECT_EQ(idOf<AU>(), 4);
    EXPECT_EQ(idOf<TenMm>(), 5);
    EXPECT_EQ(idOf<Radian>(), 6);
    // One template serves several units, and its argument must come back as the identifier; the
    // same holds for HMSRaw, HMRaw and HourRaw below.
    EXPECT_EQ(idOf<DegreeRaw<7>>(), 7);
    EXPECT_EQ(idOf<DegreeRaw<8>>(), 8);
    EXPECT_EQ(idOf<DegreeRaw<9>>(), 9);
    EXPECT_EQ(idOf<Arcminute>(), 10);
    EXPECT_EQ(idOf<Arcsecond>(), 11);
    EXPECT_EQ(idOf<DMS360>(), 12);
    EXPECT_EQ(idOf<DM360>(), 13);
    EXPECT_EQ(idOf<DMS180>(), 14);
    EXPECT_EQ(idOf<DM180>(), 15);
    EXPECT_EQ(idOf<HMSRaw<16>>(), 16);
    EXPECT_EQ(idOf<HMSRaw<17>>(), 17);
    EXPECT_EQ(idOf<HMSRaw<18>>(), 18);
    EXPECT_EQ(idOf<HMRaw<19>>(), 19);
    EXPECT_EQ(idOf<HMRaw<20>>(), 20);
    EXPECT_EQ(idOf<HMRaw<21>>(), 21);
    EXPECT_EQ(idOf<HourRaw<22>>(), 22);
    EXPECT_EQ(idOf<Day>(), 23);
    EXPECT_EQ(idOf<HourRaw<24>>(), 24);
    EXPECT_EQ(idOf<Minute>(), 25);
    EXPECT_EQ(idOf<Second>(), 26);
    EXPECT_EQ(idOf<UT1>(), 27);
    EXPECT_EQ(idOf<UTC>(), 28);
    EXPECT_EQ(idOf<TAI>(), 29);
    EXPECT_EQ(idOf<TT>(), 30);
    EXPECT_EQ(idOf<TDB>(), 33);
    // The named tags have to derive from UnitStatic with their own number, so code written for
    // that base accepts them.
    static_assert(std::is_base_of_v<UnitStatic<23>, Day> && std::is_base_of_v<UnitStatic<26>, Second> &&
                  std::is_base_of_v<UnitStatic<30>, TT>);
    // A tag adds no data to Unit.
    static_assert(sizeof(Day) == sizeof(Unit));
}

TEST(SecondsToDays, Division)
{
    Day day;
    const Second second;
    // Starts at a value that none of the conversions gives, so an output left unwritten would be
    // noticed.
    double out = 7;
    // The target and its tag come first, then the source: 43200 / 86400 = 0.5.
    convertUnit(out, day, 43200.0, second);
    EXPECT_EQ(out, 0.5);
    convertUnit(out, day, -86400.0, second);
    EXPECT_EQ(out, -1.0);
    // This quotient has no exact binary form, so the result must equal the rounded division to the
    // last bit.
    convertUnit(out, day, 1.0, second);
    EXPECT_EQ(out, 1.0 / 86400.0);
}

} // namespace
} // namespace ambrix
