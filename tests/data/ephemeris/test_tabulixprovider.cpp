// The ephemeris provider against the library itself on the real DE405 files
// (the binary and the SPK with the text kernels), and its edge cases on small
// written kernels and DE fixtures.
#include "ephemerissupport.h"

#include "base/exceptions.h"
#include "config/configwriter.h"
#include "fixturewriter.h"
#include "tempdir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

namespace ambrix::test {
namespace {

// Dates spread over the DE405 span, its first and last instants included, with
// fractions of a day that are not round.
std::vector<JulianDay<double, TDB>> spanDates(double first, double last, int count)
{
    std::vector<JulianDay<double, TDB>> dates;
    // The divisor count - 1 needs a count of at least 2. With the two closing dates the result
    // holds count + 2 entries, so a count of 12 gives 14 dates.
    for (int k = 0; k < count; ++k) {
        // The extra - 1.0 leaves room for the fraction added below: the last step starts at
        // floor(last - 1), and a fraction under one day cannot carry it past last.
        const double whole = std::floor(first + (last - first - 1.0) * k / (count - 1));
        // The first date takes 0.5 rather than 0.0, because floor(first) lies before the span when
        // first falls on a half day. Later fractions wrap at one day: k = 8 gives 1.096, which
        // becomes 0.096.
        dates.push_back(tdb(whole, k == 0 ? 0.5 : std::fmod(0.137 * k, 1.0)));
    }
    // The two ends are appended exactly, split as a day part and 0.5 so that the parts add up to
    // first and to last without rounding.
    dates.push_back(tdb(first - 0.5, 0.5));
    dates.push_back(tdb(last - 0.5, 0.5));
    return dates;
}

// One combination of files to open together, with the bodies that the tests ask of it. The name
// appears only in failure traces.
struct FileSet {
    const char* name;
    std::vector<std::string> files;
    std::vector<int> targets;
};

std::vector<FileSet> fileSets()
{
    // The second set is also asked for 199, 299 and 499, which the binary is not. A body added to
    // a list must be present in that set's files over the whole span, since the tests query each
    // target at each date of spanDates.
    return {
        {"DE405 binary", {de405Binary()}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 301, 399}},
        {"DE405 SPK with text kernels",
         {de405Spk(), pck00010(), authoredConstants()},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 199, 299, 301, 399, 499}},
    };
}

// The provider and a raw library handle open the same files and answer the same queries, and the
// results must be identical bit for bit. This holds with and without prefetch, so prefetching may
// change speed but not a single digit.
TEST(TabulixProviderRealFiles, PositionsAndVelocitiesAreTheLibrarysOwn)
{
    for (const FileSet& set : fileSets()) {
        SCOPED_TRACE(set.name);
        for (const std::string& f : set.files)
            ASSERT_SHARED_DATA(f);
        for (const bool prefetch : {false, true}) {
            auto provider = makeProvider(providerConfig(set.files, prefetch));
            const RawHandle raw(set.files);
            for (const JulianDay<double, TDB>& date : spanDates(kDe405First, kDe405Last, 12))
                for (const int target : set.targets)
                    for (const int centre : {0, 10, 399, 3}) {
                        // Both sides get the date as its two separate parts. Adding them up on one
                        // side only would lose low digits of the fraction and break the exact
                        // comparison below.
                        const PosCartesian<double, Km> p = provider->getPos(date, target, at(centre), Km());
                        const std::array<double, 6> rp =
                            raw.state(date.date1(), date.date2(), target, centre, 38, 0);
                        const VelCartesian<double, Km, Second> v =
                            provider->getVel(date, target, at(centre), Km(), Second());
                        // Velocity is a second library call with its own flag value and a last
                        // argument of 1. Its result sits in components 3 to 5 of the state, hence
                        // the 3 + i below.
                        const std::array<double, 6> rv =
                            raw.state(date.date1(), date.date2(), target, centre, 42, 1);
                        for (int i = 0; i < 3; ++i) {
                            // ASSERT_EQ on doubles leaves no tolerance, so a unit conversion done
                            // by the provider itself would show up as a rounding difference.
                            // ASSERT also ends the test at the first mismatch instead of flooding
                            // the log over the nested loops.
                            ASSERT_EQ(p.vector()[i], rp[i]) << target << " from " << centre << " at " << date;
                            ASSERT_EQ(v.vector()[i], rv[3 + i]) << target << " from " << centre << " at " << date;
                        }
                        ASSERT_EQ(static_cast<short>(p.getUnit().getId()), Km::id);
                    }
        }
    }
}

TEST(TabulixProviderRealFiles, LunarEulerAnglesOfTheBinary)
{
    ASSERT_SHARED_DATA(de405Binary());
    auto provider = makeProvider(providerConfig({de405Binary()}, true));
    const RawHandle raw({de405Binary()});
    for (const JulianDay<double, TDB>& date : spanDates(kDe405First, kDe405Last, 25)) {
        const auto angles = provider->getEulerAngles(date, 301, at(399));
        double expected[3];
        // The library returns 0 on failure, so expected is compared only after a non-zero answer
        // has shown that it was filled.
        ASSERT_NE(tabulix_orient_order(raw.get(), date.date1(), date.date2(), 301, 52, 0, expected), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(angles[i].data(), expected[i]) << date;
            EXPECT_EQ(static_cast<short>(angles[i].cunit<0>().getId()), Radian::id);
        }
    }
    // The frame is checked for angles as well as for positions: an observer on the right body but
    // in ecliptic axes is refused, not converted.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getEulerAngles(tdb(2451545.0, 0.0), 301, Observer(NaifIdBody(399), Frame(EclipticJ2000()))); }),
              "Observer must be in the BCRF");
}

// Lists the constants through the library's index and requires the provider's map and its single
// lookups to agree with them, then fixes the errors raised for constants that are absent or too
// short.
TEST(TabulixProviderRealFiles, ConstantsOfTheBinary)
{
    ASSERT_SHARED_DATA(de405Binary());
    auto provider = makeProvider(providerConfig({de405Binary()}, false));
    const RawHandle raw({de405Binary()}, false);
    const std::map<std::string, std::vector<double>> all = provider->getConstantsAsVector();
    const int count = tabulix_getconstantcount(raw.get());
    EXPECT_EQ(count, 158);
    // The library counts constants from 1, so the loop runs up to and including count.
    for (int i = 1; i <= count; ++i) {
        char name[64] = {};
        double value = 0.0;
        ASSERT_EQ(tabulix_getconstantindex(raw.get(), i, name, &value), 1);
        ASSERT_EQ(all.count(name), 1u) << name;
        // A constant with a single value still appears in the map as a vector, here of one
        // element.
        EXPECT_EQ(all.at(name), std::vector<double>{value}) << name;
        EXPECT_EQ(provider->getConstantAsDouble(name), value) << name;
    }
    // The loop found each library name in the map; equal sizes now show that the map holds nothing
    // beyond them.
    EXPECT_EQ(all.size(), static_cast<std::size_t>(count));
    // Published DE405 values (JPL IOM 312.F-98-048).
    EXPECT_EQ(provider->getConstantAsDouble("AU"), 149597870.691);
    EXPECT_EQ(provider->getConstantAsDouble("EMRAT"), 81.30056);
    // Asked twice on purpose: a value kept from the first call has to equal the one first
    // computed.
    EXPECT_EQ(provider->getSpeedOfLight().data(), 299792.458);
    EXPECT_EQ(provider->getSpeedOfLight().data(), 299792.458);

    std::array<double, 2> two{};
    std::array<double, 3> three{};
    // AU exists, but with one value it cannot fill an array of two or three. Too few values is
    // reported with the same text as a missing name.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getConstantAsArray("AU", two); }), "AU not found");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getConstantAsArray("AU", three); }), "AU not found");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getConstantAsDouble("NOSUCH"); }), "NOSUCH not found");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyGM(399); }), "BODY399_GM not found");
    // The body number goes into the constant's name with its sign, so -82 becomes BODY-82_GM.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyGM(-82); }), "BODY-82_GM not found");
    // The axis is one that getBodyRadius does not support, yet the missing radius is what gets
    // reported. The complaint about the axis appears only when radii exist, as the kernel set test
    // shows.
    EXPECT_EQ(messageOf<RuntimeError>([&] { provider->getBodyRadius(399, Axis::MajorEllipsis); }),
              "radius of the body 399 is not available in the ephemeris file");
    // Written out as a try block because the check concerns the exception's kind, which a
    // comparison of messages cannot see.
    try {
        provider->getBodyRadius(399, Axis::Equatorial);
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.kind(), RuntimeError::BodyRadiusNotAvailable);
    }
    // Unlike getBodyGM, a body without radii is reported here as having the wrong number of
    // components, not as a name that was not found.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyRadii(399); }),
              "BODY399_RADII should contain 3 components");
}

// The same queries as on the binary, now with text kernels that supply radii, GM values and pole
// coefficients, so the successful paths are covered.
TEST(TabulixProviderRealFiles, RadiiAndGMOfTheKernelSet)
{
    ASSERT_SHARED_DATA(de405Spk());
    auto provider = makeProvider(providerConfig({de405Spk(), pck00010(), authoredConstants()}, true));
    // pck00010.tpc: BODY399_RADII = ( 6378.1366 6378.1366 6356.7519 ).
    const auto radii = provider->getBodyRadii(399);
    EXPECT_EQ(radii[0].data(), 6378.1366);
    EXPECT_EQ(radii[1].data(), 6378.1366);
    EXPECT_EQ(radii[2].data(), 6356.7519);
    EXPECT_EQ(static_cast<short>(radii[2].cunit<0>().getId()), Km::id);
    EXPECT_EQ(provider->getBodyRadius(399, Axis::Equatorial).data(), 6378.1366);
    // Polar takes the third of the three radii and Equatorial the first.
    EXPECT_EQ(provider->getBodyRadius(399, Axis::Polar).data(), 6356.7519);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyRadius(399, Axis::MajorEllipsis); }),
              "Axis of a body should be equatorial or polar");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyRadius(399, Axis::MinorEllipsis); }),
              "Axis of a body should be equatorial or polar");
    // The authored kernel: DE405's GMB split by EMRAT, in km^3/s^2.
    EXPECT_EQ(provider->getBodyGM(399), 3.9860043289693922E+05);
    EXPECT_EQ(provider->getBodyGM(301), 4.9028005821477636E+03);
    EXPECT_EQ(provider->getBodyGM(10), 1.3271244001798698E+11);
    EXPECT_EQ(provider->getSpeedOfLight().data(), 299792.458);
    std::array<double, 3> pole{};
    provider->getConstantAsArray("BODY399_POLE_RA", pole);
    EXPECT_EQ(pole, (std::array<double, 3>{0.0, -0.641, 0.0}));
    // A shorter array is filled with the leading values and the rest is dropped without an error:
    // { 0.0, -0.641, 0.0 } read into two places gives { 0.0, -0.641 }.
    std::array<double, 2> two{};
    provider->getConstantAsArray("BODY399_POLE_RA", two);
    EXPECT_EQ(two, (std::array<double, 2>{0.0, -0.641}));
    EXPECT_TRUE(provider->isThreadSafe());
}

// A text kernel written by the test, opened with the small DE405 SPK excerpt.
class WrittenKernel : public ::testing::Test {
protected:
    std::unique_ptr<TabulixProvider> open(const std::string& data)
    {
        // The data are placed between \begindata and \begintext, since a text kernel's assignments
        // count only inside a data block. The file name is the same for each call, so a test
        // should let go of one provider before opening the next.
        const std::string path = dir.write("constants.tpc", "KPL/PCK\n\\begindata\n" + data + "\n\\begintext\n");
        return makeProvider(providerConfig({sharedDataPath("ephemeris/de405_1999_2001.bsp"), path}, false));
    }
    // A member of the fixture, so the directory outlives providers local to a test body.
    // GoogleTest builds a new fixture object for each test, which keeps their kernels apart.
    TempDir dir;
};

// The unit of CLIGHT is inferred from its size and the answer is always expected in km/s.
// 299792458 is divided by 1000 and 299.792458 multiplied by 1000, while 3000 and 3000000 pass
// unchanged and so bound the range taken as km/s already.
TEST_F(WrittenKernel, SpeedOfLightInItsThreeUnits)
{
    struct Case {
        const char* value;
        double expected;
        // Null when the value is accepted; otherwise the expected message, and expected is
        // ignored.
        const char* error;
    };
    const Case cases[] = {
        {"299792458", 299792.458, nullptr},   {"299792.458", 299792.458, nullptr},
        {"299.792458", 299792.458, nullptr},  {"3000", 3000.0, nullptr},
        {"3000000", 3000000.0, nullptr},      {"0", 0.0, "Can't find CLIGHT"},
        {"-1", 0.0, "Can't obtain the speed of light"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto provider = open(std::string("CLIGHT = ") + c.value);
        if (c.error != nullptr) {
            // The failing call is repeated because a failure must not be remembered as an answer:
            // the second call has to raise the same text, not return a stored zero or -1.
            EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getSpeedOfLight(); }), c.error);
            EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getSpeedOfLight(); }), c.error);
        } else {
            EXPECT_EQ(provider->getSpeedOfLight().data(), c.expected);
        }
    }
    // A kernel without CLIGHT gives a different message from one where it is 0, so the two causes
    // can be told apart.
    auto none = open("OTHER = 1");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { none->getSpeedOfLight(); }), "CLIGHT not found");
}

// Only a list of exactly three radii has a polar value of its own. With one, two or four values
// getBodyRadius answers the first for both axes: ( 21 22 ) gives 21 and 21, not 22 for the pole.
TEST_F(WrittenKernel, RadiiWithOneToFourValues)
{
    auto provider = open("BODY901_RADII = ( 11 )\nBODY902_RADII = ( 21 22 )\n"
                         "BODY903_RADII = ( 31 32 33 )\nBODY904_RADII = ( 41 42 43 44 )");
    struct Case {
        int body;
        double equatorial;
        double polar;
    };
    for (const Case c : {Case{901, 11, 11}, Case{902, 21, 21}, Case{903, 31, 33}, Case{904, 41, 41}}) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(provider->getBodyRadius(c.body, Axis::Equatorial).data(), c.equatorial);
        EXPECT_EQ(provider->getBodyRadius(c.body, Axis::Polar).data(), c.polar);
        // getBodyRadii is stricter than getBodyRadius: four values are refused just like one or
        // two, and nothing is cut down to three.
        if (c.body == 903)
            EXPECT_EQ(provider->getBodyRadii(c.body)[1].data(), 32.0);
        else
            EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getBodyRadii(c.body); }),
                      "BODY" + std::to_string(c.body) + "_RADII should contain 3 components");
    }
    // The general array lookup does cut: four values fill three places with 41, 42, 43. It refuses
    // only when there are fewer values than places.
    std::array<double, 3> three{};
    provider->getConstantAsArray("BODY904_RADII", three);
    EXPECT_EQ(three, (std::array<double, 3>{41, 42, 43}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getConstantAsArray("BODY902_RADII", three); }),
              "BODY902_RADII not found");
    std::array<double, 2> two{};
    provider->getConstantAsArray("BODY902_RADII", two);
    EXPECT_EQ(two, (std::array<double, 2>{21, 22}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getConstantAsArray("BODY901_RADII", two); }),
              "BODY901_RADII not found");
    const auto all = provider->getConstantsAsVector();
    // The map keeps each constant at its full length, whatever the array lookups accept.
    EXPECT_EQ(all.at("BODY904_RADII"), (std::vector<double>{41, 42, 43, 44}));
    EXPECT_EQ(all.at("BODY901_RADII"), (std::vector<double>{11}));
}

// Checks the time-scale query twice over: exactly against the library's own answer, and within a
// tolerance against the polynomial the fixture was written from, which would reveal a wrong block
// or a wrong scale in both.
TEST(TabulixProviderFixtures, TTmTDBFromATimeScaleBlock)
{
    tabulixtest::FixtureSpec spec;
    spec.timeScale = true;
    const TempDir dir;
    const std::string path = dir.write("timescale.eph", tabulixtest::writeFixture(spec).bytes);
    auto provider = makeProvider(providerConfig({path}, true));
    const RawHandle raw({path});
    for (const double offset : {0.0, 7.25, 20.2, 95.9}) {
        // The offset is split into whole days and a fraction, for example 7.25 into start + 7 and
        // 0.25, so that the fraction keeps its precision beside a large day number.
        const JulianDay<double, TDB> date = tdb(spec.start + std::floor(offset), offset - std::floor(offset));
        const ScalarQuantity<double, Second> value = provider->getTTmTDB(date);
        // The library delivers the time scale through the same state call as positions, with
        // special target and centre numbers; only component 0 carries the value.
        const std::array<double, 6> expected =
            raw.state(date.date1(), date.date2(), 1000000001, 1000000000, 40, 0);
        EXPECT_EQ(value.data(), expected[0]);
        EXPECT_EQ(static_cast<short>(value.cunit<0>().getId()), Second::id);
        const long double poly =
            tabulixtest::polyValue(spec, tabulixtest::kQuantityTimeScale, 0, 0, date.date1(), date.date2());
        // The relative part follows the size of the value, and the added 1e-9 keeps the bound
        // above zero where the polynomial is close to zero. A value of 0.001 is allowed to differ
        // by 2e-9.
        EXPECT_NEAR(value.data(), static_cast<double>(poly), 1e-6 * std::fabs(static_cast<double>(poly)) + 1e-9);
    }
    // The real DE405 holds no time-scale block: the library's text is raised.
    auto real = makeProvider(providerConfig({de405Excerpt()}, false));
    // The library's wording is not fixed here. What matters is that an error is raised and that
    // its text is the one the provider still holds afterwards.
    const std::string message = messageOf<std::runtime_error>([&] { real->getTTmTDB(tdb(2451545.0, 0.0)); });
    EXPECT_NE(message, "no exception");
    EXPECT_EQ(message, real->getLastErrorText());
}

TEST(TabulixProviderConfiguration, KeysFilesAndHandle)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    // Each of the three texts lacks one key. The file list is empty or absent, so the error can
    // only come from reading the configuration, not from opening a file.
    EXPECT_EQ(messageOf<std::runtime_error>([] { makeProvider(R"({"files": [], "planetcenter": []})"); }),
              "ConfigReader::get(): missing key 'prefetch'");
    EXPECT_EQ(messageOf<std::runtime_error>([] { makeProvider(R"({"prefetch": false, "planetcenter": []})"); }),
              "ConfigReader::get(): missing key 'files'");
    EXPECT_EQ(messageOf<std::runtime_error>([] { makeProvider(R"({"prefetch": false, "files": []})"); }),
              "ConfigReader::get(): missing key 'planetcenter'");

    // No file: accepted, every query refuses.
    auto empty = makeProvider(providerConfig({}, true));
    // Prefetch was requested, but without an open file there is nothing to answer for, so the
    // provider does not claim thread safety.
    EXPECT_FALSE(empty->isThreadSafe());
    const char* none = "No tabulix files provided";
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->checkFilesLoaded(); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getPos(tdb(2451545.0, 0.0), 10, at(0), Km()); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getVel(tdb(2451545.0, 0.0), 10, at(0), Km(), Second()); }),
              none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getEulerAngles(tdb(2451545.0, 0.0), 301, at(0)); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getTTmTDB(tdb(2451545.0, 0.0)); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getConstantAsDouble("AU"); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getConstantsAsVector(); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getSpeedOfLight(); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getBodyRadii(399); }), none);
    EXPECT_EQ(messageOf<std::runtime_error>([&] { empty->getBodyGM(399); }), none);
    // An empty file list is accepted only with an empty planet-centre table. With an entry in the
    // table, loading itself fails, because building the table needs open files.
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [] { makeProvider(providerConfig({}, false, R"([{"planet": 399, "barycenter": 3, "satellites": [301]}])")); }),
              none);

    // A file the library cannot open: its text, and no handle afterwards.
    TabulixProvider provider;
    ConfigReader reader = readerOfText(providerConfig({"/nonexistent/de.eph"}, false));
    const std::string message = messageOf<std::runtime_error>([&] { provider.loadConfig(reader); });
    // rfind with position 0 tests for a prefix. The rest of the message is left open and is
    // printed if the check fails.
    EXPECT_EQ(message.rfind("Unable to open ephemeris file: '/nonexistent/de.eph'", 0), 0u) << message;
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider.checkFilesLoaded(); }), none);

    // Prefetch decides what the library answers for thread safety.
    EXPECT_FALSE(makeProvider(providerConfig({de405Excerpt()}, false))->isThreadSafe());
    EXPECT_TRUE(makeProvider(providerConfig({de405Excerpt()}, true))->isThreadSafe());
    // After close the provider behaves as if no file had been given, and open with a file list
    // brings it back without another configuration.
    auto closed = makeProvider(providerConfig({de405Excerpt()}, true));
    closed->close();
    EXPECT_FALSE(closed->isThreadSafe());
    EXPECT_EQ(messageOf<std::runtime_error>([&] { closed->getConstantAsDouble("AU"); }), none);
    closed->open({de405Excerpt()});
    EXPECT_EQ(closed->getConstantAsDouble("AU"), 149597870.691);
}

// The positions' memo identity is set once files are loaded and renewed by
// every open, close and rebuild of the planet-centre table, never reused.
TEST(TabulixProviderConfiguration, PositionsIdentityIsRenewedWheneverPositionsMayChange)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    auto provider = makeProvider(providerConfig({de405Excerpt()}, true));
    // One identity is collected after each of four events: loading, rebuilding the table, closing
    // and reopening. The value after close has only to differ from the others; it is not required
    // to be zero.
    std::vector<std::uint64_t> seen{provider->getPositionsMemoId()};
    EXPECT_NE(seen.back(), 0u);
    provider->initializePlanetCenter();
    seen.push_back(provider->getPositionsMemoId());
    provider->close();
    seen.push_back(provider->getPositionsMemoId());
    provider->open({de405Excerpt()});
    seen.push_back(provider->getPositionsMemoId());
    EXPECT_EQ(provider->getPositionsMemoId(), seen.back()) << "queries keep the identity";
    provider->getPos(tdb(2451545.0, 0.0), 10, at(0), Km());
    EXPECT_EQ(provider->getPositionsMemoId(), seen.back());
    // Sorting puts equal identities side by side, so adjacent_find reaching the end proves that
    // the four are distinct. It must come last, because the checks above rely on seen.back() being
    // the newest.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

// A round trip: the saved text is parsed again and compared with the original settings. The first
// planet entry omits fallbackBarycenter and the second sets it, which covers the default as well
// as a given value.
TEST(TabulixProviderConfiguration, SavesWhatItReads)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    const std::string text = providerConfig(
        {de405Excerpt()}, true,
        R"([{"planet": 599, "barycenter": 5, "satellites": []}, {"planet": 699, "barycenter": 6, "satellites": [601, 602], "fallbackBarycenter": true}])");
    auto provider = makeProvider(text);
    ConfigWriter writer;
    provider->saveConfig(writer);
    std::ostringstream written;
    written << writer;
    const ConfigReader back = readerOfText(written.str());
    bool prefetch = false;
    std::vector<std::string> files;
    std::vector<TabulixConfigPlanetCenter> centers;
    back.get("prefetch", prefetch, "files", files, "planetcenter", centers);
    EXPECT_TRUE(prefetch);
    EXPECT_EQ(files, std::vector<std::string>{de405Excerpt()});
    // ASSERT rather than EXPECT, as the lines below index both entries.
    ASSERT_EQ(centers.size(), 2u);
    EXPECT_EQ(centers[0].planet, 599);
    EXPECT_FALSE(centers[0].fallbackBarycenter);
    // The default is written out explicitly, not left out again. The search string depends on the
    // writer's spacing around the colon.
    EXPECT_TRUE(written.str().find("\"fallbackBarycenter\" : false") != std::string::npos) << written.str();
    EXPECT_EQ(centers[1].satellites, (std::vector<int>{601, 602}));
    EXPECT_TRUE(centers[1].fallbackBarycenter);
}

TEST(TabulixProviderQueries, ObserversAndFrames)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    auto provider = makeProvider(providerConfig({de405Excerpt()}, true));
    const JulianDay<double, TDB> date = tdb(2451545.0, 0.25);
    // An observatory code stands for the Earth's centre.
    const Observer observatory(ObservatoryCode{"809"}, Frame(BCRF()));
    EXPECT_EQ(provider->getPos(date, 10, observatory, Km()).vector(), provider->getPos(date, 10, at(399), Km()).vector());
    const Observer ecliptic(NaifIdBody(399), Frame(EclipticJ2000()));
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getPos(date, 10, ecliptic, Km()); }),
              "Observer must be in the BCRF");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getVel(date, 10, ecliptic, Km(), Second()); }),
              "Observer must be in the BCRF");
    // A default-constructed frame is not treated as BCRF, and it fails with its own message rather
    // than the one for a wrong frame.
    const Observer unset(NaifIdBody(399), Frame());
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getPos(date, 10, unset, Km()); }),
              "First frame not initialized");
    // The long double form: each part rounded to double, components widened.
    const JulianDay<long double, TDB> wide({2451545.0L, 0.25L + 1e-19L}, TDB());
    const PosCartesian<long double, Km> p = provider->getPos(wide, 10, at(399), Km());
    const PosCartesian<double, Km> q = provider->getPos(date, 10, at(399), Km());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(p.vector()[i], static_cast<long double>(q.vector()[i]));
}

// Two threads share one prefetched provider, one always asking outside the file's span and the
// other inside it. Each failure must surface in the thread that caused it, and the good queries
// must neither throw nor change their result.
TEST(TabulixProviderErrors, ALibraryErrorIsRaisedOnItsOwnThreadOnly)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    auto provider = makeProvider(providerConfig({de405Excerpt()}, true));
    ASSERT_TRUE(provider->isThreadSafe());
    const JulianDay<double, TDB> inside = tdb(2451545.0, 0.25);
    const JulianDay<double, TDB> outside = tdb(2440000.0, 0.25);
    // Computed before the threads start, so the reference owes nothing to concurrent use.
    const std::array<double, 3> expected = provider->getPos(inside, 301, at(399), Km()).vector();
    std::string outsideMessage;
    // Plain integers and a plain string are enough: each is written by one thread only, and this
    // thread reads them after both joins.
    int outsideFailures = 0;
    int insideFailures = 0;
    int insideWrong = 0;
    std::thread failing([&] {
        for (int k = 0; k < 200; ++k) {
            try {
                provider->getPos(outside, 301, at(399), Km());
            } catch (const std::runtime_error& e) {
                // The catch clause also accepts derived classes; comparing typeid counts only
                // exceptions that are exactly std::runtime_error.
                if (typeid(e) == typeid(std::runtime_error))
                    ++outsideFailures;
                outsideMessage = e.what();
            }
        }
    });
    std::thread working([&] {
        for (int k = 0; k < 200; ++k) {
            try {
                if (provider->getPos(inside, 301, at(399), Km()).vector() != expected)
                    ++insideWrong;
            } catch (const std::exception&) {
                ++insideFailures;
            }
        }
    });
    failing.join();
    working.join();
    EXPECT_EQ(outsideFailures, 200);
    EXPECT_EQ(insideFailures, 0);
    EXPECT_EQ(insideWrong, 0);
    EXPECT_NE(outsideMessage.find("time 2.44e+06 isn't in the interval"), std::string::npos) << outsideMessage;
    // The text is read here on a thread that did not fail, so the message belongs to the provider
    // and not to a thread, unlike the pending error.
    EXPECT_EQ(provider->getLastErrorText(), outsideMessage);
    // The failing thread left nothing pending for the next query of this thread.
    EXPECT_EQ(messageOf<std::runtime_error>([&] { provider->getPos(outside, 301, at(399), Km()); }), outsideMessage);
    // A good query straight after a failed one on the same thread shows that the error was used up
    // when it was raised.
    EXPECT_EQ(provider->getPos(inside, 301, at(399), Km()).vector(), expected);
}

TEST(TabulixProviderErrors, AReportAfterTheProviderIsGoneTouchesNothingOfIt)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    {
        auto provider = makeProvider(providerConfig({de405Excerpt()}, false));
        // Makes the provider record an error first, so that its message holder has really been in
        // use on this thread before it is destroyed.
        EXPECT_THROW(provider->getPos(tdb(2440000.0, 0.0), 10, at(0), Km()), std::runtime_error);
    }
    // The provider is destroyed; a library report on this thread outside any
    // provider call must not reach its message holder (AddressSanitizer
    // reports a write to freed memory otherwise).
    EXPECT_EQ(tabulix_open("/nonexistent/after.eph"), nullptr);
    auto next = makeProvider(providerConfig({de405Excerpt()}, false));
    EXPECT_NO_THROW(next->getPos(tdb(2451545.0, 0.0), 10, at(0), Km()));
    // The report made by the direct tabulix_open call reached no provider, so the new one starts
    // and stays with an empty text.
    EXPECT_EQ(next->getLastErrorText(), "");
}

// Drives the error handler directly, without a file, to pin down how nested scopes register a
// holder, take a pending error and put back what was registered before them.
TEST(TabulixProviderErrors, ScopesRestoreTheRegistrationTheyFound)
{
    // The holders are declared outside the scopes that point to them, so they outlive the scopes
    // and their texts can be read afterwards.
    TabulixProviderMsgCErrors outer;
    TabulixProviderMsgCErrors inner;
    {
        TabulixProviderCatchCErrors outerScope(&outer);
        {
            TabulixProviderCatchCErrors innerScope(&inner);
            defaultTabulixErrorHandler("first");
            defaultTabulixErrorHandler("second");
            // The last report of a call is the one raised.
            EXPECT_EQ(messageOf<std::runtime_error>([&] { innerScope.check(); }), "second");
            // The check before this one took the pending error, so a second check finds nothing.
            // The text itself stays in the holder, as the later inner.get() confirms.
            EXPECT_NO_THROW(innerScope.check());
        }
        // Back to the outer holder once the nested scope has ended.
        defaultTabulixErrorHandler("third");
        EXPECT_EQ(messageOf<std::runtime_error>([&] { outerScope.check(); }), "third");
        EXPECT_EQ(outer.get(), "third");
        EXPECT_EQ(inner.get(), "second");
        // A pending error not taken is discarded by the scope's end.
        defaultTabulixErrorHandler("dropped");
    }
    // Outside any scope nothing is registered: the holders keep their texts.
    defaultTabulixErrorHandler("outside");
    // The text dropped was stored when it was reported, although no check ever raised it. Finding
    // it here, and not outside, shows that the holder was no longer registered.
    EXPECT_EQ(outer.get(), "dropped");
    EXPECT_EQ(inner.get(), "second");
    // A scope without holder raises the generic text.
    TabulixProviderCatchCErrors bare(nullptr);
    defaultTabulixErrorHandler("lost");
    EXPECT_EQ(messageOf<std::runtime_error>([&] { bare.check(); }), "Unsafe tabulix exception");
}

TEST_F(WrittenKernel, AConstantOfTwoKernelsIsListedOnce)
{
    const std::string second = dir.write("second.tpc", "KPL/PCK\n\\begindata\nDUPLI = ( 5 6 7 )\n\\begintext\n");
    const std::string first = dir.write("first.tpc", "KPL/PCK\n\\begindata\nDUPLI = ( 1 2 )\n\\begintext\n");
    // The order in this list decides the loading order, first.tpc before second.tpc, whatever the
    // order in which they were written.
    auto provider =
        makeProvider(providerConfig({sharedDataPath("ephemeris/de405_1999_2001.bsp"), first, second}, false));
    const auto all = provider->getConstantsAsVector();
    ASSERT_EQ(all.count("DUPLI"), 1u);
    std::array<double, 3> three{};
    // This lookup needs at least three values, which ( 1 2 ) does not offer, so the entry of
    // first.tpc alone cannot satisfy it. The listing must then show the same three values.
    provider->getConstantAsArray("DUPLI", three);
    EXPECT_EQ(all.at("DUPLI"), std::vector<double>(three.begin(), three.end()));
}

TEST(TabulixProviderThreads, PrefetchedProvidersServeManyThreads)
{
    for (const FileSet& set : fileSets()) {
        SCOPED_TRACE(set.name);
        // The reference answers come from a separate provider used by this thread alone, so they
        // do not warm up anything in the provider under test.
        auto reference = makeProvider(providerConfig(set.files, true));
        const std::vector<JulianDay<double, TDB>> dates = spanDates(kDe405First, kDe405Last, 40);
        std::vector<std::array<double, 3>> positions;
        std::vector<std::array<double, 3>> velocities;
        for (const auto& date : dates)
            for (const int target : set.targets) {
                // The results are stored flat, date by date and target by target. With 42 dates
                // and 13 targets the binary gives 546 entries; the loops in the threads must nest
                // the same way for k to match.
                positions.push_back(reference->getPos(date, target, at(399), Km()).vector());
                velocities.push_back(reference->getVel(date, target, at(0), Km(), Second()).vector());
            }
        // A fresh provider: the first reads of CLIGHT happen concurrently.
        auto provider = makeProvider(providerConfig(set.files, true));
        ASSERT_TRUE(provider->isThreadSafe());
        // Atomic because the six threads increment it together; GoogleTest checks are left to the
        // main thread after the joins.
        std::atomic<int> mismatches{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 6; ++t)
            threads.emplace_back([&, t] {
                if (provider->getSpeedOfLight().data() != 299792.458)
                    ++mismatches;
                std::size_t k = 0;
                for (const auto& date : dates)
                    for (const int target : set.targets) {
                        // Threads of even and odd number swap roles at each entry: at k = 0
                        // threads 0, 2 and 4 ask for the position while 1, 3 and 5 ask for the
                        // velocity. Both kinds of query thus overlap on the same provider.
                        if ((k + t) % 2 == 0 && provider->getPos(date, target, at(399), Km()).vector() != positions[k])
                            ++mismatches;
                        if ((k + t) % 2 == 1 &&
                            provider->getVel(date, target, at(0), Km(), Second()).vector() != velocities[k])
                            ++mismatches;
                        // Advances for each target whether or not this thread compared a position,
                        // which keeps k in step with the stored order.
                        ++k;
                    }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(mismatches.load(), 0);
    }
}

} // namespace
} // namespace ambrix::test
