// Orientation of bodies from the rotational elements of pck00010.tpc, against a hand
// calculation of the IAU formulas with the kernel's values written out here.
#include "errorcapture.h"
#include "kerneltext.h"
#include "shareddata.h"
#include "txtkernel.h"
#include "txtpckorient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;
using ambrix::test::sharedDataPath;

constexpr double kDeg = M_PI / 180.0;

// Wraps a table as the lookup function that the orientation code asks for constants. The lambda
// holds a reference, so the table must outlive it; the tests use it within a single call.
ConstantLookup lookupIn(const TxtPckTable& table)
{
    return [&table](const char* name, double* values, int n) {
        return tabulix_txtpck_getconstant_vd(table, name, values, n);
    };
}

// The kernel is read anew for each test. If a fatal check in SetUp fails, GoogleTest does not run
// the test body, so the tests can rely on a filled table.
class Pck00010 : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = sharedDataPath("spice/pck00010.tpc");
        ASSERT_SHARED_DATA(path);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(tabulix_txtpck_load(file, path.c_str(), "KPL/PCK", table_), 1);
    }
    TxtPckTable table_;
};

// std::fmod keeps the sign of its argument: 370 gives 10, but -370 gives -10 and not 350. This
// matters for dates before J2000, where W is negative, since the expected angles must follow the
// same convention as the computed ones.
double reduce(double degrees)
{
    return std::fmod(degrees, 360.0);
}

// The Moon (IAU 2009 elements of pck00010.tpc): RA, DEC in degrees, W in degrees.
struct Angles {
    double ra, dec, w;
};

// Takes days from J2000. The pole and the 13 arguments E change per Julian century of 36525 days,
// while W changes per day, hence both T and d in the formulas. Right ascension and W add sines of
// E, declination adds cosines. The angles are returned in degrees and not reduced to one turn.
Angles moonByHand(double d)
{
    const double T = d / 36525.0;
    const double E0[13] = {125.045, 250.089, 260.008, 176.625, 357.529, 311.589, 134.963,
                           276.617, 34.226,  15.134,  119.743, 239.961, 25.053};
    const double E1[13] = {-1935.5364525, -3871.072905, 475263.3328725, 487269.629985, 35999.0509575,
                           964468.49931,  477198.869325, 12006.300765,  63863.5132425, -5806.6093575,
                           131.84064,     6003.1503825,  473327.79642};
    const double ra[13] = {-3.8787, -0.1204, 0.0700, -0.0172, 0.0, 0.0072, 0.0, 0.0, 0.0, -0.0052, 0.0, 0.0, 0.0043};
    const double de[13] = {1.5419, 0.0239, -0.0278, 0.0068, 0.0, -0.0029, 0.0009, 0.0, 0.0, 0.0008, 0.0, 0.0, -0.0009};
    const double pm[13] = {3.5610, 0.1208, -0.0642, 0.0158, 0.0252, -0.0066, -0.0047,
                           -0.0046, 0.0028, 0.0052, 0.0040, 0.0019, -0.0044};
    Angles a{269.9949 + 0.0031 * T, 66.5392 + 0.0130 * T, 38.3213 + 13.17635815 * d - 1.4e-12 * d * d};
    for (int j = 0; j < 13; ++j) {
        const double E = (E0[j] + E1[j] * T) * kDeg;
        a.ra += ra[j] * std::sin(E);
        a.dec += de[j] * std::cos(E);
        a.w += pm[j] * std::sin(E);
    }
    return a;
}

// Jupiter: the nutation-precession angles are those of its system (BODY5_...).
Angles jupiterByHand(double d)
{
    const double T = d / 36525.0;
    const double J0[5] = {99.360714, 175.895369, 300.323162, 114.012305, 49.511251};
    const double J1[5] = {4850.4046, 1191.9605, 262.5475, 6070.2476, 64.3};
    const double ra[5] = {0.000117, 0.000938, 0.001432, 0.000030, 0.002150};
    const double de[5] = {0.000050, 0.000404, 0.000617, -0.000013, 0.000926};
    // At J2000 T is 0, which leaves the constant terms and the series at the angles J0. Unlike the
    // Moon, W has no periodic terms here, so the loop below corrects the pole alone.
    Angles a{268.056595 - 0.006499 * T, 64.495303 + 0.002413 * T, 284.95 + 870.536 * d};
    for (int j = 0; j < 5; ++j) {
        const double J = (J0[j] + J1[j] * T) * kDeg;
        a.ra += ra[j] * std::sin(J);
        a.dec += de[j] * std::cos(J);
    }
    return a;
}

TEST_F(Pck00010, EulerAnglesMatchTheFormulasByHand)
{
    struct Case {
        const char* what;
        int body;
        double JD0, time;
        Angles (*byHand)(double);
    } cases[] = {
        {"Moon at J2000", 301, 2451545.0, 0.0, moonByHand},
        {"Moon in 2020", 301, 2459000.5, 0.25, moonByHand},
        {"Moon in 1950", 301, 2433282.5, 0.0, moonByHand},
        {"Jupiter at J2000", 599, 2451545.0, 0.0, jupiterByHand},
        {"Jupiter in 2030", 599, 2462502.5, 0.125, jupiterByHand},
    };
    ErrorCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stateType s{};
        ASSERT_EQ(tabulix_txtpck_orient_compute(lookupIn(table_), c.JD0, c.time, c.body, 0, s), 1) << capture.take();
        // The epoch is subtracted before the fraction of a day is added, which keeps digits that a
        // full Julian date would lose: 2459000.5 - 2451545 = 7455.5, plus 0.25 gives 7455.75 days.
        const Angles a = c.byHand((c.JD0 - 2451545.0) + c.time);
        // W grows by 13 to 870 degrees a day: a few 1e-12 degrees of rounding.
        EXPECT_NEAR(s.v[0][0], reduce(a.ra + 90.0) * kDeg, 1e-13);
        // The pole enters as the Euler angles RA + 90 and 90 - DEC, and W is the third, the turn
        // about the pole.
        EXPECT_NEAR(s.v[0][1], reduce(90.0 - a.dec) * kDeg, 1e-13);
        // In the last Jupiter case W exceeds 9.5 million degrees, where neighbouring doubles lie
        // about 2e-9 degrees, or 3e-11 radians, apart. The tolerance must be wider than for the
        // pole.
        EXPECT_NEAR(s.v[0][2], reduce(a.w) * kDeg, 1e-9);
    }
}

TEST_F(Pck00010, RatesAgreeWithDifferencesOfTheAngles)
{
    ErrorCapture capture;
    for (int body : {301, 399, 599, 899, 401}) {
        SCOPED_TRACE(body);
        // The step h is in days, like time, so the quotient over 2h can be compared directly with
        // rates in radians per day.
        const double JD0 = 2459000.5, time = 0.3, h = 1e-3;
        stateType s{}, before{}, after{};
        ASSERT_EQ(tabulix_txtpck_orient_compute(lookupIn(table_), JD0, time, body, 1, s), 1) << capture.take();
        ASSERT_EQ(tabulix_txtpck_orient_compute(lookupIn(table_), JD0, time - h, body, 0, before), 1);
        ASSERT_EQ(tabulix_txtpck_orient_compute(lookupIn(table_), JD0, time + h, body, 0, after), 1);
        for (int i = 0; i < 3; ++i) {
            double difference = after.v[0][i] - before.v[0][i];
            // The angles are reduced to one turn, so W can jump between the two dates. From 6.28
            // to 0.01 the raw difference is -6.27; it rounds to -1 turn, and taking that away
            // leaves about 0.013. This holds as long as the true change stays below half a turn;
            // Jupiter turns less than 2 degrees in 2h.
            difference -= 2 * M_PI * std::round(difference / (2 * M_PI));
            EXPECT_NEAR(s.v[1][i], difference / (2 * h), 1e-8 + 1e-6 * std::fabs(s.v[1][i])) << i;
        }
    }
}

TEST(TextPckOrientation, ConstantCoefficientsAtJ2000AndRefusals)
{
    TxtPckTable table;
    const std::string text = "KPL/PCK\n\\begindata\n"
                             "BODY1000_POLE_RA = ( 10 5 )\nBODY1000_POLE_DEC = ( 20 )\nBODY1000_PM = ( 30 2 )\n"
                             "BODY2000_POLE_RA = ( 10 )\nBODY2000_POLE_DEC = ( 20 )\n"
                             "BODY3000_POLE_RA = ( 10 )\nBODY3000_POLE_DEC = ( 20 )\nBODY3000_PM = ( 30 )\n"
                             "BODY3000_NUT_PREC_RA = ( 1 2 )\nBODY3000_NUT_PREC_ANGLES = ( 0 1 )\n";
    ASSERT_EQ(parseKernelText(table, text, "KPL/PCK", "fixture.tpc"), 1);

    ErrorCapture capture;
    stateType s{};
    ASSERT_EQ(tabulix_txtpck_orient_compute(lookupIn(table), 2451545.0, 0.0, 1000, 1, s), 1);
    // With the constant terms alone the angles are 10 + 90 = 100, 90 - 20 = 70 and 30 degrees.
    EXPECT_NEAR(s.v[0][0], 100.0 * kDeg, 1e-15);
    EXPECT_NEAR(s.v[0][1], 70.0 * kDeg, 1e-15);
    EXPECT_NEAR(s.v[0][2], 30.0 * kDeg, 1e-15);
    // The pole's rate is given per century and must be divided by 36525 to be per day, whereas the
    // 2 of the prime meridian is already per day. The declination has no second coefficient, so
    // its rate must be exactly zero.
    EXPECT_NEAR(s.v[1][0], 5.0 / 36525.0 * kDeg, 1e-18);
    EXPECT_NEAR(s.v[1][1], 0.0, 0.0);
    EXPECT_NEAR(s.v[1][2], 2.0 * kDeg, 1e-16);

    // Body 2000 lacks the prime meridian and body 4000 has no constants at all. Body 3000 has two
    // nutation terms but a single pair of angle coefficients, ( 0 1 ), where two pairs are needed.
    // Body 1000 is complete and is refused for its order.
    struct Refusal {
        int body;
        int order;
        std::string message;
    } refusals[] = {
        {2000, 0, "Orientation for the target object 2000 is not available in the ephemeris file.\n"},
        {4000, 0, "Orientation for the target object 4000 is not available in the ephemeris file.\n"},
        {3000, 0, "Wrong size for the array BODY3000_NUT_PREC_ANGLES.\n"},
        {1000, 2, "order>=2 is not supported for the orientation using a text PCK files"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.body);
        EXPECT_EQ(tabulix_txtpck_orient_compute(lookupIn(table), 2451545.0, 0.0, r.body, r.order, s), 0);
        EXPECT_EQ(capture.take(), r.message);
    }
}

TEST(TextPckOrientation, LongListsAreRefusedNotCut)
{
    std::string list;
    // Makes 101 values, one more than the limit. They are all zero, so cutting the list would not
    // change the angles; the refusal is the sign that the length was checked.
    for (int i = 0; i < 101; ++i)
        list += " 0";
    const std::string text = "KPL/PCK\n\\begindata\nBODY7_POLE_RA = (" + list + " )\nBODY7_POLE_DEC = ( 1 )\n"
                             "BODY7_PM = ( 1 )\n";
    TxtPckTable table;
    ASSERT_EQ(parseKernelText(table, text, "KPL/PCK", "fixture.tpc"), 1);
    ErrorCapture capture;
    stateType s{};
    EXPECT_EQ(tabulix_txtpck_orient_compute(lookupIn(table), 2451545.0, 0.0, 7, 0, s), 0);
    EXPECT_EQ(capture.take(), "The constant BODY7_POLE_RA has 101 values; at most 100 are supported.\n");
}

} // namespace
