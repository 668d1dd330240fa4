// The answers a kernel set draws from its text kernels: constants over several
// kernels, the mass ratio and the astronomical unit, the version text, and the frame
// chains of the frame kernels with the direction of their rotations.
#include "errorcapture.h"
#include "kerneltext.h"
#include "shareddata.h"
#include "spicetext.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;
using ambrix::test::sharedDataPath;
using ambrix::test::TempDir;

constexpr double kDeg = M_PI / 180.0;

// Wraps the assignments in the header and data marker of a text kernel and parses them from
// memory. The caller must keep the returned pointer, because TextTables holds plain pointers. The
// check is an EXPECT since a fatal gtest assertion cannot be used in a function that returns a
// value.
std::unique_ptr<TxtPckTable> table(const std::string& data, const char* path = "fixture.tpc")
{
    const std::string text = "KPL/PCK\n\\begindata\n" + data + "\n";
    auto t = std::make_unique<TxtPckTable>();
    EXPECT_EQ(parseKernelText(*t, text, "KPL/PCK", path), 1);
    return t;
}

// Goes through a real file in the caller's temporary directory, because the frame kernel loader
// takes an open stream rather than a string.
std::unique_ptr<TxtFkKernel> frames(const std::string& data, const TempDir& dir, const char* name = "f.tf")
{
    auto kernel = std::make_unique<TxtFkKernel>();
    const std::string path = dir.write(name, "KPL/FK\n\\begindata\n" + data + "\n");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(tabulix_txtfk_open(file, path.c_str(), "KPL/FK", *kernel), 1);
    return kernel;
}

// A file that cannot be opened is recorded as a failure and the kernel comes back empty, so
// callers always get a non-null pointer.
std::unique_ptr<TxtFkKernel> realFrames(const char* name)
{
    auto kernel = std::make_unique<TxtFkKernel>();
    const std::string path = sharedDataPath(std::string("spice/") + name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        EXPECT_EQ(tabulix_txtfk_open(file, path.c_str(), "KPL/FK", *kernel), 1);
    }
    return kernel;
}

// Computes M times the column vector u, so applying M to a unit axis gives the matching column of
// M.
std::vector<double> apply(const Matrix3& M, const std::vector<double>& u)
{
    std::vector<double> v(3, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[i] += M[i][j] * u[j];
    return v;
}

TEST(SpiceConstants, FirstKernelThatAnswersDecides)
{
    auto a = table("X = ( 1 2 3 )\nNAME = ( 'first' 5 'second ''q''' )\nONLYTEXT = 'a'");
    auto b = table("X = ( 9 )\nY = 4\nONLYTEXT = 3\nZ = ( @2000-JAN-1 )");
    // The order of this list is the order of precedence: X is answered by the first table with its
    // three values, and the single 9 of the second is not merged in.
    const TextTables tables{a.get(), b.get()};
    double values[3] = {};
    EXPECT_EQ(tabulix_spice_getconstant_vd(tables, "X", values, 3), 3);
    EXPECT_EQ(values[2], 3.0);
    EXPECT_EQ(tabulix_spice_getconstant_vd(tables, "Y", values, 3), 1);
    EXPECT_EQ(values[0], 4.0);
    // The first kernel's ONLYTEXT has no number: the next kernel answers.
    EXPECT_EQ(tabulix_spice_getconstant_vd(tables, "ONLYTEXT", values, 1), 1);
    EXPECT_EQ(values[0], 3.0);
    // A date is not a number, so Z is answered like a name that does not exist.
    EXPECT_EQ(tabulix_spice_getconstant_vd(tables, "Z", values, 1), 0);
    EXPECT_EQ(tabulix_spice_getconstant_vd(tables, "NONE", values, 1), 0);

    char slots[3][kTextSlotSize];
    // The filler makes untouched slots visible: after a call limited to one slot, the second must
    // still begin with '#'.
    std::memset(slots, '#', sizeof slots);
    // The result is the number of texts the constant holds, not the number written: NAME has two
    // texts around the number 5, which is skipped, and only one slot is offered.
    EXPECT_EQ(tabulix_spice_getconstant_vs(tables, "NAME", slots, 1), 2);
    EXPECT_STREQ(slots[0], "first");
    // The terminator of "first" is at index 5, and blanks fill the slot from index 6 to its last
    // character.
    EXPECT_EQ(slots[0][6], ' ');
    EXPECT_EQ(slots[0][kTextSlotSize - 1], ' ');
    EXPECT_EQ(slots[1][0], '#');
    EXPECT_EQ(tabulix_spice_getconstant_vs(tables, "NAME", slots, 3), 2);
    EXPECT_STREQ(slots[1], "second 'q'");
    EXPECT_EQ(tabulix_spice_getconstant_vs(tables, "X", slots, 3), 0);

    // Names are counted once per kernel, duplicates included: three in the first table and four in
    // the second.
    EXPECT_EQ(tabulix_spice_getconstantcount(tables), 7);
    char name[33];
    double value = 0.0;
    // Indices start at 1 and run through the tables in turn. The result is the count of numeric
    // values, and only the first of them is stored.
    EXPECT_EQ(tabulix_spice_getconstantindex(tables, 1, name, sizeof name, &value), 3);
    EXPECT_STREQ(name, "X");
    EXPECT_EQ(value, 1.0);
    // A constant holding only text returns 0 as an index out of range does, but its name is still
    // filled in.
    EXPECT_EQ(tabulix_spice_getconstantindex(tables, 3, name, sizeof name, &value), 0);
    EXPECT_STREQ(name, "ONLYTEXT");
    // Index 4 is the second table's own X, which makes Y the fifth.
    EXPECT_EQ(tabulix_spice_getconstantindex(tables, 5, name, sizeof name, &value), 1);
    EXPECT_STREQ(name, "Y");
    EXPECT_EQ(value, 4.0);
    EXPECT_EQ(tabulix_spice_getconstantindex(tables, 8, name, sizeof name, &value), 0);
    EXPECT_EQ(tabulix_spice_getconstantindex(tables, 0, name, sizeof name, &value), 0);
}

// The ratio is GM(399) / GM(301), or GM(3) / GM(301) - 1 when the Earth's own value is absent,
// since body 3 is the sum of both. With these figures 403503.235 = 398600.436 + 4902.799, so both
// ways give about 81.3006. The two constants must come from the same kernel, and without the Moon
// the answer is 0.
TEST(SpiceConstants, MassRatioAndAstronomicalUnit)
{
    struct Case {
        const char* what;
        std::vector<std::string> kernels;
        double emrat;
    } cases[] = {
        {"Earth and Moon", {"BODY399_GM = 398600.436\nBODY301_GM = 4902.799"}, 398600.436 / 4902.799},
        {"system and Moon", {"BODY3_GM = 403503.235\nBODY301_GM = 4902.799"}, 403503.235 / 4902.799 - 1.0},
        {"Earth in another kernel does not count",
         {"BODY399_GM = 398600.436", "BODY3_GM = 403503.235\nBODY301_GM = 4902.799"},
         403503.235 / 4902.799 - 1.0},
        {"no Moon", {"BODY399_GM = 398600.436\nBODY3_GM = 403503.235"}, 0.0},
        {"a later kernel answers", {"AU = 1", "BODY399_GM = 2\nBODY301_GM = 1"}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Owns the tables for the length of the case, since the list beside it stores only their
        // addresses.
        std::vector<std::unique_ptr<TxtPckTable>> owned;
        TextTables tables;
        for (const std::string& k : c.kernels) {
            owned.push_back(table(k));
            tables.push_back(owned.back().get());
        }
        EXPECT_DOUBLE_EQ(tabulix_spice_findEMRAT(tables), c.emrat);
    }

    const std::string path = sharedDataPath("spice/de-403-masses.tpc");
    ASSERT_SHARED_DATA(path);
    TxtPckTable masses;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_EQ(tabulix_txtpck_load(file, path.c_str(), "", masses), 1);
    const TextTables real{&masses};
    EXPECT_EQ(tabulix_spice_findAU(real), 149597870.691);
    EXPECT_DOUBLE_EQ(tabulix_spice_findEMRAT(real), 398600.436 / 4902.799);
}

// A single text is returned as it stands. A number is turned into a name: in 17.1 and 19.2 the
// digit after the point selects the letter, 1 for A and 2 for B, while the year forms map to
// VESKAR10 names. A list of two texts is passed over in favour of PCK_VERSION, which itself must
// be text, and the more specific names come before it.
TEST(SpiceConstants, VersionTexts)
{
    struct Case {
        const char* data;
        int result;
        const char* text;
    } cases[] = {
        {"VESKAR_PCK_VERSION = 'VESKAR19A'", 1, "VESKAR19A"},
        {"VESKAR_PCK_VERSION = 2013.0101", 1, "VESKAR10E"},
        {"VESKAR_PCK_VERSION = 2010.0601", 1, "VESKAR10A"},
        {"VESKAR_PCK_VERSION = 17.1", 1, "VESKAR17A"},
        {"VESKAR_PCK_VERSION = 19.2", 1, "VESKAR19B"},
        {"VESKAR_PCK_VERSION = ( 'a' 'b' )\nPCK_VERSION = 'pck00010'", 1, "pck00010"},
        {"EPM_PCK_VERSION = 'EPM2017'\nPCK_VERSION = 'other'", 1, "EPM2017"},
        {"PCK_VERSION = 12", 0, ""},
        {"X = 1", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        auto t = table(c.data);
        char text[kTextSlotSize] = "";
        EXPECT_EQ(tabulix_spice_getfileversion({t.get()}, text), c.result);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(SpiceFrames, LunarFrameChains)
{
    auto moon = realFrames("moon_080317.tf");
    auto assoc = realFrames("moon_assoc_me.tf");
    const FrameKernels frameList{moon.get(), assoc.get()};
    // The same kernels serve twice: their constants say which frame stands for the Moon, and their
    // frame definitions give the chain to follow.
    const TextTables tables{&moon->table, &assoc->table};

    // OBJECT_MOON_FRAME names MOON_ME: MOON_ME -> MOON_ME_DE421 -> MOON_PA_DE421,
    // whose orientation comes from binary PCK data under the class id 31006.
    const txtfkframe* me = tabulix_spice_findorientation_moon(tables, frameList);
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->id, 31001);
    Matrix3 M;
    // The starting values differ from the expected ones, so the checks below prove that the call
    // sets each output.
    int noRotation = -1, classId = 0;
    bool j2000 = true;
    ErrorCapture capture;
    ASSERT_EQ(tabulix_spice_computeframe_matrix(frameList, me->id, me, 301, M, noRotation, classId, j2000), 1)
        << capture.take();
    EXPECT_EQ(classId, 31006);
    EXPECT_EQ(noRotation, 0);
    EXPECT_FALSE(j2000);
    // The link from MOON_ME to MOON_ME_DE421 adds no rotation, so the chain's matrix must equal
    // that of frame 31007 exactly, without a tolerance.
    const txtfkframe* de421 = tabulix_spice_findframe_id(frameList, 31007);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(M[i][j], de421->matrix[i][j]);

    // Without the association kernel, FRAME_MOON_PA names the principal-axes alias.
    const txtfkframe* pa = tabulix_spice_findorientation_moon({&moon->table}, {moon.get()});
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->id, 31000);

    // A frame without relative frame needs no rotation.
    const txtfkframe* base = tabulix_spice_findframe_id(frameList, 31002);
    // The chain ends at once on the frame itself, so the class id returned is its own.
    ASSERT_EQ(tabulix_spice_computeframe_matrix(frameList, 31002, base, 301, M, noRotation, classId, j2000), 1);
    EXPECT_EQ(noRotation, 1);
    EXPECT_EQ(classId, 31002);
    // Another centre is no answer, without a message.
    EXPECT_EQ(tabulix_spice_computeframe_matrix(frameList, 31002, base, 399, M, noRotation, classId, j2000), -1);
    EXPECT_EQ(capture.count(), 0u);
    // A segment cannot be rotated by a body-fixed frame.
    EXPECT_EQ(tabulix_spice_findframe_matrix(frameList, 31001, M), 0);
    EXPECT_EQ(capture.take(), "The frame 'MOON_ME' (31001) of a segment depends on the orientation of a body-fixed "
                              "frame (class id 31006), which a segment cannot be rotated by.\n");
}

TEST(SpiceFrames, ChainsComposeInTheDirectionOfTheFrames)
{
    TempDir dir;
    // A is R3(30 deg) of B, B is R1(40 deg) of J2000.
    auto kernel = frames("FRAME_A = 100\nFRAME_100_NAME = 'A'\nFRAME_100_CLASS = 4\nFRAME_100_CLASS_ID = 100\n"
                         "FRAME_100_CENTER = 0\nTKFRAME_100_RELATIVE = 'B'\nTKFRAME_100_SPEC = 'ANGLES'\n"
                         "TKFRAME_100_ANGLES = ( 30 0 0 )\nTKFRAME_100_AXES = ( 3 1 3 )\nTKFRAME_100_UNITS = 'DEGREES'\n"
                         "FRAME_B = 200\nFRAME_200_NAME = 'B'\nFRAME_200_CLASS = 4\nFRAME_200_CLASS_ID = 200\n"
                         "FRAME_200_CENTER = 0\nTKFRAME_200_RELATIVE = 'J2000'\nTKFRAME_200_SPEC = 'ANGLES'\n"
                         "TKFRAME_200_ANGLES = ( 0 40 0 )\nTKFRAME_200_AXES = ( 3 1 3 )\nTKFRAME_200_UNITS = 'DEGREES'\n",
                         dir);
    // Each angle belongs to the axis at the same place in the list, so ( 30 0 0 ) on axes ( 3 1 3
    // ) turns only about axis 3, and ( 0 40 0 ) only about axis 1.
    const FrameKernels frameList{kernel.get()};
    Matrix3 M;
    ErrorCapture capture;
    ASSERT_EQ(tabulix_spice_findframe_matrix(frameList, 100, M), 1) << capture.take();
    // The x axis of A is R3(30) (1, 0, 0) = (cos 30, -sin 30, 0) in B, which R1(40)
    // (the frame rotation of B) carries into J2000.
    const double c3 = std::cos(30 * kDeg), s3 = std::sin(30 * kDeg), c4 = std::cos(40 * kDeg), s4 = std::sin(40 * kDeg);
    const std::vector<double> inB{c3, -s3, 0.0};
    // In numbers, (0.8660, -0.5, 0) becomes (0.8660, -0.3830, 0.3214). Composing the two rotations
    // in the wrong order would leave the x axis at (0.8660, -0.5, 0), so the test tells the orders
    // apart.
    const std::vector<double> expected{inB[0], c4 * inB[1] + s4 * inB[2], -s4 * inB[1] + c4 * inB[2]};
    const std::vector<double> actual = apply(M, {1.0, 0.0, 0.0});
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-15) << i;

    // The built-in ecliptic of J2000 needs no kernel: its pole, at the obliquity
    // 84381.448" from the equator's, lies towards right ascension 18 h.
    ASSERT_EQ(tabulix_spice_findframe_matrix({}, kFrameEclipJ2000, M), 1);
    const double eps = 84381.448 / 3600.0 * kDeg;
    // The obliquity is about 23.4393 degrees, which puts the pole near (0, -0.3978, 0.9175). The
    // inverse rotation would give a positive y, so the sign checks the direction.
    const std::vector<double> pole = apply(M, {0.0, 0.0, 1.0});
    EXPECT_NEAR(pole[1], -std::sin(eps), 1e-16);
    EXPECT_NEAR(pole[2], std::cos(eps), 1e-16);
}

TEST(SpiceFrames, UnusableChainsAreRefusedWithTheirFrames)
{
    TempDir dir;
    const std::string header = "FRAME_%N = %I\nFRAME_%I_NAME = '%N'\nFRAME_%I_CLASS = 4\nFRAME_%I_CLASS_ID = %I\n"
                               "FRAME_%I_CENTER = 0\n";
    // Replaces the placeholders until none is found, so a name or id must not contain one itself
    // or the loop would not end. The tk text is appended afterwards and must spell out its own id.
    const auto frame = [&](const std::string& name, const std::string& id, const std::string& tk) {
        std::string text = header;
        for (std::size_t p; (p = text.find("%N")) != std::string::npos;)
            text.replace(p, 2, name);
        for (std::size_t p; (p = text.find("%I")) != std::string::npos;)
            text.replace(p, 2, id);
        return text + tk;
    };
    auto kernel =
        frames(frame("QUAT", "10", "TKFRAME_10_RELATIVE = 'J2000'\nTKFRAME_10_SPEC = 'QUATERNION'\n") +
                   frame("ORPHAN", "11",
                         "TKFRAME_11_RELATIVE = 'EARTH_FIXED'\nTKFRAME_11_SPEC = 'MATRIX'\n"
                         "TKFRAME_11_MATRIX = ( 1 0 0 0 1 0 0 0 1 )\n") +
                   frame("LOOP1", "12",
                         "TKFRAME_12_RELATIVE = 'LOOP2'\nTKFRAME_12_SPEC = 'MATRIX'\n"
                         "TKFRAME_12_MATRIX = ( 1 0 0 0 1 0 0 0 1 )\n") +
                   frame("LOOP2", "13",
                         "TKFRAME_13_RELATIVE = 'LOOP1'\nTKFRAME_13_SPEC = 'MATRIX'\n"
                         "TKFRAME_13_MATRIX = ( 1 0 0 0 1 0 0 0 1 )\n") +
                   "FRAME_CK = 14\nFRAME_14_NAME = 'CK'\nFRAME_14_CLASS = 3\nFRAME_14_CLASS_ID = 14\n"
                   "FRAME_14_CENTER = 0\n",
               dir);
    const FrameKernels frameList{kernel.get()};
    // Each id fails for a different reason: an unsupported specification, a relative frame that is
    // not loaded, the cycle 12 -> 13 -> 12, an id with no definition, and an unsupported class.
    // The loop is reported under the frame that was asked for, and an undefined id is quoted in
    // place of a name.
    struct Case {
        int id;
        std::string message;
    } cases[] = {
        {10, "The frame 'QUAT' (10) has the specification 'QUATERNION': only 'MATRIX' and 'ANGLES' are supported.\n"},
        {11, "The relative frame 'EARTH_FIXED' of the frame 'ORPHAN' (11) is not defined in the loaded frame "
             "kernels.\n"},
        {12, "The frame 'LOOP1' (12) is defined through a chain of frames that loops.\n"},
        {10081, "Can't find the definition of the frame '10081'\n"},
        {14, "The frame 'CK' (14) is of class 3, whose orientation is not supported here (only PCK frames, class 2, "
             "and fixed-offset frames, class 4).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new capture for each case keeps a message from being compared with that of another
        // frame.
        ErrorCapture capture;
        Matrix3 M;
        EXPECT_EQ(tabulix_spice_findframe_matrix(frameList, c.id, M), 0);
        EXPECT_EQ(capture.take(), c.message);
    }
}

} // namespace
