/*
 * Checks how star lookups are routed through the configured catalogues, from the JSON
 * configuration to the answer given by the provider or by the engine on top of it. The StarFiles
 * fixture writes small catalogue files and composes configurations from them; a test loads one
 * through a ConfigReader and then queries by star identifier. Three separate search orders, for
 * position, magnitude and name, decide which catalogue answers, and the one named last is asked
 * first. The position test needs no catalogue, since it passes the star's data to getPos directly.
 * Further tests cover the exact error messages, saving and reloading, and lookups from several
 * threads.
 */
#include "base/exceptions.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/datamanager.h"
#include "data/starcatalogprovider.h"
#include "engine/ambrix.h"

#include "readerof.h"
#include "shareddata.h"
#include "starfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ambrix {
namespace {

using test::readerOf;

// Turns a saved configuration into a string, both to feed it back to a reader and to compare two
// saves character by character.
std::string text(const ConfigWriter& writer)
{
    std::ostringstream stream;
    stream << writer;
    return stream.str();
}

// A Hipparcos file and a Tycho-2 main file that both know HIP 1397, and a
// CSN 2022 file naming it.
class StarFiles : public ::testing::Test {
protected:
    // Runs before each test, so each has its own directory and files. HIP 1397 is given different
    // epochs and magnitudes by the two catalogues (8.5 in Hipparcos, 9.750 in Tycho-2), which lets
    // a test tell from the answer which one was used. The sections are built last because they
    // contain the paths of the files.
    void SetUp() override
    {
        hip = dir.write("hip2.dat", test::hipparcosLine({1397, 0.0762, 0.0056, 12.5, -32, -9, 8.5, 0.6}) + "\n" +
                                        test::hipparcosLine({32349, 1.7677953, -0.2917512, 379.21, -546.01,
                                                             -1223.07, -1.0876, 0.009}) +
                                        "\n");
        dir.write("tyc2.dat", test::tycho2MainLine({"0002 01127 2", ' ', 4.36837, 0.319488, -32.1, -9.1, "10.500",
                                                    " 9.750", "  1397"}) +
                                  "\n");
        hipSection = R"("HIPPARCOS-311": {"file": ")" + hip + R"("})";
        // The raw string begins with the slash that ends the prefix, so the prefix is the
        // directory including its separator and "tyc2.dat" can follow it directly.
        tycSection = R"("TYCHO-2": {"prefixFile": ")" + dir.path().string() +
                     R"(/", "mainTycho2": "tyc2.dat", "supplementFiles": []})";
        csnSection = R"("IAU-CSN-2022": {"file": ")" + test::sharedDataPath("stars/IAU-CSN-2022-04-04.txt") + R"("})";
    }

    // Builds the long form of the configuration. The three arguments are JSON arrays given as
    // text. All three catalogues are declared whatever the lists name, so a test varies just the
    // search orders, and an omitted magnitude or name list is written as "[]" because loading
    // requires the key.
    std::string full(const std::string& position, const std::string& magnitude = "[]",
                     const std::string& name = "[]") const
    {
        return R"({"catalogs": {)" + hipSection + ", " + tycSection + ", " + csnSection +
               R"(}, "searchorder": {"position": )" + position + R"(, "magnitude": )" + magnitude +
               R"(, "name": )" + name + "}}";
    }

    test::TempDir dir;
    std::string hip;
    std::string hipSection, tycSection, csnSection;
};

// Expects loadConfig to throw a std::runtime_error with exactly this text. ADD_FAILURE records the
// case when nothing is thrown and prints the configuration; an exception of another type leaves
// the function and fails the test.
void expectMessage(StarCatalogProvider& provider, const std::string& json, const std::string& message)
{
    ConfigReader reader = readerOf(json);
    try {
        provider.loadConfig(reader);
        ADD_FAILURE() << json;
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

// The position and magnitude lists name the same two catalogues in opposite orders, so one star
// takes its position from Hipparcos and its magnitude from Tycho-2. This shows that the orders are
// independent of each other.
TEST_F(StarFiles, TheCatalogueNamedLastWins)
{
    StarCatalogProvider provider;
    ConfigReader reader = readerOf(full(R"(["TYCHO-2", "HIPPARCOS-311"])", R"(["HIPPARCOS-311", "TYCHO-2"])"));
    provider.loadConfig(reader);
    EXPECT_EQ(provider.getSafeStarPosData(HIPStar{1397}).epoch, 1991.25); // Hipparcos
    EXPECT_EQ(provider.getSafeStarMagnitudeData(HIPStar{1397}).magnitude, 9.75); // Tycho-2 VT
    // The Hipparcos file does not know this identifier, so the search goes on to the catalogue
    // named before it; epoch 2000 is Tycho-2's.
    EXPECT_EQ(provider.getStarPosData(TYCStar{2, 1127, 2})->epoch, 2000);
    EXPECT_EQ(provider.getSearchOrderCatalogs().position.size(), 2u);
    // The search order's entry must compare equal to the catalogue registered under that name.
    EXPECT_EQ(provider.getSearchOrderCatalogs().position[1], provider.getCatalogs().at("HIPPARCOS-311"));

    StarCatalogProvider reversed;
    ConfigReader other = readerOf(full(R"(["HIPPARCOS-311", "TYCHO-2"])"));
    reversed.loadConfig(other);
    EXPECT_EQ(reversed.getSafeStarPosData(HIPStar{1397}).epoch, 2000); // Tycho-2
    EXPECT_FALSE(reversed.getStarMagnitudeData(HIPStar{1397}));        // empty list
}

TEST_F(StarFiles, ShorthandFormListsTheKeysForPositionAndMagnitude)
{
    StarCatalogProvider provider;
    // The sections are written with TYCHO-2 first, yet the keys come back sorted. The order of the
    // text therefore has no influence on the priority in this form: "HIPPARCOS-311" sorts before
    // "TYCHO-2", which makes TYCHO-2 the last and so the first asked.
    ConfigReader reader = readerOf("{" + tycSection + ", " + hipSection + "}");
    provider.loadConfig(reader);
    const std::vector<std::string> keys{"HIPPARCOS-311", "TYCHO-2"}; // the reader's (byte) order
    EXPECT_EQ(provider.getSearchOrderNames().position, keys);
    EXPECT_EQ(provider.getSearchOrderNames().magnitude, keys);
    EXPECT_TRUE(provider.getSearchOrderNames().name.empty());
    EXPECT_EQ(provider.getSafeStarPosData(HIPStar{1397}).epoch, 2000); // TYCHO-2 asked first
    EXPECT_FALSE(provider.getStarNameData(HIPStar{1397}));
    // The plain lookup above returns an empty result for a star without a name; the "Safe" one
    // throws a RuntimeError of kind 2 that names the star.
    try {
        (void)provider.getSafeStarNameData(HIPStar{1397});
        ADD_FAILURE();
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "No star name data in the catalogs for the star HIP-1397");
        EXPECT_EQ(e.kind(), 2);
    }

    // A shorthand form can only hold position catalogues.
    StarCatalogProvider names;
    expectMessage(names, "{" + csnSection + "}",
                  "'IAU-CSN-2022' could not be in the array 'position' of the 'starcatalogprovider'. This catalog does "
                  "not support this kind of operation.");
}

TEST_F(StarFiles, SafeLookupsNameTheStar)
{
    StarCatalogProvider provider;
    // CSN is named last for magnitudes, so it answers for Sirius, and Hipparcos answers for HIP
    // 1397, which has no magnitude in CSN.
    ConfigReader reader = readerOf(full(R"(["HIPPARCOS-311"])", R"(["HIPPARCOS-311", "IAU-CSN-2022"])",
                                        R"(["IAU-CSN-2022"])"));
    provider.loadConfig(reader);
    EXPECT_EQ(provider.getSafeStarNameData(HIPStar{32349}).name, "Sirius");
    EXPECT_EQ(provider.getSafeStarMagnitudeData(HIPStar{32349}).magnitude, -1.45); // CSN, named last
    EXPECT_EQ(provider.getSafeStarMagnitudeData(HIPStar{1397}).magnitude, 8.5);    // Hipparcos only
    // The entry's name differs from the catalogue's "Sirius", so the duplicate is recognised by
    // the HIP number. The total of 14 equals what the engine test gets from an empty start, which
    // means 13 stars were added here.
    std::vector<StarNameData> bright{StarNameData{"Kept", "", "", "", "", HIPStar{32349}}};
    provider.getStarNameData(1.0, bright);
    EXPECT_EQ(bright.size(), 14u); // Sirius already listed: the list is not cleared, the star not repeated
    EXPECT_EQ(bright[0].name, "Kept");

    struct Case {
        StarId star;
        int operation; // 0 position, 1 magnitude, 2 name
        std::string message;
    };
    // The message ends with the star's printed form: a default StarId prints as nothing, so the
    // text stops after the space, and a WDS name gets a "J" before its coordinates. Each operation
    // has its own wording.
    const Case cases[] = {
        {StarId{}, 0, "No data in the catalogs for the star "},
        {TYCStar{1, 2, 3}, 1, "No magnitude data in the catalogs for the star TYC-1-2-3"},
        {WDSStar("06451-1643"), 2, "No star name data in the catalogs for the star WDS-J06451-1643"},
        {HIPStar{5}, 0, "No data in the catalogs for the star HIP-5"},
    };
    for (const Case& c : cases) {
        try {
            if (c.operation == 0)
                (void)provider.getSafeStarPosData(c.star);
            else if (c.operation == 1)
                (void)provider.getSafeStarMagnitudeData(c.star);
            else
                (void)provider.getSafeStarNameData(c.star);
            ADD_FAILURE() << c.message;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.what(), c.message);
            EXPECT_EQ(e.kind(), 2);
        }
    }
}

TEST_F(StarFiles, ConfigurationErrors)
{
    struct Case {
        std::string json;
        std::string message;
    };
    // The presence of "catalogs" selects the long form, which then requires "searchorder" with its
    // three lists. A name in a list must also be declared under "catalogs": WDS-2022 is a
    // supported catalogue, but full() does not declare it. Finally, a catalogue must support the
    // kind of lookup it is listed for, which Hipparcos does not for names. The unknown-catalogue
    // messages list the supported names, so adding a catalogue changes them.
    const Case cases[] = {
        {R"({"catalogs": {"FOO": {}}, "searchorder": {"position": [], "magnitude": [], "name": []}})",
         "'starcatalogprovider' doesnot support the star catalog :  'FOO'. Possible values : [ "
         "'GAIA-DR2-AUDELA', 'HIP-Bayer-Flamsteed-IV27A', 'HIPPARCOS-311', 'IAU-CSN-2018', 'IAU-CSN-2022', "
         "'TYCHO-2', 'WDS-2022' ]"},
        {R"({"": {}})", "'starcatalogprovider' doesnot support the star catalog :  ''. Possible values : [ "
                        "'GAIA-DR2-AUDELA', 'HIP-Bayer-Flamsteed-IV27A', 'HIPPARCOS-311', 'IAU-CSN-2018', "
                        "'IAU-CSN-2022', 'TYCHO-2', 'WDS-2022' ]"},
        {"{\"catalogs\": {" + hipSection + "}}", "ConfigReader::get(): missing key 'searchorder'"},
        {"{\"catalogs\": {" + hipSection + "}, \"searchorder\": {\"position\": [], \"magnitude\": []}}",
         // the reader names the record the list was missing from
         "ConfigReader::get(): missing key 'name'-> in array: searchorder"},
        {full(R"(["WDS-2022"])"),
         "'WDS-2022' is not present in the section 'catalogs'  of the 'starcatalogprovider'"},
        {full("[]", "[]", R"(["HIPPARCOS-311"])"),
         "'HIPPARCOS-311' could not be in the array 'name' of the 'starcatalogprovider'. This catalog does not "
         "support this kind of operation."},
    };
    for (const Case& c : cases) {
        StarCatalogProvider provider;
        expectMessage(provider, c.json, c.message);
    }
    StarCatalogProvider provider;
    // Here "searchorder" is an array where an object is expected. rfind with position 0 tests for
    // a prefix, so the rest of the message is left open.
    ConfigReader reader = readerOf("{\"catalogs\": {" + hipSection + "}, \"searchorder\": []}");
    try {
        provider.loadConfig(reader);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("invalid type in the Json (should be: json object)", 0), 0u)
            << e.what();
    }
}

// Saves, reloads and saves again; the second text must equal the first. The long case names
// TYCHO-2 twice, so a repeated entry has to survive the round trip. The other case starts from the
// shorthand form.
TEST_F(StarFiles, SavedConfigurationReadsBackToTheSameState)
{
    for (const std::string& json : {full(R"(["TYCHO-2", "HIPPARCOS-311", "TYCHO-2"])", R"(["IAU-CSN-2022"])",
                                         R"(["IAU-CSN-2022"])"),
                                    "{" + hipSection + ", " + tycSection + "}"}) {
        DataManager manager;
        ConfigReader data = readerOf(R"({"starcatalogprovider": )" + json + "}");
        manager.loadConfig(data);
        ConfigWriter first;
        manager.saveConfig(first);
        const std::string saved = text(first);
        // The shorthand form is saved in the long form as well, with an explicit "catalogs"
        // section.
        EXPECT_NE(saved.find("\"catalogs\""), std::string::npos) << saved;

        DataManager again;
        ConfigReader back = readerOf(saved);
        again.loadConfig(back);
        ConfigWriter second;
        again.saveConfig(second);
        EXPECT_EQ(text(second), saved);
        const StarCatalogProvider& provider = again.getProvider<StarCatalogProvider>();
        // Identical text alone would not show that the reloaded catalogues work, so one lookup is
        // compared too. HIP 1397 is in the catalogues of both configurations, which makes
        // dereferencing the results valid.
        EXPECT_EQ(provider.getStarPosData(HIPStar{1397})->epoch,
                  manager.getProvider<StarCatalogProvider>().getStarPosData(HIPStar{1397})->epoch);
    }
}

TEST(StarCatalogProviderPosition, LinearMotionFromTheEpochAndDistances)
{
    const StarCatalogProvider provider;
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    const JulianDay<double, TDB> j2000(std::array<double, 2>{2451545, 0}, TDB());
    // One milliarcsecond in radians, pi / (180 * 3600 * 1000).
    constexpr double mas = 4.84813681109536e-9;
    StarPosData star;
    star.rightAscension.data() = 1.2;
    star.declination.data() = 0.4;
    star.properMotionRACosDec = ScalarQuantity<double, Radian>(100 * mas, Radian());
    star.properMotionDec.data() = -50 * mas;
    star.epoch = 2000;

    // Converts the Cartesian position back to right ascension, declination and distance, so that
    // each can be compared with its own expected value. atan2 returns angles in [-pi, pi], which
    // covers the 1.2 used here.
    const auto direction = [&](const StarPosData& s, const JulianDay<double, TDB>& date) {
        const PosCartesian<double, Km> p = provider.getPos(date, s, barycentre, Km());
        return std::array<double, 3>{std::atan2(p.y(), p.x()), std::atan2(p.z(), std::hypot(p.x(), p.y())),
                                     std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z())};
    };
    std::array<double, 3> d = direction(star, j2000);
    EXPECT_NEAR(d[0], 1.2, 1e-15);
    EXPECT_NEAR(d[1], 0.4, 1e-15);
    EXPECT_DOUBLE_EQ(d[2], 3.085677581491368e20); // no parallax: ten million parsecs

    star.epoch = 1991.25; // 8.75 years of proper motion to J2000
    d = direction(star, j2000);
    // The declination moves by -50 * 8.75 = -437.5 mas. The right ascension moves by 875 mas
    // divided by the cosine of the declination already moved, not of 0.4; the two differ by about
    // 4e-12 rad, far above the tolerance of 1e-15, so the order of these two steps matters.
    const double dec = 0.4 - 50 * mas * 8.75;
    EXPECT_NEAR(d[1], dec, 1e-15);
    EXPECT_NEAR(d[0], 1.2 + 100 * mas * 8.75 / std::cos(dec), 1e-15);

    // Only the plain proper motion in right ascension when both are given.
    star.properMotionRA = ScalarQuantity<double, Radian>(200 * mas, Radian());
    d = direction(star, j2000);
    EXPECT_NEAR(d[0], 1.2 + 200 * mas * 8.75, 1e-15);
    // With neither, the coordinates are NaN.
    star.properMotionRA.reset();
    star.properMotionRACosDec.reset();
    const PosCartesian<double, Km> none = provider.getPos(j2000, star, barycentre, Km());
    // x and y depend on the right ascension and become NaN; z follows from the declination and the
    // distance alone, so it is not part of the check.
    EXPECT_TRUE(std::isnan(none.x()) && std::isnan(none.y()));

    // A proper motion of zero makes the right ascension defined again, so the distances below are
    // not NaN.
    star.properMotionRACosDec = ScalarQuantity<double, Radian>(0, Radian());
    struct Distance {
        std::optional<double> parallax;
        double km;
    };
    // A usable parallax gives 1 au / sin(parallax), about 1.496e14 km for 1e-6 rad, and a negative
    // one counts by its magnitude. Zero, NaN, infinite and absent parallaxes fall back to ten
    // million parsecs.
    const Distance distances[] = {
        {1e-6, 1.495978707e8 / std::sin(1e-6)},
        {-1e-6, 1.495978707e8 / std::sin(1e-6)},
        {0.0, 3.085677581491368e20},
        {std::numeric_limits<double>::quiet_NaN(), 3.085677581491368e20},
        {std::numeric_limits<double>::infinity(), 3.085677581491368e20},
        {std::nullopt, 3.085677581491368e20},
    };
    for (const Distance& c : distances) {
        if (c.parallax)
            star.parallax = ScalarQuantity<double, Radian>(*c.parallax, Radian());
        else
            star.parallax.reset();
        d = direction(star, j2000);
        // The ratio makes the tolerance relative, since the distances range from about 1e14 to
        // 3e20 km. The -1 printed on failure stands for an absent parallax.
        EXPECT_NEAR(d[2] / c.km, 1, 1e-15) << (c.parallax ? *c.parallax : -1);
        EXPECT_NEAR(d[1], dec, 1e-15);
    }
    // Ten Julian years after J2000 the star has moved for 8.75 + 10 = 18.75 years, which is -937.5
    // mas in declination.
    EXPECT_NEAR(direction(star, JulianDay<double, TDB>(2451545 + 365.25 * 10, 0))[1], 0.4 - 50 * mas * 18.75, 1e-15);

    // The observer must be in the BCRF; its place plays no part.
    EXPECT_NEAR(provider.getPos(j2000, star, Observer(NaifIdBody(399), Frame(BCRF{})), Km()).x(),
                provider.getPos(j2000, star, barycentre, Km()).x(), 0);
    struct Refusal {
        Frame frame;
        const char* message;
    };
    // A frame other than the BCRF and a default-constructed frame are both refused, each with its
    // own message.
    for (const Refusal& r : {Refusal{Frame(GCRF{}), "Observer must be in the BCRF"},
                             Refusal{Frame(), "First frame not initialized"}}) {
        try {
            (void)provider.getPos(j2000, star, Observer(NaifIdBody(0), r.frame), Km());
            ADD_FAILURE() << r.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

TEST_F(StarFiles, EngineLookupsThroughTheProvider)
{
    Ambrix bare;
    bare.loadConfig(readerOf(R"({"data": {}})"));
    // Without a provider even the lookups that normally return an empty result throw, so a missing
    // configuration cannot be mistaken for an unknown star.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { (void)bare.getStarPosData(HIPStar{1}); }, [&] { (void)bare.getSafeStarPosData(HIPStar{1}); },
             [&] { (void)bare.getStarNameData(HIPStar{1}); }, [&] { (void)bare.getSafeStarNameData(HIPStar{1}); },
             [&] { (void)bare.getStarNameData(1.0); }, [&] { (void)bare.getStarMagnitudeData(HIPStar{1}); },
             [&] { (void)bare.getSafeStarMagnitudeData(HIPStar{1}); }}) {
        try {
            call();
            ADD_FAILURE();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "No available provider  (DataManager::getProvider)");
        }
    }

    Ambrix engine;
    // The Tycho-2 catalogue is declared but not listed in any search order, so its stars must not
    // be found.
    engine.loadConfig(readerOf(R"({"data": {"starcatalogprovider": )" +
                               full(R"(["HIPPARCOS-311"])", R"(["HIPPARCOS-311"])", R"(["IAU-CSN-2022"])") + "}}"));
    EXPECT_EQ(engine.getSafeStarPosData(HIPStar{32349}).magnitude, -1.0876);
    EXPECT_FALSE(engine.getStarPosData(HIPStar{2}));
    EXPECT_EQ(engine.getSafeStarNameData(HIPStar{32349}).name, "Sirius");
    EXPECT_EQ(engine.getStarNameData(HIPStar{13847})->bayerGreek, "θ1");
    EXPECT_EQ(engine.getStarNameData(1.0).size(), 14u);
    EXPECT_EQ(engine.getSafeStarMagnitudeData(HIPStar{1397}).magnitude, 8.5);
    // The magnitude order holds Hipparcos alone, and the test's Hipparcos file has no such star,
    // although CSN knows its name.
    EXPECT_FALSE(engine.getStarMagnitudeData(HIPStar{13847}));
    EXPECT_THROW((void)engine.getSafeStarMagnitudeData(HIPStar{13847}), RuntimeError);

    // The same answers from many threads at once.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int k = 0; k < 200; ++k) {
                // The last condition expects no answer, since the Tycho-2 star is outside the
                // position order; both found and missing stars are thus looked up concurrently.
                if (engine.getSafeStarNameData(HIPStar{32349}).name != "Sirius" ||
                    engine.getSafeStarPosData(HIPStar{1397}).epoch != 1991.25 ||
                    engine.getStarNameData(1.0).size() != 14u || engine.getStarPosData(TYCStar{2, 1127, 2}))
                    ++wrong;
            }
        });
    // The counter is read after the joins, when the threads can no longer change it. Destroying a
    // thread that is still joinable would also terminate the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace ambrix
