// The criteria's decisions on the engine's airless geometry at 52.5 N 13.4 E
// through 2021 against the same rules evaluated here on Skyfield's altitudes
// and separations (reference/make_visibility_references.py) with the
// magnitudes of the applied laws, skipping samples within 0.01 degree or
// 0.01 magnitude of a threshold; the delay criterion daily against the rules
// on Skyfield's rise and set times.
#include "visibilityenginesupport.h"

#include "phenomena/visibility.h"
#include "phenomena/visibilityelongation.h"
#include "phenomena/visibilitytime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// The index counts steps of 10 minutes from the start of 2021, and the three angles are in
// degrees. The generated rows fill the fields by position, so their order must not change.
struct Sample {
    int target, index;
    double altitude, sunAltitude, separation;
};

const std::vector<Sample> kSamples{
#include "reference/visibilityreference.inc"
};

// The day counts from the start of 2021. A row with a nonzero skip is left out of the comparison,
// whatever its answer.
struct TimeDay {
    int target, day, answer, skip;
};

const std::vector<TimeDay> kTimeDays{
#include "reference/visibilitytimereference.inc"
};

using VisibilityEngine = SuiteEngine<&makeVisibilityEngine>;

bool near(double a, double b, double margin = 0.01) { return std::abs(a - b) < margin; }

double reduced(double degrees) { return visibility::reduceDeg180(degrees); }

// The expected answer of a criterion on the reference geometry and the
// magnitude, or -1 when the sample lies too near a threshold (or outside
// the samples the comparison covers).
using Rule = std::function<int(const Sample&, double magnitude)>;

// The altitude difference between target and Sun must reach a limit that depends on the magnitude.
// At magnitude -4 the limit is -2.47 + 4.92 = 2.45 degrees, at magnitude 1 it is -3.7. The
// coefficients are those in the engine's configuration and have to change with them.
int magnitudeArcusVisionis(const Sample& s, double m)
{
    const double av = -2.47 + -1.23 * m;
    const double d = reduced(s.altitude - s.sunAltitude);
    // An error of 0.01 in the magnitude alone moves the limit by 0.0123 degree, more than the
    // default margin, hence the wider 0.03 for this threshold.
    if (near(s.altitude, 0) || near(s.sunAltitude, 0) || near(d, av, 0.03))
        return -1;
    return s.altitude >= 0 && s.sunAltitude < 0 && d >= av;
}

int fixedArcusVisionis(const Sample& s, double)
{
    // Venus has its own value, as in the engine's configuration, where 299 maps to 6 and the
    // default is 8.
    const double a = s.target == 299 ? 6 : 8;
    const double h = s.altitude, hs = s.sunAltitude;
    if (near(s.separation, 10) || near(h, 0) || near(hs, -18) || near(hs, 0) || near(h - hs, a))
        return -1;
    // Tested before the night case: a target too close to the Sun or below the horizon stays
    // invisible however dark it is.
    if (s.separation < 10 || h < 0)
        return 0;
    if (hs <= -18)
        return 1;
    // With the target at 3 and the Sun at -4 degrees the difference is 7, enough for Venus but not
    // for Jupiter.
    return hs < 0 && h - hs >= a;
}

int elongation(const Sample& s, double)
{
    if (near(s.separation, 10) || near(s.altitude, 0) || near(s.sunAltitude, 0))
        return -1;
    return s.altitude >= 0 && s.sunAltitude < 0 && s.separation > 10;
}

// The order of the cases matters. A target that is down, a Sun that is up and full night are
// decided at any altitude; only twilight samples below 40 degrees are then left out.
int belokrylov(const Sample& s, double m)
{
    const double h = s.altitude, hs = s.sunAltitude;
    if (near(h, 0) || near(hs, 0) || near(hs, -18) || near(h, 40))
        return -1;
    if (h <= 0 || hs > 0)
        return 0;
    if (hs <= -18)
        return 1;
    if (h < 40)
        return -1; // the air mass would be asked: outside this comparison
    // The two branches do not meet at 4.2: one gives about -7.64 degrees and the other about
    // -12.14, so a tiny difference in magnitude could flip the answer.
    if (near(m, 4.2))
        return -1;
    // This is the altitude below which the Sun must lie. Magnitude -1.46 gives -2.47 + 1.80, about
    // -0.67 degree.
    double limit = m > 4.2 ? 15.62 - 6.61 * m : -2.47 - 1.23 * m;
    // Nearness to the Sun lowers the limit further. At a separation of 28 degrees the change is 30
    // * -0.0338, about -1.01 degrees.
    if (s.separation < 58)
        limit += (58 - s.separation) * -0.0338;
    if (near(hs, limit, 0.03))
        return -1;
    return hs < limit;
}

class VisibilityReference : public VisibilityEngine {
protected:
    // The engine's magnitude of each reference sample, in sample order.
    static const std::vector<double>& magnitudes()
    {
        // Computed on the first call and then kept for the later tests of the run. Entry k belongs
        // to kSamples[k], so the two must be indexed alike.
        static const std::vector<double> values = [] {
            const AppliedModel models = visibilityModels(*engine, "");
            std::vector<double> m;
            for (const Sample& s : kSamples)
                m.push_back(engine->getAppMagnitude(in2021(10.0 * s.index), referenceTarget(s.target),
                                                    berlinSurface(), models));
            return m;
        }();
        return values;
    }

    // Takes the targets one by one, drops the samples on which the rule gives no answer, and asks
    // the engine for the remaining dates in one list. Dates and expected answers are appended
    // together, so the position in the result identifies the sample.
    void compare(const std::string& criterion, const Rule& rule)
    {
        const AppliedModel models = visibilityModels(*engine, criterion);
        for (int code : {299, 599, 301, 0}) {
            std::vector<JulianDay<double, TT>> dates;
            std::vector<int> expected;
            for (std::size_t k = 0; k < kSamples.size(); ++k) {
                const Sample& s = kSamples[k];
                if (s.target != code)
                    continue;
                // Here k runs over all samples, not over the filtered list, because the magnitudes
                // are stored for every sample.
                const int answer = rule(s, magnitudes()[k]);
                if (answer < 0)
                    continue;
                dates.push_back(in2021(10.0 * s.index));
                expected.push_back(answer);
            }
            const std::vector<bool> found = engine->isVisible(dates, referenceTarget(code), berlinSurface(), models);
            // Must hold before the loop, which indexes expected and dates by the positions of
            // found.
            ASSERT_EQ(found.size(), expected.size());
            int visible = 0, differing = 0;
            for (std::size_t k = 0; k < found.size(); ++k) {
                visible += expected[k];
                if (static_cast<int>(found[k]) != expected[k]) {
                    ++differing;
                    ADD_FAILURE() << criterion << " target " << code << " date " << dates[k].date1() << " "
                                  << dates[k].date2() << " expected " << expected[k];
                }
            }
            // Guards against an empty agreement: a list without a single visible date would also
            // pass if the engine answered false throughout.
            EXPECT_GT(visible, 0) << criterion << " " << code;
            RecordProperty(criterion + "_" + std::to_string(code) + "_compared", std::to_string(found.size()));
            RecordProperty(criterion + "_" + std::to_string(code) + "_visible", std::to_string(visible));
            EXPECT_EQ(differing, 0) << criterion << " " << code;
        }
    }
};

TEST_F(VisibilityReference, MagnitudeArcusVisionisFollowsSkyfieldGeometry)
{
    compare("Visibility-MagnitudeArcusVisionis", magnitudeArcusVisionis);
}

TEST_F(VisibilityReference, FixedArcusVisionisFollowsSkyfieldGeometry)
{
    compare("Visibility-FixedArcusVisionis", fixedArcusVisionis);
}

TEST_F(VisibilityReference, ElongationFollowsSkyfieldGeometry) { compare("Visibility-Elongation", elongation); }

TEST_F(VisibilityReference, BelokrylovFollowsSkyfieldGeometry) { compare("Visibility-Belokrylov2011", belokrylov); }

TEST_F(VisibilityReference, TheExplicitElongationTestFollowsSkyfieldSeparations)
{
    const AppliedModel models = visibilityModels(*engine, "");
    // The criterion goes in as minus 10 degrees, converted to radians, while the expected flags
    // ask for a separation above 10 degrees.
    const ScalarQuantity<double, Radian> criterion(-10 * visibility::kRadiansPerDegree, Radian());
    for (int code : {299, 599, 301, 0}) {
        std::vector<JulianDay<double, TT>> dates;
        std::vector<bool> expected;
        // Unlike the rule for the configured criterion, this one does not look at altitudes, so
        // samples in daylight or below the horizon are compared too.
        for (const Sample& s : kSamples)
            if (s.target == code && !near(s.separation, 10)) {
                dates.push_back(in2021(10.0 * s.index));
                expected.push_back(s.separation > 10);
            }
        EXPECT_EQ(VisibilityElongation::isVisible(dates, referenceTarget(code), berlinSurface(), criterion, *engine,
                                                  models),
                  expected)
            << code;
    }
}

TEST_F(VisibilityReference, DelayCriterionFollowsSkyfieldRisesAndSets)
{
    // The rise/set search takes the nautical refraction; the check dates are airless.
    const AppliedModel models = visibilityModels(*engine, "Visibility-Time", {"Refraction-Nautical"});
    for (int code : {299, 599, 301, 0}) {
        std::vector<JulianDay<double, TT>> dates;
        std::vector<bool> expected;
        for (const TimeDay& d : kTimeDays)
            if (d.target == code && !d.skip) {
                // A day is 1440 minutes, so each check date falls at 0h TT; day 31 is 1 February.
                dates.push_back(in2021(1440.0 * d.day));
                expected.push_back(d.answer != 0);
            }
        // Too many skipped rows would make the comparison weak without making it fail.
        ASSERT_GT(dates.size(), 300u) << code;
        // The explicit 60 seconds and 15 minutes correspond to the accuracy of 1 and the default
        // of 15 in the engine's configuration. The query through the configured model below
        // depends on that match.
        const std::vector<bool> found =
            VisibilityTime::isVisible(dates, referenceTarget(code), berlinSurface(), ScalarQuantity<double, Second>(60, Second()),
                                      ScalarQuantity<double, Minute>(15, Minute()), *engine, models);
        EXPECT_EQ(found, expected) << code;
        // The configured model through the engine's query gives the same.
        if (code == 301) {
            EXPECT_EQ(engine->isVisible(dates, referenceTarget(code), berlinSurface(), models), expected);
        }
    }
}

} // namespace
} // namespace ambrix::test

namespace ambrix::test {
namespace {

// Holds only the other program's verdict, 1 for visible, and no geometry, so a disagreement cannot
// be traced to an angle from these rows.
struct SchaeferSample {
    int target, index, visible;
};

// Swiss Ephemeris' swe_vis_limit_mag (reference/make_schaefer_references.cpp).
const std::vector<SchaeferSample> kSwissEphemeris{
#include "reference/schaeferreference.inc"
};

// Two separate implementations of the visibility calculation are compared here, so the test asks
// for a share of equal answers rather than equality on each date, and near-threshold samples are
// not filtered out.
TEST_F(VisibilityReference, SchaeferAgreesWithSwissEphemerisOnMostSamples)
{
    const AppliedModel models =
        visibilityModels(*engine, "Visibility-Schaefer1993", {"Refraction-Bennett-G", "AirMass-Pickering2002"});
    for (int code : {299, 599}) {
        std::vector<JulianDay<double, TT>> dates;
        std::vector<int> expected;
        for (const SchaeferSample& s : kSwissEphemeris)
            if (s.target == code) {
                dates.push_back(in2021(10.0 * s.index));
                expected.push_back(s.visible);
            }
        // Also keeps the division for the share away from an empty list.
        ASSERT_GT(dates.size(), 1000u);
        const std::vector<bool> found = engine->isVisible(dates, Place(NaifIdBody(code)), berlinSurface(), models);
        int agree = 0, visible = 0;
        for (std::size_t k = 0; k < found.size(); ++k) {
            agree += static_cast<int>(found[k]) == expected[k];
            visible += found[k];
        }
        const double share = static_cast<double>(agree) / static_cast<double>(found.size());
        RecordProperty("agreement_" + std::to_string(code), std::to_string(share));
        std::printf("Schaefer against swe_vis_limit_mag, target %d: %d of %zu samples agree (%.2f %%), %d visible\n",
                    code, agree, found.size(), 100 * share, visible);
        // Of 1001 samples, at most 50 may differ: 951 / 1001 is just above 0.95, while 950 / 1001
        // falls below it.
        EXPECT_GE(share, 0.95) << code;
    }
}

} // namespace
} // namespace ambrix::test
