// The configuration writer: set forms, printing, files, and records that
// survive writing and reading again.
#include "config/configwriter.h"

#include "base/exceptions.h"
#include "base/fileutils.h"
#include "confighelpers.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <locale>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::printed;
using test::readerOf;
using test::runtimeErrorOf;
using test::TempDir;

// Exercises ConfigWriter through its printed text and through ConfigReader, which takes the
// document over with >> or parses the text again. Leaf and Settings supply stream operators for
// both classes, so whole records can travel out and back and be compared with ==. The exact
// strings expected here fix the layout, the member order and the number format. Other tests cover
// the limits: non-finite numbers, null keys, documents that are not objects, and file errors.
// Moving a document into a reader leaves the writer with a null document, which several tests rely
// on.
std::string print(const ConfigWriter& writer)
{
    std::ostringstream out;
    out << writer;
    return out.str();
}

// ---- A record family of the tests' own, written and read under the same keys ----

struct Leaf {
    std::string name;
    double value = 0;
    bool operator==(const Leaf&) const = default;
};
// Reads the same keys that the writing operator below sets; a key changed in one alone would break
// the round trips.
ConfigReader& operator>>(ConfigReader& reader, Leaf& leaf)
{
    reader.get("name", leaf.name, "value", leaf.value);
    return reader;
}
ConfigWriter& operator<<(ConfigWriter& writer, const Leaf& leaf)
{
    writer.set("name", leaf.name, "value", leaf.value);
    return writer;
}

// Collects the value shapes the set and get forms have to carry: scalars, text, nested and
// fixed-size arrays, maps, nested records and optionals. The defaulted == compares all of them, so
// a new field must also enter both operators and sample() to be covered.
struct Settings {
    bool flag = false;
    int count = 0;
    unsigned int big = 0;
    double tolerance = 0;
    std::string unit;
    std::vector<std::string> names;
    std::vector<int> codes;
    std::vector<double> numbers;
    std::vector<std::vector<int>> groups;
    std::array<double, 3> vector3{};
    std::array<std::string, 2> pair;
    std::array<double, 2> coefficients{};
    std::map<std::string, std::string> aliases;
    std::map<std::string, double> limits;
    std::map<std::string, Leaf> leaves;
    Leaf leaf;
    std::vector<Leaf> list;
    std::vector<std::array<double, 3>> triples;
    std::optional<std::string> label;
    std::optional<double> scale;
    bool operator==(const Settings&) const = default;
};
// A missing plain member is an error, while a missing optional is accepted and leaves its target
// untouched.
ConfigReader& operator>>(ConfigReader& reader, Settings& s)
{
    reader.get("flag", s.flag, "count", s.count, "big", s.big, "tolerance", s.tolerance, "unit", s.unit, "names",
               s.names, "codes", s.codes, "numbers", s.numbers, "groups", s.groups, "vector3", s.vector3, "pair",
               s.pair, "coefficients", s.coefficients, "aliases", s.aliases, "limits", s.limits, "leaves", s.leaves,
               "leaf", s.leaf, "list", s.list, "triples", s.triples, "label", s.label, "scale", s.scale);
    return reader;
}
ConfigWriter& operator<<(ConfigWriter& writer, const Settings& s)
{
    writer.set("flag", s.flag, "count", s.count, "big", s.big, "tolerance", s.tolerance, "unit", s.unit, "names",
               s.names, "codes", s.codes, "numbers", s.numbers, "groups", s.groups, "vector3", s.vector3, "pair",
               s.pair, "coefficients", s.coefficients, "aliases", s.aliases, "limits", s.limits, "leaves", s.leaves,
               "leaf", s.leaf, "list", s.list, "triples", s.triples, "label", s.label, "scale", s.scale);
    return writer;
}

Settings sample()
{
    Settings s;
    s.flag = true;
    // The smallest 32-bit int, written as a subtraction because the literal 2147483648 does not
    // fit an int before the minus sign is applied.
    s.count = -2147483647 - 1;
    // The largest 32-bit unsigned value; it would not survive a detour through a signed int.
    s.big = 4294967295u;
    s.tolerance = 0.1;  // needs all 17 digits to come back
    s.unit = "Deg \"quoted\" é";
    s.names = {"b", "a"};
    s.codes = {399, -1};
    s.numbers = {1e-300, 2.5};
    // The empty inner list must come back as an empty list and not disappear, so groups keeps two
    // entries.
    s.groups = {{499, 401}, {}};
    s.vector3 = {1.0 / 3.0, -0.0, 6378.137};
    s.pair = {"x", "y"};
    s.coefficients = {-2.47, -1.23};
    s.aliases = {{"fast", "Refraction-SOFA"}, {"Slow", ""}};
    s.limits = {{"h0", -0.8333}};
    s.leaves = {{"m", {"moon", 3.0}}};
    s.leaf = {"sun", 1.5};
    s.list = {{"a", 1.0}, {"b", 2.0}};
    s.triples = {{1, 2, 3}, {4, 5, 6}};
    s.label = "label";
    // scale is still empty here, so writing the sample gives 19 members for the 20 fields.
    return s;
}

TEST(ConfigWriterRoundTrip, RecordSurvivesWritingAndReadingAgain)
{
    const Settings written = sample();
    ConfigWriter writer;
    writer.set("settings", written);
    ConfigReader reader;
    // Hands the document over directly, without going through text; ThroughAFile covers the parsed
    // route.
    writer >> reader;
    Settings read;
    read.scale = 7.0;  // an absent optional stays as it was
    reader.get("settings", read);
    Settings expected = written;
    expected.scale = 7.0;
    EXPECT_EQ(read, expected);
}

TEST(ConfigWriterRoundTrip, ThroughAFile)
{
    TempDir dir;
    const std::string path = dir.file("settings.json");
    ConfigWriter writer;
    writer << sample();
    writer.saveToFile(path);

    // The reader starts with two layers so that the check for exactly one layer below shows they
    // were replaced and not added to.
    ConfigReader reader = readerOf({"{}", "{}"});
    Settings read;
    loadConfigFromFile(path, read, reader);
    EXPECT_EQ(read, sample());
    EXPECT_EQ(reader.getKeyNames().size(), 19u);
    // The search starts at position 1, past a heading at position 0, so a hit would mean a second
    // layer.
    EXPECT_EQ(printed(reader).find("Json::Value:", 1), printed(reader).npos);  // exactly one layer

    Settings alone;
    loadConfigFromFile(path, alone);
    EXPECT_EQ(alone, sample());
}

TEST(ConfigWriterPrint, EmptyObjectArrayAndIndentation)
{
    EXPECT_EQ(print(ConfigWriter()), "{}\n");
    ConfigWriter writer;
    writer.set("list", std::vector<int>{});
    EXPECT_EQ(print(writer), "{\n  \"list\" : []\n}\n");
    writer.set("o", ConfigWriter(), "n", std::vector<double>{1.5, 2});
    // Members come out sorted as list, n, o, whatever the order of the set calls. A filled array
    // opens on a line of its own while an empty one stays inline, and the double 2 prints as 2.0
    // so that it remains a real number.
    EXPECT_EQ(print(writer), "{\n  \"list\" : [],\n  \"n\" : \n  [\n    1.5,\n    2.0\n  ],\n  \"o\" : {}\n}\n");
    EXPECT_EQ(print(writer), print(writer));  // printing leaves the document as it was
}

TEST(ConfigWriterPrint, MembersInByteOrderAndLastValueKept)
{
    ConfigWriter writer;
    writer.set("tolerance", 1e-8, "maxIteration", 5);
    writer.set("tolerance", 0.5);
    EXPECT_EQ(print(writer), "{\n  \"maxIteration\" : 5,\n  \"tolerance\" : 0.5\n}\n");
}

TEST(ConfigWriterPrint, ScalarsAndTexts)
{
    ConfigWriter writer;
    // 3000000000 lies above the int maximum of 2147483647, so it shows that unsigned values keep
    // their own type. The literal "lit" must become text and not turn into a bool through its
    // pointer.
    writer.set("b", false, "i", -3, "u", 3000000000u, "d", 3.0, "s", std::string("x"), "c", "lit", "v",
               std::vector<std::string>{"p", "q"});
    EXPECT_EQ(print(writer), "{\n  \"b\" : false,\n  \"c\" : \"lit\",\n  \"d\" : 3.0,\n  \"i\" : -3,\n"
                             "  \"s\" : \"x\",\n  \"u\" : 3000000000,\n  \"v\" : \n  [\n    \"p\",\n    \"q\"\n  ]\n}\n");
}

// JSON has no non-finite numbers: NaN is printed as null, which a double read
// refuses; the infinities as 1e+9999 and -1e+9999, which JsonCpp's own parser
// then refuses as numbers, so that the whole document no longer parses.
TEST(ConfigWriterPrint, NonFiniteDoubles)
{
    ConfigWriter writer;
    writer.set("nan", std::numeric_limits<double>::quiet_NaN(), "pinf", std::numeric_limits<double>::infinity(),
               "minf", -std::numeric_limits<double>::infinity());
    EXPECT_EQ(print(writer), "{\n  \"minf\" : -1e+9999,\n  \"nan\" : null,\n  \"pinf\" : 1e+9999\n}\n");

    ConfigReader reader;
    std::istringstream infinite(print(writer));
    const std::string message = runtimeErrorOf([&] { infinite >> reader; });
    EXPECT_EQ(message.rfind("invalid JSON format: ", 0), 0u) << message;
    EXPECT_NE(message.find("'-1e+9999' is not a number."), std::string::npos) << message;

    // With both infinities gone the text parses again, which leaves the null member to be tested
    // alone.
    writer.remove("pinf");
    writer.remove("minf");
    std::istringstream nanOnly(print(writer));
    nanOnly >> reader;
    double nan = 0;
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("nan", nan); }), test::typeMessage("double", "nan", "null\n"));
    std::optional<double> optionalNan;
    // An optional stands for an absent key; a key that is present with null is still read as a
    // double and refused.
    EXPECT_THROW(reader.get("nan", optionalNan), std::runtime_error);
}

// Under this locale a stream would show 1234567 as 1.234.567 and 1234.5 as 1.234,5, neither of
// which is the JSON number meant. The grouping string holds the character with value 3, for groups
// of three digits.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(ConfigWriterPrint, PointAsDecimalSeparatorWhateverTheStreamLocale)
{
    ConfigWriter writer;
    writer.set("x", 1234.5, "n", 1234567);
    std::ostringstream out;
    // The locale takes ownership of the facet and deletes it with its last reference, so the new
    // needs no matching delete.
    out.imbue(std::locale(std::locale::classic(), new CommaPoint));
    out << writer;
    EXPECT_EQ(out.str(), "{\n  \"n\" : 1234567,\n  \"x\" : 1234.5\n}\n");
}

TEST(ConfigWriterSet, EmptyOptionalWritesNothingAndKeepsAnExistingMember)
{
    ConfigWriter writer;
    writer.set("a", 1);
    // Had the empty optional been written as null or removed the key, the 1 stored just before
    // would be lost.
    writer.set("a", std::optional<int>(), "b", std::optional<std::string>());
    EXPECT_EQ(print(writer), "{\n  \"a\" : 1\n}\n");
    writer.set("b", std::optional<std::string>("x"));
    EXPECT_EQ(print(writer), "{\n  \"a\" : 1,\n  \"b\" : \"x\"\n}\n");
}

TEST(ConfigWriterSet, NullRemoveAndSeveralPairsWithoutRollback)
{
    ConfigWriter writer;
    writer.setNull("n");
    writer.remove("absent");
    writer.set("a", 1, "r", 2);
    writer.remove("r");
    EXPECT_EQ(print(writer), "{\n  \"a\" : 1,\n  \"n\" : null\n}\n");
    // Pairs are stored from left to right, so "ok" is already in the document when the null key
    // throws.
    EXPECT_THROW(writer.set("ok", 1, nullptr, 2), std::logic_error);
    EXPECT_NE(print(writer).find("\"ok\" : 1"), std::string::npos);
}

// Direct member assignment, as a model writes one number of its own.
TEST(ConfigWriterSet, IndexingByAKeyAssignsTheMember)
{
    ConfigWriter writer;
    writer["UT1mTT"] = 0.5;
    writer["UT1mTT"] = -32.184;
    writer["name"] = "fixed";
    // Doubles print with 17 significant digits, which makes -32.184 look different but lets the
    // reader recover exactly the same double further down.
    EXPECT_EQ(print(writer), "{\n  \"UT1mTT\" : -32.183999999999997,\n  \"name\" : \"fixed\"\n}\n");

    ConfigReader reader;
    writer >> reader;
    writer["again"] = 1;  // the null document left behind becomes an object
    EXPECT_EQ(print(writer), "{\n  \"again\" : 1\n}\n");
    double seconds = 0;
    reader.get("UT1mTT", seconds);
    EXPECT_EQ(seconds, -32.184);

    writer.set(std::vector<ConfigWriter>{});
    // The empty list has made the document an array, which has no members to index by key.
    EXPECT_THROW(writer["k"], Json::LogicError);
    // The null key gives std::logic_error, a type unrelated to Json::LogicError, although the
    // document is still an array.
    EXPECT_THROW(writer[nullptr], std::logic_error);
}

TEST(ConfigWriterSet, ListOfWritersMakesTheDocumentAnArray)
{
    ConfigWriter first;
    first.set("a", 1);
    ConfigWriter writer;
    writer.set(std::vector<ConfigWriter>{first, ConfigWriter()});
    EXPECT_EQ(print(writer), "[\n  {\n    \"a\" : 1\n  },\n  {}\n]\n");
    try {
        writer.set("k", 1);
        FAIL() << "no exception";
    } catch (const Json::LogicError& e) {
        EXPECT_STREQ(e.what(), "in Json::Value::resolveReference(key, end): requires objectValue");
    }
    try {
        // Removing from an array throws as well, whereas on a null document, as in the reader
        // tests below, it does nothing.
        writer.remove("k");
        FAIL() << "no exception";
    } catch (const Json::LogicError& e) {
        EXPECT_STREQ(e.what(), "in Json::Value::removeMember(): requires objectValue");
    }
}

TEST(ConfigWriterSet, NullKeyMakesAVectorTheWholeDocument)
{
    ConfigWriter writer;
    // With no key to store under, the vector replaces the document itself; the << for a fixed
    // array further down has the same effect.
    writer.set(nullptr, std::vector<std::array<double, 3>>{{1, 2, 3}});
    EXPECT_EQ(print(writer), "[\n  [\n    1.0,\n    2.0,\n    3.0\n  ]\n]\n");
    ConfigWriter numbers;
    numbers.set(nullptr, std::vector<int>{1, 2});
    EXPECT_EQ(print(numbers), "[\n  1,\n  2\n]\n");
    ConfigWriter two;
    two << std::array<std::string, 2>{"HIP-1", "TYC-2"};
    EXPECT_EQ(print(two), "[\n  \"HIP-1\",\n  \"TYC-2\"\n]\n");
}

TEST(ConfigWriterSet, MapOperatorWritesOneMemberPerEntry)
{
    ConfigWriter writer;
    writer << std::map<std::string, Leaf>{{"z", {"z", 1}}, {"a", {"a", 2}}};
    ConfigReader reader;
    writer >> reader;
    std::map<std::string, Leaf> read;
    reader >> read;
    EXPECT_EQ(read, (std::map<std::string, Leaf>{{"z", {"z", 1}}, {"a", {"a", 2}}}));
}

TEST(ConfigWriterReader, CopyingAReaderIn)
{
    ConfigWriter writer;
    writer.set("a", 1);
    // The refusal comes before the document is touched, so "a" is still there on the next line.
    EXPECT_EQ(runtimeErrorOf([&] { writer << readerOf({"{}", "{}"}); }), "ConfigReader contains several Json values");
    EXPECT_EQ(print(writer), "{\n  \"a\" : 1\n}\n");
    // A reader without layers counts as an empty object: it clears the old members and is not an
    // error.
    writer << ConfigReader();
    EXPECT_EQ(print(writer), "{}\n");
    writer << readerOf({"{\"k\": [true]}"});
    EXPECT_EQ(print(writer), "{\n  \"k\" : \n  [\n    true\n  ]\n}\n");
    writer << readerOf({"7"});
    EXPECT_EQ(print(writer), "7\n");
    try {
        // The document is now the number 7. JsonCpp clears null, array and object values but
        // throws for a scalar, so the empty reader that worked above fails here.
        writer << ConfigReader();
        FAIL() << "no exception";
    } catch (const Json::LogicError& e) {
        EXPECT_STREQ(e.what(), "in Json::Value::clear(): requires complex value");
    }
}

TEST(ConfigWriterReader, MovingTheDocumentIntoAReader)
{
    ConfigReader reader = readerOf({R"({"low": 1, "k": 0})", R"({"mid": 2, "k": 0})"});
    ConfigWriter writer;
    writer.set("k", 3);
    // The moved document becomes the layer with the highest priority: k is 3 from the writer and
    // not 0, while low and mid still show through from the layers below.
    writer >> reader;
    int k = 0;
    int low = 0;
    int mid = 0;
    reader.get("k", k, "low", low, "mid", mid);
    EXPECT_EQ(k, 3);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(mid, 2);
    EXPECT_EQ(print(writer), "null\n");
    writer.set("again", true);
    EXPECT_EQ(print(writer), "{\n  \"again\" : true\n}\n");
    writer.remove("again");
    ConfigWriter taken;
    taken >> reader;
    taken.remove("x");  // nothing on a null document
    EXPECT_EQ(print(taken), "null\n");
}

TEST(ConfigWriterFile, SaveReplacesAnExistingFile)
{
    TempDir dir;
    // The old content is longer than the new, so leftover characters would show if the file were
    // overwritten without being shortened.
    const std::string path = dir.write("out.json", std::string(500, 'x'));
    ConfigWriter writer;
    writer.set("a", 1);
    writer.saveToFile(path);
    // Saving twice shows that the text is not appended and that the first save did not use up the
    // document.
    writer.saveToFile(path);
    EXPECT_EQ(getDataFromFileAsString(path), "{\n  \"a\" : 1\n}\n");
}

TEST(ConfigWriterFile, SaveIntoAMissingDirectoryIsTheWriteError)
{
    TempDir dir;
    const std::string path = dir.file("no/such/dir/out.json");
    try {
        ConfigWriter().saveToFile(path);
        FAIL() << "no exception";
    } catch (const internal::IORecusiveError& e) {
        // Compared by prefix, since what follows the colon is the reason of the nested error.
        EXPECT_EQ(std::string(e.what()).rfind("Write data, of the file: '" + path + "', fails : ", 0), 0u)
            << e.what();
    }
}

TEST(ConfigWriterFile, LoadConfigFromFileFailures)
{
    TempDir dir;
    ConfigReader reader = readerOf({R"({"kept": 1})"});
    Leaf leaf;
    EXPECT_THROW(loadConfigFromFile(dir.file("missing.json"), leaf, reader), internal::IORecusiveError);
    // Neither a missing file nor one that does not parse may cost the caller the content the
    // reader had before.
    EXPECT_EQ(reader.getKeyNames(), std::vector<std::string>{"kept"});

    const std::string bad = dir.write("bad.json", "{\"name\": ");
    const std::string parse = runtimeErrorOf([&] { loadConfigFromFile(bad, leaf, reader); });
    EXPECT_EQ(parse.rfind("invalid JSON format: ", 0), 0u) << parse;
    EXPECT_EQ(reader.getKeyNames(), std::vector<std::string>{"kept"});

    const std::string partial = dir.write("partial.json", R"({"name": "n"})");
    // This file parses, so it replaces the reader's content before the record is read. The failure
    // on "value" therefore leaves both the new key in the reader and the name already stored in
    // leaf.
    EXPECT_EQ(runtimeErrorOf([&] { loadConfigFromFile(partial, leaf, reader); }), test::missingKeyMessage("value"));
    EXPECT_EQ(leaf.name, "n");
    EXPECT_EQ(reader.getKeyNames(), std::vector<std::string>{"name"});

    std::map<std::string, std::string> translations{{"+OLD+", "old"}};
    const std::string map = dir.write("fr.json", R"({"+SUN+": "Soleil", "+MOON+": "Lune"})");
    // Entries are merged into the map: "+OLD+" is not in the file and yet stays beside the two
    // that were read.
    loadConfigFromFile(map, translations);
    EXPECT_EQ(translations,
              (std::map<std::string, std::string>{{"+MOON+", "Lune"}, {"+OLD+", "old"}, {"+SUN+", "Soleil"}}));
}

} // namespace
} // namespace ambrix
