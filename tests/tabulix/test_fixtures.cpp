// States, orientations, time-scale differences, asteroids and angular momentum from
// fixture files whose coefficients encode known cubic polynomials: every order 0 to 3
// in every unit combination, in both byte orders, read from the file and prefetched.
#include "errorcapture.h"
#include "fixturehandle.h"
#include "fixturewriter.h"
#include "longdoublenear.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tabulixtest;

// Long double, so that the expected values are converted with more precision than the results
// being tested where the platform has a wider type.
constexpr long double kDay = 86400.0L;

// One kind of file. With components 3 the file stores positions alone and velocities come from
// differentiating the series; with 6 it stores a series for the velocity too. For unite,
// unitFactor takes 0 as AU and other values as km.
struct KindCase {
    const char* name;
    bool veskar;
    bool swapped;
    int components;
    int unite;
};

// Copies what distinguishes the kinds and leaves the rest at the defaults, so all kinds encode the
// same dates, bodies and constants.
FixtureSpec specOf(const KindCase& c)
{
    FixtureSpec spec;
    spec.veskar = c.veskar;
    spec.swapped = c.swapped;
    spec.components = c.components;
    spec.unite = c.unite;
    return spec;
}

// Barycentric value (file units, per day) of a body of the library's numbering.
long double bodyValue(const FixtureSpec& spec, int number, int j, int k, double JD0, double time)
{
    // Quantities count from 0 in the file's order, one less than the body's number: quantity 2 is
    // the Earth-Moon barycentre and quantity 9 the Moon as seen from the Earth.
    const auto P = [&](int q) { return polyValue(spec, q, j, k, JD0, time); };
    const long double emrat = spec.EMRAT;
    switch (number) {
    case 0:
    case 12: return 0.0L;
    case 13: return P(2);
    // The barycentre divides the Earth-Moon line by mass. With a ratio of 81.3 the Moon lies 81.3
    // / 82.3 = 0.988 of the distance on one side and the Earth 1 / 82.3 = 0.012 on the other, so
    // the two shares add up to the whole geocentric vector.
    case 10: return P(2) + P(9) * (emrat / (1 + emrat));
    case 3: return P(2) - P(9) * (1 / (1 + emrat));
    // Asteroids have no polynomial here and give 0; the tests of the asteroid block call polyValue
    // with their own quantities.
    default: return number > 2000000 ? 0.0L : P(number - 1);
    }
}

// Value of target t relative to centre c. The pair Moon and Earth is taken straight from the
// geocentric series: subtracting two barycentric positions gives the same in theory, but would
// bring in their rounding errors.
long double relativeValue(const FixtureSpec& spec, int t, int c, int j, int k, double JD0, double time)
{
    if (t == 10 && c == 3)
        return polyValue(spec, 9, j, k, JD0, time);
    if (t == 3 && c == 10)
        return -polyValue(spec, 9, j, k, JD0, time);
    return bodyValue(spec, t, j, k, JD0, time) - bodyValue(spec, c, j, k, JD0, time);
}

// Factor from the fixture's distance unit, per day, to the requested units at order k.
long double unitFactor(const FixtureSpec& spec, int flags, int k)
{
    // A DE file is in km; a VESKAR file is in AU when unite is 0. At most one of the two
    // conversions below applies, and none when the file has the unit asked for.
    const bool fileAU = spec.veskar && spec.unite == 0;
    long double factor = 1.0L;
    if ((flags & TABULIX_UNIT_KM) && fileAU)
        factor *= spec.AU;
    if ((flags & TABULIX_UNIT_AU) && !fileAU)
        factor /= spec.AU;
    // Derivative k is per day to the power k, so it is divided by 86400 k times: the position not
    // at all, the third derivative three times.
    if (flags & TABULIX_UNIT_SEC)
        for (int i = 0; i < k; ++i)
            factor /= kDay;
    return factor;
}

// The tolerance is relative, 1e-12 of the expected value, but never less than 1e-12 of magnitude.
// Without that floor a component that happens to be near zero would have to match almost exactly.
// A NaN result fails, since a comparison with NaN is false.
void expectNear(double got, long double expected, long double magnitude, const std::string& where)
{
    const long double tolerance = 1e-12L * std::max(std::fabs(expected), magnitude);
    EXPECT_LE(std::fabs(got - expected), tolerance) << where << ": got " << got << " expected " << (double)expected;
}

class States : public ::testing::TestWithParam<std::tuple<KindCase, bool>> {};

// For each kind of file, read directly and prefetched, asks 7 dates, 10 pairs, 4 unit choices and
// 4 orders, 1120 queries, and compares each component with the polynomial it was written from.
TEST_P(States, EveryOrderAndUnitMatchesThePolynomials)
{
    const KindCase kind = std::get<0>(GetParam());
    const bool prefetch = std::get<1>(GetParam());
    const FixtureSpec spec = specOf(kind);
    ErrorCapture capture;
    FixtureHandle handle(spec, prefetch);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    // Without this check a prefetch that failed would go unnoticed, and the file reader would
    // simply be tested twice.
    ASSERT_EQ(handle.prefetched(), prefetch);
    // Concurrent queries are declared possible on a prefetched handle, not on one that still reads
    // from the file.
    EXPECT_EQ(tabulix_isthreadsafe(handle.get()), prefetch ? 1 : 0);

    const double start = spec.start, step = spec.step;
    struct Date {
        double JD0, time;
    };
    // Both parts of a date count as one sum. The fourth date splits start + 40.3 = 2451576.8 into
    // 2451576 and about 0.8, the last has a negative second part, and the sixth reaches the end of
    // the file, start + 96, through its second part.
    const Date dates[] = {
        {start, 0.0},                 // first instant
        {start + step, 0.0},          // record boundary (the earlier record)
        {start + 8.0, 0.0},           // sub-interval boundary of the Moon (4 per record)
        {std::floor(start + 40.3), 0.3 + (start + 40.3 - std::floor(start + 40.3)) - 0.3},
        {start + 50.0, 0.625},        // two-part date
        {start + 3 * step - 5.0, 5.0},  // last instant
        {start + 70.0, -0.125},
    };
    // Besides plain bodies, the pairs cover Earth and Moon in both directions, each of them
    // against the barycentre and the Sun or Mars, and points 12 and 13, which have no series of
    // their own body.
    const int pairs[][2] = {{1, 12}, {10, 3}, {3, 10}, {3, 12}, {10, 12}, {11, 3}, {5, 11}, {13, 12}, {4, 10}, {12, 3}};
    const int units[] = {TABULIX_UNIT_AU | TABULIX_UNIT_DAY, TABULIX_UNIT_AU | TABULIX_UNIT_SEC,
                         TABULIX_UNIT_KM | TABULIX_UNIT_DAY, TABULIX_UNIT_KM | TABULIX_UNIT_SEC};
    // Widens the floor of the tolerance for VESKAR files in km: at order 0 it is 1e-12 * 1e8 =
    // 1e-4 km, against 1e-12 for the other kinds, before the conversion of units.
    const long double scale = spec.veskar && spec.unite != 0 ? 1e8L : 1.0L;
    // The floor shrinks by 100 with each derivative, as the higher ones are smaller; a single
    // floor would let wrong third derivatives pass.
    const long double magnitudes[4] = {1.0L, 1e-2L, 1e-4L, 1e-6L};
    for (const Date& d : dates)
        for (const auto& pair : pairs)
            for (int flags : units)
                for (int order = 0; order <= 3; ++order) {
                    double PV[13];
                    // The guard sits just after the last double of the order asked for: PV[3] at
                    // order 0, PV[12] at order 3, hence the 13 elements.
                    PV[3 * (order + 1)] = 12345.0;  // beyond the output: untouched
                    ASSERT_EQ(tabulix_compute_order(handle.get(), d.JD0, d.time, pair[0], pair[1], flags, order, PV), 1)
                        << capture.take();
                    EXPECT_EQ(PV[3 * (order + 1)], 12345.0);
                    for (int k = 0; k <= order; ++k)
                        for (int j = 0; j < 3; ++j) {
                            // Derivative k takes up PV[3 * k] to PV[3 * k + 2] and has a power of
                            // the time unit of its own, so the factor is worked out for each k.
                            const long double factor = unitFactor(spec, flags, k);
                            const long double expected = relativeValue(spec, pair[0], pair[1], j, k, d.JD0, d.time) * factor;
                            expectNear(PV[3 * k + j], expected, magnitudes[k] * scale * std::fabs(factor),
                                       std::string(kind.name) + " date " + std::to_string(d.JD0 + d.time) + " pair " +
                                           std::to_string(pair[0]) + "/" + std::to_string(pair[1]) + " flags " +
                                           std::to_string(flags) + " order " + std::to_string(order) + " k " +
                                           std::to_string(k) + " j " + std::to_string(j));
                        }
                }
    // Librations (Euler angles) through the orientation function, in radians per second.
    for (int order = 0; order <= 3; ++order) {
        // The angles are already in radians, so only the time unit is converted: derivative k is
        // divided by 86400 to the power k.
        double PV[12];
        ASSERT_EQ(tabulix_orient_order(handle.get(), start + 33.3, 0.0, 301,
                                       TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, order, PV),
                  1)
            << capture.take();
        for (int k = 0; k <= order; ++k)
            for (int j = 0; j < 3; ++j)
                expectNear(PV[3 * k + j],
                           polyValue(spec, kQuantityLibrations, j, k, start + 33.3, 0.0) / std::pow(kDay, (long double)k),
                           magnitudes[k] / std::pow(kDay, (long double)k), "librations");
    }
    EXPECT_EQ(capture.count(), 0u);
}

// Covers DE and VESKAR, both byte orders, 3 and 6 components and the three values of unite. With
// prefetching off and on this makes 14 tests.
const KindCase kKinds[] = {
    {"DE", false, false, 3, 0},          {"DESwapped", false, true, 3, 0},
    {"Veskar6AU", true, false, 6, 0},    {"Veskar6AUSwapped", true, true, 6, 0},
    {"Veskar3Km", true, false, 3, 1},    {"Veskar6KmSec", true, false, 6, 2},
    {"Veskar3KmSecSwapped", true, true, 3, 2},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, States, ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Bool()),
                         [](const auto& info) {
                             // The suffix keeps the two tests of a kind apart, since GoogleTest
                             // needs different names within a suite.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Prefetched" : "FromFile");
                         });

TEST(Nutations, OrientationGivesTheTwoAnglesAndTheirDerivatives)
{
    FixtureSpec spec;
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    // TABULIX_ORIENT_NUTATION selects the nutation angles. Without it the same call asks for Euler
    // angles, which the file has for the Moon but not for the Earth, as the refusals below show.
    const int flags = TABULIX_USE_NAIFID | TABULIX_ORIENT_NUTATION | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY;
    double PV[12];
    ASSERT_EQ(tabulix_orient_order(handle.get(), spec.start + 12.0, 0.75, 399, flags, 3, PV), 1) << capture.take();
    for (int k = 0; k <= 3; ++k) {
        for (int j = 0; j < 2; ++j)
            expectNear(PV[3 * k + j], polyValue(spec, kQuantityNutations, j, k, spec.start + 12.0, 0.75), 1e-6L, "nutation");
        // There are two angles but the groups keep their stride of three doubles, and the third is
        // filled with 0 at each order, not left as it was.
        EXPECT_EQ(PV[3 * k + 2], 0.0);
    }
    // Mars has no nutation angles; the Earth has no Euler angles here.
    EXPECT_EQ(tabulix_orient_order(handle.get(), spec.start + 12.0, 0.0, 499, flags, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Orientation for the target object 499 is not supported : Nutation angles.\n");
    EXPECT_EQ(tabulix_orient_order(handle.get(), spec.start + 12.0, 0.0, 399,
                                   TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0, PV),
              0);
    EXPECT_EQ(capture.take(), "Orientation for the target object 399 is not supported.\n");
    // TABULIX_UNIT_RAD is missing here: angles have no default unit, so the query is refused
    // instead of assuming one.
    EXPECT_EQ(tabulix_orient_order(handle.get(), spec.start + 12.0, 0.0, 14,
                                   TABULIX_ORIENT_NUTATION | TABULIX_UNIT_DAY, 0, PV),
              0);
    EXPECT_EQ(capture.take(), "Units for libration or nutations must be in radians\n");
}

// A date on a boundary belongs to the interval before it: the last sub-interval and the
// last record whose end it is. The later interval's coefficients are shifted by 1 to
// tell the two apart.
TEST(Boundaries, ADateOnABoundaryIsEvaluatedAtTheEndOfTheEarlierInterval)
{
    FixtureSpec spec;  // Mercury: 2 sub-intervals of 16 days per 32-day record
    Fixture fixture = writeFixture(spec);
    const std::int64_t R = fixture.layout.R;
    // Adds 1 to one coefficient, addressed by file record and by double within it, both from 0. A
    // constant term multiplies T0, which is 1 everywhere, so the value moves by exactly 1 over its
    // whole sub-interval and the other sub-intervals don't change.
    auto shift = [&](std::int64_t record, std::int64_t word) {
        const std::size_t offset = static_cast<std::size_t>(8 * (record * R + word));
        double value;
        std::memcpy(&value, fixture.bytes.data() + offset, 8);
        patchDouble(fixture.bytes, offset, value + 1.0, false);
    };
    // A record begins with two dates, then sub-interval 0 takes count coefficients for each of 3
    // components, so sub-interval 1 begins at 2 + count * 3.
    shift(2, 2 + spec.count * 3);  // record 1 (first data record), sub-interval 1, x component, T0
    shift(3, 2);                   // record 2, sub-interval 0, x component, T0
    ErrorCapture capture;
    FixtureHandle handle(fixture.bytes, false);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    // At start + 16 two sub-intervals of Mercury meet. The unshifted value is expected there, so
    // the date belongs to the first one, and a thousandth of a day later the shifted value takes
    // over.
    const struct {
        double date;
        long double shiftExpected;
    } cases[] = {{spec.start + 16.0, 0.0L}, {spec.start + 16.001, 1.0L}, {spec.start + 32.0, 1.0L},
                 {spec.start + 32.001, 1.0L}, {spec.start + 15.999, 0.0L}};
    for (const auto& c : cases) {
        double PV[3];
        ASSERT_EQ(tabulix_compute_order(handle.get(), c.date, 0.0, 1, 12, TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 0, PV), 1);
        // Target 1 relative to 12 in km per day is the stored series itself, without subtraction
        // or conversion, so the shift shows up unchanged.
        EXPECT_NEAR_LD(PV[0], polyValue(spec, 0, 0, 0, c.date, 0.0) + c.shiftExpected, 1e-12) << c.date;
    }
}

TEST(TimeScale, TTmTDBOfADEFileIsInSecondsAndOnlyTheValueChangesUnit)
{
    FixtureSpec spec;
    spec.timeScale = true;
    spec.thirteenth = true;
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    const double JD0 = spec.start + 20.0, time = 0.2;
    // The series is in seconds and its argument in days, so the rate is in seconds per day. Asking
    // for days divides the value by 86400 and leaves the rate alone: 43.2 s becomes 0.0005 day,
    // with the same rate.
    const long double value = polyValue(spec, kQuantityTimeScale, 0, 0, JD0, time);
    const long double rate = polyValue(spec, kQuantityTimeScale, 0, 1, JD0, time);
    double PV[6];
    ASSERT_EQ(tabulix_compute_order(handle.get(), JD0, time, 16, 0, TABULIX_UNIT_SEC, 1, PV), 1) << capture.take();
    expectNear(PV[0], value, 1.0L, "TT-TDB");
    expectNear(PV[3], rate, 1e-2L, "TT-TDB rate");
    ASSERT_EQ(tabulix_compute_order(handle.get(), JD0, time, 16, 0, TABULIX_UNIT_DAY, 1, PV), 1) << capture.take();
    expectNear(PV[0], value / kDay, 1.0L / kDay, "TT-TDB in days");
    expectNear(PV[3], rate, 1e-2L, "TT-TDB rate unchanged");
    // As the provider asks it: NAIF codes, flags 40, order 0; and the default units of tabulix_compute.
    ASSERT_EQ(tabulix_compute_order(handle.get(), JD0, time, 1000000001, 1000000000, 40, 0, PV), 1);
    expectNear(PV[0], value, 1.0L, "TT-TDB NAIF");
    // tabulix_compute takes no flags; for target 16 its result is in seconds.
    ASSERT_EQ(tabulix_compute(handle.get(), JD0, time, 16, 0, PV), 1);
    expectNear(PV[0], value, 1.0L, "TT-TDB compute");

    // The block holds one difference. In a TDB file that is TT-TDB, so target 17 is refused
    // although the block exists, with another message than a file without the block gives.
    EXPECT_EQ(tabulix_compute_order(handle.get(), JD0, time, 17, 0, TABULIX_UNIT_SEC, 0, PV), 0);
    EXPECT_EQ(capture.take(), " The file is not expressed in the TCB time scale.\n");
    EXPECT_EQ(tabulix_compute_order(handle.get(), JD0, time, 16, 0, TABULIX_UNIT_SEC | TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Units must include only one value : TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");

    // The 13th quantity counts in the record length only; the time-scale record is last.
    const int count = tabulix_getpositionrecordcount(handle.get());
    // Eleven bodies and the time-scale difference. Records count from 1, so the index count itself
    // is the last valid one.
    ASSERT_EQ(count, 12);
    int target, centre, frame;
    double first, last;
    ASSERT_EQ(tabulix_getpositionrecordindex(handle.get(), count, &target, &centre, &first, &last, &frame), 1);
    EXPECT_EQ(target, 1000000001);
    EXPECT_EQ(centre, 1000000000);
}

TEST(TimeScale, AFileWithoutTheBlockRefusesBothDifferences)
{
    FixtureSpec spec;
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr);
    double PV[3];
    // The absence of the block is reported ahead of any mismatch of time scale: target 17 gets
    // "doesn't have" here, not the "not expressed in the TCB" text of the test above.
    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 1, 0.0, 16, 0, TABULIX_UNIT_SEC, 0, PV), 0);
    EXPECT_EQ(capture.take(), " The file doesn't have TT-TDB data.\n");
    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 1, 0.0, 17, 0, TABULIX_UNIT_SEC, 0, PV), 0);
    EXPECT_EQ(capture.take(), " The file doesn't have TCG-TCB data.\n");
}

TEST(TimeScale, ATCBVeskarFileGivesTCGmTCB)
{
    // The flag also decides on prefetching, so the two passes cover a file in the machine's byte
    // order read directly and a swapped one prefetched.
    for (bool swapped : {false, true}) {
        FixtureSpec spec;
        spec.veskar = true;
        spec.swapped = swapped;
        spec.timeScale = true;
        // The constant TIMESC is 1 for TCB, but tabulix_gettimescale answers 2, and 1 for TDB.
        spec.timesc = 1;
        ErrorCapture capture;
        FixtureHandle handle(spec, swapped);
        ASSERT_NE(handle.get(), nullptr) << capture.take();
        EXPECT_EQ(tabulix_gettimescale(handle.get()), 2);
        double PV[12];
        ASSERT_EQ(tabulix_compute_order(handle.get(), spec.start + 5.0, 0.5, 1000000002, 1000000000,
                                        TABULIX_USE_NAIFID | TABULIX_UNIT_SEC, 1, PV),
                  1)
            << capture.take();
        expectNear(PV[0], polyValue(spec, kQuantityTimeScale, 0, 0, spec.start + 5.0, 0.5), 1.0L, "TCG-TCB");
        // The stored rate series of a six-component block.
        expectNear(PV[3], polyValue(spec, kQuantityTimeScale, 0, 1, spec.start + 5.0, 0.5), 1e-2L, "TCG-TCB rate");
        EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 5.0, 0.5, 16, 0, TABULIX_UNIT_SEC, 0, PV), 0);
        EXPECT_EQ(capture.take(), " The file is not expressed in the TDB time scale.\n");
        int target, centre, frame;
        double first, last;
        ASSERT_EQ(tabulix_getpositionrecordindex(handle.get(), 12, &target, &centre, &first, &last, &frame), 1);
        EXPECT_EQ(target, 1000000002);
    }
}

// The order of the asteroids matters to the test: asteroid 4 is second, so its polynomial is
// kQuantityAsteroid + 1, and 433 is third, + 2. Index 6 of the bodies counts from 0 and is number
// 7 in the library's numbering.
FixtureSpec blockSpec(bool swapped, int components)
{
    FixtureSpec spec;
    spec.veskar = true;
    spec.swapped = swapped;
    spec.components = components;
    spec.asteroidBlock = true;
    spec.asteroids = {1, 4, 433};
    spec.angularMomentumBlock = true;
    spec.angularMomentumBodies[6] = false;  // Uranus: no data
    return spec;
}

class Blocks : public ::testing::TestWithParam<std::tuple<bool, int, bool>> {};

// Compares the two optional blocks of a VESKAR file with their polynomials at orders 0 to 3, then
// checks how they refuse what they don't hold.
TEST_P(Blocks, AsteroidsAndAngularMomentumMatchThePolynomials)
{
    const auto [swapped, components, prefetch] = GetParam();
    const FixtureSpec spec = blockSpec(swapped, components);
    ErrorCapture capture;
    FixtureHandle handle(spec, prefetch);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    ASSERT_EQ(handle.prefetched(), prefetch);

    // Records: the bodies, then the asteroids in their order.
    ASSERT_EQ(tabulix_getpositionrecordcount(handle.get()), 14);
    // An asteroid is addressed as 2000000 plus its number. Their records follow those of the
    // eleven bodies, so with indices counted from 1 they are 12, 13 and 14.
    const int asteroidTargets[3] = {2000001, 2000004, 2000433};
    for (int i = 0; i < 3; ++i) {
        int target, centre, frame;
        double first, last;
        ASSERT_EQ(tabulix_getpositionrecordindex(handle.get(), 12 + i, &target, &centre, &first, &last, &frame), 1);
        EXPECT_EQ(target, asteroidTargets[i]);
        EXPECT_EQ(centre, 0);
    }

    const double JD0 = spec.start + 45.0, time = 0.3;
    for (int order = 0; order <= 3; ++order) {
        double PV[12];
        // Asteroid 4 relative to the barycentre, asteroid 433 relative to the Sun (NAIF codes).
        ASSERT_EQ(tabulix_compute_order(handle.get(), JD0, time, 2000004, 12, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, order, PV), 1)
            << capture.take();
        for (int k = 0; k <= order; ++k)
            for (int j = 0; j < 3; ++j)
                expectNear(PV[3 * k + j], polyValue(spec, kQuantityAsteroid + 1, j, k, JD0, time), 1e-6L, "asteroid 4");
        ASSERT_EQ(tabulix_compute_order(handle.get(), JD0, time, 2000433, 10,
                                        TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC, order, PV),
                  1)
            << capture.take();
        for (int k = 0; k <= order; ++k)
            for (int j = 0; j < 3; ++j) {
                // With TABULIX_USE_NAIFID the centre 10 is the Sun, which is number 11 in the
                // library's own numbering and so quantity 10; without the flag 10 would be the
                // Moon. The file is in AU per day, hence the factor AU over 86400 to the power k.
                const long double expected = (polyValue(spec, kQuantityAsteroid + 2, j, k, JD0, time) -
                                              polyValue(spec, 10, j, k, JD0, time)) *
                                             spec.AU / std::pow(kDay, (long double)k);
                expectNear(PV[3 * k + j], expected, 1e-6L * spec.AU / std::pow(kDay, (long double)k), "asteroid 433");
            }
        // Angular momentum of the Earth (NAIF 399) per day, and of Jupiter (library number 5) per second.
        ASSERT_EQ(tabulix_rotangmom_order(handle.get(), JD0, time, 399, TABULIX_USE_NAIFID | TABULIX_UNIT_DAY, order, PV), 1)
            << capture.take();
        for (int k = 0; k <= order; ++k)
            for (int j = 0; j < 3; ++j)
                expectNear(PV[3 * k + j], polyValue(spec, kQuantityAngularMomentum + 2, j, k, JD0, time), 1e-6L, "G/(mR^2) Earth");
        // Without the NAIF flag the number 5 is Jupiter, whose quantity is + 4; the same 5 with
        // the flag is refused below.
        ASSERT_EQ(tabulix_rotangmom_order(handle.get(), JD0, time, 5, TABULIX_UNIT_SEC, order, PV), 1) << capture.take();
        for (int k = 0; k <= order; ++k)
            for (int j = 0; j < 3; ++j) {
                // The angular momentum is itself a quantity per day, so even its value is divided
                // by 86400 once, and derivative k by 86400 to the power k + 1.
                const long double factor = std::pow(kDay, -(long double)(k + 1));
                expectNear(PV[3 * k + j], polyValue(spec, kQuantityAngularMomentum + 4, j, k, JD0, time) * factor,
                           1e-6L * factor, "G/(mR^2) Jupiter");
            }
    }
    double PV[3];
    EXPECT_EQ(tabulix_compute_order(handle.get(), JD0, time, 2000002, 0, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Can't find asteroid 2 in the ephemeris file\n");
    EXPECT_EQ(tabulix_rotangmom_order(handle.get(), JD0, time, 5, TABULIX_USE_NAIFID | TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Rotational angular momentum G/(mR^2) for the target object 5 is not supported.\n");
    // Uranus was left out of the block, which gives "not available", while a number the function
    // doesn't know gives "not supported".
    EXPECT_EQ(tabulix_rotangmom_order(handle.get(), JD0, time, 7, TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(),
              "Rotational angular momentum G/(mR^2) for the target object 7 is not available in the ephemeris file.\n");
    EXPECT_EQ(tabulix_rotangmom_order(handle.get(), JD0, time, 3, TABULIX_UNIT_DAY | TABULIX_UNIT_SEC, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Units must include TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
}

// Two byte orders, 3 or 6 components, and prefetching off or on make 8 tests. The name starts with
// the number of components, then adds what differs.
INSTANTIATE_TEST_SUITE_P(Veskar, Blocks,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(3, 6), ::testing::Bool()),
                         [](const auto& info) {
                             return std::to_string(std::get<1>(info.param)) + "Components" +
                                    (std::get<0>(info.param) ? "Swapped" : "") +
                                    (std::get<2>(info.param) ? "Prefetched" : "FromFile");
                         });

TEST(Blocks, AnEmptyAsteroidBlockAndMissingBlocksAreReported)
{
    FixtureSpec empty;
    empty.veskar = true;
    // A block without asteroids is still a block: the open succeeds and the search fails for the
    // number asked. A file without the block gets a message of its own further down.
    empty.asteroidBlock = true;
    ErrorCapture capture;
    FixtureHandle withEmpty(empty);
    ASSERT_NE(withEmpty.get(), nullptr) << capture.take();
    double PV[3];
    EXPECT_EQ(tabulix_compute_order(withEmpty.get(), empty.start + 1, 0.0, 2000001, 0, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Can't find asteroid 1 in the ephemeris file\n");

    FixtureSpec none;
    none.veskar = true;
    FixtureHandle withNone(none);
    ASSERT_NE(withNone.get(), nullptr) << capture.take();
    EXPECT_EQ(tabulix_compute_order(withNone.get(), none.start + 1, 0.0, 2000001, 0, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "The ephemeris file doesn't contain any asteroid\n");
    EXPECT_EQ(tabulix_rotangmom_order(withNone.get(), none.start + 1, 0.0, 3, TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "The ephemeris file doesn't contain any rotational angular momentum G/(mR^2)\n");

    FixtureSpec kind2 = blockSpec(false, 6);
    // A kind of asteroid data the library can't read is refused at the open, not at the first
    // query. The message contains the library's version, so the expected text has to follow it
    // when it changes.
    kind2.asteroidKind = 2;
    FixtureHandle withKind2(kind2);
    EXPECT_EQ(withKind2.get(), nullptr);
    EXPECT_EQ(capture.take(), "TABULIX library 4.0.0 does not support this type of asteroid : 2\n");
}

// FORMAT 1011: positions only, a time-scale block and an angular momentum block.
TEST(Blocks, Format1011)
{
    FixtureSpec spec;
    spec.veskar = true;
    spec.components = 3;
    spec.timeScale = true;
    spec.angularMomentumBlock = true;
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    // The spec never sets FORMAT: the fixture writer derives it from the blocks and components
    // chosen above, and the check makes sure the test covers the combination it is named after.
    double format = 0.0;
    ASSERT_EQ(tabulix_getconstant(handle.get(), "FORMAT", &format), 1);
    EXPECT_EQ(format, 1011.0);
    double PV[6];
    ASSERT_EQ(tabulix_compute_order(handle.get(), spec.start + 3, 0.0, 16, 0, TABULIX_UNIT_SEC, 1, PV), 1) << capture.take();
    expectNear(PV[0], polyValue(spec, kQuantityTimeScale, 0, 0, spec.start + 3, 0.0), 1.0L, "TT-TDB");
    // NAIF code 10 is the Sun, number 11 of the library, hence quantity + 10. PV[3] is the first
    // component of the derivative.
    ASSERT_EQ(tabulix_rotangmom_order(handle.get(), spec.start + 3, 0.0, 10, TABULIX_USE_NAIFID | TABULIX_UNIT_DAY, 1, PV), 1)
        << capture.take();
    expectNear(PV[3], polyValue(spec, kQuantityAngularMomentum + 10, 0, 1, spec.start + 3, 0.0), 1e-2L, "G/(mR^2) Sun");
    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 3, 0.0, 2000001, 0, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, PV), 0);
    EXPECT_EQ(capture.take(), "The ephemeris file doesn't contain any asteroid\n");
}

TEST(Constants, LookupEnumerationAndTexts)
{
    FixtureSpec spec;
    spec.veskar = true;
    spec.constants = {{"ABC", 7.0}, {"VERSIO", 10.5}, {"REDATE", 2013.0}};
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    double value = 0.0;
    // A name has to match as a whole: neither a beginning of ABC nor a longer name that begins
    // with it is found. ABCDEFG is also longer than the six characters to which the file's names
    // are padded.
    EXPECT_EQ(tabulix_getconstant(handle.get(), "AB", &value), 0);
    EXPECT_EQ(tabulix_getconstant(handle.get(), "ABCD", &value), 0);
    EXPECT_EQ(tabulix_getconstant(handle.get(), "ABCDEFG", &value), 0);
    EXPECT_EQ(tabulix_getconstant(handle.get(), "ABC", &value), 1);
    EXPECT_EQ(value, 7.0);
    // With room for 0 values the call still returns how many there are and writes nothing, so a
    // caller can ask for the size first.
    double untouched = -1.0;
    EXPECT_EQ(tabulix_getconstantvd(handle.get(), "ABC", &untouched, 0), 1);
    EXPECT_EQ(untouched, -1.0);
    EXPECT_EQ(tabulix_getconstantsd(handle.get(), "EMRAT", &value), 1);
    EXPECT_EQ(value, spec.EMRAT);

    char texts[2][1024];
    // Filled with another character so that the blanks found later must come from the call.
    std::memset(texts, 'x', sizeof(texts));
    EXPECT_EQ(tabulix_getconstantvs(handle.get(), "ABC", texts, 2), 1);
    EXPECT_STREQ(texts[0], " 7.0000000000000000E+00");
    // The text ends with its null character and the rest of the 1024 characters is filled with
    // blanks, so each element of the array has to be a full 1024 long.
    EXPECT_EQ(texts[0][1023], ' ');
    char text[1024];
    EXPECT_EQ(tabulix_getconstantss(handle.get(), "AU", text), 1);
    EXPECT_STREQ(text, " 1.4959787069999999E+08");  // the double nearest 149597870.7
    EXPECT_EQ(tabulix_getconstantss(handle.get(), "NONE", text), 0);

    // ABC, VERSIO, REDATE, UNITE, FORMAT, TIMESC, then EMRAT and AU.
    const int count = tabulix_getconstantcount(handle.get());
    // Three constants given here, three added by the fixture writer and two from fixed places in
    // the header. Indices run from 1 to this count, and the calls with 9 and 0 below check both
    // ends.
    ASSERT_EQ(count, 8);
    char name[64];
    EXPECT_EQ(tabulix_getconstantindex(handle.get(), 1, name, &value), 1);
    // Names from the file's list come back padded to six characters, whereas EMRAT and AU, which
    // aren't in that list, come without padding.
    EXPECT_STREQ(name, "ABC   ");
    EXPECT_EQ(name[7], ' ');
    EXPECT_EQ(tabulix_getconstantindex(handle.get(), 7, name, &value), 1);
    EXPECT_STREQ(name, "EMRAT");
    EXPECT_EQ(tabulix_getconstantindex(handle.get(), 8, name, &value), 1);
    EXPECT_STREQ(name, "AU");
    EXPECT_EQ(tabulix_getconstantindex(handle.get(), 9, name, &value), 0);
    EXPECT_EQ(tabulix_getconstantindex(handle.get(), 0, name, &value), 0);

    char version[1024];
    EXPECT_EQ(tabulix_getfileversion(handle.get(), version), 1);
    // VERSIO 10.5 gives 10E: the whole part is the year and the first decimal the letter, 1 for A
    // and so 5 for E.
    EXPECT_STREQ(version, "VESKAR10E");
    // The failed lookups above left no message: a missing constant is reported by the result 0
    // alone.
    EXPECT_EQ(capture.count(), 0u);
}

TEST(Constants, VersionTexts)
{
    struct Case {
        // A VERSIO such as 2013.0601 has to be told from one such as 17.1, which already is an
        // edition and gives 17A.
        std::vector<std::pair<std::string, double>> constants;
        int result;
        const char* text;
    } cases[] = {
        {{}, 0, ""},                                       // no VERSIO
        {{{"VERSIO", 2013.0601}}, 1, "VESKAR10E"},         // a release date, mapped to its edition
        {{{"VERSIO", 2010.0101}}, 1, "VESKAR10A"},
        {{{"VERSIO", 17.1}, {"REDATE", 2017.0}}, 1, "VESKAR17A"},
    };
    for (const Case& c : cases) {
        FixtureSpec spec;
        spec.veskar = true;
        spec.constants = c.constants;
        FixtureHandle handle(spec);
        ASSERT_NE(handle.get(), nullptr);
        // A text already in the buffer makes sure that the comparison below sees what the call
        // wrote.
        char version[1024] = "garbage";
        EXPECT_EQ(tabulix_getfileversion(handle.get(), version), c.result);
        EXPECT_STREQ(version, c.text);
    }
}

TEST(Constants, ADEFileWithMoreThan400Constants)
{
    FixtureSpec spec;
    // These are named by their index from 0, with the value 1000 + index, so a name paired with
    // the wrong value shows at once. EMRAT and AU bring the count to 574.
    spec.extraConstantsForDE = 572;
    spec.count = 13;  // a record long enough for the constants
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    EXPECT_EQ(tabulix_getconstantcount(handle.get()), 574);
    double value = 0.0;
    EXPECT_EQ(tabulix_getconstant(handle.get(), "C571", &value), 1);
    EXPECT_EQ(value, 1571.0);
    // C399 is the 400th constant and C571 the last, so the two lookups fall on either side of the
    // 400 named in the test's title.
    EXPECT_EQ(tabulix_getconstant(handle.get(), "C399", &value), 1);
    EXPECT_EQ(value, 1399.0);
    char version[1024];
    EXPECT_EQ(tabulix_getfileversion(handle.get(), version), 1);
    EXPECT_STREQ(version, "DE430");
    // The constants must not have displaced the data: a state is still read from the right place
    // in the longer records.
    double PV[6];
    ASSERT_EQ(tabulix_compute_order(handle.get(), spec.start + 3, 0.0, 4, 12, TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 1, PV), 1);
    expectNear(PV[0], polyValue(spec, 3, 0, 0, spec.start + 3, 0.0), 1.0L, "Mars");
}

TEST(Constants, AZeroHeaderAUIsAbsent)
{
    FixtureSpec spec;
    // As with EMRAT, a zero in the header means that the constant is missing. The open still
    // succeeds, and the lookup fails instead of handing out 0.
    spec.AU = 0.0;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr);
    double value = -1.0;
    EXPECT_EQ(tabulix_getconstant(handle.get(), "AU", &value), 0);
}

} // namespace
