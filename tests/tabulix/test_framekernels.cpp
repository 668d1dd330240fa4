// Frame kernels read into frame definitions: the real NAIF kernels, the direction of
// their rotations as the frames documentation gives it, and malformed definitions.
#include "errorcapture.h"
#include "framekernel.h"
#include "shareddata.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tabulix_impl;
using namespace tabulixtest;
using ambrix::test::sharedDataPath;
using ambrix::test::TempDir;

// Radians in one degree. The real-kernel tests build their expected values with it, so the
// loader's own unit conversion is checked against separate arithmetic.
constexpr double kDeg = M_PI / 180.0;

// Returns -1 when the file cannot be opened, which differs from both the 1 of a successful load
// and the 0 of a refused kernel. A test that expects a refusal therefore cannot pass because its
// file is absent.
int openFrames(TxtFkKernel& kernel, const std::string& path, const char* header = "KPL/FK")
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return -1;
    return tabulix_txtfk_open(file, path.c_str(), header, kernel);
}

// Writes the text under the given name in dir and loads it from there. A test that holds several
// kernels at once gives each its own name, so a later fixture does not replace the file of an
// earlier one.
int openText(TxtFkKernel& kernel, const std::string& text, const TempDir& dir, const char* name = "fixture.tf")
{
    return openFrames(kernel, dir.write(name, text));
}

// The value is a begin/end range over the kernel's text and keeps the quotes, which is why the
// expected names are written as "'TEST'" and not "TEST".
std::string nameOf(const txtfkframe& frame)
{
    return std::string(frame.nameValue.begin, frame.nameValue.end);
}

// v = M u
std::vector<double> apply(const Matrix3& M, std::vector<double> u)
{
    // The sum starts from zeros. With a unit vector as u the result is one column of M: {0, 0, 1}
    // gives the third column, which is the frame's z axis written in the relative frame.
    std::vector<double> v(3, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[i] += M[i][j] * u[j];
    return v;
}

// The tolerance is absolute and applies to each component. The checks are not fatal, so a wrong
// vector reports all its wrong components in one run.
void expectVector(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

TEST(FrameKernelRealFiles, LunarFramesAsDefined)
{
    const std::string path = sharedDataPath("spice/moon_080317.tf");
    ASSERT_SHARED_DATA(path);
    // Declared before the load, so that messages from the loader can be shown when the assertion
    // on its result fails.
    ErrorCapture capture;
    TxtFkKernel kernel;
    ASSERT_EQ(openFrames(kernel, path), 1) << capture.take();
    // The rows follow the order of kernel.frames, since the loop compares them index by index, and
    // the lookups further down rely on the same positions. The two class 2 frames have no relative
    // frame, hence no rotation and TkSpec::none.
    struct Expected {
        int id;
        const char* name;
        int frameClass;
        int centre;
        bool relative;
        TkSpec spec;
    } expected[] = {
        {31000, "'MOON_PA'", 4, 301, true, TkSpec::matrix},
        {31001, "'MOON_ME'", 4, 301, true, TkSpec::matrix},
        {31006, "'MOON_PA_DE421'", 2, 301, false, TkSpec::none},
        {31002, "'MOON_PA_DE403'", 2, 301, false, TkSpec::none},
        {31007, "'MOON_ME_DE421'", 4, 301, true, TkSpec::angles},
    };
    // Fatal, because the loop and the checks after it index kernel.frames up to 4.
    ASSERT_EQ(kernel.frames.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const txtfkframe& f = kernel.frames[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(f.id, expected[i].id);
        EXPECT_EQ(f.classId, expected[i].id);
        EXPECT_EQ(nameOf(f), expected[i].name);
        EXPECT_EQ(f.frameClass, expected[i].frameClass);
        EXPECT_EQ(f.centre, expected[i].centre);
        EXPECT_EQ(f.hasRelative, expected[i].relative);
        EXPECT_EQ(f.spec, expected[i].spec);
        EXPECT_FALSE(f.j2000);
    }
    // The lookups are compared by address: they must return the element held in kernel.frames and
    // not merely a frame with equal contents.
    EXPECT_EQ(tabulix_txtfk_findframe_id(kernel, 31007), &kernel.frames[4]);
    // Follows the relative name stored in MOON_ME_DE421 to the frame that it names, MOON_PA_DE421
    // at index 2.
    EXPECT_EQ(tabulix_txtfk_findframe2(kernel, kernel.frames[4].relative), &kernel.frames[2]);
    // The third way to a frame starts from the constant that declares it in the kernel's table,
    // here FRAME_MOON_PA.
    const TxtPckEntry* alias = tabulix_txtpck_getptrconstant(kernel.table, "FRAME_MOON_PA");
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(tabulix_txtfk_findframe(kernel, *alias), &kernel.frames[0]);

    // MOON_ME_DE421 relative to MOON_PA_DE421, checked against Skyfield's construction
    // (tests/tabulix/reference/make_frame_reference.py), which maps the relative frame into
    // the frame: our matrix, mapping the frame into its relative frame, is its transpose.
    const double skyfield[9] = {0.999999873254714,     -0.00032928542237557117, 0.0003808696186713873,
                                0.000329286000210947,  0.9999999457843058,      -1.4544409378362703e-06,
                                -0.000380869119096078, 1.5798557868269077e-06,  0.9999999274681064};
    const txtfkframe& me = kernel.frames[4];
    // The reference is stored row by row, so 3 * j + i reads it transposed. For i = 0, j = 1 it
    // takes skyfield[3] = 0.000329286000210947, the first element of the second row.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(me.matrix[i][j], skyfield[3 * j + i], 1e-15) << i << "," << j;
    // The angles are held in radians once loaded: 67.92 arcseconds are about 3.29e-4 rad, which is
    // also the size of the largest off-diagonal elements above.
    EXPECT_NEAR(me.angles[0], 67.92 / 3600.0 * kDeg, 1e-18);
}

TEST(FrameKernelRealFiles, TopocentricFramesPointNorthWestAndUp)
{
    const std::string path = sharedDataPath("spice/earth_topo_050714.tf");
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    TxtFkKernel kernel;
    ASSERT_EQ(openFrames(kernel, path), 1) << capture.take();
    EXPECT_EQ(kernel.frames.size(), 28u);  // the 28 stations of the kernel
    const txtfkframe* dss12 = tabulix_txtfk_findframe_id(kernel, 1399012);
    ASSERT_NE(dss12, nullptr);
    EXPECT_EQ(nameOf(*dss12), "'DSS-12_TOPO'");
    EXPECT_EQ(dss12->centre, 399012);
    // The kernel gives its rotations under the frame names (TKFRAME_DSS-12_TOPO_...).
    ASSERT_TRUE(dss12->hasRelative);
    // As with the names, the quotes belong to the stored value.
    EXPECT_EQ(std::string(dss12->relative.begin, dss12->relative.end), "'EARTH_FIXED'");
    ASSERT_EQ(dss12->spec, TkSpec::angles);

    // The kernel's comments: the angles are (-LON, LAT - 90, 180) about (3, 2, 3), and
    // the frame's x axis points north, its y axis west and its z axis up at the
    // station. Mapped into the Earth-fixed frame, they are the local directions.
    const double lon = 243.1945102442646 * kDeg;
    // The second angle is LAT - 90 = -54.70 degrees, which gives a latitude of about 35.30
    // degrees.
    const double lat = (90.0 - 54.7000629043147) * kDeg;
    const double tolerance = 1e-15;
    // Up is the unit vector from latitude and longitude. An inverted rotation would give other
    // components here, so this also fixes the direction in which the matrix maps.
    expectVector(apply(dss12->matrix, {0, 0, 1}),
                 {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)}, tolerance);
    // North is the derivative of the up vector with respect to latitude.
    expectVector(apply(dss12->matrix, {1, 0, 0}),
                 {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)}, tolerance);
    // West is the opposite of east, (-sin lon, cos lon, 0), and so has no component along the
    // Earth's axis.
    expectVector(apply(dss12->matrix, {0, 1, 0}), {std::sin(lon), -std::cos(lon), 0.0}, tolerance);
}

TEST(FrameKernelRealFiles, KernelsWithoutFramesLoad)
{
    struct Case {
        const char* file;
        const char* header;
    } cases[] = {{"moon_assoc_me.tf", "KPL/FK"}, {"earthfixeditrf93.tf", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = sharedDataPath(std::string("spice/") + c.file);
        ASSERT_SHARED_DATA(path);
        ErrorCapture capture;
        TxtFkKernel kernel;
        ASSERT_EQ(openFrames(kernel, path, c.header), 1) << capture.take();
        EXPECT_TRUE(kernel.frames.empty());
        // An empty frame list would also result if nothing had been read. The constants show that
        // the assignments did reach the table.
        EXPECT_GT(tabulix_txtpck_getconstantcount(kernel.table), 0);
    }
}

std::string frameBlock(const std::string& tk)
{
    return "KPL/FK\n\\begindata\n"
           "FRAME_TEST = 1234\nFRAME_1234_NAME = 'TEST'\nFRAME_1234_CLASS = 4\n"
           "FRAME_1234_CLASS_ID = 1234\nFRAME_1234_CENTER = 399\n" +
           tk;
}

TEST(FrameKernelFixtures, RotationsFromAnglesAndMatrices)
{
    TempDir dir;
    // ANGLES (90, 0, 0) about (3, 1, 3) is R3(pi/2), a frame rotation:
    // v_relative = R3(pi/2) v_frame sends the frame's x axis to the relative -y axis.
    TxtFkKernel angles;
    ASSERT_EQ(openText(angles,
                       frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'ANGLES'\n"
                                  "TKFRAME_1234_ANGLES = ( 90 0 0 )\nTKFRAME_1234_AXES = ( 3 1 3 )\n"
                                  "TKFRAME_1234_UNITS = 'DEGREES'\n"),
                       dir),
              1);
    ASSERT_EQ(angles.frames.size(), 1u);
    const txtfkframe& a = angles.frames[0];
    EXPECT_TRUE(a.j2000);
    // cos(pi/2) evaluates to about 6e-17 in double precision, so the zeros are not exact but stay
    // within 1e-16.
    expectVector(apply(a.matrix, {1, 0, 0}), {0, -1, 0}, 1e-16);
    expectVector(apply(a.matrix, {0, 1, 0}), {1, 0, 0}, 1e-16);
    expectVector(apply(a.matrix, {0, 0, 1}), {0, 0, 1}, 1e-16);

    // The same rotation given as a matrix: the nine numbers are its columns.
    TxtFkKernel matrix;
    // The columns are (0, -1, 0), (1, 0, 0) and (0, 0, 1). Reading the numbers as rows would give
    // the inverse rotation, which the comparison with the angles would show.
    ASSERT_EQ(openText(matrix,
                       frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'MATRIX'\n"
                                  "TKFRAME_1234_MATRIX = ( 0 -1 0   1 0 0   0 0 1 )\n"),
                       dir, "matrix.tf"),
              1);
    ASSERT_EQ(matrix.frames.size(), 1u);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(matrix.frames[0].matrix[i][j], a.matrix[i][j], 1e-16);

    // Units of the angles: 324000 arcseconds are 90 degrees.
    TxtFkKernel arcsec;
    // The axes are separated by commas here and by blanks above, and both forms are read. The
    // relative frame OTHER is not defined in this kernel, yet the load succeeds: the name is not
    // resolved at this stage.
    ASSERT_EQ(openText(arcsec,
                       frameBlock("TKFRAME_1234_RELATIVE = 'OTHER'\nTKFRAME_1234_SPEC = 'ANGLES'\n"
                                  "TKFRAME_1234_ANGLES = ( 324000 0 0 )\nTKFRAME_1234_AXES = ( 3, 1, 3 )\n"
                                  "TKFRAME_1234_UNITS = 'ARCSECONDS'\n"),
                       dir, "arcsec.tf"),
              1);
    EXPECT_FALSE(arcsec.frames[0].j2000);
    expectVector(apply(arcsec.frames[0].matrix, {1, 0, 0}), {0, -1, 0}, 1e-15);
}

TEST(FrameKernelFixtures, UnitsTable)
{
    // Each factor is the size of one unit in radians. A half turn is 180 degrees, 648000
    // arcseconds or 12 hours of angle, so 'SECONDANGLE' is pi / (12 * 3600) = pi / 43200.
    struct Case {
        const char* units;
        double factor;
    } cases[] = {{"'DEGREES'", M_PI / 180},        {"'RADIANS'", 1.0},           {"'ARCSECONDS'", M_PI / 648000},
                 {"'ARCMINUTES'", M_PI / 10800},   {"'HOURANGLE'", M_PI / 12},   {"'MINUTEANGLE'", M_PI / 720},
                 {"'SECONDANGLE'", M_PI / 43200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        double angles[3] = {1.0, 2.0, -3.0};
        // The range covers the quotes but not the terminating zero, the same form as a value taken
        // from a kernel.
        const TxtPckValue units{c.units, c.units + std::strlen(c.units)};
        ASSERT_EQ(tabulix_txtfk_convert_eulerangles(angles, units), 1);
        // Neighbouring doubles differ by more than 1e-16 of their value, so this relative
        // tolerance in effect asks for the exact product.
        EXPECT_NEAR(angles[0], c.factor, 1e-16 * c.factor);
        EXPECT_NEAR(angles[2], -3 * c.factor, 3e-16 * c.factor);
    }
    double angles[3] = {1.0, 2.0, 3.0};
    const char* lower = "'degrees'";
    // Units are matched with regard to case. The 9 counts the seven letters and the two quotes.
    EXPECT_EQ(tabulix_txtfk_convert_eulerangles(angles, {lower, lower + 9}), 0);
    // The conversion works in place, and on unknown units it must leave the angles as they were.
    EXPECT_EQ(angles[0], 1.0);
}

TEST(FrameKernelFixtures, FramesWithoutRotationOrWithOtherSpecifications)
{
    TempDir dir;
    TxtFkKernel kernel;
    ErrorCapture capture;
    // A specification that the reader does not support is not an error: the kernel loads and the
    // frame is marked unsupported, so the other frames in the file stay usable.
    ASSERT_EQ(openText(kernel,
                       frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'QUATERNION'\n"
                                  "TKFRAME_1234_Q = ( 1 0 0 0 )\n") +
                           "FRAME_PCKBASED = 77\nFRAME_77_NAME = 'PCKBASED'\nFRAME_77_CLASS = 2\n"
                           "FRAME_77_CLASS_ID = 499\nFRAME_77_CENTER = 499\n",
                       dir),
              1)
        << capture.take();
    ASSERT_EQ(kernel.frames.size(), 2u);
    EXPECT_EQ(kernel.frames[0].spec, TkSpec::unsupported);
    EXPECT_FALSE(kernel.frames[1].hasRelative);
    // The class id is read from its own keyword and differs here from the frame id, 77.
    EXPECT_EQ(kernel.frames[1].classId, 499);
}

TEST(FrameKernelFixtures, AttributesBeforeTheFrameNameAreRead)
{
    TempDir dir;
    TxtFkKernel kernel;
    ErrorCapture capture;
    // FRAME_1234_NAME, FRAME_-5_NAME and OBJECT_399_FRAME resemble frame declarations but must not
    // add frames, so the count has to be 2. The negative id also has to be found inside the
    // keywords, and the frames come in the order of FRAME_TEST and FRAME_NEG.
    ASSERT_EQ(openText(kernel,
                       "KPL/FK\n\\begindata\nFRAME_1234_NAME = 'TEST'\nFRAME_1234_CLASS = 4\n"
                       "OBJECT_399_FRAME = 'TEST'\nFRAME_1234_CLASS_ID = 1234\nFRAME_TEST = 1234\n"
                       "FRAME_1234_CENTER = 399\nFRAME_-5_NAME = 'NEG'\nFRAME_NEG = -5\nFRAME_-5_CLASS = 4\n"
                       "FRAME_-5_CLASS_ID = -5\nFRAME_-5_CENTER = -5\n",
                       dir),
              1)
        << capture.take();
    ASSERT_EQ(kernel.frames.size(), 2u);
    EXPECT_EQ(kernel.frames[0].id, 1234);
    EXPECT_EQ(kernel.frames[1].id, -5);
    EXPECT_EQ(nameOf(kernel.frames[1]), "'NEG'");
}

TEST(FrameKernelFixtures, IncompleteDefinitionsAreRefused)
{
    TempDir dir;
    // The messages quote the path, so this must be the same name that openText is given in the
    // loop.
    const std::string file = dir.file("bad.tf");
    // The first cases add one keyword at a time, so each stops at the next one required; the later
    // ones start from frameBlock and break only the rotation. The line reported is that of the
    // FRAME_TEST assignment, not of the faulty keyword: the blank line in the "no name" text moves
    // it from 3 to 4.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"frame id not an integer", "KPL/FK\n\\begindata\nFRAME_TEST = 'x'\n",
         "Can't find the frame id of the frame  'FRAME_TEST' in the file '" + file + "' at line 3\n"},
        {"no name", "KPL/FK\n\\begindata\n\nFRAME_TEST = 1234\n",
         "Can't find the name of the frame  'FRAME_TEST' (FRAME_1234_NAME) in the file '" + file + "' at line 4\n"},
        {"no class", "KPL/FK\n\\begindata\nFRAME_TEST = 1234\nFRAME_1234_NAME = 'TEST'\n",
         "Can't find the class of the frame  'FRAME_TEST' (FRAME_1234_CLASS) in the file '" + file + "' at line 3\n"},
        {"unknown class", "KPL/FK\n\\begindata\nFRAME_TEST = 1234\nFRAME_1234_NAME = 'TEST'\nFRAME_1234_CLASS = 9\n",
         "Unknown class of the frame  'FRAME_TEST' (FRAME_1234_CLASS) in the file '" + file + "' at line 3\n"},
        {"no centre", "KPL/FK\n\\begindata\nFRAME_TEST = 1234\nFRAME_1234_NAME = 'TEST'\nFRAME_1234_CLASS = 4\n"
                      "FRAME_1234_CLASS_ID = 1234\n",
         "Can't find the center of the frame  'FRAME_TEST' (FRAME_1234_CENTER) in the file '" + file + "' at line 3\n"},
        {"no specification", frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\n"),
         "Can't find the tkframe spec of the frame  'FRAME_TEST' (TKFRAME_1234_SPEC) in the file '" + file +
             "' at line 3\n"},
        {"matrix of eight numbers",
         frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'MATRIX'\n"
                    "TKFRAME_1234_MATRIX = ( 1 0 0 0 1 0 0 0 )\n"),
         "Can't find or read the tkframe matrix of the frame  'FRAME_TEST' (TKFRAME_1234_MATRIX) in the file '" +
             file + "' at line 3\n"},
        {"angles without axes",
         frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'ANGLES'\n"
                    "TKFRAME_1234_ANGLES = ( 1 2 3 )\nTKFRAME_1234_UNITS = 'DEGREES'\n"),
         "Can't find or read the tkframe angles of the frame  'FRAME_TEST' (TKFRAME_1234_AXES) in the file '" +
             file + "' at line 3\n"},
        {"angles in lower-case units",
         frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'ANGLES'\n"
                    "TKFRAME_1234_ANGLES = ( 1 2 3 )\nTKFRAME_1234_AXES = ( 3 1 3 )\nTKFRAME_1234_UNITS = 'degrees'\n"),
         "Invalid or unsupported units for the tkframe angles of the frame  'FRAME_TEST' (TKFRAME_1234_UNITS) in the "
         "file '" +
             file + "' at line 3\n"},
        {"axis 4",
         frameBlock("TKFRAME_1234_RELATIVE = 'J2000'\nTKFRAME_1234_SPEC = 'ANGLES'\n"
                    "TKFRAME_1234_ANGLES = ( 1 2 3 )\nTKFRAME_1234_AXES = ( 3 4 3 )\nTKFRAME_1234_UNITS = 'DEGREES'\n"),
         "Invalid axes for the tkframe angles of the frame  'FRAME_TEST' (TKFRAME_1234_AXES) in the file '" + file +
             "' at line 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capture and kernel are new for each case, so neither a message nor a frame can carry
        // over from the one before.
        ErrorCapture capture;
        TxtFkKernel kernel;
        EXPECT_EQ(openText(kernel, c.text, dir, "bad.tf"), 0);
        // The whole output is compared, so a second message after the first would fail the case as
        // well.
        EXPECT_EQ(capture.take(), c.message);
        // A refused definition must not leave a partly filled frame behind.
        EXPECT_TRUE(kernel.frames.empty());
    }
}

} // namespace
