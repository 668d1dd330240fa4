/*
 * Pins down the text forms of star identifiers and position records, and the rules for reading an
 * identifier back from a request. Values are streamed to a string and compared with the expected
 * text, whole for identifiers and in parts for records. Refused input must raise RuntimeError with
 * kind 2 and an exact message, so a change of wording or kind breaks these tests.
 */
#include "base/exceptions.h"
#include "base/starid.h"
#include "base/starposdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>

namespace ambrix {
namespace {

template <class V>
std::string text(const V& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

TEST(StarId, TextForms)
{
    EXPECT_EQ(text(StarId{}), "");
    EXPECT_EQ(text(StarId{HIPStar{32349}}), "HIP-32349");
    EXPECT_EQ(text(StarId{TYCStar{4662, 1092, 1}}), "TYC-4662-1092-1");
    // The J prefix is added when only ten characters are given, so this and the next line print
    // alike.
    EXPECT_EQ(text(StarId{WDSStar("06451-1643")}), "WDS-J06451-1643");
    EXPECT_EQ(text(StarId{WDSStar("J06451-1643")}), "WDS-J06451-1643");
    // The first dash is the separator and the second is the number's own sign; printing does no
    // range check.
    EXPECT_EQ(text(HIPStar{-5}), "HIP--5");
}

TEST(StarId, EqualityAndOrder)
{
    EXPECT_EQ(StarId{WDSStar("06451-1643")}, StarId{WDSStar("J06451-1643")});
    EXPECT_NE(StarId{HIPStar{1}}, StarId{HIPStar{2}});
    EXPECT_NE(StarId{HIPStar{1}}, StarId{});
    EXPECT_EQ((StarId{TYCStar{1, 2, 3}}), (StarId{TYCStar{1, 2, 3}}));
    EXPECT_NE((StarId{TYCStar{1, 2, 3}}), (StarId{TYCStar{1, 2, 4}}));
    EXPECT_TRUE(WDSStar("00000+0000") < WDSStar("00000+0001"));
    EXPECT_FALSE(WDSStar("00000+0001") < WDSStar("00000+0001"));
    // The larger key is listed first, so finding 1 at the beginning shows that the map sorted by
    // identifier.
    std::map<WDSStar, int> byId{{WDSStar("12345+6789"), 2}, {WDSStar("01234-5678"), 1}};
    EXPECT_EQ(byId.begin()->second, 1);
}

TEST(StarId, WdsConstructionFailures)
{
    struct Case {
        const char* input;
        const char* message;
    };
    // The inputs have 9, 12 and 11 characters. The last has a permitted length and fails only on
    // its first letter, hence the different message.
    const Case cases[] = {
        {"0645-1643", "identifier of the 'Washington Visual Double Star Catalog' should be 10 characters or 11 "
                      "characters ('0645-1643')"},
        {"J06451-16430", "identifier of the 'Washington Visual Double Star Catalog' should be 10 characters or 11 "
                         "characters ('J06451-16430')"},
        {"K06451-1643", "identifier of the 'Washington Visual Double Star Catalog' should be 11 characters with the "
                        "prefix J ('K06451-1643')"},
    };
    for (const Case& c : cases) {
        try {
            WDSStar star(c.input);
            // Reached only if the constructor did not throw. It records the failure without
            // leaving the loop, so the other cases still run.
            ADD_FAILURE() << c.input;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.kind(), 2);
        }
    }
    EXPECT_EQ(text(WDSStar("ABCDEFGHIJ")), "WDS-JABCDEFGHIJ"); // characters are not tested
}

TEST(StarId, DecodeRequestTexts)
{
    const StarId wds = WDSStar("18369+3847");
    struct Case {
        const char* input;
        StarId result;
    };
    // Blanks and a sign before the digits are accepted, reading stops at the first other
    // character, and text without digits counts as 0. 300000 is the largest number allowed.
    const Case accepted[] = {
        {"HIP-91262", HIPStar{91262}},
        {"HIP-300000", HIPStar{300000}},
        {"HIP-12abc", HIPStar{12}},
        {"HIP-abc", HIPStar{0}},
        {"HIP- ", HIPStar{0}},
        {"HIP-  +42", HIPStar{42}},
        {"HIP--0", HIPStar{0}},
        {"HIP-0000007", HIPStar{7}},
        {"WDS-18369+3847", wds},
        {"WDS-J18369+3847", wds},
        {"WDS-ABCDEFGHIJ", WDSStar("ABCDEFGHIJ")},
    };
    for (const Case& c : accepted)
        EXPECT_EQ(StarPosData::decodeStar(c.input), c.result) << c.input;

    const std::string prefix = "id of a star should start with 'HIP-' or 'WDS-'";
    const std::string hip = "id of a star is not a valid Hipparcos number";
    const std::string wdsMessage =
        "id of a star is not a valid Washington Visual Double Star Catalog identifier (WDS-JHHMMm+DDMM)";
    struct Refusal {
        const char* input;
        // A reference, so the message strings must outlive the table; they are locals declared
        // before it.
        const std::string& message;
    };
    // A bare "HIP-" or "WDS-" gets the prefix message, not the one for its catalogue. 4294967297
    // is 2^32 + 1 and would turn into a valid 1 if it were cut to 32 bits before the range check.
    const Refusal refused[] = {
        {"", prefix},
        {"HIP-", prefix},
        {"WDS-", prefix},
        {"hip-12", prefix},
        {"TYC-4662-1092-1", prefix},
        {" HIP-12", prefix},
        {"HIP-300001", hip},
        {"HIP--5", hip},
        {"HIP-4294967297", hip}, // beyond 32 bits
        {"HIP-99999999999999999999999", hip},
        {"WDS-K18369+3847", wdsMessage},
        {"WDS-18369+38", wdsMessage},
        {"WDS-J18369+38470", wdsMessage},
    };
    for (const Refusal& r : refused) {
        try {
            (void)StarPosData::decodeStar(r.input);
            ADD_FAILURE() << r.input;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.what(), r.message) << r.input;
            EXPECT_EQ(e.kind(), 2) << r.input;
        }
    }
}

TEST(StarPosData, TextFormWithoutOptionalFields)
{
    StarPosData star;
    // 6h 45m 8.917s, -16d 42' 58.02" (Sirius, J2000), proper motion in declination -1.223"/yr.
    star.rightAscension.data() = (6 + 45 / 60.0 + 8.917 / 3600) * 3.141592653589793 / 12;
    // The minus applies to the whole sum, and in the printed form degrees, minutes and seconds
    // each carry it. The divisor is the number of degrees in a radian.
    star.declination.data() = -(16 + 42 / 60.0 + 58.02 / 3600) / 57.29577951308232;
    star.properMotionDec.data() = -1.223 / 206264.80624709636;
    star.magnitude = -1.46;
    star.epoch = 2000;
    const std::string t = text(star);
    // Only the leading digits of the seconds are compared, because the conversion through radians
    // can change the last ones.
    EXPECT_EQ(t.substr(0, 17), "( [ [ 6, 45, 8.91") << t;
    EXPECT_NE(t.find(" , HMS ] ), ( [ [ -16, -42, -58.0"), std::string::npos) << t;
    // The unset proper motions in right ascension and the parallax leave no group at all, while
    // the unset colour index prints as nan between magnitude and epoch.
    EXPECT_NE(t.find(" , DMS180 ] ), ( [ -1.2230000000000001E+00 , Arcsec ] ), -1.46, nan, 2000"),
              std::string::npos)
        << t;
}

TEST(StarPosData, TextFormWithAllFieldsAndNaN)
{
    StarPosData star;
    // NaN has no hours or minutes; both print as 2147483647, the largest 32-bit signed integer.
    star.rightAscension.data() = std::numeric_limits<double>::quiet_NaN();
    star.declination.data() = 3.141592653589793; // 180 degrees, printed as -180
    star.properMotionRACosDec = ScalarQuantity<double, Radian>(1 / 206264.80624709636, Radian());
    star.properMotionRA = ScalarQuantity<double, Radian>(2 / 206264.80624709636, Radian());
    star.parallax = ScalarQuantity<double, Radian>(0.5 / 206264.80624709636, Radian());
    star.colorIndexBV = 0.25;
    star.epoch = 1991.25;
    const std::string t = text(star);
    EXPECT_EQ(t.substr(0, 30), "( [ [ 2147483647, 2147483647, ") << t;
    EXPECT_NE(t.find("( [ [ -180, 0, 0 ] , DMS180 ] )"), std::string::npos) << t;
    // The values 1, 2 and 0.5 differ so that a swapped pair would show. The third group is the
    // declination proper motion, which was not set here and still prints, as zero.
    const std::string groups = ", ( [  1.0000000000000000E+00 , Arcsec ] ), ( [  2.0000000000000000E+00 , Arcsec ] ), "
                               "( [  0.0000000000000000E+00 , Arcsec ] ), ( [  5.0000000000000000E-01 , Arcsec ] ), "
                               "nan, 0.25, 1991.25";
    EXPECT_NE(t.find(groups), std::string::npos) << t;
}

} // namespace
} // namespace ambrix
