// Malformed DAF files and segments are refused with a message when opened; bad records
// and requests a segment cannot answer are refused when evaluated; the order in which
// overlapping segments win; corrupted and truncated copies of every real kernel are
// refused with a message or answer as the intact file does.
#include "daf.h"
#include "dafwriter.h"
#include "errorcapture.h"
#include "shareddata.h"
#include "tabulix.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ambrix::test::sharedDataPath;
using ambrix::test::TempDir;
using tabulixtest::DafSegment;
using tabulixtest::DafSpec;
using tabulixtest::ErrorCapture;

// Flags for the public calls: bodies given by NAIF codes, positions in km, velocities in km/s. The
// hand-written segments below hold km and km/s, so expected values can be compared with the stored
// numbers without a conversion.
constexpr int kNaifKmSec = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC;
// Seconds from J2000, as segment bounds are stored. The public calls take the same instant as
// 2451545.0 plus t / 86400 days, here about 1157.41 days.
constexpr double kT0 = 1.0e8;

// A type 2 segment of one record whose position is the constant x (km).
DafSegment constantSegment(int target, int centre, double x, double begin = kT0, double end = kT0 + 86400.0)
{
    DafSegment s;
    s.target = target;
    s.centre = centre;
    s.type = 2;
    s.begin = begin;
    s.end = end;
    // The record is centred on the span and reaches both ends: for the default bounds, mid is kT0
    // + 43200 and radius is 43200.
    const double mid = 0.5 * (begin + end), radius = 0.5 * (end - begin);
    // Type 2 has three components, so the six numbers after mid and radius are two coefficients
    // each: (x, 0), (0, 0), (0, 0). The zero linear terms keep the position at x over the whole
    // span. The record is 8 words long, which the malformed-file cases rely on.
    s.words = tabulixtest::chebyshevWords({{mid, radius, x, 0.0, 0.0, 0.0, 0.0, 0.0}}, begin, end - begin);
    return s;
}

void putInt(std::string& bytes, std::size_t offset, std::int32_t value)
{
    // The value goes in with the byte order of the machine running the test. The offset counts
    // from 0 and the four bytes must already exist in the string, because nothing is appended.
    std::memcpy(&bytes[offset], &value, 4);
}

void putDouble(std::string& bytes, std::size_t offset, double value)
{
    std::memcpy(&bytes[offset], &value, 8);
}

// Offset of the integers of summary i of the summary record at 'record'.
std::size_t summaryInts(const tabulixtest::DafFile& file, int record, int i)
{
    // A summary record starts with three doubles (next record, previous record, count), 24 bytes.
    // Each summary takes 40 bytes: two doubles for the span, then six 4-byte integers, hence the
    // final 16. From the returned offset, the segment type is at +12 and the last word address at
    // +20.
    return static_cast<std::size_t>(file.summaryOffsets[static_cast<std::size_t>(record)]) + 24 + 40 * i + 16;
}

// Returns the message of a refused opening, or the word "opened" when the bytes are accepted, so
// that a case which wrongly opens shows up as a readable mismatch against the expected message.
std::string openMessage(const std::string& bytes)
{
    TempDir dir;
    const std::string path = dir.write("k.bsp", bytes);
    ErrorCapture capture;
    t_tabulixbin* handle = tabulix_open(path.c_str());
    if (handle != nullptr) {
        tabulix_close(handle);
        return "opened";
    }
    std::string message = capture.take();
    // The file's path varies; keep the message around it.
    const std::size_t at = message.find(path);
    // Some messages do not contain the path, such as the one for an unsupported type; they are
    // compared unchanged.
    if (at != std::string::npos)
        message.replace(at, path.size(), "<file>");
    return message;
}

DafSpec oneSegment(const DafSegment& s)
{
    DafSpec spec;
    spec.segments.push_back(s);
    return spec;
}

TEST(DafFile, MalformedContainersAreRefused)
{
    DafSpec two;
    // One summary per record gives the file two chained summary records, so the cases can damage
    // the link between them as well as the segments' own data.
    two.summariesPerRecord = 1;
    two.segments = {constantSegment(1001, 1000, 1.0), constantSegment(1002, 1000, 2.0)};

    struct Case {
        const char* what;
        // Each case builds its bytes when it is run, from a newly written file, so damage done for
        // one case cannot leak into the next.
        std::function<std::string()> bytes;
        std::string message;
    };
    const Case cases[] = {
        {"FTP string damaged by a text-mode transfer",
         [&] {
             std::string b = tabulixtest::writeDaf(two).bytes;
             // The FTP string starts at byte 699 of the file record, counted from 0. Its
             // characters 11 and 12 are the CR LF pair, after "FTPSTR:", CR, ":", LF and ":".
             b[699 + 11] = '\n';  // the CR LF pair becomes LF LF
             return b;
         },
         "The FTP string is not valid in the file '<file>'\n"},
        {"more than 25 summaries in a record",
         [&] {
             tabulixtest::DafFile f = tabulixtest::writeDaf(two);
             // The count is the third double of the record, hence the 16. The limit of 25 follows
             // from the record size: (1024 - 24) / 40 = 25 summaries.
             putDouble(f.bytes, static_cast<std::size_t>(f.summaryOffsets[0]) + 16, 26.0);
             return f.bytes;
         },
         "The segment descriptor record at location 2 of the ephemeris file '<file>' announces 26 segments (at "
         "most 25)\n"},
        {"a chain that returns to its first record",
         [&] {
             tabulixtest::DafFile f = tabulixtest::writeDaf(two);
             // The first double of a summary record is the number of the next one. The second
             // record now points to record 2, where the chain began, and a reader that only
             // followed links would never finish.
             putDouble(f.bytes, static_cast<std::size_t>(f.summaryOffsets[1]), 2.0);
             return f.bytes;
         },
         "The chain of segment descriptor records of the ephemeris file '<file>' returns to the record 2\n"},
        {"a summary record beyond the end of the file",
         [&] {
             tabulixtest::DafFile f = tabulixtest::writeDaf(two);
             putDouble(f.bytes, static_cast<std::size_t>(f.summaryOffsets[1]), 4000.0);
             return f.bytes;
         },
         "Can't read the segment descriptor record at location  4000 of the ephemeris file '<file>'\nSystem error "
         ": 'Input/output error'\n"},
        {"a segment ending beyond the end of the file",
         [&] {
             tabulixtest::DafFile f = tabulixtest::writeDaf(two);
             // The sixth integer of the summary is the address of the segment's last word. 1 << 20
             // words would need a file of 8 MiB.
             putInt(f.bytes, summaryInts(f, 1, 0) + 20, 1 << 20);
             return f.bytes;
         },
         "The segment 'TEST SEGMENT                            ' (type 2) of the ephemeris file '<file>' is "
         "malformed: its word addresses lie outside the file.\n"},
        {"a segment whose records overrun its word range",
         [&] {
             tabulixtest::DafFile f = tabulixtest::writeDaf(two);
             // The segment has 12 words: one record of 8 and a trailer of 4 whose last word is the
             // number of records. Word addresses count from 1, hence last - 1 in the byte offset
             // below. With N = 3 the records alone would need 24 words.
             const std::int64_t last = f.firstWords[0] + 11;
             putDouble(f.bytes, static_cast<std::size_t>(last - 1) * 8, 3.0);  // N = 3 records of 8 words
             return f.bytes;
         },
         "The segment 'TEST SEGMENT                            ' (type 2) of the ephemeris file '<file>' is "
         "malformed: its records do not fit into its word range.\n"},
        {"an unsupported segment type",
         [&] {
             tabulixtest::DafFile f = tabulixtest::writeDaf(two);
             putInt(f.bytes, summaryInts(f, 0, 0) + 12, 4);
             return f.bytes;
         },
         "Unsupported segment (type=4)."},
    };
    // Messages are compared whole, including line ends, so a changed wording in the reader has to
    // be changed here too.
    for (const Case& c : cases)
        EXPECT_EQ(openMessage(c.bytes()), c.message) << c.what;
}

// Trailers whose values do not fit the evaluation's work areas or the segment.
TEST(DafFile, TrailersBeyondTheWorkAreasAreRefused)
{
    // Six values per state, all 1.0. The values do not matter here, because the cases are meant to
    // be refused for their counts and trailers before any state is used.
    const auto states = [](int n) { return std::vector<double>(static_cast<std::size_t>(6 * n), 1.0); };
    const auto epochs = [](int n) {
        std::vector<double> e;
        for (int j = 0; j < n; ++j)
            e.push_back(kT0 + 60.0 * j);
        return e;
    };
    const auto segment = [](int type, std::vector<double> words) {
        DafSegment s;
        s.target = 1001;
        s.centre = 1000;
        s.type = type;
        s.begin = kT0;
        s.end = kT0 + 600.0;
        s.words = std::move(words);
        return s;
    };
    const std::string prefix = "The segment 'TEST SEGMENT                            ' (type ";
    struct Case {
        DafSegment s;
        std::string message;
    };
    // One difference-line record of size 51, just over the limit of 50. Its length follows from
    // the size: 4 * 51 + 11 = 215 words.
    std::vector<double> d21 = tabulixtest::differenceLineWords(
        {std::vector<double>(4 * 51 + 11, 0.0)}, {kT0 + 60.0}, 51);
    // The last word is what the reader reports as the meta data item size; the other 39 words are
    // only filler.
    const std::vector<double> meta14 = [] {
        std::vector<double> w(40, 0.0);
        w.back() = 14.0;
        return w;
    }();
    // For types 8, 9, 12 and 13 the last argument is one less than the window: 500 asks for 501
    // states, and 5 asks for 6 where only 5 are held. Type 18 takes the window itself, hence 501.
    // The 600 and 1200 states are enough for their windows, so only the window limit can refuse
    // them. The type 17 elements 0.8 and 0.8 give an eccentricity of sqrt(0.64 + 0.64), about
    // 1.13, which is not an ellipse.
    const Case cases[] = {
        {segment(12, tabulixtest::equalStepWords(states(600), kT0, 60.0, 500)),
         prefix + "12) of the ephemeris file '<file>' is malformed: its interpolation window is not between 1 and 500 "
                  "states.\n"},
        {segment(8, tabulixtest::equalStepWords(states(1200), kT0, 60.0, 1000)),
         prefix + "8) of the ephemeris file '<file>' is malformed: its interpolation window is not between 1 and 1000 "
                  "states.\n"},
        {segment(9, tabulixtest::unequalStepWords(states(5), epochs(5), 5)),
         prefix + "9) of the ephemeris file '<file>' is malformed: it holds fewer states than its interpolation "
                  "window.\n"},
        {segment(13, tabulixtest::unequalStepWords(states(3), epochs(3), 3)),
         prefix + "13) of the ephemeris file '<file>' is malformed: it holds fewer states than its interpolation "
                  "window.\n"},
        {segment(18, tabulixtest::type18Words(states(4), epochs(4), 2, 3)),
         "Unknown subtype for ESOC/DDID Hermite/Lagrange Interpolation"},
        {segment(18, tabulixtest::type18Words(std::vector<double>(12 * 4, 1.0), epochs(4), 0, 501)),
         prefix + "18) of the ephemeris file '<file>' is malformed: its interpolation window is not between 1 and 500 "
                  "states.\n"},
        {segment(21, d21),
         prefix + "21) of the ephemeris file '<file>' is malformed: its difference-line size is not between 1 and "
                  "50.\n"},
        {segment(14, meta14), "Unsupported old format for the SPK segment type 14 (meta data item size= 14)"},
        {segment(5, tabulixtest::type5Words(states(3), epochs(3), -1.0)),
         prefix + "5) of the ephemeris file '<file>' is malformed: its trailer (GM, number of states) is not "
                  "valid.\n"},
        {segment(17, std::vector<double>{kT0, 7000.0, 0.8, 0.8, 0.0, 0.0, 0.0, 0.0, 1e-3, 0.0, 0.0, 1.5}),
         prefix + "17) of the ephemeris file '<file>' is malformed: its elements do not describe an ellipse.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openMessage(tabulixtest::writeDaf(oneSegment(c.s)).bytes), c.message) << "type " << c.s.type;
}

// The order of the members matters: the directory must exist before the file is written, and the
// file before it is opened. A refused file leaves handle null, which the tests check before using
// it.
struct Opened {
    TempDir dir;
    std::string path;
    t_tabulixbin* handle;
    explicit Opened(const std::string& bytes) : path(dir.write("k.bsp", bytes)), handle(tabulix_open(path.c_str())) {}
    Opened(const std::vector<std::string>& files) : handle(nullptr)
    {
        std::vector<std::string> paths;
        std::vector<const char*> names;
        for (std::size_t i = 0; i < files.size(); ++i)
            paths.push_back(dir.write("k" + std::to_string(i) + ".bsp", files[i]));
        // The names point into the strings of paths, so they are collected only once that vector
        // is complete; a later push_back could move the strings and leave the pointers dangling.
        for (const std::string& p : paths)
            names.push_back(p.c_str());
        handle = tabulix_open_array(static_cast<int>(names.size()), names.data());
    }
    // The handle is closed in the destructor body, before the members are destroyed, so the
    // directory still exists at that moment.
    ~Opened() { tabulix_close(handle); }
};

// Asks for order 0, the position alone, so three values are enough. The segments used with it have
// a constant x, which therefore tells which segment answered.
double xAt(t_tabulixbin* handle, double t)
{
    double PV[3] = {};
    ErrorCapture capture;
    EXPECT_EQ(tabulix_compute_order(handle, 2451545.0, t / 86400.0, 1001, 1000, kNaifKmSec, 0, PV), 1)
        << capture.take();
    return PV[0];
}

// Of two segments for one pair at a date, the one loaded first wins: the earlier file;
// in a file the summary records from the last read to the first, the segments of a
// record in file order.
TEST(OverlappingSegments, TheFirstLoadedWins)
{
    DafSpec oneRecord;
    // The three segments share pair and span and differ only in x, so nothing but their order can
    // decide between them.
    oneRecord.segments = {constantSegment(1001, 1000, 1.0), constantSegment(1001, 1000, 2.0),
                          constantSegment(1001, 1000, 3.0)};
    {
        Opened k(tabulixtest::writeDaf(oneRecord).bytes);
        ASSERT_NE(k.handle, nullptr);
        EXPECT_EQ(xAt(k.handle, kT0 + 100.0), 1.0);
    }
    DafSpec threeRecords = oneRecord;
    // The same three segments now lie in three summary records. The last record read wins, so the
    // answer changes from 1.0 to 3.0.
    threeRecords.summariesPerRecord = 1;
    {
        Opened k(tabulixtest::writeDaf(threeRecords).bytes);
        ASSERT_NE(k.handle, nullptr);
        EXPECT_EQ(xAt(k.handle, kT0 + 100.0), 3.0);
    }
    // The first file covers 0 to 1000 s after kT0, the second -500 to 86400 s. At +1000 both cover
    // the date and the first file wins; at +1000.5 and at -100 only the second one does.
    DafSpec first = oneSegment(constantSegment(1001, 1000, 7.0, kT0, kT0 + 1000.0));
    DafSpec second = oneSegment(constantSegment(1001, 1000, 8.0, kT0 - 500.0, kT0 + 86400.0));
    Opened k({tabulixtest::writeDaf(first).bytes, tabulixtest::writeDaf(second).bytes});
    ASSERT_NE(k.handle, nullptr);
    EXPECT_EQ(xAt(k.handle, kT0 + 1000.0), 7.0);  // both bounds belong to the span
    EXPECT_EQ(xAt(k.handle, kT0 + 1000.5), 8.0);
    EXPECT_EQ(xAt(k.handle, kT0 - 100.0), 8.0);
}

TEST(SegmentEvaluation, RequestsASegmentCannotAnswerAreRefused)
{
    // One capture serves all the blocks. Each block takes its message before the next request, so
    // that the exact comparisons see one message at a time.
    ErrorCapture capture;
    double PV[12];
    // A record whose coefficients are not finite.
    {
        // The file opens normally: the layout is valid and the NaN is met only when the record is
        // evaluated.
        DafSegment s = constantSegment(1001, 1000, std::nan(""));
        Opened k(tabulixtest::writeDaf(oneSegment(s)).bytes);
        ASSERT_NE(k.handle, nullptr) << capture.take();
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, (kT0 + 10.0) / 86400.0, 1001, 1000, kNaifKmSec, 0, PV),
                  0);
        // rfind with position 0 tests for a prefix; the rest of the message is not compared.
        EXPECT_EQ(capture.take().rfind("Read a bad record in the segment 'TEST SEGMENT", 0), 0u);
    }
    // Two-body propagation of a state that is not on an ellipse.
    {
        DafSegment s;
        s.target = 1001;
        s.centre = 1000;
        s.type = 5;
        s.begin = kT0;
        s.end = kT0 + 60.0;
        // At 7000 km the escape speed is sqrt(2 * 398600.4418 / 7000), about 10.7 km/s. Both
        // states move at 20 km/s, so they lie on hyperbolas.
        s.words = tabulixtest::type5Words({7000.0, 0.0, 0.0, 0.0, 20.0, 0.0, 7000.0, 1200.0, 0.0, 0.0, 20.0, 0.0},
                                          {kT0, kT0 + 60.0}, 398600.4418);
        Opened k(tabulixtest::writeDaf(oneSegment(s)).bytes);
        ASSERT_NE(k.handle, nullptr) << capture.take();
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, (kT0 + 10.0) / 86400.0, 1001, 1000, kNaifKmSec, 1, PV),
                  0);
        EXPECT_EQ(capture.take().find("is not on an elliptic orbit: it can't be propagated\n") != std::string::npos,
                  true);
    }
    // Type 19 opens and is refused when evaluated.
    {
        DafSegment s;
        s.target = 1001;
        s.centre = 1000;
        s.type = 19;
        s.begin = kT0;
        s.end = kT0 + 60.0;
        s.words = {0.0, 0.0, 1.0, 1.0};
        Opened k(tabulixtest::writeDaf(oneSegment(s)).bytes);
        ASSERT_NE(k.handle, nullptr) << capture.take();
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, (kT0 + 10.0) / 86400.0, 1001, 1000, kNaifKmSec, 1, PV),
                  0);
        EXPECT_EQ(capture.take(), "Unsupported segment (type=19).\n");
    }
    // Outside every segment, and bodies no segment knows.
    {
        Opened k(tabulixtest::writeDaf(oneSegment(constantSegment(1001, 1000, 1.0))).bytes);
        ASSERT_NE(k.handle, nullptr);
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, (kT0 - 10.0) / 86400.0, 1001, 1000, kNaifKmSec, 0, PV),
                  0);
        EXPECT_EQ(capture.take().rfind("Can't find the time ", 0), 0u);
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, 0.0, 5, 1000, kNaifKmSec, 0, PV), 0);
        EXPECT_EQ(capture.take(), "Can't find enough data to compute the vector (center=1000, target=5) in the "
                                  "ephemeris files at the time  2.4515450000000000E+06\n");
        // A target equal to its centre is zero, known or not.
        PV[0] = 1.0;
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, 0.0, 77, 77, kNaifKmSec, 0, PV), 1);
        EXPECT_EQ(PV[0], 0.0);
        // The pair and the date can be answered; only the unit makes the request fail, since
        // converting to au needs a constant this kernel does not carry.
        EXPECT_EQ(tabulix_compute_order(k.handle, 2451545.0, (kT0 + 10.0) / 86400.0, 1001, 1000,
                                        TABULIX_USE_NAIFID | TABULIX_UNIT_AU | TABULIX_UNIT_SEC, 0, PV),
                  0);
        EXPECT_EQ(capture.take(), "Astronomical unit is not available in the ephemeris file\n");
        EXPECT_EQ(tabulix_rotangmom_order(k.handle, 2451545.0, 0.0, 10, TABULIX_UNIT_DAY, 0, PV), 0);
        EXPECT_EQ(capture.take(), "Rotational angular momentum (G/(mR^2)) is not available in this ephemeris file\n");
    }
}

// Type 3 velocity is its own stored series, not the derivative of the position series;
// type 17 with a circular orbit in the plane of a pole at (0, 90) degrees puts its first
// in-plane axis on the frame's second axis.
TEST(SegmentEvaluation, StoredVelocitySeriesAndThePoleOfTheReferencePlane)
{
    ErrorCapture capture;
    double PV[6];
    {
        DafSegment s;
        s.target = 1001;
        s.centre = 1000;
        s.type = 3;
        s.begin = kT0;
        s.end = kT0 + 600.0;
        // Constant position (5, 0, 0) km; velocity series (7, -2, 0.5) km/s.
        s.words = tabulixtest::chebyshevWords({{kT0 + 300.0, 300.0, 5, 0, 0, 7, -2, 0.5}}, kT0, 600.0);
        Opened k(tabulixtest::writeDaf(oneSegment(s)).bytes);
        ASSERT_NE(k.handle, nullptr) << capture.take();
        ASSERT_EQ(tabulix_compute_order(k.handle, 2451545.0, (kT0 + 123.0) / 86400.0, 1001, 1000, kNaifKmSec, 1, PV),
                  1);
        EXPECT_EQ(PV[0], 5.0);
        EXPECT_EQ(PV[3], 7.0);
        EXPECT_EQ(PV[4], -2.0);
        EXPECT_EQ(PV[5], 0.5);
    }
    {
        const double a = 7000.0, n = 1e-3;
        DafSegment s;
        s.target = 1001;
        s.centre = 1000;
        s.type = 17;
        s.begin = kT0 - 10.0;
        s.end = kT0 + 10.0;
        // The elements are epoch, semi-major axis, five zeros (circular, mean longitude 0, no
        // inclination to the reference plane), a zero apsis rate, the mean longitude rate n, a
        // zero node rate, and the pole's right ascension and declination. At the epoch the body is
        // therefore on the first in-plane axis at distance a, moving at n * a = 7 km/s.
        s.words = {kT0, a, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, n, 0.0, 0.0, 3.141592653589793 / 2.0};
        Opened k(tabulixtest::writeDaf(oneSegment(s)).bytes);
        ASSERT_NE(k.handle, nullptr) << capture.take();
        ASSERT_EQ(tabulix_compute_order(k.handle, 2451545.0, kT0 / 86400.0, 1001, 1000, kNaifKmSec, 1, PV), 1);
        EXPECT_NEAR(PV[0], 0.0, 1e-9);
        EXPECT_NEAR(PV[1], a, 1e-9);
        EXPECT_NEAR(PV[2], 0.0, 1e-9);
        // Moving along the second in-plane axis, mapped to minus the first axis.
        EXPECT_NEAR(PV[3], -n * a, 1e-12);
        EXPECT_NEAR(std::hypot(PV[4], PV[5]), 0.0, 1e-12);
    }
}

// The record of a Chebyshev segment from the date: the end of the last record belongs to
// it; one record length later the date is refused.
TEST(SegmentEvaluation, TheEndOfTheLastRecordBelongsToIt)
{
    DafSpec spec = oneSegment(constantSegment(1001, 1000, 5.0));
    TempDir dir;
    const std::string path = dir.write("k.bsp", tabulixtest::writeDaf(spec).bytes);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    tabulix_impl::DAFKernel kernel;
    ASSERT_EQ(tabulix_impl::tabulix_spk_open(file, path.c_str(), kernel), 1);
    const tabulix_impl::SPKSegment* segment = nullptr;
    // The file has a single segment, so the last one visited is the one wanted. The pointer is
    // used only while the kernel is open.
    kernel.forEachSegment([&](const tabulix_impl::SPKSegment& s) { segment = &s; });
    ASSERT_NE(segment, nullptr);
    ErrorCapture capture;
    tabulix_impl::stateType state;
    state.order = 0;
    // The segment is evaluated directly, without the search by date. Dividing the elapsed time by
    // the record length gives 1 here, although the only record has index 0, so the end date needs
    // its own treatment. One day later the quotient is 2 and no record applies.
    EXPECT_EQ(tabulix_impl::tabulix_spk_interpol_PV_segment(kernel, *segment, nullptr, 2451545.0,
                                                            (kT0 + 86400.0) / 86400.0, state),
              1);
    EXPECT_EQ(state.v[0][0], 5.0);
    EXPECT_EQ(tabulix_impl::tabulix_spk_interpol_PV_segment(kernel, *segment, nullptr, 2451545.0,
                                                            (kT0 + 2 * 86400.0) / 86400.0, state),
              0);
    EXPECT_EQ(capture.take().rfind("Computation of record is not valid for segment of type 2. Looking for time ", 0),
              0u);
    tabulix_impl::tabulix_spk_close(kernel);
}

// Queries of a kernel (all its segments' pairs at dates across their spans); a failure
// is recorded as NaN with its message.
struct Answers {
    // Six values per query and one message per query, in the order of the queries, so two runs can
    // be compared index by index.
    std::vector<double> values;
    std::vector<std::string> messages;
};

// A query holds target, centre, Julian date and day fraction. For a binary PCK the centre is not
// used, and the six values are angles and their rates in radians and seconds.
Answers query(t_tabulixbin* handle, const std::vector<std::array<double, 4>>& queries, bool pck)
{
    Answers answers;
    ErrorCapture capture;
    for (const auto& q : queries) {
        double PV[6] = {};
        const int ok = pck ? tabulix_orient_order(handle, q[2], q[3], static_cast<int>(q[0]),
                                                  TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, 1, PV)
                           : tabulix_compute_order(handle, q[2], q[3], static_cast<int>(q[0]), static_cast<int>(q[1]),
                                                   kNaifKmSec, 1, PV);
        // A failed query still adds six entries, which keeps the later ones aligned with the
        // reference.
        for (double v : PV)
            answers.values.push_back(ok ? v : std::nan(""));
        std::string messages;
        for (const std::string& m : capture.messages())
            messages += m;
        // A failure that reported nothing gets a marker the damage test can look for; a success
        // without a message gives an empty string.
        answers.messages.push_back(!messages.empty() ? messages : (ok ? "" : "<no message>"));
        capture.clear();
    }
    return answers;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DamagedCopies : public ::testing::TestWithParam<const char*> {};

// Cut at every record boundary: refused with a message, or the answers of the intact
// file. Bytes flipped anywhere: refused with a message, or answers (never a crash,
// never a failure without a message, never a state that is not finite).
TEST_P(DamagedCopies, AreRefusedWithAMessageOrAnswerAsTheIntactFile)
{
    const std::string path = sharedDataPath(GetParam());
    ASSERT_SHARED_DATA(path);
    // The size check comes first because size() - 4 would wrap around for a shorter path.
    const bool pck = path.size() > 4 && path.substr(path.size() - 4) == ".bpc";
    const std::string intact = readFile(path);
    std::vector<std::array<double, 4>> queries;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        tabulix_impl::DAFKernel kernel;
        ASSERT_EQ(pck ? tabulix_impl::tabulix_binpck_open(file, path.c_str(), kernel)
                      : tabulix_impl::tabulix_spk_open(file, path.c_str(), kernel),
                  1);
        kernel.forEachSegment([&](const tabulix_impl::SPKSegment& s) {
            for (int i = 0; i < 4; ++i) {
                // The four dates lie at 1/8, 3/8, 5/8 and 7/8 of the span, away from its ends.
                const double t = s.begin + (s.end - s.begin) * (i + 0.5) / 4.0;
                queries.push_back({static_cast<double>(s.target), static_cast<double>(s.centre), 2451545.0,
                                   t / 86400.0});
            }
        });
        tabulix_impl::tabulix_spk_close(kernel);
    }
    Answers reference;
    {
        Opened k(intact);
        ASSERT_NE(k.handle, nullptr);
        // The reference may itself contain NaN, for segments the library opens but refuses to
        // evaluate.
        reference = query(k.handle, queries, pck);
    }
    ErrorCapture capture;
    int refused = 0, answered = 0;
    // Starts with an empty file and stops before the full size, so every copy is really shorter.
    // 1024 bytes is the length of a DAF record.
    for (std::size_t cut = 0; cut < intact.size(); cut += 1024) {
        capture.clear();
        Opened k(intact.substr(0, cut));
        if (k.handle == nullptr) {
            EXPECT_GE(capture.count(), 1u) << "cut at " << cut;
            ++refused;
            continue;
        }
        ++answered;
        const Answers answers = query(k.handle, queries, pck);
        for (std::size_t i = 0; i < answers.values.size(); ++i)
            if (!(std::isnan(answers.values[i]) && std::isnan(reference.values[i]))) {
                // NaN on both sides counts as agreement. NaN on one side only fails, since NaN
                // compares unequal to everything; numbers must match exactly.
                ASSERT_EQ(answers.values[i], reference.values[i]) << "cut at " << cut;
            }
    }
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(20260101);
    for (int trial = 0; trial < 150; ++trial) {
        std::string damaged = intact;
        const int flips = 1 + trial % 4;
        for (int f = 0; f < flips; ++f) {
            // Mostly the file record and the summaries, where a flip changes the layout.
            const std::size_t limit = trial % 2 == 0 ? std::min<std::size_t>(damaged.size(), 4096) : damaged.size();
            // Even trials hit the first four records with 1 or 3 flips, odd trials the whole file
            // with 2 or 4. The mask runs from 1 to 255, never 0, so each flip changes its byte.
            damaged[random() % limit] ^= static_cast<char>(1 + random() % 255);
        }
        // Each damaged copy is opened twice, to be read from the file and then from memory after a
        // prefetch.
        for (bool prefetch : {false, true}) {
            capture.clear();
            Opened k(damaged);
            if (k.handle == nullptr) {
                EXPECT_GE(capture.count(), 1u);
                continue;
            }
            if (prefetch)
                tabulix_prefetch(k.handle);
            // The answers are not compared with the reference: a flip inside a coefficient gives a
            // different but finite state that nothing in the file reveals.
            const Answers answers = query(k.handle, queries, pck);
            for (std::size_t i = 0; i < answers.messages.size(); ++i)
                EXPECT_NE(answers.messages[i], "<no message>");
            for (double v : answers.values)
                EXPECT_TRUE(std::isnan(v) || std::isfinite(v));
        }
    }
    // The number of cuts is the size divided by 1024, rounded up: 2049 bytes give cuts at 0, 1024
    // and 2048.
    std::printf("%s: of %zu cuts %d refused, %d answered as the intact file\n", GetParam(),
                (intact.size() + 1023) / 1024, refused, answered);
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, DamagedCopies,
    ::testing::Values("spice/mro_psp60.bsp", "spice/de438s.bsp", "spice/mar097.bsp", "spice/estrack_v04.bsp",
                      "spice/msl_surf_rover_loc_3192_3289_v1.bsp", "spice/m2020_edl_v01.bsp",
                      "spice/em16_tgo_fsp_181_01_20210209_20210724_v01.bsp", "spice/lunar_de403s_pa_v0.bpc",
                      "ephemeris/de405_1999_2001.bsp"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        // Twelve characters after the slash, so "spice/mro_psp60.bsp" becomes "mro_psp60_bs".
        // GoogleTest needs unique names made of letters, digits and underscores, so a new kernel
        // must differ from the others within these twelve.
        name = name.substr(name.find('/') + 1, 12);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
