// Failures of the library: each reported once through the error mode, with result 0
// (null for the open functions); refused, truncated and corrupted files; bad queries.
#include "errorcapture.h"
#include "fixturehandle.h"
#include "fixturewriter.h"
#include "shareddata.h"
#include "tabulix.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace tabulixtest;
using ambrix::test::TempDir;

// One distance unit and one time unit, the pair a state query needs. The flags are bits, so a case
// below spoils the pair either by adding one (kAuDay | TABULIX_UNIT_KM names two distances) or by
// passing a single unit alone.
constexpr int kAuDay = TABULIX_UNIT_AU | TABULIX_UNIT_DAY;

// Builds the whole text of a refusal so that a case states just its reason. The reason brings its
// own full stop and the newline is added here; messages of another form are compared in full
// instead.
std::string wrongFile(const std::string& path, const std::string& reason)
{
    return "Opened wrong file: '" + path + "' for ephemeris: " + reason + "\n";
}

TEST(Open, NothingToOpenGivesNullWithoutAMessage)
{
    ErrorCapture capture;
    EXPECT_EQ(tabulix_open_array(0, nullptr), nullptr);
    // The array holds a name although the count is -1, so a loop guided by the array instead of
    // the count would try to open "x" and leave a message.
    const char* none[1] = {"x"};
    EXPECT_EQ(tabulix_open_array(-1, none), nullptr);
    EXPECT_EQ(capture.count(), 0u);
}

// The signature picks the reader and the message shows which one was picked. With 100 spaces
// behind it, "DAF/PCK" fails as a kernel whose beginning can't be read and "JPL" as a file whose
// header block can't be read, while the text kernels open.
TEST(Open, FilesAreRecognisedByTheirFirstBytes)
{
    TempDir dir;
    const std::string padding(100, ' ');
    // dir.file gives a path before the file exists, so the expected messages can be built in the
    // table. This relies on dir.write below putting c.name at that same path.
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"old.bsp", "NAIF/DAF" + padding, "Unsupported old SPICE kernel (NAIF/DAF).\n"},
        {"a.tm", "KPL/MK" + padding, "The meta-kernel '" + dir.file("a.tm") + "' has no KERNELS_TO_LOAD.\n"},
        {"a.bpc", "DAF/PCK" + padding,
         "Can't read the beginning of the ephemeris file '" + dir.file("a.bpc") +
             "'\nSystem error : 'Input/output error'\n"},
        {"short.eph", "JPL" + padding,
         "Can't read header block from the ephemeris file '" + dir.file("short.eph") +
             "'\nSystem error : 'Input/output error'\n"},
        {"tiny.eph", "JPL", "Can't read header block from the ephemeris file '" + dir.file("tiny.eph") +
                                "'\nSystem error : 'Input/output error'\n"},
    };
    ErrorCapture capture;
    for (const Case& c : cases) {
        const std::string path = dir.write(c.name, c.bytes);
        EXPECT_EQ(tabulix_open(path.c_str()), nullptr) << c.name;
        // take() also empties the capture, so a message left by one case can't be mistaken for
        // that of the next.
        EXPECT_EQ(capture.take(), c.message) << c.name;
    }
    // Short text kernels are kernels of a set of their own.
    for (const char* text : {"KPL/PCK", "KPL/FK", "\n\nKPL/LSK"}) {
        // The same file is rewritten for each text, and the handle is closed before the next
        // write. The last text has two empty lines before its signature, which must be skipped
        // when the kind is recognised.
        const std::string path = dir.write("short.txt", text + padding);
        t_tabulixbin* handle = tabulix_open(path.c_str());
        EXPECT_NE(handle, nullptr) << text << capture.take();
        // Also reached with a null handle, as EXPECT_NE lets the test go on; closing null is
        // allowed.
        tabulix_close(handle);
    }
    const std::string missing = dir.file("missing.eph");
    EXPECT_EQ(tabulix_open(missing.c_str()), nullptr);
    EXPECT_EQ(capture.take(),
              "Unable to open ephemeris file: '" + missing + "'\nSystem error : 'No such file or directory'\n");
}

TEST(Open, AnSPKCannotBeMixedWithADEFile)
{
    const std::string spk = ambrix::test::sharedDataPath("ephemeris/de405_1999_2001.bsp");
    const std::string de = ambrix::test::sharedDataPath("ephemeris/lnxp1999p2001.405");
    ASSERT_SHARED_DATA(spk);
    ASSERT_SHARED_DATA(de);
    ErrorCapture capture;
    // The second file decides the message, whatever the first was: a DE file in second place gives
    // the "multiple" text, even after an SPK, and an SPK after a DE file gives the "SPICE kernel
    // and" text. Both orders must therefore be tried.
    const char* spkThenDe[2] = {spk.c_str(), de.c_str()};
    EXPECT_EQ(tabulix_open_array(2, spkThenDe), nullptr);
    EXPECT_EQ(capture.take(), "Can't open multiple VESKAR/original DE files at the same time.\n");
    const char* deThenSpk[2] = {de.c_str(), spk.c_str()};
    EXPECT_EQ(tabulix_open_array(2, deThenSpk), nullptr);
    EXPECT_EQ(capture.take(), "Can't open SPICE kernel and VESKAR/original DE files at the same time.\n");
    const char* twoDE[2] = {de.c_str(), de.c_str()};
    EXPECT_EQ(tabulix_open_array(2, twoDE), nullptr);
    EXPECT_EQ(capture.take(), "Can't open multiple VESKAR/original DE files at the same time.\n");
}

// Headers that are not those of a VESKAR/DE file, and files whose numbers do not fit
// their own record length or size: refused when opened, never read past a buffer.
TEST(Open, WrongAndCorruptedHeadersAreRefused)
{
    const FixtureSpec de;
    const Fixture deFixture = writeFixture(de);
    // Record length in doubles. The unpatched file has 24720 bytes in 5 records, two for the
    // header and three of 32 days each, so a record is 4944 bytes and R is 618.
    const std::int64_t R = deFixture.layout.R;
    FixtureSpec veskarSpec;
    veskarSpec.veskar = true;
    const Fixture veskar = writeFixture(veskarSpec);

    struct Case {
        const char* name;
        const Fixture* base;
        // A plain function pointer, so the lambdas of the table can't capture anything. R is
        // passed in because one case places its pointer relative to the end of the record.
        void (*patch)(std::string&, std::int64_t R);
        std::string reason;  // after "Opened wrong file: '<path>' for ephemeris: ", or a full message
        bool full;
    };
    // From byte 2696 the header has 12 bytes per quantity: pointer, coefficient count,
    // sub-interval count. So 2696 + 12 * 10 is the pointer of quantity 11, and R - 10 = 608 leaves
    // too few doubles for its series. Pointers count doubles from 1 and the first two are the
    // dates, so 1 is refused. Moving the end to start + 128 days asks for four data records: 6 *
    // 4944 = 29664 bytes against the 24720 there are.
    const Case cases[] = {
        {"DENUM 102", &deFixture, [](std::string& b, std::int64_t) { patchInt32(b, 2840, 102, false); }, "DENUM=102.", false},
        {"negative count", &deFixture, [](std::string& b, std::int64_t) { patchInt32(b, 2696 + 4, -8, false); },
         "DENUM=430.", false},
        {"3001 constants", &deFixture, [](std::string& b, std::int64_t) { patchInt32(b, 2676, 3001, false); },
         "Can't read the additional JPL constants header block from the ephemeris file (Number of constants=3001).\n", true},
        {"pointer past the record", &deFixture,
         [](std::string& b, std::int64_t R) { patchInt32(b, 2696 + 12 * 10, static_cast<std::int32_t>(R - 10), false); },
         "coefficient pointer of the quantity (11).", false},
        {"pointer into the dates", &deFixture, [](std::string& b, std::int64_t) { patchInt32(b, 2696, 1, false); },
         "coefficient pointer of the quantity (1).", false},
        {"huge coefficient count", &deFixture,
         [](std::string& b, std::int64_t) {
             // 100000 coefficients in 100000 sub-intervals for 3 components make 3e10 doubles,
             // beyond a 32-bit int (2147483647). The comparison with the record length must not
             // use a product that has wrapped round to a small or negative number.
             patchInt32(b, 2696 + 4, 100000, false);
             patchInt32(b, 2696 + 8, 100000, false);
         },
         "coefficient count of the quantity (1).", false},
        {"step 0", &deFixture, [](std::string& b, std::int64_t) { patchDouble(b, 2668, 0.0, false); },
         "invalid time span [2451536.5 , 2451632.5] with records of 0 days.", false},
        {"start NaN", &deFixture,
         [](std::string& b, std::int64_t) { patchDouble(b, 2652, std::numeric_limits<double>::quiet_NaN(), false); },
         "invalid time span [nan , 2451632.5] with records of 32 days.", false},
        {"more records than the file holds", &deFixture,
         [](std::string& b, std::int64_t) { patchDouble(b, 2660, 2451536.5 + 32 * 4, false); },
         "file too short for its data records, bytes (24720).", false},
        {"VESKAR record length 0", &veskar, [](std::string& b, std::int64_t) { patchInt32(b, 2856, 0, false); },
         "record length in doubles (0).", false},
        {"VESKAR record length huge", &veskar,
         [](std::string& b, std::int64_t) { patchInt32(b, 2856, 2000000000, false); }, "record length in doubles (2000000000).",
         false},
        {"VESKAR 401 constants", &veskar, [](std::string& b, std::int64_t) { patchInt32(b, 2676, 401, false); },
         "number of constants of a VESKAR header (401).", false},
    };
    ErrorCapture capture;
    for (const Case& c : cases) {
        // Each case patches a fresh copy, since a patch changes the bytes in place and several
        // cases share one base fixture.
        std::string bytes = c.base->bytes;
        c.patch(bytes, R);
        FixtureHandle handle(bytes, false);
        EXPECT_EQ(handle.get(), nullptr) << c.name;
        // The path is known only after FixtureHandle has written the file, so the expected text is
        // put together here. handle.path() can be used even though the open gave null.
        EXPECT_EQ(capture.take(), c.full ? c.reason : wrongFile(handle.path(), c.reason)) << c.name;
    }
}

TEST(Open, TruncatedFilesAreRefused)
{
    const Fixture de = writeFixture(FixtureSpec{});
    ErrorCapture capture;
    // One data record missing.
    FixtureHandle shortData(de.bytes.substr(0, de.bytes.size() - 8 * de.layout.R), false);
    EXPECT_EQ(shortData.get(), nullptr);
    // 24720 - 4944 = 19776 bytes, four records where the header's dates ask for five. The header
    // is whole, so the refusal comes from the later comparison of size and time span.
    EXPECT_EQ(capture.take(), wrongFile(shortData.path(), "file too short for its data records, bytes (19776)."));
    // Less than the bytes needed to recognise a file.
    FixtureHandle shortHeader(de.bytes.substr(0, 18000), false);
    // The fields patched in the test above end well before byte 18000, yet this open fails while
    // reading, before a field is judged. The file of 19776 bytes got past that read, so the block
    // needed is longer than 18000 bytes and at most 19776.
    EXPECT_EQ(shortHeader.get(), nullptr);
    EXPECT_EQ(capture.take(), "Can't read header block from the ephemeris file '" + shortHeader.path() +
                                  "'\nSystem error : 'Input/output error'\n");
}

TEST(Open, CorruptedVeskarBlocksAreRefused)
{
    FixtureSpec spec;
    spec.veskar = true;
    spec.asteroidBlock = true;
    spec.asteroids = {1, 2};
    spec.angularMomentumBlock = true;
    const Fixture fixture = writeFixture(spec);
    const std::int64_t R = fixture.layout.R;
    // The layout numbers records from 1, hence the - 1 to reach a byte offset.
    const std::int64_t asteroid = (fixture.layout.asteroidInfoRecord - 1) * 8 * R;
    const std::int64_t pam = (fixture.layout.angularMomentumInfoRecord - 1) * 8 * R;
    // Each case replaces one 32-bit word. From the start of the asteroid information record, byte
    // 0 holds the record of the next block, 8 the number of asteroids, 16 the record of their
    // numbers, 40 the record of their coefficients and 44 the length of those records. The pointer
    // case uses asteroidInfoRecord + 2 without the - 1, so it lands three records after the
    // information record.
    struct Case {
        const char* name;
        std::int64_t offset;
        std::int32_t value;
        std::string reason;
    } cases[] = {
        {"asteroid numbers beyond the file", asteroid + 16, 1000000, "record of the asteroid numbers (1000000)."},
        {"too many asteroids", asteroid + 8, 2000000000, "number of asteroids (2000000000)."},
        {"asteroid record length 0", asteroid + 44, 0, "length of the asteroid records (0)."},
        {"asteroid coefficients beyond the file", asteroid + 40, 100000, "record of the asteroid coefficients (100000)."},
        {"next block beyond the file", asteroid, 100000, "record of the rotational angular momentum block (100000)."},
        {"asteroid pointer past its record", (fixture.layout.asteroidInfoRecord + 2) * 8 * R, 1000000,
         "coefficient pointer of the asteroid (1)."},
        {"angular momentum record length huge", pam + 160, 2000000000,
         "record of the rotational angular momentum coefficients (2000000000)."},
        {"angular momentum components 5", pam + 8, 5, "components of the rotational angular momentum (5)."},
        {"angular momentum pointer past its record", pam + 16, 100000,
         "coefficient pointer of the rotational angular momentum (0)."},
    };
    ErrorCapture capture;
    for (const Case& c : cases) {
        std::string bytes = fixture.bytes;
        patchInt32(bytes, static_cast<std::size_t>(c.offset), c.value, false);
        FixtureHandle handle(bytes, false);
        EXPECT_EQ(handle.get(), nullptr) << c.name;
        EXPECT_EQ(capture.take(), wrongFile(handle.path(), c.reason)) << c.name;
    }
    std::string noUnite = writeFixture([] {
                              FixtureSpec s;
                              s.veskar = true;
                              // UNITE tells whether the distances of the file are in AU or km.
                              // Without it no result could be converted to the units asked for, so
                              // the open itself is refused, with a message that names no path.
                              s.writeUnite = false;
                              return s;
                          }())
                              .bytes;
    FixtureHandle handle(noUnite, false);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(capture.take(), "Can't find constant 'UNITE' in ephemeris file. Wrong version of ephemeris file\n");
}

// A record whose dates are not those of its place fails the query with the bad-block
// message; the handle stays usable for the other records.
TEST(Query, ABadRecordFailsItsQueriesOnly)
{
    for (bool prefetch : {false, true}) {
        const FixtureSpec spec;
        Fixture fixture = writeFixture(spec);
        const std::int64_t R = fixture.layout.R;
        // Record 3, counted from 0 and after two header records, is the second data record,
        // [2451568.5 , 2451600.5]. Its first double is its start date, the one replaced here.
        patchDouble(fixture.bytes, static_cast<std::size_t>(8 * 3 * R), std::numeric_limits<double>::quiet_NaN(), false);
        ErrorCapture capture;
        FixtureHandle handle(fixture.bytes, prefetch);
        // The open succeeds with the damaged record in the file, prefetched or not: the bad dates
        // are reported by the queries that need them.
        ASSERT_NE(handle.get(), nullptr);
        double PV[3];
        // start + 40 is 2451576.5, inside the damaged record, while start + 10 and start + 80 fall
        // in the records before and after it. The message prints the time with six significant
        // digits, hence 2.45158e+06.
        EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 40.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
        EXPECT_EQ(capture.take(), "Read a bad block [nan , 2451600.5 ] in the ephemeris file at the time 2.45158e+06\n");
        EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 10.0, 0.0, 1, 0, kAuDay, 0, PV), 1);
        EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 80.0, 0.0, 1, 0, kAuDay, 0, PV), 1);
        // Asked again after two good answers: the bad record must fail anew and not pass as one
        // already loaded. The count of 1 holds because take() emptied the capture after the first
        // failure.
        EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 40.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
        EXPECT_EQ(capture.count(), 1u);
    }
}

// A record whose coefficients are not finite is a bad block: its queries fail with the
// bad-block message instead of answering NaN; the other records still answer.
TEST(Query, ARecordWithCoefficientsThatAreNotFiniteIsABadBlock)
{
    for (bool prefetch : {false, true})
        for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
            // All coefficients of the record are spoiled, so it doesn't matter which sub-interval
            // the date falls in. As the dates stay intact, the message shows both bounds, unlike
            // the nan of the test above.
            const FixtureSpec spec;
            Fixture fixture = writeFixture(spec);
            const std::int64_t R = fixture.layout.R;
            // Every coefficient of the second data record (its dates stay intact).
            for (std::int64_t k = 2; k < R; ++k)
                patchDouble(fixture.bytes, static_cast<std::size_t>(8 * (3 * R + k)), bad, false);
            ErrorCapture capture;
            FixtureHandle handle(fixture.bytes, prefetch);
            ASSERT_NE(handle.get(), nullptr) << capture.take();
            double PV[12];
            // The check has to hold for the derivatives as well as for the position. Order 3 fills
            // four groups of three doubles, the whole of PV.
            for (int order = 0; order <= 3; ++order) {
                EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 40.0, 0.0, 10, 3, kAuDay, order, PV), 0);
                EXPECT_EQ(capture.take(),
                          "Read a bad block [2451568.5 , 2451600.5 ] in the ephemeris file at the time 2.45158e+06\n");
            }
            EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 10.0, 0.0, 10, 3, kAuDay, 1, PV), 1);
            // Each failure above was taken, so a count of 0 here means that the good record
            // answered without a report.
            EXPECT_EQ(capture.count(), 0u);
        }
}

// A record of random bytes (its dates intact) holds coefficients far beyond any
// ephemeris: its queries fail with a message naming the record and the file instead
// of answering them; the other records still answer.
TEST(Query, ARecordOfRandomBytesIsABadBlockNamedWithItsFile)
{
    for (bool prefetch : {false, true})
        for (unsigned seed : {1u, 2u, 3u}) {
            const FixtureSpec spec;
            Fixture fixture = writeFixture(spec);
            const std::int64_t R = fixture.layout.R;
            // The C++ standard fixes the sequence of mt19937 for a given seed, so a failure can be
            // repeated with the same bytes on another machine.
            std::mt19937 random(seed);
            // The coefficients of the second data record, after its two dates.
            for (std::int64_t k = 16; k < 8 * R; ++k)
                fixture.bytes[static_cast<std::size_t>(8 * 3 * R + k)] = static_cast<char>(random() & 0xff);
            ErrorCapture capture;
            FixtureHandle handle(fixture.bytes, prefetch);
            ASSERT_NE(handle.get(), nullptr) << capture.take();
            // After this prefix the message names the coefficient, which depends on the seed and
            // on the target, so the test compares just the beginning and the end. The record
            // number counts data records from 1: file record 3, counted from 0, is record 2.
            const std::string prefix = "Read a bad block [2451568.5 , 2451600.5 ] (record 2) in the ephemeris file '" +
                                       handle.path() + "' at the time 2.45158e+06: the coefficient ";
            double PV[12];
            // Target 10 relative to 0 draws on two stored quantities, the Earth-Moon barycentre
            // and the geocentric Moon; targets 1 and 5 draw on one each.
            for (int target : {1, 5, 10})
                for (int order = 0; order <= 3; ++order) {
                    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 40.0, 0.0, target, 0, kAuDay, order, PV),
                              0);
                    const std::string message = capture.take();
                    // rfind with start position 0 can match at the very beginning alone, so this
                    // asks whether the message starts with the prefix.
                    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
                    // " is out of range\n" has 17 characters, so the distance from its last
                    // occurrence to the end is 17 just when the message ends with it. If it is
                    // absent, rfind gives npos and the difference wraps to size + 1, which isn't
                    // 17 for a message as long as the prefix.
                    EXPECT_EQ(message.size() - message.rfind(" is out of range\n"), 17u) << message;
                }
            EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 10.0, 0.0, 10, 3, kAuDay, 1, PV), 1);
            EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 80.0, 0.0, 5, 0, kAuDay, 3, PV), 1);
            EXPECT_EQ(capture.count(), 0u);
        }
}

// One query and the message that refuses it. The cases are written as plain lists of values, so
// the order of the fields must not change. The name becomes part of the test's name, where
// GoogleTest wants letters and digits, and no duplicates within the suite.
struct QueryCase {
    const char* name;
    double JD0, time;
    int target, centre, flags, order;
    const char* message;
};

class Queries : public ::testing::TestWithParam<QueryCase> {};

// Opens one fixture without nutations, librations and Pluto for all the cases, so that a query for
// these is refused for lack of data while the other cases fail on their arguments.
TEST_P(Queries, AreRefusedOnceWithTheirMessage)
{
    const QueryCase c = GetParam();
    FixtureSpec spec;
    spec.nutations = false;
    spec.librations = false;
    // Counted from 0, so index 8 is body 9 of the library's numbering.
    spec.bodyPresent[8] = false;  // no Pluto
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr) << capture.take();
    // Enough for order 3. Order 4 would need 15 doubles, so its refusal has to come before
    // anything is written.
    double PV[12];
    EXPECT_EQ(tabulix_compute_order(handle.get(), c.JD0, c.time, c.target, c.centre, c.flags, c.order, PV), 0);
    EXPECT_EQ(capture.take(), c.message);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Some cases need their exact values. In Huge both parts are finite and their sum overflows to
// infinity. Before lies half a day ahead of the first date, 2451536.5. Asteroids are numbered
// 2000000 + n, so 2000000 itself is none. NutationsRelativeToLibrations and the time-scale cases
// show that the centre is judged before the presence of the data, as this file has no nutations
// and yet the message is about the centre. NoTime and BothTimes ask for order 1, where a time unit
// matters.
INSTANTIATE_TEST_SUITE_P(
    Fixture, Queries,
    ::testing::Values(
        QueryCase{"NaN", kNaN, 0.0, 1, 0, kAuDay, 0, "The date (nan , 0) is not a finite number.\n"},
        QueryCase{"Infinite", 2451540.0, kInf, 1, 0, kAuDay, 0, "The date (2.45154e+06 , inf) is not a finite number.\n"},
        QueryCase{"Huge", 1e308, 1e308, 1, 0, kAuDay, 0, "The date (1e+308 , 1e+308) is not a finite number.\n"},
        QueryCase{"Before", 2451536.0, 0.0, 1, 0, kAuDay, 0,
                  "time 2.45154e+06 isn't in the interval [2451536.5 , 2451632.5] \n"},
        QueryCase{"Order4", 2451540.0, 0.0, 1, 0, kAuDay, 4, "The derivative order 4 isn't supported (0 to 3).\n"},
        QueryCase{"OrderNegative", 2451540.0, 0.0, 1, 0, kAuDay, -1,
                  "The derivative order -1 isn't supported (0 to 3).\n"},
        QueryCase{"Target18", 2451540.0, 0.0, 18, 0, kAuDay, 0, "Target object 18 is not available in the ephemeris file.\n"},
        QueryCase{"Target2000000", 2451540.0, 0.0, 2000000, 0, kAuDay, 0,
                  "Target object 2000000 is not available in the ephemeris file.\n"},
        QueryCase{"TargetNegative", 2451540.0, 0.0, -1, 0, kAuDay, 0,
                  "Target object -1 is not available in the ephemeris file.\n"},
        QueryCase{"CentreNutations", 2451540.0, 0.0, 1, 14, kAuDay, 0,
                  "Center object 14 is not available in the ephemeris file.\n"},
        QueryCase{"CentreOfTimeScale", 2451540.0, 0.0, 16, 3, TABULIX_UNIT_SEC, 0,
                  "Center object should be 0 (instead of 3) for the given target 16.\n"},
        QueryCase{"TimeScaleAsItsOwnCentre", 2451540.0, 0.0, 16, 16, TABULIX_UNIT_SEC, 0,
                  "Center object should be 0 (instead of 16) for the given target 16.\n"},
        QueryCase{"NutationsRelativeToLibrations", 2451540.0, 0.0, 14, 15, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0,
                  "Center object should be 0 (instead of 15) for the given target 14.\n"},
        QueryCase{"NaifTimeScaleCentre", 2451540.0, 0.0, 1000000001, 399, TABULIX_USE_NAIFID | TABULIX_UNIT_SEC, 0,
                  "Center object should be 0 (instead of 399) for the given target 1000000001.\n"},
        QueryCase{"NaifTarget", 2451540.0, 0.0, 499, 0, TABULIX_USE_NAIFID | kAuDay, 0,
                  "Target object 499 is not available in the ephemeris file.\n"},
        QueryCase{"NaifCentre", 2451540.0, 0.0, 4, 199, TABULIX_USE_NAIFID | kAuDay, 0,
                  "Center object 199 is not available in the ephemeris file.\n"},
        QueryCase{"Barycentre", 2451540.0, 0.0, 12, 0, kAuDay, 0, "target=12 or center=0 is invalid\n"},
        QueryCase{"BothDistances", 2451540.0, 0.0, 1, 0, kAuDay | TABULIX_UNIT_KM, 0,
                  "Units must include only one value : TABULIX_UNIT_AU or TABULIX_UNIT_KM \n"},
        QueryCase{"NoDistance", 2451540.0, 0.0, 1, 0, TABULIX_UNIT_DAY, 0,
                  "Units must include TABULIX_UNIT_AU or TABULIX_UNIT_KM \n"},
        QueryCase{"NoTime", 2451540.0, 0.0, 1, 0, TABULIX_UNIT_AU, 1,
                  "Units must include TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n"},
        QueryCase{"BothTimes", 2451540.0, 0.0, 1, 0, kAuDay | TABULIX_UNIT_SEC, 1,
                  "Units must include TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n"},
        QueryCase{"NoNutations", 2451540.0, 0.0, 14, 0, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0,
                  " The file doesn't have IAU 1980 nutations angles.\n"},
        QueryCase{"NoLibrations", 2451540.0, 0.0, 15, 0, TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 0,
                  " The file doesn't have lunar librations.\n"},
        QueryCase{"NoPluto", 2451540.0, 0.0, 9, 0, kAuDay, 0,
                  "The ephemeris file doesn't contain coefficients for the object 9.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Earth needs the Earth-Moon mass ratio; the geocentric Moon does not.
TEST(Query, AZeroMassRatioFailsTheEarthOnly)
{
    FixtureSpec spec;
    // An EMRAT of 0 counts as missing. The file still opens; what fails is a query that has to
    // split the Earth-Moon barycentre into its two bodies.
    spec.EMRAT = 0.0;
    ErrorCapture capture;
    FixtureHandle handle(spec);
    ASSERT_NE(handle.get(), nullptr);
    double PV[3];
    // Moon and Earth relative to each other come from the stored geocentric Moon, with at most a
    // change of sign, so the ratio isn't needed.
    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 1, 0.0, 10, 3, kAuDay, 0, PV), 1);
    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 1, 0.0, 3, 10, kAuDay, 0, PV), 1);
    EXPECT_EQ(tabulix_compute_order(handle.get(), spec.start + 1, 0.0, 3, 12, kAuDay, 0, PV), 0);
    EXPECT_EQ(capture.take(), "Can't find the constant EMRAT\n");
    // The lookup agrees with the queries: a zero ratio is reported as absent, not returned as 0.
    EXPECT_EQ(tabulix_getconstant(handle.get(), "EMRAT", PV), 0);
}

TEST(Query, ANullHandleIsRefusedByName)
{
    ErrorCapture capture;
    double first, last;
    int continuous;
    EXPECT_EQ(tabulix_gettimespan(nullptr, &first, &last, &continuous), 0);
    EXPECT_EQ(capture.take(), "Unknown ephemeris type in tabulix_gettimespan\n");
    double PV[6];
    EXPECT_EQ(tabulix_compute_order(nullptr, 2451545.0, 0.0, 1, 0, kAuDay, 1, PV), 0);
    EXPECT_EQ(capture.take(), "Unknown ephemeris type in tabulix_compute_order\n");
    // These two return 0 for a null handle without a report, as the count below checks, while the
    // queries above report the name of the function called.
    EXPECT_EQ(tabulix_prefetch(nullptr), 0);
    EXPECT_EQ(tabulix_isthreadsafe(nullptr), 0);
    EXPECT_EQ(capture.count(), 0u);
    tabulix_close(nullptr);
}

TEST(Query, MaxSupportedOrders)
{
    // The highest derivative order by segment type: 3, or 1 for the types that stop at the
    // velocity. The result -1 marks a type that isn't supported, which keeps it apart from order
    // 0, a position without derivatives.
    const struct {
        int segtype, order;
    } cases[] = {{0, 3}, {2, 3}, {3, 3}, {18, 3}, {20, 3}, {102, 3}, {120, 3}, {1, 1}, {5, 1}, {17, 1}, {21, 1},
                 {4, -1}, {6, -1}, {101, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(tabulix_getmaxsupportedorder(c.segtype), c.order) << c.segtype;
}

// The prefix tells this function's messages from those of collectMessage, so a test can see which
// of the two was installed.
void rememberMessage(const char* message)
{
    threadMessages().emplace_back(std::string("second: ") + message);
}

TEST(ErrorModes, ModeOnePrintsAndContinuesModeFourChangesNothing)
{
    ErrorCapture capture;
    // An unknown mode leaves mode 3 and its function in place.
    tabulix_seterrorhandler(4, rememberMessage);
    double PV[3];
    EXPECT_EQ(tabulix_compute_order(nullptr, 0.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
    // The text has no "second: " in front, so the call with mode 4 installed neither the mode nor
    // its function.
    EXPECT_EQ(capture.take(), "Unknown ephemeris type in tabulix_compute_order\n");

    tabulix_seterrorhandler(1, nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tabulix_compute_order(nullptr, 0.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Mode 3 must be back before the test ends, since the handler is a setting of the library and
    // not of this test.
    tabulix_seterrorhandler(3, collectMessage);
    EXPECT_EQ(printed, "TABULIX ERROR : Unknown ephemeris type in tabulix_compute_order\n");
    // In mode 1 the message goes to standard output alone; the function of mode 3 isn't called as
    // well.
    EXPECT_EQ(capture.count(), 0u);
}

// A caller that installs no user function still learns why a call failed: the
// message of the thread's last report is kept in every mode.
TEST(ErrorModes, TheLastMessageIsKeptInEveryMode)
{
    ErrorCapture capture;
    double PV[3];
    const char* const expected = "Unknown ephemeris type in tabulix_compute_order\n";
    EXPECT_EQ(tabulix_compute_order(nullptr, 0.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
    EXPECT_STREQ(tabulix_getlasterror(), expected);

    tabulix_seterrorhandler(1, nullptr);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(tabulix_open("/nonexistent/last.eph"), nullptr);
    // Copied into a string, because the failing query that follows replaces the last message.
    const std::string opened = tabulix_getlasterror();
    EXPECT_EQ(tabulix_compute_order(nullptr, 0.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
    const std::string computed = tabulix_getlasterror();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    tabulix_seterrorhandler(3, collectMessage);
    EXPECT_EQ(opened, "Unable to open ephemeris file: '/nonexistent/last.eph'\nSystem error : 'No such file or directory'\n");
    EXPECT_EQ(computed, expected);
    // Two failures give two printed messages, each with its own prefix and its own newline, in the
    // order of the calls.
    EXPECT_EQ(printed, "TABULIX ERROR : " + opened + "TABULIX ERROR : " + computed);

    // Per thread: another thread's report leaves this thread's message alone.
    std::string other;
    std::thread([&] {
        // This thread shares the error mode with the main one but keeps a last message of its own,
        // which is why it is copied out before the thread ends.
        EXPECT_EQ(tabulix_open("/nonexistent/other.eph"), nullptr);
        other = tabulix_getlasterror();
    }).join();
    EXPECT_NE(other.find("other.eph"), std::string::npos) << other;
    EXPECT_STREQ(tabulix_getlasterror(), expected);
    // The report of the first query was never taken and is still held here.
    capture.clear();
}

TEST(ErrorModesDeathTest, ModeTwoPrintsAndEndsTheProcess)
{
    // In this style GoogleTest runs the test program again for the child instead of only forking,
    // which matters because other tests of this program start threads. The mode is set in the
    // child, so that of the parent stays as it was.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            tabulix_seterrorhandler(2, nullptr);
            double PV[3];
            tabulix_compute_order(nullptr, 0.0, 0.0, 1, 0, kAuDay, 0, PV);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(PerThread, QueriesWithoutAnOpenHandleAreReported)
{
    // These calls use a handle kept per thread, so the test needs a thread on which none is open:
    // a test that opens one has to close it.
    ErrorCapture capture;
    double value;
    EXPECT_EQ(tabulix_sgetconstant("AU", &value), 0);
    EXPECT_EQ(capture.take(), "tabulix_sopen must be called before tabulix_sgetconstant (for each thread).\n");
    double PV[6];
    EXPECT_EQ(tabulix_scompute(2451545.0, 0.0, 1, 0, PV), 0);
    EXPECT_EQ(capture.take(), "tabulix_sopen must be called before tabulix_scompute (for each thread).\n");
    tabulix_sclose();
    EXPECT_EQ(capture.take(), "tabulix_sopen must be called before tabulix_sclose (for each thread).\n");
}

TEST(PerThread, AnOpenHandleAnswersThroughTheThreadSlot)
{
    const FixtureSpec spec;
    // A second, explicit handle on the same file, which gives the values the calls through the
    // thread's slot must return.
    FixtureHandle reference(spec);
    ASSERT_NE(reference.get(), nullptr);
    ErrorCapture capture;
    ASSERT_EQ(tabulixinit(reference.path().c_str()), 1) << capture.take();
    double PV[6], expected[6];
    ASSERT_EQ(tabulix(spec.start + 3.0, 0.5, 10, 3, PV), 1);
    ASSERT_EQ(tabulix_compute(reference.get(), spec.start + 3.0, 0.5, 10, 3, expected), 1);
    // Compared for exact equality: the same bytes, date and default units have to give the same
    // doubles by either route.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(PV[i], expected[i]);
    EXPECT_EQ(tabulix_sgetconstantcount(), tabulix_getconstantcount(reference.get()));
    EXPECT_EQ(tabulix_sgettimescale(), 1);
    char text[1024];
    EXPECT_EQ(tabulix_sgetfileversion(text), 1);
    EXPECT_STREQ(text, "DE430");
    double first, last, value;
    int continuous;
    EXPECT_EQ(tabulix_sgettimespan(&first, &last, &continuous), 1);
    EXPECT_EQ(tabulix_sgetconstantindex(1, text, &value), 1);  // no constants of its own: index 1 is EMRAT
    EXPECT_STREQ(text, "EMRAT");
    tabulix_sclose();
    EXPECT_EQ(capture.count(), 0u);
    // After tabulix_sclose the slot is empty again, so the same call that gave 1 above now gives 0
    // and a report.
    EXPECT_EQ(tabulix_sgettimescale(), 0);
    EXPECT_EQ(capture.take(), "tabulix_sopen must be called before tabulix_sgettimescale (for each thread).\n");
}

} // namespace

namespace {

// Stores the message before it throws, so the test can count the calls although none of them
// returns normally.
void throwingHandler(const char* message)
{
    tabulixtest::threadMessages().emplace_back(message);
    throw std::runtime_error(message);
}

// An error function that throws (as a C++ caller might write it) does not make an
// exception leave the library: the call still returns its failure value.
TEST(ErrorModes, AThrowingErrorFunctionDoesNotEscapeTheLibrary)
{
    tabulixtest::ErrorCapture capture;
    tabulix_seterrorhandler(3, throwingHandler);
    double PV[3];
    EXPECT_EQ(tabulix_compute_order(nullptr, 0.0, 0.0, 1, 0, kAuDay, 0, PV), 0);
    EXPECT_EQ(tabulix_open("/nonexistent/file.eph"), nullptr);
    // Put back before the checks, so that a later report can't reach the function that throws.
    tabulix_seterrorhandler(3, tabulixtest::collectMessage);
    // One message for each failed call: the exception is swallowed without being reported as a
    // further error.
    EXPECT_EQ(capture.count(), 2u);
}

} // namespace
