// The layer stack: parsing, files, pushFront, sub-readers, paths, key names,
// printing.
#include "config/configreader.h"

#include "base/exceptions.h"
#include "confighelpers.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::printed;
using test::readerOf;
using test::runtimeErrorOf;
using test::TempDir;
using Names = std::vector<std::string>;

TEST(ConfigReaderParse, CommentsAreAllowedAndDropped)
{
    // Comments stand before the root, before a name, after a comma and before a value. The printed
    // form contains none of them.
    const ConfigReader reader = readerOf({"// head\n{ /* block */ \"a\": 1, // tail\n \"b\": /* x */ 2 }"});
    EXPECT_EQ(printed(reader), "Json::Value:\na : 1\nb : 2\n\n");
}

TEST(ConfigReaderParse, LastOfRepeatedKeysAndTextAfterTheRoot)
{
    // This is the lenient reading by operator>>: the second "a" wins and the text behind the root
    // is ignored. readStrictObject refuses both.
    EXPECT_EQ(printed(readerOf({"{\"a\": 1, \"a\": 2} trailing"})), "Json::Value:\na : 2\n\n");
}

TEST(ConfigReaderParse, SyntaxErrorNamesLineAndColumnAndAppendsNothing)
{
    ConfigReader reader = readerOf({"{\"kept\": 1}"});
    std::istringstream bad("{\n  \"a\":\n}");
    const std::string message = runtimeErrorOf([&] { bad >> reader; });
    EXPECT_EQ(message.rfind("invalid JSON format: ", 0), 0u) << message;
    EXPECT_NE(message.find("Line 3, Column 1"), std::string::npos) << message;
    EXPECT_EQ(printed(reader), "Json::Value:\nkept : 1\n\n");

    // An empty stream is a syntax error as well, not an empty layer, and the reader still holds
    // only its first one.
    std::istringstream empty("");
    EXPECT_THROW(empty >> reader, std::runtime_error);
    EXPECT_EQ(reader.getKeyNames(), Names{"kept"});
}

TEST(ConfigReaderParse, TooDeepNestingIsJsonCppsOwnError)
{
    ConfigReader reader;
    // 1500 nested arrays exceed JsonCpp's default nesting limit of 1000.
    std::istringstream deep(std::string(1500, '[') + std::string(1500, ']'));
    try {
        deep >> reader;
        // Json::Exception does not derive from std::runtime_error. The first handler therefore
        // catches only a converted error, which counts as a failure; the second one, left empty,
        // is the expected way out.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        FAIL() << "a standard runtime error: " << e.what();
    } catch (const Json::Exception&) {
    }
    EXPECT_TRUE(reader.getKeyNames().empty());
    EXPECT_THROW(reader.isObject(), std::out_of_range);  // still no layer
}

// A number format that differs from the classic one only in its decimal point.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// JsonCpp would read 1.5 as 1 under a comma decimal point: reading refuses.
TEST(ConfigReaderParse, RefusesToMisreadNumbersUnderAnotherDecimalPoint)
{
    // The global locale is copied by streams created from now on, including those a library makes
    // internally. The new locale owns the facet and deletes it, so there is no delete here.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    ConfigReader reader;
    std::istringstream stream("{\"a\": 1.5}");
    // EXPECT rather than ASSERT: a failed ASSERT would leave the function before the locale is
    // restored and affect later tests.
    EXPECT_THROW(stream >> reader, std::logic_error);
    std::locale::global(previous);

    // The same text in a new stream is accepted once the old locale is back. The earlier stream
    // still carries the comma locale it was created with.
    std::istringstream again("{\"a\": 1.5}");
    again >> reader;
    double a = 0;
    reader.get("a", a);
    EXPECT_EQ(a, 1.5);
}

// Requests and engine configurations are read strictly: what the lenient
// reading takes silently (a repeated member, text after the document, a second
// document, trailing commas, leading zeros, a root that is not an object) is
// refused naming the document; comments stay allowed.
TEST(ConfigReaderStrictObject, RefusesWhatStrictJsonRefuses)
{
    const struct {
        const char* label;
        const char* text;
        const char* report; // a part of the message
    } refused[] = {
        {"a repeated member", R"({"step": {"value": 1}, "countStep": 8, "step": {"value": 3}})", "Duplicate key: 'step'"},
        {"text after the document", R"({"a": 1} trailing)", "Extra non-whitespace after JSON value."},
        {"a second document", R"({"a": 1} {"b": 2})", "Extra non-whitespace after JSON value."},
        {"a trailing comma in an object", R"({"a": 1,})", "Line 1, Column 9"},
        {"a trailing comma in an array", R"({"a": [1, 2,]})", "Line 1, Column 13"},
        {"a leading zero", "{\n  \"a\": [1, 007]}", "* Line 2, Column 12\n  A number has a leading zero.\n"},
        {"a negative leading zero", R"({"a": -01.5})", "A number has a leading zero."},
        {"an array", "[1, 2]", "the document is not a JSON object"},
        {"a number", "42", "the document is not a JSON object"},
        {"null", "null", "the document is not a JSON object"},
        {"nothing", "  // only a comment\n", "Syntax error"},
    };
    for (const auto& c : refused) {
        // Adds the label to any failure message below, since the checks are the same lines for all
        // rows.
        SCOPED_TRACE(c.label);
        // A new reader for each row, so that the last check can show that the refused document
        // added no layer.
        ConfigReader reader = readerOf({"{\"kept\": 1}"});
        std::istringstream stream(c.text);
        const std::string message = runtimeErrorOf([&] { readStrictObject(stream, reader, "request.json"); });
        EXPECT_EQ(message.rfind("invalid JSON format: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.report), std::string::npos) << message;
        // Compares the tail of the message, whose last 18 characters have to name the document. If
        // the message were shorter, the unsigned subtraction would wrap and substr would raise
        // std::out_of_range, which also fails the test.
        EXPECT_EQ(message.substr(message.size() - std::string("\nin 'request.json'").size()), "\nin 'request.json'");
        EXPECT_EQ(printed(reader), "Json::Value:\nkept : 1\n\n");
    }

    ConfigReader reader;
    // The counterpart of the refused rows: zeros that are legal (0, -0.5, 0.007, -0E2) and digits
    // or slashes inside strings. The text "\"01" contains an escaped quote, so a search for
    // leading zeros that took it for the end of the string would wrongly refuse 01.
    std::istringstream accepted(R"(// comments of both forms
        { /* a block */ "a": [0, -0.5, 10, 1e5, 0.007, -0E2], "b": {"c": "007 // not a comment", "d": "\"01"} }
        // after the document)");
    readStrictObject(accepted, reader, "request.json");
    std::vector<double> numbers;
    reader.get("a", numbers);
    // -0.0 and 0.0 compare equal, so the sign of the last element is not checked here.
    EXPECT_EQ(numbers, (std::vector<double>{0.0, -0.5, 10.0, 1e5, 0.007, -0.0}));
    std::string c;
    std::string d;
    reader.getConfigReader("b").get("c", c, "d", d);
    EXPECT_EQ(c, "007 // not a comment");
    EXPECT_EQ(d, "\"01");
}

TEST(ConfigReaderParse, ListOfStreamsAppendsInOrderAboveExistingLayers)
{
    ConfigReader reader = readerOf({"{\"k\": 0, \"a\": 0}"});
    std::istringstream first("{\"k\": 1, \"b\": 1}");
    std::istringstream second("{\"k\": 2}");
    // Streams cannot be copied into a vector, so it holds references. The two streams have to
    // outlive the read.
    std::vector<std::reference_wrapper<std::istream>> streams{first, second};
    // The layers end up as k = 0, 1, 2 from bottom to top, so a later read of "k" gives 2.
    streams >> reader;
    EXPECT_EQ(printed(reader), "Json::Value:\na : 0\nk : 0\n\nJson::Value:\nb : 1\nk : 1\n\nJson::Value:\nk : 2\n\n");
    int k = -1;
    reader.get("k", k);
    EXPECT_EQ(k, 2);
}

// Starting from three layers makes both outcomes visible: a successful load has to remove all of
// them, a failed one has to leave all three.
class ConfigReaderFile : public ::testing::Test {
protected:
    TempDir dir;
    ConfigReader reader = readerOf({"{\"x\": 1}", "{\"y\": 2}", "{\"z\": 3}"});
    // Members are initialised in the order of their declaration, so this one has to stay below
    // reader, whose first state it records.
    const std::string threeLayers = printed(reader);
};

TEST_F(ConfigReaderFile, LoadReplacesAllLayersByTheFile)
{
    const std::string path = dir.write("c.json", "{\n  // line comment\n  \"a\": /* block */ [1]\n}\n");
    // The result is the reader itself, not a copy, so calls can be chained.
    EXPECT_EQ(&reader.loadFromFile(path), &reader);
    EXPECT_EQ(printed(reader), "Json::Value:\na : [\n\t1\n]\n\n");
}

TEST_F(ConfigReaderFile, SyntaxErrorKeepsTheLayers)
{
    const std::string path = dir.write("bad.json", "{ \"a\": }");
    const std::string message = runtimeErrorOf([&] { reader.loadFromFile(path); });
    EXPECT_EQ(message.rfind("invalid JSON format: ", 0), 0u) << message;
    // The old layers are still there, so they may be given up only after the whole file has been
    // parsed.
    EXPECT_EQ(printed(reader), threeLayers);
}

TEST_F(ConfigReaderFile, MissingFileIsTheFileErrorAndKeepsTheLayers)
{
    const std::string path = dir.file("missing.json");
    try {
        // Only the file error is caught; an exception of another type would leave the test and
        // fail it.
        reader.loadFromFile(path);
        FAIL() << "no exception";
    } catch (const internal::IORecusiveError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Open data, of the file: '" + path + "', fails : ", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(printed(reader), threeLayers);
}

TEST_F(ConfigReaderFile, DirectoryIsAReadFailureNotAnEmptyDocument)
{
    // On Linux a directory can be opened for reading and only the read itself fails, so checking
    // the opening alone would not be enough.
    EXPECT_THROW(reader.loadFromFile(dir.path().string()), internal::IORecusiveError);
    EXPECT_EQ(printed(reader), threeLayers);
}

TEST(ConfigReaderPushFront, InsertsBelowInOwnOrder)
{
    ConfigReader reader = readerOf({"{\"A\": 1, \"s\": \"A\"}", "{\"B\": 1}"});
    // The inserted layers go below as a block and keep their order: X, Y, A, B, not Y, X, A, B.
    reader.pushFront(readerOf({"{\"X\": 1, \"s\": \"X\"}", "{\"Y\": 1}"}));
    EXPECT_EQ(printed(reader), "Json::Value:\nX : 1\ns : \"X\"\n\nJson::Value:\nY : 1\n\n"
                               "Json::Value:\nA : 1\ns : \"A\"\n\nJson::Value:\nB : 1\n\n");
    std::string s;
    reader.get("s", s);
    EXPECT_EQ(s, "A");  // the defaults lie beneath

    const std::string before = printed(reader);
    // An argument without layers is allowed and changes nothing.
    reader.pushFront(ConfigReader());
    EXPECT_EQ(printed(reader), before);
}

TEST(ConfigReaderPushFront, ItselfDoublesTheLayers)
{
    ConfigReader reader = readerOf({"{\"a\": 1}", "{\"b\": 2}"});
    // Source and target are the same object here, so the layers have to be copied before the
    // insertion moves them. The two layers a, b become a, b, a, b.
    reader.pushFront(reader);
    EXPECT_EQ(printed(reader), "Json::Value:\na : 1\n\nJson::Value:\nb : 2\n\n"
                               "Json::Value:\na : 1\n\nJson::Value:\nb : 2\n\n");
}

TEST(ConfigReaderSub, ByKeyGathersEveryLayerHoldingIt)
{
    const ConfigReader reader = readerOf({"{\"a\": 1, \"b\": {\"x\": 1}}", "{\"b\": {\"y\": 2}, \"c\": 3}"});
    EXPECT_EQ(reader.getKeyNames(), (Names{"a", "b", "c"}));
    // "b" is in both layers, so the sub-reader has two layers in the same order; they are not
    // merged into one object.
    EXPECT_EQ(printed(reader.getConfigReader("b")), "Json::Value:\nx : 1\n\nJson::Value:\ny : 2\n\n");
    // The value under the key need not be an object: the sub-reader then has one layer that is the
    // bare number 3. The operator with brackets does the same as getConfigReader, down to the
    // message.
    EXPECT_EQ(printed(reader["c"]), "Json::Value:\n3\n\n");
    EXPECT_EQ(runtimeErrorOf([&] { reader.getConfigReader("d"); }), "getConfigReader(): missing key 'd'");
    EXPECT_EQ(runtimeErrorOf([&] { reader["B"]; }), "getConfigReader(): missing key 'B'");
}

TEST(ConfigReaderSub, IsAnIndependentCopy)
{
    ConfigReader reader = readerOf({"{\"b\": {\"x\": 1}}"});
    ConfigReader sub = reader.getConfigReader("b");
    std::istringstream more("{\"x\": 5}");
    // This adds a layer to the sub-reader alone. Its x becomes 5, while the reader it came from
    // still prints 1.
    more >> sub;
    int x = 0;
    sub.get("x", x);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(printed(reader), "Json::Value:\nb : {\n\t\"x\" : 1\n}\n\n");
}

TEST(ConfigReaderSub, ByIndexAddressesTheFirstLayer)
{
    const ConfigReader reader = readerOf({"[10, 20]", "[30, 40, 50]"});
    EXPECT_EQ(reader.getConfigReader(1u).asString(), "20");
    EXPECT_EQ(reader[0u].asString(), "10");
    // The second layer has an element at index 2, but only the size of the first one, 2, counts.
    EXPECT_EQ(runtimeErrorOf([&] { reader.getConfigReader(2u); }), "invalid index for the JSON array");
    EXPECT_THROW(ConfigReader().getConfigReader(0u), std::out_of_range);
    // A number has size 0 in JsonCpp, so index 0 is already out of range for it.
    EXPECT_EQ(runtimeErrorOf([] { readerOf({"7"}).getConfigReader(0u); }), "invalid index for the JSON array");
    // An object passes the size test, then JsonCpp refuses to index it.
    EXPECT_THROW(readerOf({"{\"a\": 1, \"b\": 2}"}).getConfigReader(1u), Json::LogicError);
}

TEST(ConfigReaderPath, WalksTheFirstLayerHoldingTheFirstKeyOnly)
{
    const ConfigReader reader = readerOf({"{\"a\": {\"b\": 1}}", "{\"a\": {\"c\": 2}}"});
    // The first layer with "a" holds {"b": 1}, and the walk stays in it, although the second layer
    // has a "c" under its own "a".
    EXPECT_EQ(runtimeErrorOf([&] { reader.getConfigReaderPath({"a", "c"}); }),
              "getConfigReaderPath(): missing key 'c'");
    // containsPath tries the other layers too, so its true does not promise that
    // getConfigReaderPath will succeed for the same path.
    EXPECT_TRUE(reader.containsPath({"a", "c"}));
    EXPECT_EQ(printed(reader.getConfigReaderPath({"a", "b"})), "Json::Value:\n1\n\n");
    // Even a path of one key gives a single layer, whereas getConfigReader("a") would gather both.
    EXPECT_EQ(printed(reader.getConfigReaderPath({"a"})), "Json::Value:\nb : 1\n\n");
    EXPECT_EQ(runtimeErrorOf([&] { reader.getConfigReaderPath({"z", "b"}); }),
              "getConfigReaderPath(): missing key 'z'");
    // An empty path has no first key to look for and is an out_of_range error in both methods, not
    // a missing key.
    EXPECT_THROW(reader.getConfigReaderPath({}), std::out_of_range);
    EXPECT_THROW(reader.containsPath({}), std::out_of_range);
}

TEST(ConfigReaderPath, StopsAtAValueThatIsNotAnObject)
{
    const ConfigReader reader = readerOf({"{\"a\": {\"b\": 1}}", "{\"a\": {\"b\": {\"c\": 2}}}"});
    // In the first layer "b" is the number 1, so the walk ends there and reports the next key,
    // "c".
    EXPECT_EQ(runtimeErrorOf([&] { reader.getConfigReaderPath({"a", "b", "c"}); }),
              "getConfigReaderPath(): missing key 'c'");
    EXPECT_TRUE(reader.containsPath({"a", "b", "c"}));
    EXPECT_TRUE(reader.containsPath({"a"}));
    // The value of "c" is the number 2, which cannot hold a further key; this gives false, not an
    // exception.
    EXPECT_FALSE(reader.containsPath({"a", "b", "c", "d"}));
    // A path starts at the root of a layer, and "b" exists only inside "a".
    EXPECT_FALSE(reader.containsPath({"b"}));
    EXPECT_FALSE(ConfigReader().containsPath({"a"}));
}

TEST(ConfigReaderKeyNames, LayerZeroInByteOrderThenNewNamesOfLaterLayers)
{
    // The result is not sorted as a whole: m and z come from layer 0, then "a" follows as the only
    // new name, and the repeated "m" is not listed again.
    EXPECT_EQ(readerOf({"{\"z\": 1, \"m\": 2}", "{\"a\": 3, \"m\": 4}"}).getKeyNames(), (Names{"m", "z", "a"}));
    // Byte order: upper case before lower case, a prefix before the longer name.
    EXPECT_EQ(readerOf({"{\"ab\": 1, \"b\": 1, \"a\": 1, \"B\": 1, \"Z\": 1}"}).getKeyNames(),
              (Names{"B", "Z", "a", "ab", "b"}));
    EXPECT_TRUE(ConfigReader().getKeyNames().empty());
    // A null layer adds no names, but an array has no member names to ask for, so JsonCpp raises.
    EXPECT_EQ(readerOf({"null", "{\"x\": 1}"}).getKeyNames(), Names{"x"});
    EXPECT_THROW(readerOf({"[1]"}).getKeyNames(), Json::LogicError);
}

TEST(ConfigReaderNullLayer, HoldsNoKey)
{
    const ConfigReader reader = readerOf({"null"});
    EXPECT_TRUE(reader.getKeyNames().empty());
    EXPECT_EQ(runtimeErrorOf([&] { reader.getConfigReader("a"); }), "getConfigReader(): missing key 'a'");
    EXPECT_FALSE(reader.isObject());
    // A null layer is still a layer: the queries answer with false and an empty text, where a
    // reader without layers raises std::out_of_range.
    EXPECT_EQ(reader.asString(), "");
}

TEST(ConfigReaderAnyValue, StyledTextOfTheLastLayerHoldingTheKey)
{
    const ConfigReader reader = readerOf({"{\"k\": 1, \"o\": {\"x\": [1, 2]}}", "{\"k\": 2}"});
    // The styled text ends in a line feed, even for a single number, and is returned with it.
    EXPECT_EQ(reader.getAnyValueAsString("k"), "2\n");
    EXPECT_EQ(reader.getAnyValueAsString("o"), "{\n\t\"x\" : \n\t[\n\t\t1,\n\t\t2\n\t]\n}\n");
    EXPECT_EQ(runtimeErrorOf([&] { reader.getAnyValueAsString("q"); }), "Missing key 'q' in the Json content");
}

TEST(ConfigReaderPrint, EveryLayerWithItsMembersInByteOrder)
{
    // Members of a layer that is an object are printed one by one as name and value; other layers
    // are printed as one value. A blank line closes each layer, so an empty object still shows its
    // heading.
    EXPECT_EQ(printed(readerOf({"{\"b\": true, \"a\": [1]}"})), "Json::Value:\na : [\n\t1\n]\nb : true\n\n");
    EXPECT_EQ(printed(readerOf({"{}", "[1, 2]"})), "Json::Value:\n\nJson::Value:\n[\n\t1,\n\t2\n]\n\n");
    EXPECT_EQ(printed(ConfigReader()), "");
}

TEST(ConfigReaderConstruct, FromAValueAndCopiesAreDeep)
{
    Json::Value value(Json::objectValue);
    value["a"] = 1;
    const ConfigReader reader(value);
    // Changing the source afterwards does not reach the reader, which still gives 1.
    value["a"] = 2;
    ConfigReader copy = reader;
    std::istringstream more("{\"a\": 3}");
    // The new layer goes to the copy alone, so the copy reads 3 and the original keeps its single
    // layer.
    more >> copy;
    int a = 0;
    reader.get("a", a);
    EXPECT_EQ(a, 1);
    copy.get("a", a);
    EXPECT_EQ(a, 3);
}

} // namespace
} // namespace ambrix
