/*
 * Checks loading Tycho-2 stars from a main file and a list of supplement files, and finding them
 * by TYC or Hipparcos number. Supplements are read before the main file, and the first record
 * loaded for a Hipparcos number answers for it, so the order decides which data a shared number
 * returns. The fixtures are fixed-column lines in a temporary directory, each star with its own
 * right ascension or magnitude so that the record behind an answer can be recognised. Other tests
 * cover saving and reloading the configuration, its missing keys, unreadable files and the text
 * form of a record.
 */
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/tycho2.h"

#include "shareddata.h"
#include "starfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::Tycho2MainLine;
using test::tycho2MainLine;

// Radians in a milliarcsecond, that is the degree below divided by 3 600 000. Proper motions in
// the files are in milliarcseconds, positions in degrees.
constexpr double masToRadian = 4.84813681109536e-9;
constexpr double degree = 0.017453292519943295;

// The prefix is put directly in front of each file name, so callers that pass a directory end it
// with a slash.
std::unique_ptr<Tycho2> load(const std::string& prefix, const std::string& main,
                             const std::vector<std::string>& supplements)
{
    ConfigWriter writer;
    writer.set("prefixFile", prefix, "mainTycho2", main, "supplementFiles", supplements);
    ConfigReader config;
    writer >> config;
    auto catalog = std::make_unique<Tycho2>();
    catalog->loadConfig(config);
    return catalog;
}

// Main-file lines: flags, blank magnitudes, Hipparcos columns, two components
// of one Hipparcos star, a Hipparcos number also in the supplement (1397).
std::string mainFixture()
{
    // Each row holds the designation, flag, position in degrees, two proper motions, BT, VT and
    // the Hipparcos number. Most rows change one thing against the first, such as the flag, a
    // magnitude or the number, so a wrong result points at one rule.
    const Tycho2MainLine lines[] = {
        {"0001 00001 1", ' ', 10.5, 20.25, 12.5, -3.5, "10.500", " 9.750", "    42"},
        {"0001 00002 1", 'P', 11.5, 20.25, 0, 0, "10.500", " 9.750", "    43"},
        {"0001 00003 1", 'X', 12.5, 20.25, 0, 0, "10.500", " 9.750", "    44"},
        {"0001 00004 1", ' ', 13.5, 20.25, 0, 0, "10.500", "      ", "    45"},
        {"0001 00005 1", ' ', 14.5, 20.25, 0, 0, "      ", "11.250", "    46"},
        {"0001 00006 1", ' ', 15.5, 20.25, 0, 0, "10.500", " 9.750", "     0"},
        {"0001 00007 1", ' ', 16.5, 20.25, 0, 0, "10.500", " 9.750", ""},
        {"0001 00008 1", ' ', 17.5, 20.25, 0, 0, "10.500", " 9.750", "120405"},
        {"0001 00009 1", ' ', 18.5, 20.25, 0, 0, "10.500", " 9.750", "120404"},
        {"0001 00010 1", ' ', 19.5, -20.25, 0, 0, "10.500", " 9.750", "    99"},
        {"0001 00010 2", ' ', 19.6, -20.25, 0, 0, "11.500", "10.750", "    99"},
        {"0001 00011 1", ' ', 4.36837051, 0.31948829, 0, 0, "10.500", " 9.750", "  1397"},
    };
    std::string text;
    for (const Tycho2MainLine& line : lines)
        text += tycho2MainLine(line) + "\n";
    return text + "\n"; // an empty last line is skipped (blank VT)
}

TEST(Tycho2, SupplementExcerptLoadsWithItsLayout)
{
    const std::string excerpt = test::sharedDataPath("stars/tycho2_suppl_1_excerpt.dat");
    ASSERT_SHARED_DATA(excerpt);
    test::TempDir dir;
    std::filesystem::copy_file(excerpt, dir.file("suppl_1.dat"));
    // The main file has to exist but may be empty. Every record counted below then comes from the
    // supplement.
    dir.write("tyc2.dat", "");
    const auto catalog = load(dir.path().string() + "/", "tyc2.dat", {"suppl_1.dat"});
    // Byte 14 of every supplement record holds "H" or "T": all 43 load.
    EXPECT_EQ(test::recordCount(*catalog), 43u);

    // "0002 00580 1|T|003.03708871|+01.57351477|       |       |...|11.688|0.122|11.171|0.121|999|T|"
    const std::optional<StarPosData> t = catalog->getStarPosData(TYCStar{2, 580, 1});
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->rightAscension.data(), 3.03708871 * degree);
    EXPECT_DOUBLE_EQ(t->declination.data(), 1.57351477 * degree);
    ASSERT_TRUE(t->properMotionRACosDec);
    // The proper motion columns of this line are blank. They load as a present value of zero,
    // unlike the parallax, which stays absent.
    EXPECT_EQ(t->properMotionRACosDec->data(), 0.0);
    EXPECT_EQ(t->properMotionDec.data(), 0.0);
    EXPECT_FALSE(t->parallax);
    EXPECT_FALSE(t->properMotionRA);
    EXPECT_EQ(t->magnitude, 11.171);
    // The colour index is 0.85 (BT - VT), here 0.85 × 0.517 = 0.43945, and the magnitude is VT
    // itself.
    EXPECT_DOUBLE_EQ(t->colorIndexBV, 0.85 * (11.688 - 11.171));
    EXPECT_EQ(t->epoch, 1991.25);

    // "0002 01127 2|H|004.36837051|+00.31948829|  -32.1|   -9.1|...|H|      |     |10.279|0.041| 75| |  1397B":
    // blank BT, Hipparcos 1397 followed by its component letter.
    const std::optional<StarPosData> h = catalog->getStarPosData(HIPStar{1397});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->magnitude, 10.279);
    // Without BT there is no difference to take, so the index is NaN while VT still gives the
    // magnitude.
    EXPECT_TRUE(std::isnan(h->colorIndexBV));
    EXPECT_DOUBLE_EQ(h->properMotionRACosDec->data(), -32.1 * masToRadian);
    EXPECT_DOUBLE_EQ(h->properMotionDec.data(), -9.1 * masToRadian);
    // Both designations lead to the same star. The component is part of the TYC key, so component
    // 1 of the same number isn't found.
    EXPECT_EQ(catalog->getStarPosData(TYCStar{2, 1127, 2})->rightAscension.data(), h->rightAscension.data());
    EXPECT_FALSE(catalog->getStarPosData(TYCStar{2, 1127, 1}));
    EXPECT_FALSE(catalog->getStarPosData(StarId{}));
    EXPECT_FALSE(catalog->getStarPosData(WDSStar("00000+0000")));
    EXPECT_EQ(catalog->getStarMagnitudeData(HIPStar{1397})->magnitude, 10.279);
}

TEST(Tycho2, MainFileFlagsMagnitudesAndHipparcosNumbers)
{
    test::TempDir dir;
    dir.write("tyc2.dat", mainFixture());
    // The supplement gives Hipparcos 1397 a record of its own, loaded first.
    Tycho2MainLine supplement{"0002 01127 2", ' ', 4.36837051, 0.31948829, -32.1, -9.1, "", "", ""};
    // The line starts in the main layout, whose designation and leading columns also serve here,
    // and is cut to 122 bytes. The fields that sit elsewhere in a supplement are then written over
    // it. The Hipparcos number fills bytes 116 to 121, and byte 122, for the component letter,
    // stays blank.
    std::string supplementLine = tycho2MainLine(supplement).substr(0, 122);
    test::placeAt(supplementLine, 14, "H");
    test::placeAt(supplementLine, 97, "10.279");
    test::placeAt(supplementLine, 116, "  1397");
    dir.write("suppl.dat", supplementLine + "\n");

    const auto catalog = load(dir.path().string() + "/", "tyc2.dat", {"suppl.dat"});
    EXPECT_EQ(test::recordCount(*catalog), 1u + 12u - 3u); // P, X and the blank VT skipped

    struct Case {
        int tyc2;
        bool present;
        std::optional<int> hip;
    };
    // Rows 2 and 3 are skipped for their flags and row 4 for its blank VT. Rows 6 to 8 stay as
    // stars but get no Hipparcos number, because theirs is 0, blank or 120405; 120404 is still
    // accepted.
    const Case cases[] = {{1, true, 42},   {2, false, {}}, {3, false, {}},    {4, false, {}},
                          {5, true, 46},   {6, true, {}},  {7, true, {}},     {8, true, {}},
                          {9, true, 120404}};
    for (const Case& c : cases) {
        const std::optional<StarPosData> star = catalog->getStarPosData(TYCStar{1, c.tyc2, 1});
        EXPECT_EQ(star.has_value(), c.present) << c.tyc2;
        if (c.hip) {
            const std::optional<StarPosData> byHip = catalog->getStarPosData(HIPStar{*c.hip});
            ASSERT_TRUE(byHip) << c.tyc2;
            // The right ascensions of these rows run from 10.5 to 18.5 degrees without repeating,
            // so equality shows that both lookups reach the same row.
            EXPECT_EQ(byHip->rightAscension.data(), star->rightAscension.data()) << c.tyc2;
        }
    }
    // 43, 44 and 45 belong to skipped rows, and a skipped row must not leave its number behind. 0
    // and 120405 are on rows that loaded, but don't count as numbers.
    for (int hip : {0, 43, 44, 45, 120405})
        EXPECT_FALSE(catalog->getStarPosData(HIPStar{hip})) << hip;

    const StarPosData first = *catalog->getStarPosData(TYCStar{1, 1, 1});
    EXPECT_DOUBLE_EQ(first.rightAscension.data(), 10.5 * degree);
    EXPECT_DOUBLE_EQ(first.declination.data(), 20.25 * degree);
    EXPECT_DOUBLE_EQ(first.properMotionRACosDec->data(), 12.5 * masToRadian);
    EXPECT_DOUBLE_EQ(first.properMotionDec.data(), -3.5 * masToRadian);
    EXPECT_EQ(first.magnitude, 9.75);
    EXPECT_DOUBLE_EQ(first.colorIndexBV, 0.85 * (10.5 - 9.75));
    EXPECT_EQ(first.epoch, 2000);
    // A blank BT gives no colour index.
    EXPECT_TRUE(std::isnan(catalog->getStarPosData(TYCStar{1, 5, 1})->colorIndexBV));

    // Two components of Hipparcos 99: the first loaded answers the number.
    EXPECT_EQ(catalog->getStarPosData(HIPStar{99})->magnitude, 9.75);
    // The second component isn't lost when the first takes the Hipparcos number; its own TYC
    // designation still finds it.
    EXPECT_EQ(catalog->getStarPosData(TYCStar{1, 10, 2})->magnitude, 10.75);
    // Hipparcos 1397 in both files: the supplement record, loaded first.
    EXPECT_EQ(catalog->getStarPosData(HIPStar{1397})->epoch, 1991.25);
    // The main record of the shared star is kept beside the supplement's, and the epochs tell them
    // apart: 2000 for the main file, 1991.25 for a supplement.
    EXPECT_EQ(catalog->getStarPosData(TYCStar{1, 11, 1})->epoch, 2000);
}

TEST(Tycho2, ConfigurationAndFileErrors)
{
    test::TempDir dir;
    dir.write("tyc2.dat", mainFixture());
    const auto onlyMain = load(dir.path().string() + "/", "tyc2.dat", {});
    EXPECT_EQ(test::recordCount(*onlyMain), 9u);

    ConfigWriter writer;
    // The same writer feeds both the text and the reader, so the configuration checked as text is
    // also the one that loads the nine records again.
    onlyMain->saveConfig(writer);
    std::ostringstream saved;
    saved << writer;
    ConfigReader back;
    writer >> back;
    Tycho2 again;
    again.loadConfig(back);
    EXPECT_EQ(test::recordCount(again), 9u);
    // The empty list has to be written out, because loadConfig() treats an absent
    // "supplementFiles" as an error.
    EXPECT_NE(saved.str().find("\"supplementFiles\" : []"), std::string::npos) << saved.str();

    struct Missing {
        Json::Value config;
        const char* key;
    };
    Json::Value noPrefix(Json::objectValue);
    noPrefix["mainTycho2"] = "x";
    Json::Value noSupplements(Json::objectValue);
    noSupplements["prefixFile"] = "";
    noSupplements["mainTycho2"] = "x";
    // The empty object lacks all the keys and reports "prefixFile", so that one is asked for
    // first. The last case supplies both file keys, and the missing list is reported although "x"
    // names no file of the test.
    for (const Missing& m : {Missing{Json::Value(Json::objectValue), "prefixFile"}, Missing{noPrefix, "prefixFile"},
                             Missing{noSupplements, "supplementFiles"}}) {
        ConfigReader reader(m.config);
        Tycho2 catalog;
        try {
            catalog.loadConfig(reader);
            ADD_FAILURE() << m.key;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("ConfigReader::get(): missing key '") + m.key + "'");
        }
    }

    // A failing supplement stops the load before the main file; a line of
    // more than 208 characters is a file error.
    dir.write("long.dat", std::string(209, ' ') + "\n");
    for (const char* supplement : {"missing.dat", "long.dat"}) {
        try {
            (void)load(dir.path().string() + "/", "tyc2.dat", {supplement});
            ADD_FAILURE() << supplement;
        } catch (const std::ios_base::failure& e) {
            // The message starts with the full path, prefix included. The main file here is valid,
            // so the name shows that the supplement caused the failure.
            EXPECT_EQ(std::string(e.what()).rfind("Open data, of the file: '" + dir.file(supplement) + "'", 0), 0u)
                << e.what();
        }
    }
}

TEST(Tycho2, RecordTextForm)
{
    Tycho2StarCatalogData record;
    record.tyc = TYCStar{1, 2, 3};
    std::ostringstream position;
    // The cast selects the output of the base class. The expected text is built from it, so the
    // test fixes only what the record adds: the parentheses and, once hip is set, ",HIP-7".
    position << static_cast<const StarPosData&>(record);
    std::ostringstream without;
    without << record;
    EXPECT_EQ(without.str(), "(" + position.str() + ")");
    record.hip = HIPStar{7};
    std::ostringstream with;
    with << record;
    EXPECT_EQ(with.str(), "(" + position.str() + ",HIP-7)");
}

} // namespace
} // namespace ambrix
