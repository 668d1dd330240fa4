// The pure magnitude and scattering laws: the worked values, the branch
// bounds, the lunar phase table, and the planetary laws against Astronomy
// Engine's Illumination, which evaluates the same published laws.
#include "phenomena/magnitude.h"
#include "phenomena/magnitudeallen1976.h"
#include "phenomena/magnitudeastronomicalalmanac2013.h"
#include "phenomena/magnitudeliu2023.h"
#include "phenomena/magnitudemallama2018.h"
#include "phenomena/magnitudetabulix.h"
#include "phenomena/scatteringminnaert.h"

#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace ambrix::test {
namespace {

// Serves two ends: almanac returns it for a code without a law, and the tests pass it as a phase
// angle. As no comparison with NaN holds, a NaN result fails both EXPECT_EQ and EXPECT_NEAR, so a
// code missing from the table cannot pass unnoticed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The polynomial law of the Almanac table entered for code.
double almanac(int code, double deltaAu, double rAu, double alpha)
{
    // The first law that lists the code is taken. A planet and its barycentre may share one law,
    // as 599 and 5 do in the worked values.
    for (const magnitude::AlmanacLaw& law : magnitude::almanac2013Laws())
        if (std::find(law.codes.begin(), law.codes.end(), code) != law.codes.end()) {
            const auto& c = law.coefficients;
            // The number of coefficients is a template argument, so the run-time count has to
            // choose the instantiation. Any count other than 1, 2 or 3 takes all four
            // coefficients.
            switch (law.count) {
            case 1: return magnitude::polynomialLaw<1>({c[0]}, deltaAu, rAu, alpha);
            case 2: return magnitude::polynomialLaw<2>({c[0], c[1]}, deltaAu, rAu, alpha);
            case 3: return magnitude::polynomialLaw<3>({c[0], c[1], c[2]}, deltaAu, rAu, alpha);
            default: return magnitude::polynomialLaw<4>(c, deltaAu, rAu, alpha);
            }
        }
    // Venus needs a piecewise law, not one polynomial, so it has its own function. It is reached
    // after the search of the table found no entry.
    if (code == 299 || code == 2)
        return magnitude::venusAlmanac2013(deltaAu, rAu, alpha);
    return kNaN;
}

// One computed value with its expected value. A tolerance of 0 demands exact equality; 5e-6
// matches an expectation written to five decimals.
struct WorkedValue {
    const char* what;
    double computed;
    double expected;
    double tolerance;
};

// Each polynomial case is the polynomial in alpha plus 5 log10(r Delta). The first gives -0.5 +
// 0.02 * 10 + 0.0001 * 100 = -0.29, and 5 log10(2) = 1.50515 brings it to 1.21515. In the Saturn
// cases the ring tilt is the geometric mean of the two latitudes, sqrt(20 * 18) = 18.97 degrees
// for the first, and it is 0 when they have opposite signs. The Allen cases take the phase angle
// alone, without a distance term.
TEST(MagnitudeLaws, WorkedValues)
{
    // The astronomical unit in metres divided by 1000, because toAu takes kilometres.
    const double au = 1.495978707e11 / 1000; // km
    const WorkedValue cases[] = {
        {"three coefficients", magnitude::polynomialLaw<3>({-0.5, 0.02, 0.0001}, 2, 1, 10), 1.21515, 5e-6},
        {"four coefficients", magnitude::polynomialLaw<4>({1.0, 0.5, -0.01, 0.0002}, 2, 1, 10), 6.70515, 5e-6},
        {"1 au, alpha 0", magnitude::polynomialLaw<2>({-1.52, 0.016}, 1, 1, 0), -1.52, 0},
        {"km to au", magnitude::toAu(au), 1.0, 0},
        {"Jupiter", almanac(599, 4.2, 5.2, 10), -2.65374, 5e-6},
        {"Jupiter barycentre", almanac(5, 4.2, 5.2, 10), -2.65374, 5e-6},
        {"Venus", almanac(299, 1.0, 0.72, 90), -3.69987, 5e-6},
        {"Mercury", almanac(199, 1.0, 0.4, 60), -0.70618, 5e-6},
        {"Venus cubic at 163.6", magnitude::venusAlmanac2013(1, 1, 163.6), -0.69008, 5e-6},
        {"Venus linear at 170", magnitude::venusAlmanac2013(1, 1, 170), -0.754, 1e-12},
        {"Venus linear at 163.7", magnitude::venusAlmanac2013(1, 1, 163.7), 0.98 - 0.0102 * 163.7, 0},
        {"Venus linear at -1", magnitude::venusAlmanac2013(1, 1, -1), 0.98 + 0.0102, 0},
        {"Saturn rings", magnitude::saturnMallama2018(9.5, 8.6, 5, 20, 18), 0.18374, 5e-6},
        {"Saturn small phase", magnitude::saturnMallama2018(9.5, 8.6, 0.5, 10, 12), 0.28999, 5e-6},
        {"Saturn opposite sides", magnitude::saturnMallama2018(9.5, 8.6, 3, 10, -2), 0.72511, 5e-6},
        {"Saturn at both limits", magnitude::saturnMallama2018(9.5, 8.6, 6.5, 27, 27), -0.012422, 5e-7},
        {"Saturn latitude 0", magnitude::saturnMallama2018(9.5, 8.6, 3, 0, 12),
         -8.914 + 0.026 * 3 + 5 * std::log10(9.5 * 8.6), 1e-12},
        {"Saturn south face", magnitude::saturnMallama2018(9.5, 8.6, 5, -20, -18),
         magnitude::saturnMallama2018(9.5, 8.6, 5, 20, 18), 0},
        {"Allen 0", magnitude::moonAllen1976(0), -12.73, 0},
        {"Allen 30", magnitude::moonAllen1976(30), -11.94676, 5e-6},
        {"Allen 90", magnitude::moonAllen1976(90), -10.12756, 5e-6},
        {"Allen 120", magnitude::moonAllen1976(120), -8.78056, 5e-6},
        {"Allen 150", magnitude::moonAllen1976(150), -6.805, 5e-6},
        {"Allen 180", magnitude::moonAllen1976(180), -3.85096, 5e-6},
        {"H", magnitude::polynomialLaw<1>({10}, 1, 2, 37), 11.50515, 5e-6},
        {"mean opposition c0", magnitude::meanOppositionAbsolute(12, 2.5), 9.12984, 5e-6},
        {"mean opposition at r = a", magnitude::polynomialLaw<1>({magnitude::meanOppositionAbsolute(12, 2.5)}, 1.5,
                                                                2.5, 0),
         12.0, 1e-12},
        {"sum of terms", magnitude::sumTermsLaw(6, 10, 5, 0.8, 1.5), 7.27636, 5e-6},
        {"H-G at 0", magnitude::hgLaw(15, 0.15, 1.5, 2.5, 0), 17.87016, 5e-6},
        {"H-G at 20", magnitude::hgLaw(15, 0.15, 1.5, 2.5, 20), 18.86978, 5e-6},
        {"H-G at 1 au", magnitude::hgLaw(15, 0.15, 1, 1, 0), 15.0, 0},
        {"Minnaert v = 1", scattering::minnaertLaw(0.3, 0.8, 1), 0.3, 0},
        {"Minnaert v = 0.5, n = s = o", scattering::minnaertLaw(1, 1, 0.5), 1, 0},
    };
    // All cases run even after a failure, and the label names the one that failed.
    for (const WorkedValue& c : cases)
        EXPECT_NEAR(c.computed, c.expected, c.tolerance) << c.what;
}

TEST(MagnitudeLaws, VenusBranchBoundsAndNaN)
{
    // 163.6 is the cubic's last angle; NaN and negative angles take the linear law.
    const double cubic = ((1.3e-07 * 163.6 + 5.7e-05) * 163.6 + 0.0103) * 163.6 - 4.47;
    // Exact equality relies on the expected value being evaluated in the same nested order as the
    // law; a sum of separate powers could differ in the last bit.
    EXPECT_EQ(magnitude::venusAlmanac2013(1, 1, 163.6), cubic);
    EXPECT_EQ(magnitude::venusAlmanac2013(1, 1, 163.7), 0.98 - 0.0102 * 163.7);
    EXPECT_EQ(magnitude::venusAlmanac2013(1, 1, 0), -4.47);
    EXPECT_TRUE(std::isnan(magnitude::venusAlmanac2013(1, 1, kNaN)));
}

// The comparisons also show that these codes have a law, since almanac would otherwise return NaN,
// which is not equal to itself. The last line changes both the code and the angle: 999 at 10
// degrees and 9 at 100 degrees must agree.
TEST(MagnitudeLaws, OneCoefficientLawIgnoresThePhase)
{
    for (double alpha : {0.0, 45.0, 170.0})
        EXPECT_EQ(almanac(899, 29, 30, alpha), almanac(899, 29, 30, 0)) << alpha;
    EXPECT_EQ(almanac(999, 30, 31, 10), almanac(9, 30, 31, 100));
}

// Exactly 27 and 6.5 degrees are accepted, as the worked value at both limits shows; an excess of
// 0.0001 throws. Two equal latitudes make the tilt that same latitude, so 27.0001 twice lies just
// beyond the limit.
TEST(MagnitudeLaws, MallamaLimitsAreStrict)
{
    EXPECT_EQ(errorOf([] { magnitude::saturnMallama2018(9.5, 8.6, 5, 27.0001, 27.0001); }),
              "Magnitude-Mallama-2018 doesnot support beta of Saturn >27\u00B0");
    EXPECT_EQ(errorOf([] { magnitude::saturnMallama2018(9.5, 8.6, 6.5001, 10, 10); }),
              "Magnitude-Mallama-2018 doesnot support a phase of Saturn >6.5\u00B0");
    // The ring tilt is tested first.
    EXPECT_EQ(errorOf([] { magnitude::saturnMallama2018(9.5, 8.6, 7, 28, 28); }),
              "Magnitude-Mallama-2018 doesnot support beta of Saturn >27\u00B0");
    // NaN is not greater than 6.5, so it raises no error and passes through to the result.
    EXPECT_TRUE(std::isnan(magnitude::saturnMallama2018(9.5, 8.6, kNaN, 10, 10)));
}

// The table's argument x runs through a whole cycle: the waning branch has x = alpha and the
// waxing branch x = 360 - alpha. Copies shifted by 360 degrees extend it to -175 and 535, past
// both ends of the cycle.
TEST(MagnitudeLaws, LiuTableHasBothBranchesAcrossTheSeams)
{
    std::vector<double> angles, values;
    MagnitudeLiu2023::fillTable(angles, values);
    ASSERT_EQ(angles.size(), 79u);
    ASSERT_EQ(values.size(), 79u);
    EXPECT_EQ(angles.front(), -175);
    EXPECT_EQ(angles.back(), 535);
    EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
    // Sorted and without equal neighbours means strictly increasing, so no angle carries two
    // values.
    EXPECT_EQ(std::adjacent_find(angles.begin(), angles.end()), angles.end());
    // No 140 or 150 degree waxing row: neither 220 nor 210 nor -140 nor -150.
    for (double missing : {-150.0, -140.0, 210.0, 220.0})
        EXPECT_EQ(std::find(angles.begin(), angles.end(), missing), angles.end()) << missing;
    // Looks up a tabulated angle by exact comparison; x must be one of the rows.
    const auto at = [&](double x) { return values[std::find(angles.begin(), angles.end(), x) - angles.begin()]; };
    EXPECT_EQ(at(0), 1.0);
    EXPECT_EQ(at(360), 1.0);
    // The new Moon has a tiny positive value in place of 0, which keeps the logarithm finite.
    EXPECT_EQ(at(180), 1e-40);
    EXPECT_EQ(MagnitudeLiu2023::ipfNewMoon, 1e-40);
    EXPECT_EQ(at(90), 0.078);    // waning
    EXPECT_EQ(at(270), 0.0824);  // waxing
    // -90 is 270 - 360 and so repeats the waxing value; 450 is 90 + 360 and repeats the waning
    // one.
    EXPECT_EQ(at(-90), 0.0824);
    EXPECT_EQ(at(450), 0.078);
    EXPECT_EQ(at(140), 0.0093);
}

// The magnitude is 5 log10(Delta) + 0.23 - 2.5 log10(f), with f from the table. At 90 degrees
// waxing, f = 0.0824 adds 2.71018 to the distance part of -12.78030, which gives -10.07012.
TEST(MagnitudeLaws, LiuWorkedValues)
{
    std::vector<double> angles, values;
    MagnitudeLiu2023::fillTable(angles, values);
    // alpha0 is the phase angle at the date and alpha1 the one compared with it to find the
    // branch: a larger alpha1 means waning. The default delta is a distance in au near that of the
    // Moon from the Earth.
    const auto m = [&](double alpha0, double alpha1, double delta = 0.0025) {
        return MagnitudeLiu2023::magnitudeOf(angles, values, delta, alpha0, alpha1);
    };
    const double distance = 5 * std::log10(0.0025) + 0.23;
    const WorkedValue cases[] = {
        {"full Moon", m(0, 1), -12.78030, 5e-6},
        {"new Moon", m(180, 179), 87.21970, 5e-6},
        {"1 au, full", m(0, 1, 1.0), 0.23, 1e-15},
        {"90 waxing", m(90, 89), -10.07012, 5e-6},
        {"90 waning", m(90, 91), -10.01054, 5e-6},
        {"145 waxing", m(145, 144), -7.51609, 5e-6},
        {"145 waning", m(145, 146), -7.38526, 5e-6},
        {"5 waxing", m(5, 4), distance - 2.5 * std::log10(0.8935), 1e-12},
        {"5 waning", m(5, 6), distance - 2.5 * std::log10(0.8795), 1e-12},
        // Equal angles are not increasing: the waxing branch.
        {"alpha1 = alpha0", m(90, 90), -10.07012, 5e-6},
        // The Sun as observer: 0 and 0 give x = 360, reduced to 0.
        {"observer at the Sun", m(0, 0), -12.78030, 5e-6},
    };
    // At new Moon f = 1e-40 adds exactly 100 magnitudes to -12.78030, hence 87.21970.
    for (const WorkedValue& c : cases)
        EXPECT_NEAR(c.computed, c.expected, c.tolerance) << c.what;
    EXPECT_TRUE(std::isnan(m(kNaN, 10)));
}

// Astronomy Engine: TT Julian day, code, phase angle (deg), r (au), Delta (au), mag.
struct IlluminationRow {
    double jd;
    int code;
    double phase, helio, geo, mag;
};
// The rows are brace initialisers pulled in from the reference file, in the field order of
// IlluminationRow.
const IlluminationRow kIllumination[] = {
#include "reference/astronomy_engine_laws.inc"
};

TEST(MagnitudeLaws, AlmanacLawsEqualAstronomyEngineOnItsGeometry)
{
    // Largest deviation met, kept for the report. std::max(worst, x) keeps worst when x is NaN, so
    // a missing law shows up in the EXPECT_NEAR below and not in this figure.
    double worst = 0;
    std::size_t compared = 0;
    for (const IlluminationRow& row : kIllumination) {
        // Astronomy Engine takes the linear Venus law from 163.6 on.
        if (row.code == 299 && std::fabs(row.phase - 163.6) < 0.001)
            continue;
        // The geocentric distance goes first and the heliocentric second, the reverse of their
        // order in the row.
        const double mag = almanac(row.code, row.geo, row.helio, row.phase);
        worst = std::max(worst, std::fabs(mag - row.mag));
        EXPECT_NEAR(mag, row.mag, 1e-9) << row.code << " at " << row.jd;
        ++compared;
    }
    // Guards against a shortened reference file or a skip that catches too many rows, either of
    // which would let the loop pass with less compared.
    EXPECT_EQ(compared, 10000u);
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", worst);
    // Stores the worst deviation as a property in the test report, so that the margin below 1e-9
    // stays visible when the test passes.
    RecordProperty("worst", text);
}

} // namespace
} // namespace ambrix::test
