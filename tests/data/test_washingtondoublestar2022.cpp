// The double-star catalogue: the summary reader (runs of one identifier,
// blank fields, short and empty lines, mixed signs, coordinates against
// ERFA's eraTf2a / eraAf2a), the Hipparcos cross-reference (lines of 22 and
// 101 characters), lookups by identifier including a system filed in another
// zone than its identifier's, the names and their listing by magnitude, star
// fields, and the catalogue through the star catalogue provider.
#include "data/washingtondoublestar2022.h"

#include "base/exceptions.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/starcatalogprovider.h"
#include "starfieldsupport.h"
#include "starfixtures.h"
#include "tempdir.h"

#include <erfa.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::placeAt;
using test::TempDir;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Radians per arcsecond over 1000: 123 mas become 5.963e-7 rad.
constexpr double masToRadian = 4.84813681109536e-6 / 1000;

ConfigReader readerOf(const std::string& json)
{
    std::istringstream stream(json);
    ConfigReader reader;
    stream >> reader;
    return reader;
}

// Gives the exception's text, or the marker "(no error)", which cannot be mistaken for an empty
// what(). Only std::exception and its descendants are caught; anything else leaves the function
// and fails the test.
template <class F>
std::string errorOf(F&& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// A summary line in the published layout: identifier 1, discoverer 11,
// magnitudes 59 and 65, proper motions 81 and 85, precise coordinates 113-130
// ("hhmmss.ss+ddmmss.s").
std::string wdsLine(const std::string& id, const std::string& magnitude, const std::string& coordinates,
                    const std::string& pmRA = "+012", const std::string& pmDec = "-034")
{
    // The 130 columns start blank, so a field given as an empty string stays blank at its place.
    // placeAt takes columns from 1: the 18 characters of the coordinates fill 113 to 130 exactly.
    // Values should keep the width of their field, since a longer one may reach into the next.
    std::string line(130, ' ');
    placeAt(line, 1, id);
    placeAt(line, 11, "STF1234");
    placeAt(line, 18, "AB");
    placeAt(line, 24, "1825 2019   42");
    placeAt(line, 59, magnitude);
    placeAt(line, 65, " 9.10");
    placeAt(line, 71, "G5V");
    placeAt(line, 81, pmRA);
    placeAt(line, 85, pmDec);
    placeAt(line, 113, coordinates);
    return line;
}

// A cross-reference line: identifier 1-10, Hipparcos number in the 6 characters from column 24.
std::string xrefLine(const std::string& id, int hip)
{
    std::string line(40, ' ');
    placeAt(line, 1, id);
    placeAt(line, 12, "STF1234AB");
    placeAt(line, 24, test::formatted("%6.0f", hip));
    placeAt(line, 31, "HD 12345");
    return line;
}

struct Files {
    TempDir dir;
    // Writes both files under fixed names and returns the section naming them. A second call on
    // the same Files writes to the same names, so a test with several loads needs just one
    // directory. The prefix ends in a slash because the file names are appended to it as they are.
    std::string section(const std::string& main, const std::string& xref)
    {
        dir.write("wds.txt", main);
        dir.write("xref.txt", xref);
        return R"({"prefixFile": ")" + dir.path().string() +
               R"(/", "mainCatalogFile": "wds.txt", "crossReferenceHipFile": "xref.txt"})";
    }
    // Without xref the cross-reference is an empty file, not a missing key: the catalogue demands
    // the key.
    void load(WashingtonDoubleStar2022& catalog, const std::string& main, const std::string& xref = "")
    {
        ConfigReader reader = readerOf(section(main, xref));
        catalog.loadConfig(reader);
    }
};

std::size_t recordCount(const WashingtonDoubleStar2022& catalog)
{
    // Counts what the load kept in whichever zone, so lines dropped from a run show up without
    // knowing where they would have gone.
    std::size_t n = 0;
    for (const auto& zone : catalog.cells)
        n += zone.size();
    return n;
}

TEST(WashingtonDoubleStar2022, CoordinatesAndFields)
{
    Files files;
    WashingtonDoubleStar2022 catalog;
    files.load(catalog, wdsLine("12349-0506", " 6.50", "123456.78-050607.8", "+123", "-045") + "\n");
    const auto record = catalog.getStarPosData(WDSStar("12349-0506"));
    ASSERT_TRUE(record);
    double ra, dec;
    ASSERT_EQ(eraTf2a('+', 12, 34, 56.78, &ra), 0);
    ASSERT_EQ(eraAf2a('-', 5, 6, 7.8, &dec), 0);
    EXPECT_NEAR(record->rightAscension.data(), ra, 1e-15);
    EXPECT_NEAR(record->declination.data(), dec, 1e-15);
    EXPECT_EQ(record->magnitude, 6.5);
    // The motion read from the line is the one already multiplied by cos(declination), so only
    // that optional is set and properMotionRA stays empty.
    ASSERT_TRUE(record->properMotionRACosDec);
    EXPECT_DOUBLE_EQ(record->properMotionRACosDec->data(), 123 * masToRadian);
    EXPECT_FALSE(record->properMotionRA);
    EXPECT_DOUBLE_EQ(record->properMotionDec.data(), -45 * masToRadian);
    EXPECT_FALSE(record->parallax);
    EXPECT_TRUE(std::isnan(record->colorIndexBV));
    EXPECT_EQ(record->epoch, 2000);
    // Filed under its precise coordinates: 188.74 deg, -5.10 deg.
    EXPECT_EQ(catalog.cell({188, 84}).size(), 1u);

    std::ostringstream text;
    text << catalog.cell({188, 84}).front();
    std::ostringstream position;
    // The cast picks the output operator of StarPosData, whose text the record's own output puts
    // before the identifier.
    position << static_cast<const StarPosData&>(*record);
    EXPECT_EQ(text.str(), "(" + position.str() + ", WDS-J12349-0506)");

    // Identifiers of the other kinds, or unknown ones, find nothing.
    EXPECT_FALSE(catalog.getStarPosData(HIPStar{1}));
    EXPECT_FALSE(catalog.getStarPosData(TYCStar{1, 2, 3}));
    EXPECT_FALSE(catalog.getStarPosData(StarId{}));
    EXPECT_FALSE(catalog.getStarPosData(WDSStar("12349-0507")));
    EXPECT_EQ(catalog.getStarMagnitudeData(WDSStar("12349-0506"))->magnitude, 6.5);
}

TEST(WashingtonDoubleStar2022, BlankFields)
{
    Files files;
    WashingtonDoubleStar2022 catalog;
    std::string blankCoordinates = wdsLine("00000+0000", "      ", "", "    ", "    ");
    files.load(catalog, blankCoordinates + "\n");
    const auto record = catalog.getStarPosData(WDSStar("00000+0000"));
    ASSERT_TRUE(record);
    // A blank magnitude becomes NaN, while blank coordinates and motions become 0. The system is
    // therefore filed at right ascension 0 and declination 0, in cell {0, 90}, and
    // properMotionRACosDec is present with the value 0.
    EXPECT_TRUE(std::isnan(record->magnitude));
    EXPECT_EQ(record->rightAscension.data(), 0);
    EXPECT_EQ(record->declination.data(), 0);
    EXPECT_EQ(record->properMotionRACosDec->data(), 0);
    EXPECT_EQ(record->properMotionDec.data(), 0);
    EXPECT_EQ(catalog.cell({0, 90}).size(), 1u);
    // Never listed by magnitude, never in a star field.
    std::vector<StarNameData> names;
    // Even the limit 99 does not let the system in: NaN is not below any limit.
    catalog.getStarNameData(99, names);
    EXPECT_TRUE(names.empty());
    const ProjTan<double> gnomonic;
    // The field is centred on the very point where the record lies, so the empty result comes from
    // the magnitude and not from the position.
    const test::Direction centre(0, 0);
    const FieldProjSphere<double> field{gnomonic, centre, centre, ScalarQuantity<double, Radian>(0, Radian()),
                                        ScalarQuantity<double, Radian>(0.1, Radian()),
                                        ScalarQuantity<double, Radian>(0.1, Radian())};
    std::vector<Star> stars;
    catalog.getStarFieldPlane(JulianDay<double, TT>(2451545.0, 0.0), 99, field,
                              test::directionCallback(test::Matrix3::identity()), test::Matrix3::identity(), stars);
    EXPECT_TRUE(stars.empty());
}

TEST(WashingtonDoubleStar2022, RunsOfOneIdentifier)
{
    Files files;
    WashingtonDoubleStar2022 catalog;
    // The first three lines form one run and leave one record; 02000+2000 ends the run, so the
    // fifth line counts again: 1 + 1 + 1 = 3. The last line has no line end and is read all the
    // same.
    files.load(catalog, wdsLine("01000+1000", " 5.00", "010100.00+103000.0") + "\n" +
                            wdsLine("01000+1000", " 6.00", "020100.00+203000.0") + "\n" +
                            wdsLine("01000+1000", " 7.00", "030100.00+303000.0") + "\n" +
                            wdsLine("02000+2000", " 8.00", "020100.00+203000.0") + "\n" +
                            wdsLine("01000+1000", " 9.00", "040100.00+403000.0"));
    EXPECT_EQ(recordCount(catalog), 3u);
    EXPECT_EQ(catalog.cell({15, 100}).size(), 1u); // the first line of the run
    EXPECT_EQ(catalog.cell({45, 120}).size(), 0u);
    EXPECT_EQ(catalog.cell({60, 130}).size(), 1u); // the identifier again after another one
    // The lookup gives the first record in file order.
    EXPECT_EQ(catalog.getStarPosData(WDSStar("01000+1000"))->magnitude, 5.0);
}

TEST(WashingtonDoubleStar2022, SystemFiledInAnotherZoneThanItsIdentifier)
{
    // 00h59.9m truncated in the identifier: its coordinates give column 14,
    // the precise ones (01h00m05s, 15.02 deg) column 15.
    Files files;
    WashingtonDoubleStar2022 catalog;
    files.load(catalog, wdsLine("00599+1000", " 5.00", "010005.00+100000.0") + "\n");
    // Zone {14, 100}, to which the identifier points, holds nothing, so the lookups below can
    // succeed only by searching beyond it.
    EXPECT_TRUE(catalog.getWDSZone(WDSStar("00599+1000")).empty());
    EXPECT_EQ(catalog.cell({15, 100}).size(), 1u);
    const auto record = catalog.getStarPosData(WDSStar("00599+1000"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->magnitude, 5.0);
    EXPECT_EQ(catalog.getStarNameData(WDSStar("00599+1000"))->name, "WDS-J00599+1000");
    const ProjTan<double> gnomonic;
    // Centre at 15 deg, +10 deg. The star is about 0.02 deg or 0.00036 rad east of it, well inside
    // a field of 0.01 rad.
    const test::Direction centre(15 * 0.017453292519943295, 10 * 0.017453292519943295);
    const FieldProjSphere<double> field{gnomonic, centre, centre, ScalarQuantity<double, Radian>(0, Radian()),
                                        ScalarQuantity<double, Radian>(0.01, Radian()),
                                        ScalarQuantity<double, Radian>(0.01, Radian())};
    std::vector<Star> stars;
    catalog.getStarFieldPlane(JulianDay<double, TT>(2451545.0, 0.0), 9, field,
                              test::directionCallback(test::Matrix3::identity()), test::Matrix3::identity(), stars);
    EXPECT_EQ(stars.size(), 1u);
}

TEST(WashingtonDoubleStar2022, ZoneOfAnIdentifier)
{
    // In right ascension 23h59.9m is 359.975 deg, column 359. Declination is shifted by 90: -89
    // deg 59 min gives 0.017, row 0, and -00 deg 30 min gives 89.5, row 89, so the minus must
    // count although the degrees are 00.
    struct Case {
        const char* id;
        std::tuple<int, int> zone;
    } const cases[] = {
        {"23599+8959", {359, 179}}, {"23599-8959", {359, 0}}, {"00000+0000", {0, 90}}, {"12345-0506", {188, 84}},
        {"06451-1643", {101, 73}},  {"00000-0030", {0, 89}},
    };
    WashingtonDoubleStar2022 catalog;
    for (const Case& c : cases) {
        const auto& expected = catalog.cell(c.zone);
        // Compares addresses: this catalogue has loaded nothing, so its zones are empty and
        // comparing their contents would pass for a wrong zone too.
        EXPECT_EQ(&catalog.getWDSZone(WDSStar(c.id)), &expected) << c.id;
    }
    // The second argument is an offset from 0. A blank does not hold a decimal place: "1 " gives
    // 1, not 10, and two blanks give 0.
    EXPECT_EQ(WashingtonDoubleStar2022::extractTwoDigits("12349-0506", 2), 34);
    EXPECT_EQ(WashingtonDoubleStar2022::extractTwoDigits("1 349-0506", 0), 1);
    EXPECT_EQ(WashingtonDoubleStar2022::extractTwoDigits("  349-0506", 0), 0);
}

TEST(WashingtonDoubleStar2022, ReaderFailures)
{
    const std::string good = wdsLine("01000+1000", " 5.00", "010000.00+100000.0");
    // The declination's seconds begin at offset 126. substr accepts a start equal to the length
    // but throws beyond it, so a line cut to 126 characters still loads and one of 125 does not.
    // Upwards, 131 characters pass and 132 fail as an error of the file. In the last case the
    // minutes field reads -3 against +10 degrees; in the one before, the seconds "xx.00" do not
    // start with a digit, so stod throws.
    struct Case {
        const char* name;
        std::string text;
        std::string start; // expected start of the message, empty: no error
    } const cases[] = {
        {"ends with a line end", good + "\n", ""},
        {"ends without a line end", good, ""},
        {"line of 126 characters", good.substr(0, 126) + "\n", ""},
        {"line of 131 characters", good + "x\n", ""},
        {"line of 125 characters", good + "\n" + good.substr(0, 125) + "\n", "basic_string::substr"},
        {"empty line inside", good + "\n\n" + good + "\n", "basic_string::substr"},
        {"empty line before the end", good + "\n\n", "basic_string::substr"},
        {"line of 132 characters", good + "xy\n", "Open data, of the file: '"},
        {"not a number", wdsLine("01000+1000", " 5.x0", "0100xx.00+100000.0") + "\n", "stod"},
        {"mixed signs", wdsLine("01000+1000", " 5.00", "010000.00+10-300.0") + "\n",
         "the three components of Angle?MS should be of the same sign"},
    };
    for (const Case& c : cases) {
        Files files;
        WashingtonDoubleStar2022 catalog;
        const std::string message = errorOf([&] { files.load(catalog, c.text); });
        if (c.start.empty())
            EXPECT_EQ(message, "(no error)") << c.name;
        else
            EXPECT_THAT(message, StartsWith(c.start)) << c.name;
    }
    // The substring error is the standard out-of-range error.
    Files files;
    WashingtonDoubleStar2022 catalog;
    EXPECT_THROW(files.load(catalog, good.substr(0, 100) + "\n"), std::out_of_range);
    EXPECT_THROW(files.load(catalog, good + "xy\n"), internal::IORecusiveError);
}

TEST(WashingtonDoubleStar2022, CrossReferenceAndNames)
{
    Files files;
    WashingtonDoubleStar2022 catalog;
    const std::string main = wdsLine("00100+1000", " 5.00", "001000.00+100000.0") + "\n" +  // zone (2, 100)
                             wdsLine("00100+2000", " 4.00", "001000.00+200000.0") + "\n" +  // zone (2, 110)
                             wdsLine("00050+3000", " 6.00", "000500.00+300000.0") + "\n" +  // zone (1, 120)
                             wdsLine("00100+4000", " 7.50", "001000.00+400000.0") + "\n" +  // zone (2, 130)
                             wdsLine("00100+5000", " 3.00", "001000.00+500000.0") + "\n";   // zone (2, 140)
    // An ordinary entry but for its length; it stays out of xref and is added only for the failing
    // load at the end.
    std::string longLine = xrefLine("00100+5000", 77);
    longLine.resize(101, ' ');
    // Of these five lines two give an entry. The second repeats an identifier; the fourth ends
    // before column 24 and the fifth is blank from there on, so both are read without yielding a
    // number.
    const std::string xref = xrefLine("00100+1000", 101) + "\n" + xrefLine("00100+1000", 999) + "\n" + // first wins
                             xrefLine("00100+2000", 101) + "\n" +                                   // same number
                             xrefLine("00050+3000", 0).substr(0, 22) + "\n" +                       // 22 characters
                             "00100+4000            x   \n";                                        // no number
    files.load(catalog, main, xref);
    EXPECT_EQ(catalog.getCrossReferenceHip().size(), 2u);
    EXPECT_EQ(catalog.getCrossReferenceHip().at(WDSStar("00100+1000")), 101);

    const auto name = catalog.getStarNameData(WDSStar("00100+1000"));
    ASSERT_TRUE(name);
    // The cross-reference changes the name alone: starId below remains the WDS identifier.
    EXPECT_EQ(name->name, "HIP-101");
    EXPECT_EQ(name->bayerLatin, "");
    EXPECT_EQ(name->bayerGreek, "");
    EXPECT_EQ(name->constellation, "");
    EXPECT_EQ(name->flamsteed, "");
    EXPECT_EQ(std::get<WDSStar>(name->starId), WDSStar("00100+1000"));
    EXPECT_EQ(catalog.getStarNameData(WDSStar("00050+3000"))->name, "WDS-J00050+3000");
    EXPECT_FALSE(catalog.getStarNameData(WDSStar("00050+3001")));

    // By magnitude: zones (1, 120), (2, 100), (2, 110), (2, 130), (2, 140) in
    // this order; HIP-101 twice is kept once; a name already present stays alone.
    std::vector<StarNameData> names{StarNameData{"WDS-J00100+5000", "", "", "", "", StarId{}}};
    // The limit is inclusive, as the system of 7.50 is listed at 7.5. The list is appended to, and
    // duplicates are told by name: the entry already there has an empty StarId, yet keeps
    // WDS-J00100+5000 from being added again.
    catalog.getStarNameData(7.5, names);
    std::vector<std::string> texts;
    for (const StarNameData& n : names)
        texts.push_back(n.name);
    EXPECT_EQ(texts, (std::vector<std::string>{"WDS-J00100+5000", "WDS-J00050+3000", "HIP-101", "WDS-J00100+4000"}));
    names.clear();
    // At 4.5 the 5.0 system that stood for HIP-101 before drops out, and its namesake of 4.0 takes
    // the name. The other entry is WDS-J00100+5000 of magnitude 3.0.
    catalog.getStarNameData(4.5, names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].name, "HIP-101"); // the 4.0 system of zone (2, 110), named by the cross-reference
    EXPECT_EQ(std::get<WDSStar>(names[0].starId), WDSStar("00100+2000"));

    // A cross-reference line of 101 characters fails the load.
    WashingtonDoubleStar2022 failing;
    // xref alone has loaded above, so the added line is the cause; the message names the file by
    // prefix plus name.
    EXPECT_THAT(errorOf([&] { files.load(failing, main, xref + longLine + "\n"); }),
                HasSubstr("Open data, of the file: '" + files.dir.path().string() + "/xref.txt'"));
}

TEST(WashingtonDoubleStar2022, Configuration)
{
    Files files;
    const std::string section = files.section(wdsLine("01000+1000", " 5.00", "010000.00+100000.0") + "\n", "");
    WashingtonDoubleStar2022 catalog;
    ConfigReader reader = readerOf(section);
    catalog.loadConfig(reader);
    ConfigWriter writer;
    catalog.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    // The written text is parsed again rather than compared, so the test does not depend on its
    // layout. The three values must return unchanged, the prefix with its closing slash.
    ConfigReader back = readerOf(text.str());
    std::string prefix, main, xref;
    back.get("prefixFile", prefix, "mainCatalogFile", main, "crossReferenceHipFile", xref);
    EXPECT_EQ(prefix, files.dir.path().string() + "/");
    EXPECT_EQ(main, "wds.txt");
    EXPECT_EQ(xref, "xref.txt");
    EXPECT_EQ(catalog.supportedOperations,
              (std::vector<StarCatalog::SearchOperation>{StarCatalog::SearchPosition, StarCatalog::SearchMagnitude,
                                                          StarCatalog::SearchName}));
    // Each text lacks one key, and the message has to name it; none of the three has a default.
    for (const auto& [json, key] :
         {std::pair{R"({"mainCatalogFile": "a", "crossReferenceHipFile": "b"})", "prefixFile"},
          {R"({"prefixFile": "a", "crossReferenceHipFile": "b"})", "mainCatalogFile"},
          {R"({"prefixFile": "a", "mainCatalogFile": "b"})", "crossReferenceHipFile"}}) {
        WashingtonDoubleStar2022 c;
        ConfigReader r = readerOf(json);
        EXPECT_EQ(errorOf([&] { c.loadConfig(r); }), std::string("ConfigReader::get(): missing key '") + key + "'");
    }
}

TEST(WashingtonDoubleStar2022, ThroughTheStarCatalogProvider)
{
    Files files;
    const std::string section =
        files.section(wdsLine("06451-1643", "-1.46", "064508.92-164258.0") + "\n", xrefLine("06451-1643", 32349) + "\n");
    StarCatalogProvider provider;
    // The catalogue's section is nested under the name WDS-2022, and the search order lists that
    // name for the three kinds of query made below.
    ConfigReader reader = readerOf(R"({"catalogs": {"WDS-2022": )" + section +
                                   R"(}, "searchorder": {"position": ["WDS-2022"], "magnitude": ["WDS-2022"],
                                   "name": ["WDS-2022"]}})");
    provider.loadConfig(reader);
    // decodeStar turns the printed form back into an identifier; the name then found for it is the
    // Hipparcos one from the cross-reference.
    const StarId sirius = StarPosData::decodeStar("WDS-J06451-1643");
    EXPECT_EQ(provider.getStarNameData(sirius)->name, "HIP-32349");
    EXPECT_EQ(provider.getStarMagnitudeData(sirius)->magnitude, -1.46);
    double ra;
    eraTf2a('+', 6, 45, 8.92, &ra);
    EXPECT_NEAR(provider.getStarPosData(sirius)->rightAscension.data(), ra, 1e-15);
}

} // namespace
} // namespace ambrix
