// The real DE405 and DE200 files against their JPL-style test points and against an
// independent reader (jplephem on the SPK file of the same records).
#include "casename.h"
#include "errorcapture.h"
#include "shareddata.h"
#include "tabulix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ambrix::test::sharedDataPath;
using tabulixtest::ErrorCapture;

// Tests that address bodies by NAIF code add TABULIX_USE_NAIFID to these flags; without it the
// target and centre numbers are the library's own.
constexpr int kAuDay = TABULIX_UNIT_AU | TABULIX_UNIT_DAY | TABULIX_UNIT_RAD;

struct TestPoint {
    double jd;
    int target;
    int centre;
    int coordinate;  // 1-based
    double value;
};

// Returns the points that follow the line starting with "EOT". A file that cannot be opened or has
// no such line gives an empty vector, and a line that does not parse is dropped silently, so the
// caller has to check the number of points.
std::vector<TestPoint> readTestPoints(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    // rfind with position 0 can match only at the start of the line. The loop also consumes the
    // EOT line itself, so the next getline returns the first line after it.
    while (std::getline(in, line) && line.rfind("EOT", 0) != 0) {
    }
    std::vector<TestPoint> points;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int denum;
        std::string date;
        TestPoint p;
        // denum and date are read only to step over their columns. A blank or short line makes the
        // chain of extractions fail and adds no point.
        if (fields >> denum >> date >> p.jd >> p.target >> p.centre >> p.coordinate >> p.value)
            points.push_back(p);
    }
    return points;
}

// Owns the open ephemeris and closes it when the test's scope ends, including the early return of
// a failed ASSERT. h is null when the file could not be opened, so each test checks it before use.
// Build it in place rather than copying it, since every instance closes its h.
struct Handle {
    t_tabulixbin* h;
    explicit Handle(const std::string& path) : h(tabulix_open(path.c_str())) {}
    ~Handle() { tabulix_close(h); }
};

struct TestPointCase {
    const char* ephemeris;
    const char* testpo;
    // Catches a reader that quietly dropped lines: without this count, a shorter or empty list of
    // points would still pass.
    std::size_t expectedPoints;
    bool prefetch;
};

class TestPoints : public ::testing::TestWithParam<TestPointCase> {};

// Every test point to 1e-13 AU (rad) in position (angles) and 1e-15 AU/day (rad/day)
// in velocity (rates), allowing two units in the last place of large angles.
TEST_P(TestPoints, AreReproduced)
{
    const TestPointCase c = GetParam();
    const std::string ephemeris = sharedDataPath(c.ephemeris);
    const std::string testpo = sharedDataPath(c.testpo);
    ASSERT_SHARED_DATA(ephemeris);
    ASSERT_SHARED_DATA(testpo);
    const std::vector<TestPoint> points = readTestPoints(testpo);
    ASSERT_EQ(points.size(), c.expectedPoints);
    ErrorCapture capture;
    Handle handle(ephemeris);
    ASSERT_NE(handle.h, nullptr) << capture.take();
    // The same points run with and without this call, and both runs must meet the same tolerances.
    if (c.prefetch) {
        ASSERT_EQ(tabulix_prefetch(handle.h), 1);
    }
    double maxPosition = 0.0, maxVelocity = 0.0, maxAngle = 0.0;
    for (const TestPoint& p : points) {
        double PV[6];
        // Order 1 asks for the position and its first derivative, three values each, which fills
        // the six elements of PV.
        ASSERT_EQ(tabulix_compute_order(handle.h, p.jd, 0.0, p.target, p.centre, kAuDay, 1, PV), 1)
            << capture.take();
        // Nutations: longitude, obliquity and their rates.
        int index = p.coordinate - 1;
        // Nutation has two angles, but PV keeps three places per derivative and the third angle is
        // zero. The rates therefore start at PV[3]: coordinate 3 goes to index 3 and coordinate 4
        // to index 4, while for other targets coordinate 3 is index 2.
        if (p.target == 14 && p.coordinate > 2)
            index = p.coordinate;
        const double difference = std::fabs(PV[index] - p.value);
        // With only two angles, the rates of target 14 begin at coordinate 3; for the other
        // targets they begin at coordinate 4.
        const bool rate = p.target == 14 ? p.coordinate > 2 : p.coordinate > 3;
        // The last factor is the spacing of doubles at 1. The relative term exceeds the fixed
        // 1e-13 only for values above about 225; an angle of 1000 rad, for example, is allowed
        // about 4.4e-13.
        const double tolerance = std::max(rate ? 1e-15 : 1e-13, 2.0 * std::fabs(p.value) * 2.220446049250313e-16);
        EXPECT_LE(difference, tolerance) << "jd " << p.jd << " target " << p.target << " centre " << p.centre
                                         << " coordinate " << p.coordinate;
        // These maxima feed only the printed summary and decide nothing. Angles are scaled by
        // their size because they can be large; angle rates are counted with the velocities.
        if (p.target >= 14 && !rate)
            maxAngle = std::max(maxAngle, difference / std::max(1.0, std::fabs(p.value)));
        else
            (rate ? maxVelocity : maxPosition) = std::max(rate ? maxVelocity : maxPosition, difference);
    }
    std::printf("%s: %zu points, max difference %.3g AU in position, %.3g AU/day or rad/day in rates, %.3g "
                "(relative to max(1, |angle|)) in angles\n",
                c.testpo, points.size(), maxPosition, maxVelocity, maxAngle);
}

INSTANTIATE_TEST_SUITE_P(
    DE, TestPoints,
    ::testing::Values(TestPointCase{"ephemeris/lnxp1959p2060.405", "ephemeris/testpo.405", 13000, false},
                      TestPointCase{"ephemeris/lnxp1959p2060.405", "ephemeris/testpo.405", 13000, true},
                      TestPointCase{"ephemeris/lnxp1959p2060.200", "ephemeris/testpo.200", 12400, false},
                      TestPointCase{"ephemeris/lnxp1959p2060.200", "ephemeris/testpo.200", 12400, true}),
    [](const auto& info) {
        // Two cases share each test point file, so the prefetch setting is part of the name to
        // tell them apart.
        return ::ambrix::test::caseName(info.index, info.param.testpo, info.param.prefetch ? "prefetched" : "from file");
    });

// jplephem on the SPK holding the same records (tests/tabulix/reference/make_jplephem_reference.py):
// positions to 1e-5 km, velocities to 1e-7 km/day, with NAIF codes and kilometres.
TEST(IndependentReader, StatesInKilometresAgreeWithJplephem)
{
    const std::string ephemeris = sharedDataPath("ephemeris/lnxp1959p2060.405");
    ASSERT_SHARED_DATA(ephemeris);
    std::ifstream in(std::string(TABULIX_TEST_REFERENCE_DIR) + "/de405_jplephem_km.txt");
    ASSERT_TRUE(in.good());
    ErrorCapture capture;
    Handle handle(ephemeris);
    ASSERT_NE(handle.h, nullptr) << capture.take();
    // Indexed directly by the first field of a reference line: 1 means the Moon (301) relative to
    // the Earth (399), 2 Mars's barycentre relative to the Sun, 3 the Earth relative to the
    // solar-system barycentre.
    const int pairs[4][2] = {{0, 0}, {301, 399}, {4, 10}, {399, 0}};
    std::string line;
    int cases = 0;
    double maxPosition = 0.0, maxVelocity = 0.0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int which;
        double jd0, fraction, expected[6];
        // A line holds the pair's index, the date in two parts and six expected values. The parts
        // are passed on separately, so the fraction is not rounded into the much larger day
        // number.
        fields >> which >> jd0 >> fraction;
        for (double& e : expected)
            fields >> e;
        double PV[6];
        const int flags = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_DAY;
        ASSERT_EQ(tabulix_compute_order(handle.h, jd0, fraction, pairs[which][0], pairs[which][1], flags, 1, PV), 1)
            << capture.take();
        for (int i = 0; i < 6; ++i) {
            const double difference = std::fabs(PV[i] - expected[i]);
            EXPECT_LE(difference, i < 3 ? 1e-5 : 1e-7) << line;
            (i < 3 ? maxPosition : maxVelocity) = std::max(i < 3 ? maxPosition : maxVelocity, difference);
        }
        ++cases;
    }
    // Without this count, a reference file with nothing but comments would pass, since the loop
    // would compare nothing.
    EXPECT_EQ(cases, 600);
    std::printf("jplephem: %d states, max difference %.3g km, %.3g km/day\n", cases, maxPosition, maxVelocity);
}

TEST(RealFile, HeaderAnswersOfDE405)
{
    const std::string ephemeris = sharedDataPath("ephemeris/lnxp1959p2060.405");
    ASSERT_SHARED_DATA(ephemeris);
    ErrorCapture capture;
    Handle handle(ephemeris);
    ASSERT_NE(handle.h, nullptr) << capture.take();

    double value = 0.0;
    EXPECT_EQ(tabulix_getconstant(handle.h, "AU", &value), 1);
    EXPECT_EQ(value, 149597870.691);
    EXPECT_EQ(tabulix_getconstant(handle.h, "EMRAT", &value), 1);
    EXPECT_NEAR(value, 81.30056, 1e-5);
    EXPECT_EQ(tabulix_getconstant(handle.h, "DENUM", &value), 1);
    EXPECT_EQ(value, 405.0);
    // An unknown name returns 0. The error count checked at the end of the test stays zero, so
    // this refusal, like the one for an index past the last constant, is silent.
    EXPECT_EQ(tabulix_getconstant(handle.h, "NOSUCH", &value), 0);

    // The file's constants, then EMRAT and AU.
    const int count = tabulix_getconstantcount(handle.h);
    EXPECT_EQ(count, 156 + 2);
    char name[64];
    // Indices start at 1, so with 158 constants EMRAT is number 157, AU is number 158, and 159 is
    // refused.
    EXPECT_EQ(tabulix_getconstantindex(handle.h, count - 1, name, &value), 1);
    EXPECT_STREQ(name, "EMRAT");
    EXPECT_EQ(tabulix_getconstantindex(handle.h, count, name, &value), 1);
    EXPECT_STREQ(name, "AU");
    EXPECT_EQ(value, 149597870.691);
    EXPECT_EQ(tabulix_getconstantindex(handle.h, count + 1, name, &value), 0);

    char version[1024];
    EXPECT_EQ(tabulix_getfileversion(handle.h, version), 1);
    EXPECT_STREQ(version, "DE405");
    EXPECT_EQ(tabulix_gettimescale(handle.h), 1);
    double first = 0.0, last = 0.0;
    int continuous = 0;
    EXPECT_EQ(tabulix_gettimespan(handle.h, &first, &last, &continuous), 1);
    EXPECT_EQ(first, 2436912.5);
    EXPECT_EQ(last, 2473488.5);
    EXPECT_EQ(continuous, 1);

    ASSERT_EQ(tabulix_getpositionrecordcount(handle.h), 11);
    const int targets[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 301, 10};
    for (int i = 1; i <= 11; ++i) {
        // centre and segtype start at -1 because 0 is an expected answer for them; starting from
        // 0, a call that left them unwritten would go unnoticed.
        int target = 0, centre = -1, frame = 0, segtype = -1;
        ASSERT_EQ(tabulix_getpositionrecordindex2(handle.h, i, &target, &centre, &first, &last, &frame, &segtype), 1);
        EXPECT_EQ(target, targets[i - 1]);
        // Record 10 is the Moon, stored relative to the Earth; the other ten are relative to the
        // solar-system barycentre.
        EXPECT_EQ(centre, i == 10 ? 399 : 0);
        EXPECT_EQ(frame, 1);
        EXPECT_EQ(segtype, 0);
        EXPECT_EQ(first, 2436912.5);
        EXPECT_EQ(last, 2473488.5);
    }
    int target = 0, frame = 0;
    EXPECT_EQ(tabulix_getorientrecordcount(handle.h), 1);
    EXPECT_EQ(tabulix_getorientrecordindex(handle.h, 1, &target, &first, &last, &frame), 1);
    EXPECT_EQ(target, 301);
    EXPECT_EQ(capture.count(), 0u);
}

TEST(RealFile, DE200HasNoLibrationsAndRefusesThem)
{
    const std::string ephemeris = sharedDataPath("ephemeris/lnxp1959p2060.200");
    ASSERT_SHARED_DATA(ephemeris);
    ErrorCapture capture;
    Handle handle(ephemeris);
    ASSERT_NE(handle.h, nullptr) << capture.take();
    EXPECT_EQ(tabulix_getorientrecordcount(handle.h), 0);
    char version[1024];
    EXPECT_EQ(tabulix_getfileversion(handle.h, version), 1);
    EXPECT_STREQ(version, "DE200");
    double PV[6];
    // The librations are asked for in two ways, here by NAIF code 301 through the orientation
    // function and below as target 15 of tabulix_compute_order. Both must return 0 with the same
    // message.
    EXPECT_EQ(tabulix_orient_order(handle.h, 2451545.0, 0.0, 301, TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY,
                                   0, PV),
              0);
    EXPECT_EQ(capture.take(), " The file doesn't have lunar librations.\n");
    EXPECT_EQ(tabulix_compute_order(handle.h, 2451545.0, 0.0, 15, 0, kAuDay, 1, PV), 0);
    EXPECT_EQ(capture.take(), " The file doesn't have lunar librations.\n");
}

// The 12-record excerpt holds the same records as the full file: identical states.
TEST(RealFile, ExcerptGivesTheSameStatesAsTheFullFile)
{
    const std::string full = sharedDataPath("ephemeris/lnxp1959p2060.405");
    const std::string excerpt = sharedDataPath("ephemeris/lnxp1999p2001.405");
    ASSERT_SHARED_DATA(full);
    ASSERT_SHARED_DATA(excerpt);
    ErrorCapture capture;
    Handle a(full), b(excerpt);
    ASSERT_NE(a.h, nullptr);
    ASSERT_NE(b.h, nullptr) << capture.take();
    double first, last;
    int continuous;
    ASSERT_EQ(tabulix_gettimespan(b.h, &first, &last, &continuous), 1);
    // The span is 384 days, which makes 32 days for each of the 12 records.
    EXPECT_EQ(first, 2451536.5);
    EXPECT_EQ(last, 2451920.5);
    // The first date of the excerpt is the last date of a record of the full file, which
    // the full file takes from that earlier record: start just after it.
    for (double date = first + 0.01; date <= last; date += 1.37) {
        // In the library's numbering these are Mercury, the Earth, the Moon, the Sun and the
        // Earth-Moon barycentre, each relative to the solar-system barycentre (12).
        for (int target : {1, 3, 10, 11, 13}) {
            // Order 3 gives position, velocity, acceleration and jerk, three values each. They are
            // compared exactly, since equal records and equal dates leave no room for a rounding
            // difference.
            double pa[12], pb[12];
            ASSERT_EQ(tabulix_compute_order(a.h, date, 0.0, target, 12, TABULIX_UNIT_KM | TABULIX_UNIT_SEC, 3, pa), 1);
            ASSERT_EQ(tabulix_compute_order(b.h, date, 0.0, target, 12, TABULIX_UNIT_KM | TABULIX_UNIT_SEC, 3, pb), 1);
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(pa[i], pb[i]);
        }
    }
    // Both ends of the span are inside; beyond them is refused.
    double PV[6];
    EXPECT_EQ(tabulix_compute_order(b.h, last, 0.0, 10, 3, kAuDay, 1, PV), 1);
    EXPECT_EQ(tabulix_compute_order(b.h, first, 0.0, 10, 3, kAuDay, 1, PV), 1);
    // 1e-6 day is about 0.09 s past the end. The message prints the time with six digits, so the
    // excess does not show in it.
    EXPECT_EQ(tabulix_compute_order(b.h, last, 1e-6, 10, 3, kAuDay, 1, PV), 0);
    EXPECT_EQ(capture.take(), "time 2.45192e+06 isn't in the interval [2451536.5 , 2451920.5] \n");
}

// The split of the date into two parts changes nothing beyond rounding; NAIF codes and
// the library's numbering give the same states.
TEST(RealFile, DateSplitsAndNumberingsAgree)
{
    const std::string ephemeris = sharedDataPath("ephemeris/lnxp1999p2001.405");
    ASSERT_SHARED_DATA(ephemeris);
    ErrorCapture capture;
    Handle handle(ephemeris);
    ASSERT_NE(handle.h, nullptr);
    struct Pair {
        int target, centre, naifTarget, naifCentre;
    };
    // Each row names one pair in both numberings. The flag matters because the same number can
    // mean different bodies: 3 is the Earth in the library's numbering but the Earth-Moon
    // barycentre as a NAIF code.
    const Pair pairs[] = {{10, 3, 301, 399}, {3, 12, 399, 0}, {4, 11, 4, 10}, {13, 12, 3, 0}, {11, 10, 10, 301}};
    for (const Pair& p : pairs) {
        double a[6], b[6], c[6];
        ASSERT_EQ(tabulix_compute_order(handle.h, 2451700.0, 0.375, p.target, p.centre, kAuDay, 1, a), 1);
        ASSERT_EQ(tabulix_compute_order(handle.h, 2451700.375, 0.0, p.target, p.centre, kAuDay, 1, b), 1);
        ASSERT_EQ(tabulix_compute_order(handle.h, 2451700.0, 0.375, p.naifTarget, p.naifCentre,
                                        TABULIX_USE_NAIFID | kAuDay, 1, c),
                  1);
        for (int i = 0; i < 6; ++i) {
            // a and b get the same date split differently, so rounding may differ slightly. a and
            // c get identical date parts and differ only in numbering, so they must match exactly.
            EXPECT_NEAR(a[i], b[i], 1e-15);
            EXPECT_EQ(a[i], c[i]);
        }
    }
    // Nutations and librations through the orientation function.
    double o[6], q[6];
    // Body 399 with the nutation flag must equal target 14; further down, body 301 without that
    // flag must equal target 15, the librations.
    ASSERT_EQ(tabulix_orient_order(handle.h, 2451700.0, 0.375, 399,
                                   TABULIX_USE_NAIFID | TABULIX_ORIENT_NUTATION | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 1,
                                   o),
              1);
    ASSERT_EQ(tabulix_compute_order(handle.h, 2451700.0, 0.375, 14, 0, kAuDay, 1, q), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(o[i], q[i]);
    // The unused third nutation angle has to be zero, not left unwritten.
    EXPECT_EQ(o[2], 0.0);
    ASSERT_EQ(tabulix_orient_order(handle.h, 2451700.0, 0.375, 301, TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY,
                                   1, o),
              1);
    ASSERT_EQ(tabulix_compute_order(handle.h, 2451700.0, 0.375, 15, 0, kAuDay, 1, q), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(o[i], q[i]);
    EXPECT_EQ(capture.count(), 0u);
}

// Acceleration and jerk of real records match central differences of the velocity
// and acceleration (catches a wrong power of the time scale factor).
TEST(RealFile, HigherDerivativesMatchDifferencesOfLowerOnes)
{
    const std::string ephemeris = sharedDataPath("ephemeris/lnxp1999p2001.405");
    ASSERT_SHARED_DATA(ephemeris);
    Handle handle(ephemeris);
    ASSERT_NE(handle.h, nullptr);
    const double h = 1e-3;  // days
    for (int target : {1, 10, 5}) {
        // The Moon (10) is taken relative to the Earth, Mercury and Jupiter relative to the Sun.
        const int centre = target == 10 ? 3 : 11;
        double minus[12], plus[12], mid[12];
        // The step goes into the second part of the date. Doubles near 2451600 are about 4.7e-10
        // apart, so adding h to the day number would round the step and disturb the quotient
        // below.
        ASSERT_EQ(tabulix_compute_order(handle.h, 2451600.0, 0.3 - h, target, centre, TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 3, minus), 1);
        ASSERT_EQ(tabulix_compute_order(handle.h, 2451600.0, 0.3 + h, target, centre, TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 3, plus), 1);
        ASSERT_EQ(tabulix_compute_order(handle.h, 2451600.0, 0.3, target, centre, TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 3, mid), 1);
        for (int k = 1; k <= 3; ++k)
            for (int i = 0; i < 3; ++i) {
                // Block k of mid is compared with the difference of block k-1. For k = 2 and i =
                // 0, mid[6], an acceleration, is set against (plus[3] - minus[3]) / 0.002, taken
                // from the velocities.
                const double difference = (plus[3 * (k - 1) + i] - minus[3 * (k - 1) + i]) / (2 * h);
                // The absolute term keeps the tolerance from vanishing for components close to
                // zero, where the relative term alone would be too strict.
                EXPECT_NEAR(mid[3 * k + i], difference, 1e-6 * std::fabs(mid[3 * k + i]) + 1e-9)
                    << "target " << target << " derivative " << k;
            }
    }
}

} // namespace
