/*
 * Checks the Hipparcos star loader against an excerpt of real records and against small files made
 * on the spot. Each catalogue under test is filled by a configuration holding a file path, then
 * queried by star number, and the records found are compared with printed column values. Some
 * tests pass the records on to a position provider, which moves them to another date and turns
 * them into Cartesian coordinates seen from the solar system barycentre. The remaining tests cover
 * duplicate numbers, blank fields, line lengths, error texts, the printed form of a record and the
 * saved configuration.
 */
#include "base/exceptions.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/hipparcos311.h"
#include "data/starcatalogprovider.h"

#include "shareddata.h"
#include "starfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::HipparcosLine;
using test::hipparcosLine;

// One milliarcsecond in radians, that is pi / 180 / 3600 / 1000. The file gives proper motions and
// parallax in milliarcseconds but right ascension and declination in radians, so only the former
// are scaled in the tests.
constexpr double masToRadian = 4.84813681109536e-9;
const std::string excerpt = test::sharedDataPath("stars/hip2_excerpt.dat");

// Passes the path through a writer and a reader, so the catalogue takes the same loadConfig()
// route as with a real configuration. Exceptions from loading are not caught here; the file error
// test relies on that.
Hipparcos311 load(const std::string& path)
{
    Hipparcos311 catalog;
    ConfigWriter writer;
    writer.set("file", path);
    ConfigReader config;
    writer >> config;
    catalog.loadConfig(config);
    return catalog;
}

TEST(Hipparcos311, ExcerptLoadsEveryRecordWithItsColumns)
{
    ASSERT_SHARED_DATA(excerpt);
    const Hipparcos311 catalog = load(excerpt);
    EXPECT_EQ(catalog.size(), 10000u);
    // size() counts distinct star numbers while recordCount() counts filed records. They agree
    // here because no number repeats in the excerpt; the duplicate test below shows them differ, 2
    // against 3.
    EXPECT_EQ(test::recordCount(catalog), 10000u);

    // Values as printed in the file's lines (HIP 1, 2 and 10023, the last line).
    struct Case {
        int number;
        double ra, dec, parallax, pmRA, pmDec, hp, bv;
    };
    const Case cases[] = {
        {1, 0.0000159148, 0.0190068680, 4.55, -4.55, -1.19, 9.2043, 0.482},
        {2, 0.0000662767, -0.3403189126, 20.85, 182.88, -1.31, 9.4017, 0.999},
    };
    for (const Case& c : cases) {
        const std::optional<StarPosData> star = catalog.getStarPosData(HIPStar{c.number});
        ASSERT_TRUE(star) << c.number;
        // Both angles are stored as parsed, so exact equality must hold. The values below are
        // multiplied by a unit factor, which may round differently in the last bits, hence the
        // looser EXPECT_DOUBLE_EQ.
        EXPECT_EQ(star->rightAscension.data(), c.ra);
        EXPECT_EQ(star->declination.data(), c.dec);
        ASSERT_TRUE(star->parallax && star->properMotionRACosDec);
        EXPECT_DOUBLE_EQ(star->parallax->data(), c.parallax * masToRadian);
        EXPECT_DOUBLE_EQ(star->properMotionRACosDec->data(), c.pmRA * masToRadian);
        EXPECT_DOUBLE_EQ(star->properMotionDec.data(), c.pmDec * masToRadian);
        // The catalogue's proper motion in right ascension already contains the factor
        // cos(declination), so only the RACosDec member is set and the plain one must stay empty.
        EXPECT_FALSE(star->properMotionRA);
        EXPECT_EQ(star->magnitude, c.hp);
        EXPECT_EQ(star->colorIndexBV, c.bv);
        EXPECT_EQ(star->epoch, 1991.25);
    }
    // The last line of the excerpt, read independently of the loader.
    std::ifstream file(excerpt);
    std::string line, last;
    while (std::getline(file, line))
        last = line;
    // Columns are cut at fixed zero-based offsets: the number takes characters 0 to 5, right
    // ascension 15 to 27, declination 29 to 41, magnitude 129 to 135 and colour index 152 to 157.
    const int number = std::stoi(last.substr(0, 6));
    EXPECT_EQ(number, 10023);
    const std::optional<StarPosData> star = catalog.getStarPosData(HIPStar{number});
    ASSERT_TRUE(star);
    EXPECT_EQ(star->rightAscension.data(), std::stod(last.substr(15, 13)));
    EXPECT_EQ(star->declination.data(), std::stod(last.substr(29, 13)));
    EXPECT_EQ(star->magnitude, std::stod(last.substr(129, 7)));
    EXPECT_EQ(star->colorIndexBV, std::stod(last.substr(152, 6)));
}

TEST(Hipparcos311, ZeroParallaxStarsOfTheExcerptLieAtTheNoParallaxDistance)
{
    ASSERT_SHARED_DATA(excerpt);
    const Hipparcos311 catalog = load(excerpt);
    const StarCatalogProvider provider;
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    for (int number : {6632, 6893, 9322}) {
        const std::optional<StarPosData> star = catalog.getStarPosData(HIPStar{number});
        ASSERT_TRUE(star && star->parallax) << number;
        EXPECT_EQ(star->parallax->data(), 0.0); // the file's blank-free "0.00"
        // The date lies in 2020, about 29 years after the catalogue epoch 1991.25.
        const PosCartesian<double, Km> p =
            provider.getPos(JulianDay<double, TDB>(2459000.5, 0), *star, barycentre, Km());
        const double distance = std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
        // A parallax of 0 has no finite distance, so the provider must substitute one:
        // 3.085677581491368e20 km, which is ten million parsecs. Dividing first makes the
        // tolerance relative, a few rounding steps of a double.
        EXPECT_NEAR(distance / 3.085677581491368e20, 1, 1e-15) << number;
        // The direction stays the catalogue's (not a multiple of 45 degrees).
        EXPECT_NEAR(std::remainder(std::atan2(p.y(), p.x()) - star->rightAscension.data(), 2 * 3.141592653589793), 0,
                    1e-5) // 29 years of proper motion
            << number;
    }
}

// The J2000 ICRS places of sefstars.txt (same data source), parsed from the file.
struct SefStar {
    double ra;  // rad
    double dec; // rad
};

// Scans the file from the top and returns the first ICRS row with this designation. When no row
// matches, which includes a file that can't be opened, it throws rather than return a place that
// would be compared by mistake.
SefStar sefstarsPlace(const std::string& bayer)
{
    std::ifstream file(test::sharedDataPath("stars/sefstars.txt"));
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string item;
        while (std::getline(stream, item, ','))
            fields.push_back(item);
        // The size test must come first, since the indices up to 8 are read only after it.
        if (fields.size() < 9 || fields[1] != bayer || fields[2] != "ICRS")
            continue;
        const double hours = std::stod(fields[3]) + std::stod(fields[4]) / 60 + std::stod(fields[5]) / 3600;
        const double degrees =
            std::fabs(std::stod(fields[6])) + std::stod(fields[7]) / 60 + std::stod(fields[8]) / 3600;
        // The sign is read from the text because a field of "-00" parses to a zero that no longer
        // compares as negative. For -00 30 00 the magnitude is 0.5 degrees and the minus sign
        // found here gives -0.5.
        const double sign = fields[6].find('-') != std::string::npos ? -1 : 1;
        // One hour of right ascension is 15 degrees.
        return {hours * 15 * 3.141592653589793 / 180, sign * degrees * 3.141592653589793 / 180};
    }
    throw std::runtime_error("not in sefstars.txt: " + bayer);
}

TEST(Hipparcos311, PropagatedToJ2000MatchesTheIcrsPlacesOfSefstars)
{
    ASSERT_SHARED_DATA(excerpt);
    const Hipparcos311 catalog = load(excerpt);
    const StarCatalogProvider provider;
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    struct Case {
        int hip;
        const char* bayer;
    };
    const Case cases[] = {{677, "alAnd"}, {746, "beCas"}, {1067, "gaPeg"}, {2081, "alPhe"}, {3179, "alCas"},
                          {3419, "beCet"}, {5447, "beAnd"}, {7588, "alEri"}, {9884, "alAri"}};
    for (const Case& c : cases) {
        const std::optional<StarPosData> star = catalog.getStarPosData(HIPStar{c.hip});
        ASSERT_TRUE(star) << c.hip;
        // 2451545 is J2000, so each star is moved 8.75 years on from epoch 1991.25. An error in
        // applying proper motion would show up as a shift from the reference place.
        const PosCartesian<double, Km> p = provider.getPos(JulianDay<double, TDB>(2451545, 0), *star, barycentre, Km());
        const double ra = std::atan2(p.y(), p.x());
        const double dec = std::atan2(p.z(), std::hypot(p.x(), p.y()));
        const SefStar reference = sefstarsPlace(c.bayer);
        // remainder() folds the difference into -pi to pi, because atan2() can return a negative
        // angle where the reference counts from 0 to 2 pi. The cosine turns a difference in right
        // ascension into an angle on the sky: at declination 60 degrees, 1 mas becomes 0.5 mas.
        const double dRa = std::remainder(ra - reference.ra, 2 * 3.141592653589793) * std::cos(dec);
        EXPECT_LT(std::fabs(dRa) / masToRadian, 0.5) << c.hip;
        EXPECT_LT(std::fabs(dec - reference.dec) / masToRadian, 0.5) << c.hip;
    }
}

TEST(Hipparcos311, LinesWithoutNumberDuplicatesAndLineEnds)
{
    test::TempDir dir;
    const std::string first = hipparcosLine({12, 1.0, 0.5, 10, 1, 2, 5.5, 0.3});
    const std::string second = hipparcosLine({12, 2.0, -0.5, 20, 3, 4, 6.5, 0.4});
    const std::string other = hipparcosLine({13, 3.0, 0.1, 30, 5, 6, 7.5, 0.5});
    // A blank line, a short line and a line of blanks make no "HIP 0" record.
    const std::string content = first + "\n\n   \n" + second + "\n" + std::string(276, ' ') + "\n" + other;
    // The last record must be read both with and without a final line end.
    for (const std::string& ending : {std::string(), std::string("\n")}) {
        const Hipparcos311 catalog = load(dir.write("hip.dat", content + ending));
        EXPECT_EQ(catalog.size(), 2u);
        EXPECT_EQ(test::recordCount(catalog), 3u); // both lines of 12 are filed in zones
        EXPECT_FALSE(catalog.getStarPosData(HIPStar{0}));
        const std::optional<StarPosData> twelve = catalog.getStarPosData(HIPStar{12});
        ASSERT_TRUE(twelve);
        EXPECT_EQ(twelve->rightAscension.data(), 1.0); // the first line wins the index
        EXPECT_TRUE(catalog.getStarPosData(HIPStar{13}));
        EXPECT_FALSE(catalog.getStarPosData(StarId{}));
        // The 12 here is part of a Tycho identifier and must not be taken for HIP 12, which is
        // loaded.
        EXPECT_FALSE(catalog.getStarPosData(TYCStar{12, 0, 0}));
        EXPECT_FALSE(catalog.getStarPosData(WDSStar("00000+0000")));
    }
    // A blank parallax field is a present parallax of 0.
    std::string blankParallax = first;
    // Seven blanks replace seven characters, so the columns after the parallax keep their offsets.
    blankParallax.replace(43, 7, std::string(7, ' '));
    const Hipparcos311 catalog = load(dir.write("blank.dat", blankParallax + "\n"));
    const std::optional<StarPosData> star = catalog.getStarPosData(HIPStar{12});
    ASSERT_TRUE(star && star->parallax);
    EXPECT_EQ(star->parallax->data(), 0.0);
}

TEST(Hipparcos311, FileErrorsAndEmptyFile)
{
    test::TempDir dir;
    EXPECT_EQ(load(dir.write("empty.dat", "")).size(), 0u);
    // Two extra blanks make 278 characters, one more than the longest line accepted.
    const std::string tooLong = hipparcosLine({1, 1, 0, 1, 1, 1, 1, 1}) + std::string(2, ' ');
    for (const std::string& path : {dir.write("long.dat", tooLong + "\n"), dir.file("missing.dat")}) {
        try {
            (void)load(path);
            ADD_FAILURE() << path;
        } catch (const std::ios_base::failure& e) {
            // rfind() with start 0 returns 0 only if the message begins with this text, so
            // whatever follows the path is left open.
            EXPECT_EQ(std::string(e.what()).rfind("Open data, of the file: '" + path + "'", 0), 0u) << e.what();
        }
    }
    // 277 characters are accepted (the layout's 276 and a carriage return).
    EXPECT_EQ(load(dir.write("crlf.dat", hipparcosLine({1, 1, 0, 1, 1, 1, 1, 1}) + "\r\n")).size(), 1u);
    Hipparcos311 catalog;
    ConfigReader config{Json::Value(Json::objectValue)};
    try {
        catalog.loadConfig(config);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ConfigReader::get(): missing key 'file'");
    }
}

TEST(Hipparcos311, RecordTextFormAndConfiguration)
{
    HIPStarCatalogData record;
    record.star = HIPStar{32349};
    // Both members are optional and are filled in so that they take part in the five groups
    // counted below.
    record.properMotionRACosDec = ScalarQuantity<double, Radian>(0, Radian());
    record.parallax = ScalarQuantity<double, Radian>(0, Radian());
    std::ostringstream text;
    text << record;
    std::ostringstream position;
    // The cast selects the output operator of the base type, giving the expected inner text
    // without repeating its number format here.
    position << static_cast<const StarPosData&>(record);
    EXPECT_EQ(text.str(), "(" + position.str() + "HIP-32349)");
    // Five groups: right ascension, declination, the two proper motions, parallax.
    std::size_t groups = 0;
    // Each search resumes one character after the previous hit, so the loop ends and no group is
    // counted twice.
    for (std::size_t at = position.str().find("( "); at != std::string::npos; at = position.str().find("( ", at + 1))
        ++groups;
    EXPECT_EQ(groups, 5u);

    test::TempDir dir;
    const std::string path = dir.write("one.dat", hipparcosLine({5, 1, 0, 1, 1, 1, 1, 1}));
    const Hipparcos311 catalog = load(path);
    ConfigWriter writer;
    catalog.saveConfig(writer);
    std::ostringstream saved;
    saved << writer;
    EXPECT_NE(saved.str().find("\"file\" : \"" + path + "\""), std::string::npos) << saved.str();
}

} // namespace
} // namespace ambrix
