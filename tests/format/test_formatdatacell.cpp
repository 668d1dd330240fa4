// Printing of cell values through column formats: numbers, angles in their
// stored form, pairs of differences, every form of a position, and the date
// cell's fourteen forms. Numbers are checked against the C library's printf
// family as the independent oracle; the stream's state is checked after every
// printer, on the failure paths too.
#include "format/formatdatacell.h"
#include "format/formatdatadatecell.h"

#include "../units/throwtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace ambrix {
namespace {

using test::throwsWithText;

const double nan = std::numeric_limits<double>::quiet_NaN();

// The value reaches snprintf with its own type, so the conversion must match T: "%d" for int,
// "%ld" for long, "%f" or "%e" for double. The text must stay under 512 characters, since n is the
// full length even when the output is cut.
template <class T>
std::string oracle(const char* printfFormat, T value)
{
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, printfFormat, value);
    return std::string(buffer, static_cast<std::size_t>(n));
}

// A stream in a state no printer sets: the printers must leave it so (the
// text they write on it is not looked at).
struct MarkedStream {
    std::ostringstream out;
    std::ios_base::fmtflags flags;
    MarkedStream()
    {
        // setf without a mask adds bits, so the default dec stays set beside hex, an unusual
        // combination that a printer can bring back only by restoring the saved flags.
        out.setf(std::ios_base::hex | std::ios_base::showpoint | std::ios_base::left | std::ios_base::uppercase);
        out.precision(3);
        out.fill('*');
        // Taken after the settings above, so it holds the combined flags. The precision and the
        // fill are compared with the literals 3 and '*', which must change together with this
        // constructor.
        flags = out.flags();
    }
    void expectUnchanged() const
    {
        EXPECT_EQ(out.flags(), flags);
        EXPECT_EQ(out.precision(), 3);
        EXPECT_EQ(out.fill(), '*');
    }
};

// The text on a fresh stream; the state of a marked stream checked after the
// same printer.
template <class T>
std::string print(const std::vector<std::string>& formats, const T& value)
{
    // The same object is printed twice, first on the marked stream for the state and then on the
    // fresh one for the text. One entry of formats is one list, so a value with several components
    // needs one entry for each.
    const FormatData<T> data(formats, value);
    MarkedStream marked;
    marked.out << data;
    marked.expectUnchanged();
    std::ostringstream out;
    out << data;
    return out.str();
}

// The text written before the printer failed, the failure checked by the
// caller; the state of a marked stream checked after the same failure.
template <class T>
std::string printUntilFailure(const std::vector<std::string>& formats, const T& value,
                              const std::function<void(const std::exception&)>& check)
{
    // The format is parsed here, outside both try blocks. An exception from the construction would
    // therefore leave the helper and fail the test instead of counting as the expected failure.
    const FormatData<T> data(formats, value);
    MarkedStream marked;
    // The exception is swallowed here because this run serves the state of the stream. Whether
    // something is thrown, and what, is judged in the second run.
    try {
        marked.out << data;
    } catch (const std::exception&) {
    }
    marked.expectUnchanged();
    std::ostringstream out;
    try {
        out << data;
        // Reached if the printing succeeds. The test is marked as failed but goes on, and the text
        // written is still returned to the caller.
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::exception& e) {
        check(e);
    }
    return out.str();
}

// The parts of a negative angle carry the minus themselves, as in dms(0, -3, -4.5). The unit
// defaults to DMS360, and an angle that may be negative can be given DMS180.
Angle<double> dms(int d, int m, double s, Unit::eUnit unit = Unit::eUnit::DMS360)
{
    return Angle<double>(AngleXMSRaw(d, m, s), UnitAngle(unit));
}

TEST(NumberCell, PrintsLikePrintf)
{
    EXPECT_EQ(print<int>({"%5dN"}, 42), oracle("%5d", 42));
    EXPECT_EQ(print<int>({"%+05dN "}, 42), oracle("%+05d ", 42));
    // The value needs more than 32 bits, so a detour through int would change the digits.
    EXPECT_EQ(print<long>({"%12dN"}, -1234567890123L), oracle("%12ld", -1234567890123L));
    // The precision of a real format adds no decimals to a whole number.
    EXPECT_EQ(print<long>({"%30.16fN"}, 7L), oracle("%30ld", 7L));
    EXPECT_EQ(print<double>({"%23.16fN "}, 1.0 / 3.0), oracle("%23.16f ", 1.0 / 3.0));
    EXPECT_EQ(print<double>({"x=%10.3eN;"}, -12345.678), "x=" + oracle("%10.3e;", -12345.678));
    EXPECT_EQ(print<double>({"%08.2fN"}, -3.14159), oracle("%08.2f", -3.14159));
}

TEST(NumberCell, EmptyFormatPrintsNothing)
{
    // A NaN is hidden like any other value: without elements there is nothing to print and nothing
    // to refuse.
    EXPECT_EQ(print<double>({""}, nan), "");
    EXPECT_EQ(print<int>({""}, 1), "");
    EXPECT_EQ(print<long>({""}, 1L), "");
}

// The width is kept and filled with blanks: nan in eight columns gets five of them despite the
// zero flag, and the plus is dropped. The minus of the infinity remains, so 19 blanks and "-inf"
// make up the 23 columns, followed by the suffix.
TEST(NumberCell, NonFiniteWithoutPaddingOrSign)
{
    EXPECT_EQ(print<double>({"%+08.3fN"}, nan), "     nan");
    EXPECT_EQ(print<double>({"%23.16fN "}, -std::numeric_limits<double>::infinity()),
              std::string(19, ' ') + "-inf ");
}

// The elements of one list do not consume the value; both print the same number. 2.5 gives "[
// 2.50|2]", the second part being a tie rounded to the even digit.
TEST(NumberCell, EveryElementPrintsTheNumber)
{
    EXPECT_EQ(print<double>({"[%6.2fN|%.0fN]"}, 2.5), "[" + oracle("%6.2f|", 2.5) + oracle("%.0f]", 2.5));
}

TEST(NumberCell, KeyOtherThanNIsRefused)
{
    // Returns the check to be run on the exception. The inner lambda copies the pointer alone,
    // which is enough because the callers pass string literals.
    const auto check = [](const char* text) {
        return [text](const std::exception& e) {
            EXPECT_NE(dynamic_cast<const std::runtime_error*>(&e), nullptr);
            EXPECT_STREQ(e.what(), text);
        };
    };
    EXPECT_EQ(printUntilFailure<double>({"%5.2fd"}, 1.0,
                                        check("FormatData: For the unit 'TFloat' with the format '%5.2fd', the key: "
                                              "'d' is invalid.")),
              "");
    // The elements before the faulty one are written.
    EXPECT_EQ(printUntilFailure<long>({"<%3dN %3dm"}, 5L,
                                      check("FormatData: For the unit 'TFloat' with the format '%3dm', the key: 'm' "
                                            "is invalid.")),
              "<  5 ");
    // A key that cannot be printed is named by its code, so the byte \x01 appears as '1' in the
    // message, while the quoted format keeps the raw byte. The unit is called TFloat for int and
    // long as well as for double.
    EXPECT_EQ(printUntilFailure<int>({"%3d\x01"}, 5,
                                     check("FormatData: For the unit 'TFloat' with the format '%3d\x01', the key: '1' "
                                           "is invalid.")),
              "");
}

// The stored alternative decides which keys apply: a plain number takes 'N', AngleXMSRaw takes
// degrees or hours, minutes and seconds, and AngleXMRaw two parts. 'd' and 'h' both mean the
// leading field, so an elapsed time in HMS prints through "%3dd" as well.
TEST(AngleCell, PrintsTheStoredAlternative)
{
    EXPECT_EQ(print(std::vector<std::string>{"%11.6fN"}, Angle<double>(123.4567891, UnitAngle(Unit::eUnit::Deg))),
              oracle("%11.6f", 123.4567891));
    EXPECT_EQ(print(std::vector<std::string>{"%3dd %2dm %5.2fs    "}, dms(123, 45, 12.34)), "123 45 12.34    ");
    EXPECT_EQ(print(std::vector<std::string>{"%2dh %5.2fm "},
                    Angle<double>(AngleXMRaw(10, 59.5), UnitAngle(Unit::eUnit::HM))),
              "10 59.50 ");
    EXPECT_EQ(print(std::vector<std::string>{"%3dd %2dm %5.2fs"},
                    ElapsedTime<double>(AngleXMSRaw(-1, -2, -3.5), UnitElapsedTime(Unit::eUnit::HMS))),
              "- 1  2  3.50");
    EXPECT_EQ(print(std::vector<std::string>{"%3dd %2dm %5.2fs"}, AngleValue(AngleXMSRaw(0, -30, 0.0))), "- 0 30  0.00");
}

TEST(AngleCell, KeyRefusalsNameTheStoredKind)
{
    const auto message = [](const char* text) {
        return [text](const std::exception& e) { EXPECT_STREQ(e.what(), text); };
    };
    // The text written is ignored here, and the message is what counts. It names the kind of value
    // stored, AngleXMSRaw, and not the unit DMS360 of the angle.
    printUntilFailure(std::vector<std::string>{"%4dY"}, dms(1, 2, 3.0),
                      message("FormatData: For the unit 'AngleXMSRaw' with the format '%4dY', the key: 'Y' is invalid."));
    printUntilFailure(std::vector<std::string>{"%5.2fs"}, Angle<double>(AngleXMRaw(1, 2.0), UnitAngle(Unit::eUnit::DM360)),
                      message("FormatData: For the unit 'AngleXMRaw' with the format '%5.2fs', the key: 's' is invalid."));
    printUntilFailure(std::vector<std::string>{"%3dd"}, Angle<double>(1.5, UnitAngle(Unit::eUnit::Deg)),
                      message("FormatData: For the unit 'TFloat' with the format '%3dd', the key: 'd' is invalid."));
}

TEST(DiffLonLatCell, TwoAnglesEachThroughItsList)
{
    // The two angles are stored in different forms, a decimal number and sexagesimal parts, so
    // each list has to fit the form of its own angle. The sign is also worked out for each angle
    // separately.
    const DiffLonLatValue diff(Angle<double>(-1.25, UnitAngle(Unit::eUnit::Deg)), dms(0, -3, -4.5, Unit::eUnit::DMS180));
    EXPECT_EQ(print(std::vector<std::string>{"%7.3fN ", "%3dd %2dm %4.1fs"}, diff), " -1.250 - 0  3  4.5");
    // An empty first list hides the first angle completely, and the second one still uses list 1.
    EXPECT_EQ(print(std::vector<std::string>{"", "%3dd %2dm %4.1fs"}, diff), "- 0  3  4.5");
}

Pos<double> cartesian(double x, double y, double z)
{
    return Pos<double>(Pos<double>::Cartesian(x, y, z, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{}));
}

TEST(PositionCell, CartesianComponentsBackToBack)
{
    const Pos<double> pos = cartesian(1.5, -2.25, 3.0e8);
    EXPECT_EQ(print(std::vector<std::string>{"%18.8fN", "   %18.8fN", "    %18.8fN"}, pos),
              oracle("%18.8f", 1.5) + "   " + oracle("%18.8f", -2.25) + "    " + oracle("%18.8f", 3.0e8));
    // A hidden x leaves no trace.
    EXPECT_EQ(print(std::vector<std::string>{"", "%5.1fN;", "%5.1fN"}, pos), " -2.2;300000000.0");
    // Lists beyond the components are ignored.
    EXPECT_EQ(print(std::vector<std::string>{"%3.0fN", "%3.0fN", "%3.0fN", "%dd"}, cartesian(1, 2, 3)), "  1  2  3");
}

TEST(PositionCell, AngleFormsByForm)
{
    const UnitAngle deg(Unit::eUnit::Deg);
    const UnitAngle dms360(Unit::eUnit::DMS360);
    const UnitAngle dms180(Unit::eUnit::DMS180);
    const UnitSignedDistance au(Unit::eUnit::AU);
    const Pos<double> lonLatDist(Pos<double>::LonLatDist(AngleXMSRaw(10, 20, 30.0), AngleXMSRaw(-5, -6, -7.0), 1.25,
                                                         dms360, dms180, au),
                                 Frame(BCRF{}));
    // Each component goes through the list at its own index, whatever its form. The latitude gets
    // its own common sign: '-' and then 5 in the two columns left of "%3dd".
    EXPECT_EQ(print(std::vector<std::string>{"%3dd %2dm %4.1fs ", "%3dd %2dm %4.1fs ", "%6.3fN"}, lonLatDist),
              " 10 20 30.0 - 5  6  7.0  1.250");

    const Pos<double> azEl(Pos<double>::AzEl(123.5, -0.25, deg, deg), Frame(LocalCelestiodeticENU{}));
    EXPECT_EQ(print(std::vector<std::string>{"%7.2fN ", "%6.2fN"}, azEl), " 123.50  -0.25");
    EXPECT_EQ(print(std::vector<std::string>{"", "%6.2fN"}, azEl), " -0.25");

    const Pos<double> haDec(Pos<double>::HaDec(AngleXMSRaw(1, 2, 3.0), AngleXMSRaw(4, 5, 6.0),
                                               UnitAngle(Unit::eUnit::HMS24), dms180),
                            Frame(BodyFixed{}));
    // The plus of the second list signs the declination alone. It takes one of the three columns,
    // which leaves " 4" for the degrees.
    EXPECT_EQ(print(std::vector<std::string>{"%02dh:%02dm:%02.0fs ", "%+3dd %2dm %2.0fs"}, haDec), "01:02:03 + 4  5  6");

    const CelestiodeticFrameProperty<double> wgs84(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
    // This form is built with the properties of its ellipsoid where the others take a Frame. The
    // text shows the two angles and the height alone.
    const Pos<double> geodetic(Pos<double>::Celestiodetic(
        PosCelestiodeticRaw<double, UnitAngle, UnitAngle, UnitSignedDistance>(2.5, 48.75, 0.125, deg, deg,
                                                                              UnitSignedDistance(Unit::eUnit::Km)),
        wgs84));
    EXPECT_EQ(print(std::vector<std::string>{"%5.2fN ", "%5.2fN ", "%5.3fN"}, geodetic), " 2.50 48.75 0.125");

    // The plane forms print their two angles; a third list is ignored.
    const Pos<double> plane(Pos<double>::PlaneCartesian(0.5, -0.75, deg, deg), Frame(BCRF{}));
    EXPECT_EQ(print(std::vector<std::string>{"%5.2fN ", "%5.2fN", "%5.2fN"}, plane), " 0.50 -0.75");
    const Pos<double> distAz(Pos<double>::PlaneDistAz(0.5, 90.0, deg, deg), Frame(BCRF{}));
    EXPECT_EQ(print(std::vector<std::string>{"%4.1fN/", "%4.0fN"}, distAz), " 0.5/  90");
}

// Lists are looked up one component at a time, so a missing one is noticed late: the two angles
// are already in the stream when the third lookup throws std::out_of_range. Surplus lists, in
// contrast, are accepted.
TEST(PositionCell, MissingListFailsAfterTheEarlierComponents)
{
    const UnitAngle deg(Unit::eUnit::Deg);
    const Pos<double> lonLatDist(
        Pos<double>::LonLatDist(1.0, 2.0, 3.0, deg, deg, UnitSignedDistance(Unit::eUnit::Km)), Frame(BCRF{}));
    const std::string written = printUntilFailure(std::vector<std::string>{"%4.1fN", "%4.1fN"}, lonLatDist,
                                                  [](const std::exception& e) {
                                                      EXPECT_NE(dynamic_cast<const std::out_of_range*>(&e), nullptr);
                                                  });
    EXPECT_EQ(written, " 1.0 2.0");
}

TEST(PositionCell, FormatOfAnotherKindFails)
{
    // The second list suits an angle in parts, not the plain number y. The message quotes the list
    // from its first element on, since that is where 'd' is refused, and x has been printed by
    // then.
    printUntilFailure(std::vector<std::string>{"%4.1fN", "%3dd %2dm %4.1fs", "%4.1fN"}, cartesian(1, 2, 3),
                      [](const std::exception& e) {
                          EXPECT_STREQ(e.what(), "FormatData: For the unit 'TFloat' with the format '%3dd %2dm "
                                                 "%4.1fs', the key: 'd' is invalid.");
                      });
}

// Date cells.

TEST(DateCell, JulianDayPrintsTheSumOfItsParts)
{
    // The day is held in two parts and printed as their sum in double. The oracle adds the same
    // two doubles, so both sides round alike: 2460371.0 and 0.5123456789 give 2460371.512 with
    // three decimals.
    const Date<double> jd(JulianDay<double, TT>(std::array<double, 2>{2460371.0, 0.5123456789}, TT()));
    EXPECT_EQ(print(std::vector<std::string>{"%23.16fT "}, jd), oracle("%23.16f ", 2460371.0 + 0.5123456789));
    EXPECT_EQ(print(std::vector<std::string>{"JD %.3fT|%.1fT"}, jd), "JD 2460371.512|2460371.5");
    EXPECT_EQ(print(std::vector<std::string>{""}, jd), "");
    // The message calls the unit JD whatever the time scale, here UT1. Calendar keys such as 'Y'
    // are refused for this form.
    printUntilFailure(std::vector<std::string>{"%4dY"},
                      Date<double>(JulianDay<double, UT1>(std::array<double, 2>{2460371.0, 0.25}, UT1())),
                      [](const std::exception& e) {
                          EXPECT_STREQ(e.what(),
                                       "FormatData: For the unit 'JD' with the format '%4dY', the key: 'Y' is invalid.");
                      });
}

TEST(DateCell, CalendarFormsWithTheirScaleAndUnitName)
{
    // 'z' is the offset from UTC and 'Z' the name of the scale, both text, so they use "%c". The
    // offset is empty for TT, TDB, UTC and UT1, which leaves just the blank of the format before
    // the name.
    const std::vector<std::string> iso{"%04dY-%02dM-%02dDT%02dh:%02dm:%05.02fs%cz %cZ"};
    const GregorianCalendarDateRaw raw{2024, 3, 15, 7, 5, 8.5};
    // Both raw dates stand for the same day: in 2024 the Julian calendar is 13 days behind, so 15
    // March becomes 2 March. The printer converts nothing and writes the fields as given.
    const JulianCalendarDateRaw julianRaw{2024, 3, 2, 7, 5, 8.5};
    EXPECT_EQ(print(iso, Date<double>(GregorianDate<TT>(raw, TT()))), "2024-03-15T07:05:08.50 TT");
    EXPECT_EQ(print(iso, Date<double>(GregorianDate<TDB>(raw, TDB()))), "2024-03-15T07:05:08.50 TDB");
    EXPECT_EQ(print(iso, Date<double>(GregorianDate<UTC>(raw, UTC()))), "2024-03-15T07:05:08.50 UTC");
    EXPECT_EQ(print(iso, Date<double>(GregorianDate<UT1>(raw, UT1()))), "2024-03-15T07:05:08.50 UT1");
    EXPECT_EQ(print(iso, Date<double>(JulianCalendarDate<TT>(julianRaw, TT()))), "2024-03-02T07:05:08.50 TT");
    EXPECT_EQ(print(iso, Date<double>(JulianCalendarDate<UTC>(julianRaw, UTC()))), "2024-03-02T07:05:08.50 UTC");
    EXPECT_EQ(print(iso, Date<double>(GregorianDate<UTCOffset>(raw, UTCOffset(1, 0)))),
              "2024-03-15T07:05:08.50+01:00 UTC+01:00");
    // A negative offset has the minus on both parts, and it is printed once, as -05:30.
    EXPECT_EQ(print(iso, Date<double>(JulianCalendarDate<UTCOffset>(julianRaw, UTCOffset(-5, -30)))),
              "2024-03-02T07:05:08.50-05:30 UTC-05:30");
    // For a date the sign does not come out of the width of the year: '-' is followed by 500 in
    // all four columns, giving "- 500". An angle of -5 through "%+4dd" has three columns left
    // after its sign.
    EXPECT_EQ(print(std::vector<std::string>{"%4dY %2dM %2dD "},
                    Date<double>(GregorianDate<UTC>(GregorianCalendarDateRaw{-500, 1, 2, 0, 0, 0.0}, UTC()))),
              "- 500  1  2 ");

    const auto message = [](const char* text) {
        return [text](const std::exception& e) { EXPECT_STREQ(e.what(), text); };
    };
    // The year is accepted and 'T' refused, because that key belongs to the Julian day. The unit
    // named is the calendar, GregorianDate, without its scale UT1.
    printUntilFailure(std::vector<std::string>{"%4dY %5.2fT"}, Date<double>(GregorianDate<UT1>(raw, UT1())),
                      message("FormatData: For the unit 'GregorianDate' with the format '%5.2fT', the key: 'T' is "
                              "invalid."));
    printUntilFailure(std::vector<std::string>{"%4dN"}, Date<double>(JulianCalendarDate<TDB>(julianRaw, TDB())),
                      message("FormatData: For the unit 'JulianCalendarDate' with the format '%4dN', the key: 'N' is "
                              "invalid."));
}

} // namespace
} // namespace ambrix
