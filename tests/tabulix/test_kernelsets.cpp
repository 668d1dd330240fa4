// Kernel sets of mixed kinds through the public interface: states through direct,
// Earth-Moon and chained links, orientations from binary PCK (through frame kernels)
// and from text PCK constants, constants, records, time scale and span, version,
// meta-kernels, bad kernels, and queries from several threads.
#include "errorcapture.h"
#include "shareddata.h"
#include "tabulix.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using ambrix::test::sharedDataPath;
using ambrix::test::TempDir;
using tabulixtest::ErrorCapture;

// Without TABULIX_USE_NAIFID a request uses the library's own numbers, so the same body is written
// differently: the Earth is 399 here and 3 there, the Sun 10 here and 11 there. Mixing a flag set
// with the other numbering asks for a different body.
constexpr int kNaifKmSec = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC;
constexpr int kNaifRadSec = TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_SEC;
constexpr int kNaifRadDay = TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY;
// Radians in one degree; the orientation tests write their expected angles in degrees and multiply
// by this.
constexpr double kDeg = M_PI / 180.0;

std::string spice(const char* name)
{
    return sharedDataPath(std::string("spice/") + name);
}

std::string ephemeris(const char* name)
{
    return sharedDataPath(std::string("ephemeris/") + name);
}

// Owns one handle opened on a list of files and closes it at the end of the scope. A refused open
// leaves a null handle, which the tests check through get(); the destructor hands h_ to
// tabulix_close in that case too. The order of the paths is the order of opening, and several
// tests depend on it.
class Set {
public:
    // Braces such as Set{a, b} choose this constructor, and so does a single path in braces. The
    // temporary vector lives until the delegated constructor has returned.
    explicit Set(std::initializer_list<std::string> paths) : Set(std::vector<std::string>(paths)) {}
    explicit Set(const std::vector<std::string>& paths)
    {
        // These pointers borrow the characters of the strings in paths, so they are good for the
        // open call and must not be kept after the constructor ends.
        std::vector<const char*> names;
        for (const std::string& p : paths)
            names.push_back(p.c_str());
        h_ = tabulix_open_array(static_cast<int>(names.size()), names.data());
    }
    ~Set() { tabulix_close(h_); }
    // A copy would hold the same handle, and both destructors would close it.
    Set(const Set&) = delete;
    Set& operator=(const Set&) = delete;
    t_tabulixbin* get() const { return h_; }

private:
    t_tabulixbin* h_ = nullptr;
};

// Reference lines of tests/tabulix/reference/kernelset_jplephem.txt (see the script beside it).
std::vector<std::vector<double>> reference(const std::string& kind)
{
    // Each line of the file is a kind word followed by numbers, and the rows of the wanted kind
    // come back in file order. In a row, r[0] and r[1] are the two parts of the date, r[2] to r[4]
    // the position or angles, and r[5] to r[7] the rates where a test reads them. A file that
    // can't be opened gives no rows, which the callers catch by asserting the number of rows
    // before they index.
    std::vector<std::vector<double>> rows;
    std::ifstream in(std::string(TABULIX_TEST_REFERENCE_DIR) + "/kernelset_jplephem.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string k;
        words >> k;
        if (k != kind)
            continue;
        std::vector<double> row;
        double x;
        // Extraction stops at the end of the line or at the first word that is not a number, so
        // the row keeps what was read up to there.
        while (words >> x)
            row.push_back(x);
        rows.push_back(row);
    }
    return rows;
}

// Difference of two angles brought into the range from -pi to pi, so that values a full turn apart
// count as equal. For a = 6.28 and b = 0.01, fmod leaves 6.27, which is above pi, and taking off 2
// pi gives about -0.0132.
double angleDifference(double a, double b)
{
    // fmod keeps the sign of its first argument, so the result lies between -2 pi and 2 pi and one
    // correction in either direction is enough.
    double d = std::fmod(a - b, 2 * M_PI);
    if (d > M_PI)
        d -= 2 * M_PI;
    if (d < -M_PI)
        d += 2 * M_PI;
    return d;
}

TEST(KernelSetStates, EarthRelativeToTheSunThroughThreeSegmentsAgreesWithTheDEBinary)
{
    const std::string spk = ephemeris("de405_1999_2001.bsp");
    const std::string binary = ephemeris("lnxp1999p2001.405");
    ASSERT_SHARED_DATA(spk);
    ASSERT_SHARED_DATA(binary);
    // Declared before the sets, so that the message of a failed open is there for the assertion to
    // print.
    ErrorCapture capture;
    // Text kernels in the same set change nothing for the states.
    Set set{spk, spice("pck00010.tpc"), spice("de-403-masses.tpc")};
    Set de{binary};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    ASSERT_NE(de.get(), nullptr);
    for (double date : {2451545.0, 2451700.25, 2451900.125}) {
        SCOPED_TRACE(date);
        double pv[6], ref[6];
        // Earth (399) relative to the Sun (10): 399 -> 3 -> 0 <- 10.
        ASSERT_EQ(tabulix_compute_order(set.get(), date, 0.0, 399, 10, kNaifKmSec, 1, pv), 1) << capture.take();
        // The DE binary is asked in the library's numbering, 3 relative to 11, for the same pair
        // as the kernel set above, and serves as the reference.
        ASSERT_EQ(tabulix_compute_order(de.get(), date, 0.0, 3, 11, TABULIX_UNIT_KM | TABULIX_UNIT_SEC, 1, ref), 1);
        for (int i = 0; i < 3; ++i) {
            // The tolerances are in the units of the request: 1e-6 km is one millimetre, and
            // velocities agree to 1e-12 km/s.
            EXPECT_NEAR(pv[i], ref[i], 1e-6);
            EXPECT_NEAR(pv[i + 3], ref[i + 3], 1e-12);
        }
        // The library's numbering gives the same chain.
        double numbered[6];
        ASSERT_EQ(tabulix_compute_order(set.get(), date, 0.0, 3, 11, TABULIX_UNIT_KM | TABULIX_UNIT_SEC, 1, numbered),
                  1);
        // Compared exactly, not within a tolerance: the same segments added in the same way must
        // give the same bits.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(numbered[i], pv[i]);
        // In astronomical units, with the AU of the masses kernel.
        double au[3];
        // Order 0 writes three components only, so a buffer of three is enough; order 1 needs six.
        ASSERT_EQ(tabulix_compute_order(set.get(), date, 0.0, 3, 11, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, au), 1);
        EXPECT_NEAR(au[0], pv[0] / 149597870.691, 1e-15);
    }
    double pv[3];
    // A body relative to itself is answered with success and a zero vector. The second request
    // does the same with the arbitrary number 123456, so the answer doesn't hang on the body being
    // known.
    EXPECT_EQ(tabulix_compute_order(set.get(), 2451545.0, 0.0, 399, 399, kNaifKmSec, 0, pv), 1);
    EXPECT_EQ(pv[0], 0.0);
    EXPECT_EQ(tabulix_compute_order(set.get(), 2451545.0, 0.0, 123456, 123456, kNaifKmSec, 0, pv), 1);
}

TEST(KernelSetStates, WithoutAnAstronomicalUnitOnlyKilometresWork)
{
    Set set{ephemeris("de405_1999_2001.bsp")};
    ASSERT_NE(set.get(), nullptr);
    ErrorCapture capture;
    double pv[3];
    // The SPK kernel alone brings no AU constant, so a request in astronomical units fails with a
    // message, while the same request in kilometres succeeds.
    EXPECT_EQ(tabulix_compute_order(set.get(), 2451545.0, 0.0, 3, 11, TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 0, pv), 0);
    EXPECT_EQ(capture.take(), "Astronomical unit is not available in the ephemeris file\n");
    EXPECT_EQ(tabulix_compute_order(set.get(), 2451545.0, 0.0, 3, 11, TABULIX_UNIT_KM | TABULIX_UNIT_DAY, 0, pv), 1);
    double value = 0.0;
    // A constant that is missing returns 0 without a message. The first comparison in the loop
    // below would fail otherwise, since take() would return that message as well.
    EXPECT_EQ(tabulix_getconstant(set.get(), "AU", &value), 0);
    EXPECT_EQ(tabulix_getconstant(set.get(), "EMRAT", &value), 0);
    // Numbers the kernel set refuses.
    struct Refusal {
        int target, centre;
        const char* message;
    } refusals[] = {
        {14, 0, "Target object 14 is not supported or is not available in the file.\n"},
        {2000000, 0, "Target object 2000000 is not supported or is not available in the file.\n"},
        {15, 0, "Target object 15 is not supported or is not available in the file.\n"},
        {3, 99, "Center object 99 is not supported  or is not available in the file.\n"},
    };
    // The whole text is compared, including the double space in the centre message. This works
    // because take() hands over only what was reported since the previous take().
    for (const Refusal& r : refusals) {
        EXPECT_EQ(tabulix_compute_order(set.get(), 2451545.0, 0.0, r.target, r.centre, TABULIX_UNIT_KM | TABULIX_UNIT_SEC,
                                        0, pv),
                  0);
        EXPECT_EQ(capture.take(), r.message);
    }
}

TEST(KernelSetStates, PhobosRelativeToTheEarthThroughAChainOfSegments)
{
    ErrorCapture capture;
    // The chain needs segments of both kernels: the test asks for a moon of Mars relative to the
    // Earth, so a link has to cross from one system to the other through common centres.
    Set set{spice("mar097.bsp"), spice("de438s.bsp")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    const auto rows = reference("phobos");
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& r : rows) {
        SCOPED_TRACE(r[1]);
        double pv[6];
        // The date goes in as two parts, r[0] and r[1], as in the reference file. The fraction
        // keeps digits that a single double near 2.4 million days would lose.
        ASSERT_EQ(tabulix_compute_order(set.get(), r[0], r[1], 401, 399, kNaifKmSec, 1, pv), 1) << capture.take();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(pv[i], r[2 + i], 2e-6);
            EXPECT_NEAR(pv[3 + i], r[5 + i], 1e-9);
        }
    }
    // The DE438 subset covers another hour: Phobos is not there.
    double pv[3];
    // The message shows the two parts of the date added: 2459264.0 + 0.375 is printed as
    // 2.4592643750000000E+06.
    EXPECT_EQ(tabulix_compute_order(set.get(), 2459264.0, 0.375, 401, 399, kNaifKmSec, 0, pv), 0);
    EXPECT_EQ(capture.take(), "Can't find the time  2.4592643750000000E+06 in the ephemeris files for the target 401 "
                              "and the center 399\n");
}

TEST(KernelSetConstants, TextKernelsWithTheDE405Kernel)
{
    ErrorCapture capture;
    Set set{ephemeris("de405_1999_2001.bsp"), spice("pck00010.tpc"), spice("de-403-masses.tpc")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    double radii[3] = {};
    // The return value is the number of values the constant has, here the three radii.
    EXPECT_EQ(tabulix_getconstantvd(set.get(), "BODY399_RADII", radii, 3), 3);
    EXPECT_EQ(radii[0], 6378.1366);
    EXPECT_EQ(radii[2], 6356.7519);
    // A null buffer with room for 0 values asks for the size alone: the answer is still the full
    // count of 15.
    EXPECT_EQ(tabulix_getconstantvd(set.get(), "BODY599_NUT_PREC_RA", nullptr, 0), 15);
    double gm = 0.0;
    EXPECT_EQ(tabulix_getconstant(set.get(), "BODY399_GM", &gm), 1);
    EXPECT_EQ(gm, 398600.436);
    double au = 0.0, emrat = 0.0;
    EXPECT_EQ(tabulix_getconstant(set.get(), "AU", &au), 1);
    EXPECT_EQ(au, 149597870.691);
    EXPECT_EQ(tabulix_getconstant(set.get(), "EMRAT", &emrat), 1);
    // EMRAT is not read as such but derived from the masses of the Earth and the Moon: 398600.436
    // / 4902.799 is about 81.3006. With the SPK kernel alone, the same lookup returns 0.
    EXPECT_DOUBLE_EQ(emrat, 398600.436 / 4902.799);
    char text[1][1024];
    // A numeric constant can also be read as text; the leading space in the expected string holds
    // the place of the sign.
    EXPECT_EQ(tabulix_getconstantvs(set.get(), "AU", text, 1), 1);
    EXPECT_STREQ(text[0], " 1.4959787069100001E+08");
    EXPECT_EQ(tabulix_getconstant(set.get(), "NOT_THERE", &gm), 0);
    EXPECT_EQ(capture.count(), 0u);

    // Enumeration over both text kernels (511 and 21 assignments), in file order.
    const int count = tabulix_getconstantcount(set.get());
    EXPECT_EQ(count, 511 + 21);
    char name[33];
    double value = 0.0;
    // Indices run from 1 to the count, so 532 is the last constant and comes from the masses
    // kernel, the last file opened. Index 533 below is out of range and returns 0.
    EXPECT_EQ(tabulix_getconstantindex(set.get(), count, name, &value), 1);
    EXPECT_STREQ(name, "BODY999_GM");
    EXPECT_EQ(value, 981.601);
    EXPECT_EQ(tabulix_getconstantindex(set.get(), count + 1, name, &value), 0);
    // No version in these kernels.
    char version[1024] = "x";
    EXPECT_EQ(tabulix_getfileversion(set.get(), version), 0);
    EXPECT_STREQ(version, "");
}

TEST(KernelSetConstants, LaterKernelsReplaceAndExtendEarlierOnes)
{
    TempDir dir;
    // The second kernel uses both forms of assignment on these names: += appends to the values of
    // A, while = replaces the value of B.
    const std::string first = dir.write("a.tpc", "KPL/PCK\n\\begindata\nA = ( 1 2 3 )\nB = 1\nD = ( @2000-JAN-1 )\n"
                                                 "LONG_NAME_OF_FORTY_CHARACTERS_XXXXXXXXXXX = 5\n");
    const std::string second =
        dir.write("b.tpc", "KPL/PCK\n\\begindata\nA += 4\nB = 2\nPCK_VERSION = 'two'\n");
    ErrorCapture capture;
    Set set{first, second};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    double values[4] = {};
    // The three values from the first kernel come first and the appended 4 takes the last place,
    // so the count rises from 3 to 4.
    EXPECT_EQ(tabulix_getconstantvd(set.get(), "A", values, 4), 4);
    EXPECT_EQ(values[3], 4.0);
    EXPECT_EQ(tabulix_getconstant(set.get(), "B", values), 1);
    EXPECT_EQ(values[0], 2.0);
    // The five names are A, B, D, the long one and PCK_VERSION. Assigning A and B a second time
    // adds no entries.
    EXPECT_EQ(tabulix_getconstantcount(set.get()), 5);
    // A date is not a number: the lookup says so instead of answering 0.
    EXPECT_EQ(tabulix_getconstant(set.get(), "D", values), 0);
    EXPECT_EQ(capture.take(), "The constant 'D' has no numeric value.\n");
    char version[1024];
    EXPECT_EQ(tabulix_getfileversion(set.get(), version), 1);
    EXPECT_STREQ(version, "two");
    // Names are cut to the 33-character buffer of the interface.
    char name[40];
    // Filling the buffer with '#' makes a write past the interface's 33 characters visible. The
    // cut name takes 32 characters, its terminator stands at index 32, and index 33 must still be
    // '#'.
    std::memset(name, '#', sizeof name);
    EXPECT_EQ(tabulix_getconstantindex(set.get(), 3, name, values), 1);
    EXPECT_EQ(std::strlen(name), 32u);
    EXPECT_EQ(name[33], '#');
}

TEST(KernelSetOrientation, MoonFromTheBinaryPckAgreesWithJplephem)
{
    const auto rows = reference("moonpck");
    ASSERT_EQ(rows.size(), 4u);
    ErrorCapture capture;
    Set set{spice("lunar_de403s_pa_v0.bpc")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0] + r[1]);
        double pv[6];
        // With order 1 the first three values are the angles and the next three their rates in the
        // time unit asked for. Number 15 is the Moon's orientation in the library's numbering.
        ASSERT_EQ(tabulix_orient_order(set.get(), r[0], r[1], 15, TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, 1, pv), 1)
            << capture.take();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(pv[i], r[2 + i], 1e-12);
            EXPECT_NEAR(pv[3 + i], r[5 + i], 1e-18);
        }
        // NAIF code of the Moon, rates per day.
        double day[6];
        ASSERT_EQ(tabulix_orient_order(set.get(), r[0], r[1], 301, kNaifRadDay, 1, day), 1);
        // The time unit affects the rates only, so the angles must be identical. The rate per day
        // is the rate per second times 86400.
        EXPECT_EQ(day[0], pv[0]);
        EXPECT_NEAR(day[5], pv[5] * 86400.0, 1e-15);
    }
    double pv[3];
    // An angle unit is compulsory here: without TABULIX_UNIT_RAD the request is refused, whatever
    // the time unit.
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 15, TABULIX_UNIT_SEC, 0, pv), 0);
    EXPECT_EQ(capture.take(), "Units for libration must be in radians\n");
    // Clearing the NAIF flag makes 10 a number of the library's own list, where it is not one that
    // has an orientation.
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 10, kNaifRadSec & ~TABULIX_USE_NAIFID, 0, pv), 0);
    EXPECT_EQ(capture.take(), "Orientation for the target object 10 is not supported.\n");
    EXPECT_EQ(tabulix_getorientrecordcount(set.get()), 1);
    int target = 0, frame = 0, type = 0;
    double first = 0, last = 0;
    // The single segment is listed with the body code 301 stored in the file, not with 15. Frame 1
    // is J2000 and type 2 holds Chebyshev polynomials.
    EXPECT_EQ(tabulix_getorientrecordindex2(set.get(), 1, &target, &first, &last, &frame, &type), 1);
    EXPECT_EQ(target, 301);
    EXPECT_EQ(first, 2444208.5);
    EXPECT_EQ(last, 2455568.5);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(type, 2);
    // Orientation and position segments are counted apart, so a binary PCK adds nothing to this
    // count.
    EXPECT_EQ(tabulix_getpositionrecordcount(set.get()), 0);
}

// A mean-Earth frame defined as in moon_080317.tf, relative to a principal-axes frame
// whose data are the binary PCK's (class id 301, the body code of its segment).
const char* kMoonFrames = "KPL/FK\n\\begindata\n"
                          "FRAME_MOON_PA_DE403 = 31002\nFRAME_31002_NAME = 'MOON_PA_DE403'\nFRAME_31002_CLASS = 2\n"
                          "FRAME_31002_CLASS_ID = 301\nFRAME_31002_CENTER = 301\n"
                          "FRAME_MOON_ME = 31001\nFRAME_31001_NAME = 'MOON_ME'\nFRAME_31001_CLASS = 4\n"
                          "FRAME_31001_CLASS_ID = 31001\nFRAME_31001_CENTER = 301\n"
                          "TKFRAME_31001_RELATIVE = 'MOON_PA_DE403'\nTKFRAME_31001_SPEC = 'ANGLES'\n"
                          "TKFRAME_31001_ANGLES = ( 67.92 78.56 0.30 )\nTKFRAME_31001_AXES = ( 3, 2, 1 )\n"
                          "TKFRAME_31001_UNITS = 'ARCSECONDS'\n"
                          "OBJECT_MOON_FRAME = 'MOON_ME'\n";

// The request for 15 passes through OBJECT_MOON_FRAME to MOON_ME, which is given by fixed angles
// relative to MOON_PA_DE403, whose class id 301 leads to the segment of the binary PCK. The
// largest pair of offsets is under 80 arcseconds; 67.92 of them are about 3.3e-4 radians, far
// above the tolerance of 1e-12, so a rotation left out would show.
TEST(KernelSetOrientation, MoonThroughAFrameKernelAgreesWithJplephem)
{
    TempDir dir;
    const std::string frames = dir.write("moon_me.tf", kMoonFrames);
    const auto rows = reference("moonme");
    ASSERT_EQ(rows.size(), 4u);
    ErrorCapture capture;
    Set set{spice("lunar_de403s_pa_v0.bpc"), frames};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0] + r[1]);
        double pv[3];
        ASSERT_EQ(tabulix_orient_order(set.get(), r[0], r[1], 15, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0, pv), 1)
            << capture.take();
        // The angles are compared modulo a full turn, since both sides may choose a different turn
        // for the same orientation.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(angleDifference(pv[i], r[2 + i]), 0.0, 1e-12) << i;
    }
    // Number 15 of a state request goes to the orientation request.
    double pv[3];
    ASSERT_EQ(tabulix_compute_order(set.get(), rows[0][0], rows[0][1], 15, 0, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0,
                                    pv),
              1)
        << capture.take();
    EXPECT_NEAR(angleDifference(pv[2], rows[0][4]), 0.0, 1e-12);
    // Rates are not rotated into another frame.
    double rates[6];
    EXPECT_EQ(tabulix_orient_order(set.get(), rows[0][0], rows[0][1], 15, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 1,
                                   rates),
              0);
    EXPECT_EQ(capture.take(), "Derivatives (or higher) are not computed with a non ICRF frame\n");
}

TEST(KernelSetOrientation, NaifLunarFramesNeedTheDataOfTheirClass)
{
    // moon_080317.tf gives the principal axes of DE421 (class id 31006); this binary PCK
    // holds DE403 data under the Moon's code 301.
    ErrorCapture capture;
    Set set{spice("lunar_de403s_pa_v0.bpc"), spice("moon_080317.tf"), spice("moon_assoc_me.tf")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    double pv[3];
    // Loading such a set succeeds; the mismatch appears only when an orientation is asked for. The
    // target in the message is the class id 31006, which shows that the data are looked up by that
    // id and not by the Moon's code 301.
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 15, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0, pv), 0);
    EXPECT_EQ(capture.take(), "Can't find enough data to compute the vector (center=-1, target=31006) in the "
                              "ephemeris files at the time  2.4515450000000000E+06\n");
}

TEST(KernelSetOrientation, IauElementsOfTheTextPck)
{
    ErrorCapture capture;
    Set set{ephemeris("de405_1999_2001.bsp"), spice("pck00010.tpc")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    // Mars in pck00010.tpc: no nutation-precession terms.
    const double d = 2451700.25 - 2451545.0, T = d / 36525.0;
    const double ra = 317.68143 - 0.1061 * T, dec = 52.88650 - 0.0609 * T, w = 176.630 + 350.89198226 * d;
    double pv[6];
    ASSERT_EQ(tabulix_orient_order(set.get(), 2451700.0, 0.25, 499, kNaifRadDay, 1, pv), 1) << capture.take();
    // The library returns 3-1-3 Euler angles, which follow from the pole and meridian as ra + 90,
    // 90 - dec and w, each reduced to one turn. For instance ra + 90 is about 407.681 degrees and
    // becomes 47.681.
    EXPECT_NEAR(pv[0], std::fmod(ra + 90.0, 360.0) * kDeg, 1e-14);
    EXPECT_NEAR(pv[1], std::fmod(90.0 - dec, 360.0) * kDeg, 1e-14);
    // The tolerance is wider than for the pole because w has grown to about 54652.61 degrees
    // before it is reduced to 292.61, and rounding grows with it.
    EXPECT_NEAR(pv[2], std::fmod(w, 360.0) * kDeg, 1e-10);
    // The pole's rates are divided by 36525 to get them per day. The second one is positive
    // although dec decreases, because the angle is 90 - dec.
    EXPECT_NEAR(pv[3], -0.1061 / 36525.0 * kDeg, 1e-20);
    EXPECT_NEAR(pv[4], 0.0609 / 36525.0 * kDeg, 1e-20);
    EXPECT_NEAR(pv[5], 350.89198226 * kDeg, 1e-13);
    double sec[6];
    ASSERT_EQ(tabulix_orient_order(set.get(), 2451700.0, 0.25, 499, kNaifRadSec, 1, sec), 1);
    EXPECT_NEAR(sec[5], pv[5] / 86400.0, 1e-20);
    // The Moon falls back on the text PCK when no binary PCK is loaded.
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 15, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0, pv), 1);
    // The elements of the text PCK give angles and first derivatives; a second derivative is
    // refused. The expected message ends without a newline, unlike the next one.
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 499, kNaifRadDay, 2, pv), 0);
    EXPECT_EQ(capture.take(), "order>=2 is not supported for the orientation using a text PCK files");
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 3, kNaifRadDay, 0, pv), 0);
    EXPECT_EQ(capture.take(), "Orientation for the target object 3 is not available in the ephemeris file.\n");
}

TEST(KernelSetRecords, RecordsTimeScaleAndSpan)
{
    ErrorCapture capture;
    Set set{spice("lunar_de403s_pa_v0.bpc"), spice("de438s.bsp"), spice("pck00010.tpc")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    // The binary PCK stands first in the list but doesn't count here: the 14 records come from the
    // SPK kernel alone.
    EXPECT_EQ(tabulix_getpositionrecordcount(set.get()), 14);
    int target = 0, centre = 0, frame = 0, type = 0;
    double first = 0, last = 0;
    // Record 1 is the first segment of the first SPK kernel (jplephem lists it first).
    ASSERT_EQ(tabulix_getpositionrecordindex2(set.get(), 1, &target, &centre, &first, &last, &frame, &type), 1);
    EXPECT_EQ(target, 299);
    EXPECT_EQ(centre, 2);
    // The two ends are 0.0416667 days apart, which is one hour.
    EXPECT_NEAR(first, 2459264.348022977, 1e-8);
    EXPECT_NEAR(last, 2459264.3896896434, 1e-8);
    EXPECT_EQ(frame, 1);
    EXPECT_EQ(type, 2);
    // Record numbers start at 1, so 0 and 15 lie just outside the 14 records. Both return 0
    // without a message.
    EXPECT_EQ(tabulix_getpositionrecordindex(set.get(), 0, &target, &centre, &first, &last, &frame), 0);
    EXPECT_EQ(tabulix_getpositionrecordindex(set.get(), 15, &target, &centre, &first, &last, &frame), 0);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(tabulix_gettimescale(set.get()), 1);
    int continuous = 0;
    ASSERT_EQ(tabulix_gettimespan(set.get(), &first, &last, &continuous), 1);
    // The span covers orientation and position segments together and is given in whole numbers:
    // the lunar segment starts at 2444208.5 and gives 2444208, and the SPK hour ends at
    // 2459264.3897 and gives 2459264.
    EXPECT_EQ(first, 2444208.0);
    EXPECT_EQ(last, 2459264.0);
    // The value 3 is for data without a gap within any one body, but with different spans: the
    // Moon's orientation ends at 2455568.5, before the SPK hour begins. The sets below give 2 for
    // a gap and 1 for a common span.
    EXPECT_EQ(continuous, 3);

    // One hour of DE438 in February, three hours of MAR097 in May: the Earth relative
    // to its barycentre has a gap.
    Set two{spice("de438s.bsp"), spice("mar097.bsp")};
    ASSERT_TRUE(tabulix_gettimespan(two.get(), &first, &last, &continuous));
    EXPECT_EQ(first, 2459264.0);
    EXPECT_EQ(last, 2459355.0);
    EXPECT_EQ(continuous, 2);
    Set one{spice("de438s.bsp")};
    ASSERT_TRUE(tabulix_gettimespan(one.get(), &first, &last, &continuous));
    EXPECT_EQ(continuous, 1);

    Set text{spice("pck00010.tpc")};
    EXPECT_EQ(tabulix_gettimespan(text.get(), &first, &last, &continuous), 0);
    EXPECT_EQ(capture.take(), "The SPICE kernels do not contain any segment with a time span.\n");
    EXPECT_EQ(tabulix_gettimescale(text.get()), 0);
}

TEST(KernelSetFrames, SegmentsInTheEclipticOfJ2000AreRotatedWithoutAFrameKernel)
{
    // A copy of mar097.bsp whose Sun segment is declared in frame 17.
    const std::string original = spice("mar097.bsp");
    std::ifstream in(original, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::int32_t firstSummary = 0;
    // The copy is patched through the layout of SPICE's DAF files. The integer at byte 76 is the
    // number of the first summary record; records hold 1024 bytes and are numbered from 1, hence
    // the subtraction. memcpy avoids misaligned reads but keeps the machine's byte order, so the
    // file must have the same one.
    std::memcpy(&firstSummary, bytes.data() + 76, 4);
    const std::size_t record = static_cast<std::size_t>(firstSummary - 1) * 1024;
    double count = 0;
    // A summary record starts with three doubles, the third being the number of summaries; the
    // summaries follow at byte 24.
    std::memcpy(&count, bytes.data() + record + 16, 8);
    bool patched = false;
    for (int i = 0; i < static_cast<int>(count); ++i) {
        // An SPK summary has two doubles and six integers, 16 + 24 = 40 bytes. The integers begin
        // with target, centre and frame, so ints[2] is the one to change.
        char* summary = bytes.data() + record + 24 + 40 * i;
        std::int32_t ints[6];
        std::memcpy(ints, summary + 16, 24);
        if (ints[0] == 10 && ints[1] == 0) {
            ints[2] = 17;
            std::memcpy(summary + 16, ints, 24);
            patched = true;
        }
    }
    // If no segment of the Sun relative to the barycentre were found, both files would be the same
    // and the comparison would test nothing.
    ASSERT_TRUE(patched);
    TempDir dir;
    const std::string ecliptic = dir.write("ecliptic.bsp", bytes);
    Set plain{original};
    Set rotated{ecliptic};
    ASSERT_NE(rotated.get(), nullptr);
    double v[6], w[6];
    ASSERT_EQ(tabulix_compute_order(plain.get(), 2459355.0, 0.2, 10, 0, kNaifKmSec, 1, v), 1);
    ASSERT_EQ(tabulix_compute_order(rotated.get(), 2459355.0, 0.2, 10, 0, kNaifKmSec, 1, w), 1);
    // Ecliptic to equator: the pole of the ecliptic is at (0, -sin e, cos e).
    const double e = 84381.448 / 3600.0 * kDeg;
    // The first pass checks the position, the second the velocity. The frame is fixed, so the same
    // matrix applies to both.
    for (int k = 0; k < 2; ++k) {
        const double* a = v + 3 * k;
        EXPECT_NEAR(w[3 * k + 0], a[0], 1e-9);
        EXPECT_NEAR(w[3 * k + 1], std::cos(e) * a[1] - std::sin(e) * a[2], 1e-9);
        EXPECT_NEAR(w[3 * k + 2], std::sin(e) * a[1] + std::cos(e) * a[2], 1e-9);
    }
}

// Frame rotation R1, R3 (v' = R v expresses v in the rotated frame).
using M3 = std::vector<std::vector<double>>;
// Axis 1 gives R1, and every other value gives R3, so the function must not be called for axis 2.
M3 rotation(int axis, double t)
{
    const double c = std::cos(t), s = std::sin(t);
    if (axis == 1)
        return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}
// The ordinary matrix product a b: applied to a vector, b acts first.
M3 product(const M3& a, const M3& b)
{
    M3 c(3, std::vector<double>(3, 0.0));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                c[i][j] += a[i][k] * b[k][j];
    return c;
}
// J2000 (or the segment's frame) to the body frame from the 3-1-3 angles of a state.
M3 bodyRotation(const double* a)
{
    // The factors stand in reverse order of use: the rotation by a[0] acts first, then a[1] about
    // the new first axis, then a[2].
    return product(rotation(3, a[2]), product(rotation(1, a[1]), rotation(3, a[0])));
}

TEST(KernelSetFrames, OrientationSegmentsInTheEclipticOfJ2000AreRotatedIntoJ2000)
{
    // A copy of the lunar binary PCK whose segment is declared in frame 17: its angles
    // then give the Moon's orientation relative to the ecliptic of J2000.
    const std::string original = spice("lunar_de403s_pa_v0.bpc");
    std::ifstream in(original, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::int32_t firstSummary = 0;
    std::memcpy(&firstSummary, bytes.data() + 76, 4);
    // Only the first summary is changed, which is enough for a file with one segment. It follows
    // the 24 bytes of control words in its record.
    char* summary = bytes.data() + static_cast<std::size_t>(firstSummary - 1) * 1024 + 24;
    std::int32_t ints[5];
    // A binary PCK summary has five integers where an SPK has six, as there is no centre. The
    // frame is therefore ints[1] here and not ints[2].
    std::memcpy(ints, summary + 16, 20);
    // These two checks make sure the bytes are the Moon's segment in frame 1 before anything is
    // overwritten.
    ASSERT_EQ(ints[0], 301);
    ASSERT_EQ(ints[1], 1);
    ints[1] = 17;
    std::memcpy(summary + 16, ints, 20);
    TempDir dir;
    const std::string ecliptic = dir.write("ecliptic.bpc", bytes);
    ErrorCapture capture;
    Set plain{original};
    Set rotated{ecliptic};
    ASSERT_NE(rotated.get(), nullptr) << capture.take();
    double a[3], b[3];
    ASSERT_EQ(tabulix_orient_order(plain.get(), 2451545.0, 0.37, 301, kNaifRadDay, 0, a), 1);
    ASSERT_EQ(tabulix_orient_order(rotated.get(), 2451545.0, 0.37, 301, kNaifRadDay, 0, b), 1) << capture.take();
    // J2000 -> Moon = (ecliptic -> Moon) x (J2000 -> ecliptic), the latter R1(obliquity).
    const M3 expected = product(bodyRotation(a), rotation(1, 84381.448 / 3600.0 * kDeg));
    // Matrices are compared and not angles, because the added rotation changes all three Euler
    // angles together and a full turn in one of them makes no difference to the matrix.
    const M3 actual = bodyRotation(b);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(actual[i][j], expected[i][j], 1e-13) << i << "," << j;
}

TEST(KernelSetFrames, SegmentsInUndefinedFramesAreRefused)
{
    ErrorCapture capture;
    Set set{spice("estrack_v04.bsp")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    int target = 0, centre = 0, frame = 0;
    double first = 0, last = 0;
    // The target, centre and start of the request below are taken from the record itself, so the
    // date, 0.001 day after the start, falls in the segment and the frame is what makes it fail.
    ASSERT_EQ(tabulix_getpositionrecordindex(set.get(), 1, &target, &centre, &first, &last, &frame), 1);
    EXPECT_EQ(frame, 10081);
    double pv[3];
    EXPECT_EQ(tabulix_compute_order(set.get(), first, 0.001, target, centre, kNaifKmSec, 0, pv), 0);
    // One failed request reports twice: first the missing frame definition, then the segment that
    // can't be used because of it.
    ASSERT_EQ(capture.count(), 2u);
    EXPECT_EQ(capture.messages()[0], "Can't find the definition of the frame '10081'\n");
    EXPECT_NE(capture.messages()[1].find("unsupported reference frame (10081)"), std::string::npos);
}

TEST(KernelSetFrames, OrientationThroughAFrameOfAnotherSpecificationIsRefused)
{
    TempDir dir;
    std::string text = kMoonFrames;
    // The 8 characters replaced include both quotes. Nothing else changes, so the kernel still
    // opens, and the refusal comes with the request that needs this frame.
    text.replace(text.find("'ANGLES'"), 8, "'QUATERNION'");
    const std::string frames = dir.write("quaternion.tf", text);
    ErrorCapture capture;
    Set set{spice("lunar_de403s_pa_v0.bpc"), frames};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    double pv[3];
    EXPECT_EQ(tabulix_orient_order(set.get(), 2451545.0, 0.0, 15, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0, pv), 0);
    EXPECT_EQ(capture.take(),
              "The frame 'MOON_ME' (31001) has the specification 'QUATERNION': only 'MATRIX' and 'ANGLES' are "
              "supported.\n");
}

TEST(KernelSetOpening, EveryRealTextAndFrameKernelLoads)
{
    for (const char* name : {"pck00010.tpc", "de-403-masses.tpc", "naif0012.tls", "earth_topo_050714.tf",
                             "earthfixeditrf93.tf", "moon_080317.tf", "moon_assoc_me.tf"}) {
        SCOPED_TRACE(name);
        ErrorCapture capture;
        Set set{spice(name)};
        EXPECT_NE(set.get(), nullptr) << capture.take();
        // Sets of text kernels alone report that they can be shared between threads without a
        // prefetch, unlike the set with binary kernels in the thread test.
        EXPECT_EQ(tabulix_isthreadsafe(set.get()), 1);
        EXPECT_GT(tabulix_getconstantcount(set.get()), 0);
    }
}

TEST(KernelSetOpening, BadKernelsAreRefusedWithTheirFileAndLine)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"truncated.tpc", "KPL/PCK\n\\begindata\nBODY399_RADII = ( 6378.1366 6378.1366",
         "unbalanced parentheses (the list is not closed)"},
        {"unbalanced.tf", "KPL/FK\n\\begindata\nX = ( 1 2 ) )\n", "an assignment needs '=' or '+=' after its name"},
        {"noclass.tf", "KPL/FK\n\\begindata\nFRAME_X = 5\nFRAME_5_NAME = 'X'\n",
         "Can't find the class of the frame  'FRAME_X' (FRAME_5_CLASS)"},
        {"unknownclass.tf", "KPL/FK\n\\begindata\nFRAME_X = 5\nFRAME_5_NAME = 'X'\nFRAME_5_CLASS = 0\n",
         "Unknown class of the frame  'FRAME_X' (FRAME_5_CLASS)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(c.name, c.text);
        ErrorCapture capture;
        // After a good kernel, so that the set has to be closed with what it opened.
        Set set{spice("de438s.bsp"), path};
        EXPECT_EQ(set.get(), nullptr);
        const std::string message = capture.take();
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    }
}

TEST(KernelSetMetaKernels, NamedKernelsJoinTheSetWhereTheMetaKernelStands)
{
    TempDir dir;
    const std::string data = sharedDataPath("spice");
    // The symbol and its value are paired by position, so $DATA becomes the shared directory. A
    // string ending in '+' continues in the next one: 'mar+' and '097.bsp' make the single name
    // mar097.bsp.
    const std::string meta = dir.write(
        "set.tm", "KPL/MK\n\\begindata\nPATH_SYMBOLS = ( 'DATA' )\nPATH_VALUES = ( '" + data +
                      "' )\nKERNELS_TO_LOAD = ( '$DATA/mar+' '097.bsp' '$DATA/pck00010.tpc' )\n\\begintext\n");
    ErrorCapture capture;
    Set set{spice("de438s.bsp"), meta};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    EXPECT_EQ(tabulix_getpositionrecordcount(set.get()), 14 + 7);
    int target = 0, centre = 0, frame = 0;
    double first = 0, last = 0;
    // The first 14 records belong to de438s.bsp, so number 15 is the first segment brought in by
    // the meta-kernel, which stands second in the list.
    ASSERT_EQ(tabulix_getpositionrecordindex(set.get(), 15, &target, &centre, &first, &last, &frame), 1);
    EXPECT_EQ(target, 399);
    EXPECT_EQ(centre, 3);
    EXPECT_NEAR(first, 2459355.1292729764, 1e-8);
    double radii[3];
    EXPECT_EQ(tabulix_getconstantvd(set.get(), "BODY399_RADII", radii, 3), 3);
}

TEST(KernelSetMetaKernels, RefusalsNameTheFile)
{
    TempDir dir;
    // The path is needed before the file is written, because the text of the kernel contains it.
    // The same holds for a.tm and b.tm, which name each other.
    const std::string self = dir.file("self.tm");
    dir.write("self.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = ( '" + self + "' )\n");
    const std::string a = dir.file("a.tm"), b = dir.file("b.tm");
    dir.write("a.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = ( '" + b + "' )\n");
    dir.write("b.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = ( '" + a + "' )\n");
    const std::string directory = dir.path().string();
    const std::string named = dir.write("directory.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = '" + directory + "'\n");
    const std::string de = ephemeris("lnxp1999p2001.405");
    const std::string withDe = dir.write("de.tm", "KPL/MK\n\\begindata\nKERNELS_TO_LOAD = '" + de + "'\n");
    // The messages are compared in full. Two of them end with the system's own error text, so they
    // depend on the platform's wording and on a directory failing at the read.
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {self, "The meta-kernel '" + self + "' lists itself, or a meta-kernel that lists it.\n"},
        {a, "The meta-kernel '" + a + "' lists itself, or a meta-kernel that lists it.\n"},
        {named, "Can't read header block from the ephemeris file '" + directory + "'\nSystem error : 'Is a directory'\n"},
        {withDe, "Can't open SPICE kernel and VESKAR/original DE files at the same time.\n"},
        {spice("em16_v004.tm"), "Unable to open ephemeris file: '../ck/em16_tgo_acs_scm_20160314_20161101_s20210611_v01.bc'"
                                "\nSystem error : 'No such file or directory'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ErrorCapture capture;
        Set set{c.path};
        EXPECT_EQ(set.get(), nullptr);
        EXPECT_EQ(capture.take(), c.message);
    }
}

TEST(KernelSetThreads, PrefetchedSetAnswersManyThreadsAsOne)
{
    ErrorCapture capture;
    Set set{ephemeris("de405_1999_2001.bsp"), spice("pck00010.tpc"), spice("de-403-masses.tpc"),
            spice("lunar_de403s_pa_v0.bpc")};
    ASSERT_NE(set.get(), nullptr) << capture.take();
    // With binary kernels the set is not ready for several threads until tabulix_prefetch has
    // succeeded; the call must come before any thread uses the handle.
    EXPECT_EQ(tabulix_isthreadsafe(set.get()), 0);
    ASSERT_EQ(tabulix_prefetch(set.get()), 1);
    EXPECT_EQ(tabulix_isthreadsafe(set.get()), 1);

    // Pairs that need chains (built by whichever thread asks first), orientations and
    // the astronomical unit, over a spread of dates.
    struct Query {
        int target, centre;  // centre -1: orientation of the target
    };
    const Query queries[] = {{399, 10}, {301, 499}, {5, 399}, {10, 301}, {199, 299}, {3, 10},
                             {301, -1}, {499, -1},  {8, 1},     {4, 5},    {399, 301}, {2, 9}};
    // The dates run from 2451540.125 to 2451910.625. With 12 queries each, a run makes 480
    // requests and stores 3360 numbers.
    const int dates = 40;
    const auto run = [&](t_tabulixbin* handle, std::vector<double>& out) {
        out.clear();
        for (int k = 0; k < dates; ++k) {
            const double jd = 2451540.0 + 9.5 * k;
            for (const Query& q : queries) {
                // Zeroed for each request, because an orientation of order 0 fills only three of
                // the six values and all six are stored and compared.
                double pv[6] = {};
                const int ok = q.centre == -1
                                   ? tabulix_orient_order(handle, jd, 0.125, q.target, kNaifRadDay, 0, pv)
                                   : tabulix_compute_order(handle, jd, 0.125, q.target, q.centre,
                                                           TABULIX_USE_NAIFID | TABULIX_UNIT_AU | TABULIX_UNIT_DAY,
                                                           1, pv);
                // The return value is stored along with the numbers, so a request that fails in
                // one run and succeeds in another makes the results differ.
                out.push_back(ok);
                out.insert(out.end(), pv, pv + 6);
            }
        }
    };
    std::vector<double> single;
    run(set.get(), single);
    ASSERT_EQ(capture.count(), 0u) << capture.take();
    // The threads share a fresh set, so that they build its chains concurrently.
    Set shared{ephemeris("de405_1999_2001.bsp"), spice("pck00010.tpc"), spice("de-403-masses.tpc"),
               spice("lunar_de403s_pa_v0.bpc")};
    ASSERT_EQ(tabulix_prefetch(shared.get()), 1);
    // All eight results exist before the first thread starts. Each thread writes to its own
    // element and the outer vector doesn't grow, so no lock is needed.
    std::vector<std::vector<double>> results(8);
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while the threads run. The references to
    // run, shared and results stay valid, as the threads are joined before the end of the test.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] { run(shared.get(), results[static_cast<std::size_t>(t)]); });
    for (std::thread& thread : threads)
        thread.join();
    // The comparison is exact: a chain must give the same numbers whichever thread built it.
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(results[static_cast<std::size_t>(t)], single) << "thread " << t;
    // Equal results could also mean that everything failed alike; this checks that the first
    // request succeeded.
    EXPECT_EQ(single[0], 1.0);
}

} // namespace
