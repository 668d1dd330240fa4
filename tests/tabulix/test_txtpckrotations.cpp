// The rotational constants and orientation frame a kernel set keeps per body: the same Euler angles, bit for
// bit, as reading the text kernels anew; renewed when another kernel joins the set or
// the set is closed and filled again; refusals reported at every call as before.
#include "errorcapture.h"
#include "shareddata.h"
#include "spice.h"
#include "txtpckorient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;
using ambrix::test::sharedDataPath;

constexpr int kUnit = TABULIX_UNIT_DAY + TABULIX_UNIT_RAD;
constexpr double kDeg = 0.017453292519943295;

// Adds a text kernel read from path to set; 1 on success.
int addText(SPICEkernelset& set, const std::string& path, bool frameKernel = false)
{
    // A file that cannot be opened gives 0, the same as a refused kernel, and the set is left
    // untouched because its new entry is made after this check.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return 0;
    SPICEkernel* kernel = tabulix_spice_addfile(set);
    // The && turns the loader's result into 0 or 1, so callers can compare with 1.
    return kernel != nullptr && tabulix_spice_addtextkernel(set, *kernel, file, path.c_str(),
                                                                  frameKernel ? "KPL/FK" : "KPL/PCK", frameKernel);
}

// Adds a text kernel with the given text (written to a temporary file).
int addTextString(SPICEkernelset& set, const std::string& text, bool frameKernel = false)
{
    // mkstemp writes the unique name over the six X characters, so the path must be a writable
    // array and not a pointer to a literal.
    char path[] = "/tmp/txtpckrotationsXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return 0;
    std::FILE* file = fdopen(fd, "w");
    std::fputs(text.c_str(), file);
    // Closing writes out the buffered text. It has to come before addText opens the same path,
    // which would otherwise find an empty or partial file.
    std::fclose(file);
    const int added = addText(set, path, frameKernel);
    // The file is removed whether or not the kernel was accepted. The tests go on asking the set
    // for its constants afterwards, so these must have been read by now.
    std::remove(path);
    return added;
}

// The angles of the uncached road: every constant looked up again in the set's tables.
int uncached(SPICEkernelset& set, double JD0, double time, int body, int order, double* PV)
{
    // The lookup searches the set's joined tables at each call and so sees the kernels as they are
    // now. The lambda refers to the set, which must stay open while it is used.
    const ConstantLookup lookup = [&set](const char* name, double* values, int n) {
        return tabulix_spice_getconstant_vd(set.texts, name, values, n);
    };
    stateType state;
    if (!tabulix_txtpck_orient_compute(lookup, JD0, time, body, order, state))
        return 0;
    const int result = tabulix_spice_unit_convert_orient(state, kUnit, kUnit);
    tabulix_PV_set_stateType(PV, state);
    return result;
}

// The arrays hold six doubles, so order may be 0 or 1: three angles, or three angles and three
// rates.
void expectSameAngles(SPICEkernelset& set, int body, double JD0, double time, int order)
{
    double kept[6] = {}, fresh[6] = {};
    ASSERT_EQ(tabulix_txtpck_orient_unit(set, JD0, time, body, kUnit, order, kept), 1) << body;
    // Bytes are compared below instead of values, so even a last-bit difference or a zero of the
    // other sign counts. The kept constants must therefore go through the same arithmetic in the
    // same order as fresh ones.
    ASSERT_EQ(uncached(set, JD0, time, body, order, fresh), 1) << body;
    for (int i = 0; i < 3 * (order + 1); ++i)
        EXPECT_EQ(std::memcmp(&kept[i], &fresh[i], sizeof(double)), 0)
            << "body " << body << " JD " << JD0 + time << " component " << i << ": " << kept[i] << " " << fresh[i];
}

TEST(KeptRotations, EqualTheUncachedAnglesOverBodiesAndDates)
{
    const std::string path = sharedDataPath("spice/pck00010.tpc");
    ASSERT_SHARED_DATA(path);
    SPICEkernelset set;
    ASSERT_EQ(addText(set, path), 1);
    ErrorCapture capture;
    // The Sun, the planets, the Moon, satellites with their own angles or their system's.
    const int bodies[] = {10,  199, 299, 301, 401, 402, 499, 501, 502, 503, 504, 505, 599, 601, 602,
                          603, 604, 605, 606, 608, 699, 701, 705, 799, 801, 899, 999, 2000004, 9511010};
    const double dates[][2] = {{2451545.0, 0.0},        {2451545.0, 0.25},      {2433282.5, 1234.5678},
                               {2460000.5, -0.3333333}, {2305447.5, 0.1},       {2816787.5, 0.9},
                               {2458849.5, 123.456789}, {2415020.0, -3000.125}, {2469807.5, 0.0}};
    int compared = 0;
    for (const int body : bodies) {
        double probe[6];
        // The uncached road decides whether the kernel orients a body. Its refusal is taken out of
        // the capture, because the end of the test expects no messages; any that then remain come
        // from the comparisons.
        if (!uncached(set, 2451545.0, 0.0, body, 0, probe)) {
            capture.take();
            continue;  // a body the kernel does not orient
        }
        // Twice over the dates: the second pass reads the kept constants only.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& date : dates)
                for (const int order : {0, 1})
                    expectSameAngles(set, body, date[0], date[1], order);
        ++compared;
    }
    // Of the 29 bodies at most four may be skipped. Without this floor the test would also pass if
    // the probe refused all of them.
    EXPECT_GE(compared, 25);
    EXPECT_EQ(capture.take(), "");
    tabulix_spice_close(set);
}

// Round numbers make the angles easy to follow: the prime meridian stands at 30 + 2d degrees after
// d days, and the right ascension at 10 + 5T after T centuries.
constexpr const char* kFirst = "KPL/PCK\n\\begindata\n"
                               "BODY1000_POLE_RA = ( 10 5 )\nBODY1000_POLE_DEC = ( 20 )\nBODY1000_PM = ( 30 2 )\n";

// Each new kernel arrives after the body has been asked for, so constants are already kept when
// the set changes. Asking for the first time after the change would not show that they are
// renewed.
TEST(KeptRotations, AKernelJoiningTheSetIsSeenAtOnce)
{
    SPICEkernelset set;
    ASSERT_EQ(addTextString(set, kFirst), 1);
    double PV[6];
    ASSERT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 1.0, 1000, kUnit, 0, PV), 1);
    // One day after J2000 the prime meridian is at 30 + 2 = 32 degrees. Once the second kernel has
    // replaced both coefficients, the same date gives 40 + 3 = 43.
    EXPECT_DOUBLE_EQ(PV[2], 32.0 * kDeg);

    // "=" replaces the prime meridian; "+=" lengthens the pole's right ascension.
    ASSERT_EQ(addTextString(set, "KPL/PCK\n\\begindata\nBODY1000_PM = ( 40 3 )\n"), 1);
    ASSERT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 1.0, 1000, kUnit, 0, PV), 1);
    EXPECT_DOUBLE_EQ(PV[2], 43.0 * kDeg);
    expectSameAngles(set, 1000, 2451545.0, 36525.0, 1);
    ASSERT_EQ(addTextString(set, "KPL/PCK\n\\begindata\nBODY1000_POLE_RA += ( 1 )\n"), 1);
    ASSERT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 36525.0, 1000, kUnit, 0, PV), 1);
    // The date is 36525 days after J2000, so T = 1 and each coefficient counts in full: the added
    // third one, the factor of T squared, brings the right ascension to 16 degrees and the angle
    // to 106.
    EXPECT_DOUBLE_EQ(PV[0], (10.0 + 5.0 + 1.0 + 90.0) * kDeg);
    expectSameAngles(set, 1000, 2451545.0, 36525.0, 1);

    // Closed and filled again: the kept constants of the closed kernels are gone.
    tabulix_spice_close(set);
    ErrorCapture capture;
    // The body is asked for while the set is empty. An answer here could come only from constants
    // kept beyond the close, so a refusal is required.
    EXPECT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 1.0, 1000, kUnit, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Orientation for the target object 1000 is not available in the ephemeris file.\n");
    ASSERT_EQ(addTextString(set, "KPL/PCK\n\\begindata\n"
                                 "BODY1000_POLE_RA = ( 1 )\nBODY1000_POLE_DEC = ( 2 )\nBODY1000_PM = ( 3 )\n"),
              1);
    ASSERT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 1.0, 1000, kUnit, 0, PV), 1);
    // The new prime meridian has no rate, so it is still 3 degrees after one day. The old
    // coefficients would have given 43.
    EXPECT_DOUBLE_EQ(PV[2], 3.0 * kDeg);
    tabulix_spice_close(set);
}

// Builds the same pair of kernels in two sets. The first gets both before it is asked anything,
// the second is asked once between them; in the end both must answer alike.
TEST(KeptRotations, AFrameKernelJoiningTheSetIsSeenAtOnce)
{
    // Body 1000's frame, named by the frame kernel: a fixed tilt of its text-kernel frame.
    const std::string frames = "KPL/FK\n\\begindata\nOBJECT_1000_FRAME = 'TILTED'\nFRAME_TILTED = 1234\n"
                               "FRAME_1234_NAME = 'TILTED'\nFRAME_1234_CLASS = 4\nFRAME_1234_CLASS_ID = 1234\n"
                               "FRAME_1234_CENTER = 1000\nTKFRAME_1234_RELATIVE = 'BODY1000'\nFRAME_BODY1000 = 77\n"
                               "TKFRAME_1234_SPEC = 'ANGLES'\nTKFRAME_1234_ANGLES = ( 10 20 30 )\n"
                               "TKFRAME_1234_AXES = ( 3 1 3 )\nTKFRAME_1234_UNITS = 'DEGREES'\n"
                               "FRAME_77_NAME = 'BODY1000'\nFRAME_77_CLASS = 2\nFRAME_77_CLASS_ID = 1000\n"
                               "FRAME_77_CENTER = 1000\n";
    ErrorCapture capture;
    SPICEkernelset whole, grown;
    ASSERT_EQ(addTextString(whole, kFirst), 1);
    ASSERT_EQ(addTextString(whole, frames, true), 1) << capture.take();
    ASSERT_EQ(addTextString(grown, kFirst), 1);
    double expected[6] = {}, before[6] = {}, after[6] = {};
    // The result and any message are recorded, not prescribed. What the test demands is that the
    // set asked in between behaves the same way.
    const int expectedResult = tabulix_spice_orient_unit(whole, 2451545.0, 1.0, 1000, kUnit | TABULIX_USE_NAIFID, 0,
                                                         expected);
    const std::string expectedMessage = capture.take();
    // This call makes the second set settle on an orientation for body 1000 while it knows no
    // frame for it. The frame kernel must then override that choice.
    ASSERT_EQ(tabulix_spice_orient_unit(grown, 2451545.0, 1.0, 1000, kUnit | TABULIX_USE_NAIFID, 0, before), 1);
    ASSERT_EQ(addTextString(grown, frames, true), 1) << capture.take();
    EXPECT_EQ(tabulix_spice_orient_unit(grown, 2451545.0, 1.0, 1000, kUnit | TABULIX_USE_NAIFID, 0, after),
              expectedResult);
    EXPECT_EQ(capture.take(), expectedMessage);
    // All six doubles are compared. Order 0 concerns the first three; the others start as zero in
    // both arrays.
    EXPECT_EQ(std::memcmp(after, expected, sizeof after), 0);
    // Guards the test itself: if the frame kernel did not alter the angles, a stale answer would
    // pass the comparison above.
    EXPECT_NE(std::memcmp(before, expected, sizeof before), 0) << "the frame kernel should change the angles";
    tabulix_spice_close(whole);
    tabulix_spice_close(grown);
}

TEST(KeptRotations, RefusalsAreReportedAtEveryCall)
{
    SPICEkernelset set;
    std::string longList;
    // Gives 101 values, one above the limit of 100 that the message names.
    for (int i = 0; i < 101; ++i)
        longList += " 0";
    ASSERT_EQ(addTextString(set, std::string(kFirst) +
                                     "BODY2000_POLE_RA = ( 10 )\nBODY2000_POLE_DEC = ( 20 )\n"
                                     "BODY3000_POLE_RA = ( 10 )\nBODY3000_POLE_DEC = ( 20 )\nBODY3000_PM = ( 30 )\n"
                                     "BODY3000_NUT_PREC_RA = ( 1 2 )\nBODY3000_NUT_PREC_ANGLES = ( 0 1 )\n"
                                     "BODY5000_POLE_RA = (" +
                                     longList + " )\nBODY5000_POLE_DEC = ( 1 )\nBODY5000_PM = ( 1 )\n"),
              1);
    struct Refusal {
        int body;
        int order;
        std::string message;
    } refusals[] = {
        {2000, 0, "Orientation for the target object 2000 is not available in the ephemeris file.\n"},
        {4000, 0, "Orientation for the target object 4000 is not available in the ephemeris file.\n"},
        {3000, 0, "Wrong size for the array BODY3000_NUT_PREC_ANGLES.\n"},
        {5000, 0, "The constant BODY5000_POLE_RA has 101 values; at most 100 are supported.\n"},
        // Kept constants of a body do not hide the refusal of an order.
        {1000, 2, "order>=2 is not supported for the orientation using a text PCK files"},
    };
    ErrorCapture capture;
    double PV[9];
    // Body 1000 is asked for successfully first, so its constants are already kept when the list
    // below asks for order 2.
    ASSERT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 0.0, 1000, kUnit, 1, PV), 1);
    // The second pass asks for the same bodies again. A refusal must not be remembered as an
    // answer, nor pass silently because it was reported before.
    for (int pass = 0; pass < 2; ++pass)
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.body);
            EXPECT_EQ(tabulix_txtpck_orient_unit(set, 2451545.0, 0.0, r.body, kUnit, r.order, PV), 0);
            // Taking the message also empties the capture, so each comparison sees the output of
            // its own call alone.
            EXPECT_EQ(capture.take(), r.message);
        }
    tabulix_spice_close(set);
}

// The expected values come from the uncached road, so the threads are the first to ask this set
// for kept angles. They begin with the same body, which tests the first filling of the constants
// under concurrent calls as well as later reading.
TEST(KeptRotations, ConcurrentReadersAgree)
{
    const std::string path = sharedDataPath("spice/pck00010.tpc");
    ASSERT_SHARED_DATA(path);
    SPICEkernelset set;
    ASSERT_EQ(addText(set, path), 1);
    const int bodies[] = {199, 299, 301, 499, 599, 699, 799, 899, 501, 601, 801};
    std::vector<std::vector<double>> expected;
    for (const int body : bodies)
        for (int k = 0; k < 50; ++k) {
            double PV[6];
            ASSERT_EQ(uncached(set, 2451545.0, 10.0 * k, body, 1, PV), 1);
            expected.emplace_back(PV, PV + 6);
        }
    // Each thread raises its own element, so plain ints need no lock; they are read after the
    // threads have been joined.
    std::vector<int> mismatches(6, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t]() {
            // The index runs through bodies and dates in the order in which the expected values
            // were stored: 11 bodies times 50 dates, 550 in all. The two pairs of loops must stay
            // alike.
            std::size_t i = 0;
            for (const int body : bodies)
                for (int k = 0; k < 50; ++k, ++i) {
                    double PV[6];
                    if (tabulix_txtpck_orient_unit(set, 2451545.0, 10.0 * k, body, kUnit, 1, PV) != 1 ||
                        std::memcmp(PV, expected[i].data(), sizeof PV) != 0)
                        ++mismatches[t];
                }
        });
    // The threads use the set and the local vectors by reference, so they must have ended before
    // the results are read and the set is closed.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
    tabulix_spice_close(set);
}

} // namespace
