/*
 * Checks reading star names from fixed-column text and finding them again by Hipparcos number or
 * magnitude limit. The first tests feed short strings to the static decoders for designations,
 * numbers, magnitudes and character positions. The later ones build whole lines with fields at
 * exact columns, or take a shared data file, and load them through the configuration. Loading runs
 * the same kinds of conversion, so a value that a decoder turns into NaN keeps its record, while
 * one that makes it throw ends the load. Lookups then show which lines became records and which
 * record answers for a number.
 */
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/starnamecatalog.h"

#include "shareddata.h"
#include "starfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {
namespace {

// The path goes through a writer into a reader because loadConfig() takes its settings from a
// ConfigReader, here under the key "file". An exception of loadConfig() passes through and
// destroys the half-filled catalogue, so a test that wants to look at the records after a failure
// has to build its own.
template <class Catalog>
std::unique_ptr<Catalog> load(const std::string& path)
{
    ConfigWriter writer;
    writer.set("file", path);
    ConfigReader config;
    writer >> config;
    auto catalog = std::make_unique<Catalog>();
    catalog->loadConfig(config);
    return catalog;
}

// A CSN line: each entry one character (one UTF-8 sequence), placed at its
// 1-based character column; unset characters are blanks.
struct CsnLine {
    // One entry for each character column, so a two-byte letter doesn't shift the columns after
    // it. A hundred entries are enough for a six-character number starting at column 91.
    std::vector<std::string> characters = std::vector<std::string>(100, " ");
    CsnLine& at(int column, const std::string& text)
    {
        // Starts one before the zero-based index of the column, since the first byte of each
        // character advances k before storing. For column 1, k starts at -1 and the first
        // character lands in entry 0. The text has to begin with a lead byte and end within the
        // 100 entries.
        int k = column - 2;
        for (char byte : text) {
            // The two top bits of a continuation byte are 10. In "ñ" (C3 B1), C3 & C0 is C0 and
            // opens a new entry, while B1 & C0 is 80 and joins it, so "Añaña" fills five entries
            // with seven bytes.
            if ((static_cast<unsigned char>(byte) & 0xC0) == 0x80) // continuation byte
                characters[k] += byte;
            else
                characters[++k] = std::string(1, byte);
        }
        return *this;
    }
    // Replaces a single entry with a whole sequence and leaves its neighbours alone. The fixtures
    // add the Greek letter and its index this way, at columns 56 and 57, because csn() doesn't
    // take them.
    CsnLine& character(int column, const std::string& utf8)
    {
        characters[column - 1] = utf8;
        return *this;
    }
    std::string text() const
    {
        // The result has 100 characters but more bytes when an entry holds a multi-byte sequence.
        // This is what makes byte offsets and character columns differ in the accented fixture
        // line.
        std::string line;
        for (const std::string& c : characters)
            line += c;
        return line;
    }
};

// name, designation, Greek letter, constellation, magnitude and Hipparcos
// number at the columns of the 2018 layout (hipColumn 88) or the 2022 one (91).
CsnLine csn(const std::string& name, const std::string& designation, const std::string& constellation,
            const std::string& magnitude, const std::string& hip, int hipColumn)
{
    CsnLine line;
    // The name is written twice, and a later field overwrites an earlier one where they overlap,
    // so names must stay under 19 characters. Five-digit numbers are passed with hipColumn 89 in
    // the 2018 layout, so they end at column 93 like the six-character "     _" placed at 88.
    line.at(1, name).at(19, name).at(50, designation).at(62, constellation).at(81, magnitude).at(hipColumn, hip);
    return line;
}

TEST(StarNameCatalog, DecodingOfDesignationsAndNumbers)
{
    const auto csnTable = StarNameCatalog::greekTableCSN();
    const auto iv27a = StarNameCatalog::greekTableIV27A();
    EXPECT_EQ(csnTable.size(), 24u);
    EXPECT_EQ(iv27a.size(), 24u);
    struct Case {
        const char* text;
        bool csnTableUsed;
        const char* latin;
        const char* greek;
    };
    // The two tables spell some letters differently: theta is "tet" in one and "the" in the other,
    // chi is "khi" or "chi", and the wrong spelling decodes to nothing. The match is
    // case-sensitive. One leading zero of the index is dropped, so "tet01" gives "tet1" but
    // "pi.002" gives "pi.02".
    const Case cases[] = {
        {"alf", true, "alf", "α"},    {"tet01", true, "tet1", "θ1"}, {"mu.", true, "mu.", "μ"},
        {"Alf", true, "", ""},        {"b", true, "", ""},           {"12", true, "", ""},
        {"", true, "", ""},           {"the", true, "", ""},         {"chi", true, "", ""},
        {"the", false, "the", "θ"},   {"chi", false, "chi", "χ"},    {"tet", false, "", ""},
        {"khi", true, "khi", "χ"},    {"pi.002", true, "pi.02", "π02"}, {"ome1", true, "ome1", "ω1"},
    };
    for (const Case& c : cases) {
        // Non-empty starting values prove that a text which can't be decoded clears both outputs
        // instead of leaving them as they were.
        std::string latin = "x", greek = "y";
        StarNameCatalog::decodeBayerDesignation(c.text, c.csnTableUsed ? csnTable : iv27a, latin, greek);
        EXPECT_EQ(latin, c.latin) << c.text;
        EXPECT_EQ(greek, c.greek) << c.text;
    }

    struct Flamsteed {
        const char* text;
        const char* number;
    };
    // Blanks and tabs around the number are removed and leading zeros stay, since the result is
    // text. A blank between digits, a letter or a sign gives an empty string, not an exception.
    for (const Flamsteed& f : {Flamsteed{" 12\t", "12"}, Flamsteed{"007", "007"}, Flamsteed{"1 2", ""},
                               Flamsteed{"  ", ""}, Flamsteed{"12a", ""}, Flamsteed{"-3", ""}})
        EXPECT_EQ(StarNameCatalog::decodeNumberFlamsteed(f.text), f.number) << f.text;

    EXPECT_EQ(StarNameCatalog::decodeMagnitude("2.88"), 2.88);
    EXPECT_EQ(StarNameCatalog::decodeMagnitude(" -1.45"), -1.45);
    // Any character that can't belong to a plain decimal makes the magnitude unknown. This
    // includes the plus sign and the exponent, although the standard conversion would accept them.
    for (const char* nan : {"_", "2.8V", "+1", "1e3"})
        EXPECT_TRUE(std::isnan(StarNameCatalog::decodeMagnitude(nan))) << nan;
    // These hold no character that is refused, so they reach the numeric conversion, which finds
    // no digits and throws.
    for (const char* invalid : {"", "-", "."})
        EXPECT_THROW(StarNameCatalog::decodeMagnitude(invalid), std::invalid_argument) << invalid;
    // A 1 followed by 400 zeros lies far above the largest double, about 1.8e308.
    EXPECT_THROW(StarNameCatalog::decodeMagnitude("1" + std::string(400, '0')), std::out_of_range);
}

TEST(StarNameCatalog, CharacterStarts)
{
    EXPECT_EQ(StarNameCatalogIAU::countNumberOfBytesInUTF8(0x41), 1);
    // The length comes from the range of the byte alone: 0x80 is a continuation byte and not a
    // valid start, yet it counts as the start of two bytes.
    EXPECT_EQ(StarNameCatalogIAU::countNumberOfBytesInUTF8(0x80), 2);
    EXPECT_EQ(StarNameCatalogIAU::countNumberOfBytesInUTF8(0xDF), 2);
    EXPECT_EQ(StarNameCatalogIAU::countNumberOfBytesInUTF8(0xE0), 3);
    EXPECT_EQ(StarNameCatalogIAU::countNumberOfBytesInUTF8(0xF0), 4);
    // The letter θ takes bytes 1 and 2, so b starts at byte 3.
    EXPECT_EQ(StarNameCatalogIAU::findStartOfUTF8Characters("aθb"), (std::vector<int>{0, 1, 3}));
    EXPECT_TRUE(StarNameCatalogIAU::findStartOfUTF8Characters("").empty());
    // A sequence cut by the end of the line ends the walk.
    EXPECT_EQ(StarNameCatalogIAU::findStartOfUTF8Characters("a\xE2\x82"), (std::vector<int>{0, 1}));
    const std::string line = "aθbc";
    const auto starts = StarNameCatalogIAU::findStartOfUTF8Characters(line);
    // The first column of a field is 1-based and the second is the one after its end. {2, 4}
    // therefore runs from the start of character 2 (byte 1) to the start of character 4 (byte 4),
    // three bytes in all. {2, 5} needs the start of a fifth character, which the line doesn't
    // have.
    EXPECT_EQ(StarNameCatalogIAU::extractField(line, {2, 4}, starts), "θb");
    EXPECT_THROW(StarNameCatalogIAU::extractField(line, {2, 5}, starts), std::out_of_range);
}

TEST(StarNameCatalog, Csn2022FileOfTheWgsn)
{
    const std::string path = test::sharedDataPath("stars/IAU-CSN-2022-04-04.txt");
    ASSERT_SHARED_DATA(path);
    const auto catalog = load<StarNameCatalogIAU2022>(path);
    EXPECT_EQ(catalog->getRecords().size(), 411u);

    const std::optional<StarNameData> sirius = catalog->getStarNameData(HIPStar{32349});
    ASSERT_TRUE(sirius);
    EXPECT_EQ(sirius->name, "Sirius");
    EXPECT_EQ(sirius->bayerLatin, "alf");
    EXPECT_EQ(sirius->bayerGreek, "α");
    // Constellations are stored in capitals, whatever the case in the file; the fixtures write
    // "CMa" and "Eri" and get "CMA" and "ERI".
    EXPECT_EQ(sirius->constellation, "CMA");
    EXPECT_EQ(sirius->flamsteed, "");
    EXPECT_EQ(sirius->starId, StarId{HIPStar{32349}});
    EXPECT_EQ(catalog->getStarMagnitudeData(HIPStar{32349})->magnitude, -1.45);

    const std::optional<StarNameData> acamar = catalog->getStarNameData(HIPStar{13847});
    ASSERT_TRUE(acamar);
    EXPECT_EQ(acamar->name, "Acamar");
    EXPECT_EQ(acamar->bayerLatin, "tet1");
    EXPECT_EQ(acamar->bayerGreek, "θ1");
    EXPECT_EQ(acamar->constellation, "ERI");
    EXPECT_EQ(catalog->getStarMagnitudeData(HIPStar{13847})->magnitude, 2.88);

    std::vector<StarNameData> bright;
    catalog->getStarNameData(1.0, bright);
    EXPECT_EQ(bright.size(), 14u);
    catalog->getStarNameData(1.0, bright); // already listed: nothing added
    EXPECT_EQ(bright.size(), 14u);

    // Records are found by Hipparcos number only. Another kind of designation, or a number without
    // a record, gives an empty optional.
    EXPECT_FALSE(catalog->getStarNameData(TYCStar{1, 2, 3}));
    EXPECT_FALSE(catalog->getStarMagnitudeData(WDSStar("06451-1643")));
    EXPECT_FALSE(catalog->getStarNameData(HIPStar{1}));
    EXPECT_TRUE(catalog->support(StarCatalog::SearchName));
    EXPECT_TRUE(catalog->support(StarCatalog::SearchMagnitude));
    EXPECT_FALSE(catalog->support(StarCatalog::SearchPosition));
    EXPECT_FALSE(catalog->getStarPosData(HIPStar{32349}));
}

TEST(StarNameCatalog, Csn2018FileWithOneNameColumnIsRefused)
{
    const std::string path = test::sharedDataPath("stars/IAU-CSN-2018-09-07.txt");
    ASSERT_SHARED_DATA(path);
    try {
        (void)load<StarNameCatalogIAU2018>(path);
        // Reached only if the load succeeds. The failure it records isn't an exception, so the
        // handler below doesn't swallow it.
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        // The message names the conversion that failed, then the first 15 characters of the line:
        // "Acamar" and nine blanks.
        EXPECT_EQ(std::string(e.what()),
                  "stoi at the line 'Acamar         ...'. '" + path +
                      "' is an unsupported file format for the IAU Catalog of Star Names provider ('IAU-CSN-...'). "
                      "Check that the file release date is compatible with the provider");
    }
}

// The name record of a number, or an empty record (and a failure) when absent.
StarNameData named(const StarNameCatalog& catalog, int hip)
{
    // The ASSERT macros need a function that returns void, so a missing record is reported as a
    // non-fatal failure and the caller goes on with empty fields.
    const std::optional<StarNameData> found = catalog.getStarNameData(HIPStar{hip});
    if (!found) {
        ADD_FAILURE() << "no record for HIP " << hip;
        return {};
    }
    return *found;
}

TEST(StarNameCatalog, Csn2018LayoutFixture)
{
    test::TempDir dir;
    const std::string lines[] = {
        "# comment",
        "$ a line starting with a dollar",
        "",
        csn("Sirius", "alf", "CMa", " -1.45", "32349", 89).character(56, "α").text(),
        // Accented name: the later fields are found by character position.
        csn("Añaña", "tet01", "Eri", "2.88", "13847", 89).character(56, "θ").character(57, "1").text(),
        csn("Flamsteed", "12", "And", "4.00", "  100", 88).text(),
        csn("Letter", "b", "Ori", "4.10", "  200", 88).text(),
        csn("NoNumber", "alf", "Ori", "4.20", "     _", 88).text(),
        csn("Sirius-bis", "bet", "CMa", "5.0", "32349", 89).text(), // a second record of 32349
        csn("Faint", "_", "Lyn", "V", "300", 89).text(),
    };
    std::string content;
    for (const std::string& line : lines)
        content += line + "\n";
    const auto catalog = load<StarNameCatalogIAU2018>(dir.write("csn2018.txt", content));
    // Ten lines less the comment, the dollar line, the empty line and the one whose number is "_"
    // leave six. The second record of 32349 is stored too.
    ASSERT_EQ(catalog->getRecords().size(), 6u);

    const StarNameData sirius = named(*catalog, 32349);
    EXPECT_EQ(sirius.name, "Sirius");
    EXPECT_EQ(sirius.bayerGreek, "α");
    // The first record of a number answers for it; the second one of 32349 would give 5.0.
    EXPECT_EQ(catalog->getStarMagnitudeData(HIPStar{32349})->magnitude, -1.45);
    const StarNameData accented = named(*catalog, 13847);
    EXPECT_EQ(accented.name, "Añaña");
    EXPECT_EQ(accented.bayerLatin, "tet1");
    EXPECT_EQ(accented.constellation, "ERI");
    const StarNameData flamsteed = named(*catalog, 100);
    EXPECT_EQ(flamsteed.flamsteed, "12");
    EXPECT_EQ(flamsteed.bayerLatin, "");
    const StarNameData letter = named(*catalog, 200);
    // "b" is neither a Greek letter nor a number, so the three fields are empty while the record
    // itself stays.
    EXPECT_EQ(letter.bayerLatin + letter.bayerGreek + letter.flamsteed, "");
    const std::optional<StarMagnitudeData> faint = catalog->getStarMagnitudeData(HIPStar{300});
    ASSERT_TRUE(faint);
    EXPECT_TRUE(std::isnan(faint->magnitude));

    std::vector<StarNameData> names;
    // -1.45, 2.88 and 4.00 pass, while 4.10, 5.0 and the NaN of "Faint" don't. The names come in
    // file order.
    catalog->getStarNameData(4.0, names); // the limit itself is included; 32349 once
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].name, "Sirius");
    EXPECT_EQ(names[2].flamsteed, "12");
    // The query adds to the list without emptying it, so the earlier three names would hide the
    // result of the next call.
    names.clear();
    // No comparison with NaN is true, so a NaN limit selects nothing.
    catalog->getStarNameData(std::nan(""), names);
    EXPECT_TRUE(names.empty());
}

TEST(StarNameCatalog, CsnConversionFailures)
{
    test::TempDir dir;
    const std::string good = csn("Sirius", "alf", "CMa", "-1.45", "32349", 91).text();
    const std::string emptyMagnitude = csn("Nomag", "alf", "CMa", "", "32349", 91).text();
    const std::string path = dir.write("csn.txt", good + "\n" + emptyMagnitude + "\n");
    // Declared outside the try block so that its records can be counted after loadConfig() has
    // thrown.
    StarNameCatalogIAU2022 catalog;
    ConfigWriter writer;
    writer.set("file", path);
    ConfigReader config;
    writer >> config;
    try {
        catalog.loadConfig(config);
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        // rfind() with position 0 can match only at the start, so this checks the beginning of the
        // message and leaves its end open.
        EXPECT_EQ(std::string(e.what()).rfind("stod at the line 'Nomag          ...'. '" + path + "' is an", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(catalog.getRecords().size(), 1u); // records before the failure stay

    // A line too short for the Hipparcos field.
    const std::string shortPath = dir.write("short.txt", good.substr(0, 95) + "\n");
    // The digits of 32349 fill columns 91 to 95 and survive the cut, but the field reaches past
    // them, and its missing end is what throws.
    EXPECT_THROW((void)load<StarNameCatalogIAU2022>(shortPath), std::out_of_range);
    EXPECT_THROW((void)load<StarNameCatalogIAU2022>(dir.file("missing.txt")), std::ios_base::failure);
}

// A line of CDS IV/27A (bytes): HIP 32-37, Vmag 59-63, Fl 65-67, Bayer 69-73, Cst 75-77.
std::string iv27aLine(const std::string& hip, const std::string& magnitude, const std::string& flamsteed,
                      const std::string& bayer, const std::string& constellation)
{
    std::string line(31, ' ');
    test::placeAt(line, 1, "HD 000001");
    // Callers pad each value to the full width of its field: "   100" fills columns 32 to 37 with
    // the number at the right.
    test::placeAt(line, 32, hip);
    test::placeAt(line, 59, magnitude);
    test::placeAt(line, 65, flamsteed);
    test::placeAt(line, 69, bayer);
    test::placeAt(line, 75, constellation);
    return line;
}

TEST(StarNameCatalog, HipBayerFlamsteedFixture)
{
    test::TempDir dir;
    const std::string lines[] = {
        "--------------------",
        "# header",
        iv27aLine("  HIP ", " Vmag", "Fl ", "Bayer", "Cst"),
        iv27aLine("   100", " 4.00", "   ", "the  ", "Ori"),
        iv27aLine("   200", " 4.50", "   ", "chi2 ", "Cyg"),
        iv27aLine("   300", " 5.00", " 12", "     ", "Tau"),
        iv27aLine("   400", " 5.50", "   ", "b    ", "Vel"),
        iv27aLine("   500", " 6.00", "   ", "     ", "Ori"), // neither Bayer nor Flamsteed: no record
        iv27aLine("   600", " 6.x0", " 41", "alf  ", "aur"),
        "",
    };
    std::string content;
    for (const std::string& line : lines)
        content += line + "\n";
    const auto catalog = load<StarNameCatalogHIPBayerFlamsteed27A>(dir.write("iv27a.dat", content));
    // A line needs something in its Bayer or Flamsteed field to become a record. HIP 400 qualifies
    // with "b", although that decodes to no designation, and HIP 500 doesn't.
    ASSERT_EQ(catalog->getRecords().size(), 5u);

    struct Case {
        int hip;
        const char* latin;
        const char* greek;
        const char* flamsteed;
        const char* constellation;
    };
    const Case cases[] = {{100, "the", "θ", "", "ORI"},  {200, "chi2", "χ2", "", "CYG"}, {300, "", "", "12", "TAU"},
                          {400, "", "", "", "VEL"},      {600, "alf", "α", "41", "AUR"}};
    for (const Case& c : cases) {
        const std::optional<StarNameData> star = catalog->getStarNameData(HIPStar{c.hip});
        ASSERT_TRUE(star) << c.hip;
        EXPECT_EQ(star->name, "");
        EXPECT_EQ(star->bayerLatin, c.latin) << c.hip;
        EXPECT_EQ(star->bayerGreek, c.greek) << c.hip;
        EXPECT_EQ(star->flamsteed, c.flamsteed) << c.hip;
        EXPECT_EQ(star->constellation, c.constellation) << c.hip;
    }
    EXPECT_FALSE(catalog->getStarNameData(HIPStar{500}));
    EXPECT_EQ(catalog->getStarMagnitudeData(HIPStar{300})->magnitude, 5.0);
    // The x in " 6.x0" makes the magnitude NaN, and the names of the star are kept.
    EXPECT_TRUE(std::isnan(catalog->getStarMagnitudeData(HIPStar{600})->magnitude));

    // Conversion errors and short lines pass unchanged.
    struct Failure {
        std::string line;
        const char* what;
    };
    // stoi reads "1x0" as 1 and stops at the x, so the first line fails only at its blank
    // magnitude, in stod. The second has no digits at all and already fails in stoi.
    const Failure failures[] = {
        {iv27aLine("   1x0", "     ", "   ", "alf  ", "Ori"), "stod"},
        {iv27aLine("   abc", " 1.00", "   ", "alf  ", "Ori"), "stoi"},
    };
    for (const Failure& f : failures) {
        try {
            (void)load<StarNameCatalogHIPBayerFlamsteed27A>(dir.write("bad.dat", f.line + "\n"));
            ADD_FAILURE() << f.line;
        } catch (const std::invalid_argument& e) {
            // The bare function name is the whole message here, without the line and path that the
            // CSN providers add.
            EXPECT_STREQ(e.what(), f.what);
        }
    }
    EXPECT_THROW((void)load<StarNameCatalogHIPBayerFlamsteed27A>(dir.write("short.dat", "HD 1\n")),
                 std::out_of_range);
}

} // namespace
} // namespace ambrix
