// Typed decoding: JSON type checks, containers, fixed arrays, maps, records and
// the "-> in array: " chain of nested records.
#include "config/configreader.h"

#include "base/exceptions.h"
#include "confighelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::jsonOf;
using test::missingKeyMessage;
using test::runtimeErrorOf;
using test::typeMessage;

// ---- Printing of decoded results, so that every case compares one text ----

std::string show(bool v) { return v ? "true" : "false"; }
// The quotes keep an empty text visible as '' and tell the text '5' apart from the number 5.
std::string show(const std::string& v) { return "'" + v + "'"; }
std::string show(int v) { return std::to_string(v); }
// The suffix keeps the type visible in the result: an unsigned zero prints as 0u, an int zero as
// 0.
std::string show(unsigned int v) { return std::to_string(v) + "u"; }
std::string show(double v)
{
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str() + "d";
}
// The three container overloads are declared before showRange because its call to show has to find
// them by ordinary lookup at that point. Argument-dependent lookup searches only namespace std for
// a vector of vectors, so without these declarations nested containers would not compile.
template <class T>
std::string show(const std::vector<T>& v);
template <class T, std::size_t N>
std::string show(const std::array<T, N>& v);
template <class T>
std::string show(const std::map<std::string, T>& map);

// The text still equals "[" only before the first element, which is how the comma is left out
// there: "[", then "[1", then "[1,2". This relies on show giving non-empty text for an element,
// and even an empty string gives two quotes.
template <class T>
std::string showRange(const T& range)
{
    std::string text = "[";
    for (const auto& v : range)
        text += (text == "[" ? "" : ",") + show(v);
    return text + "]";
}
template <class T>
std::string show(const std::vector<T>& v) { return showRange(v); }
template <class T, std::size_t N>
std::string show(const std::array<T, N>& v) { return showRange(v); }
// std::map iterates in key order, so the text does not depend on the order of members in the JSON:
// {"b": "2", "a": "1"} prints as {a:'1',b:'2'}.
template <class T>
std::string show(const std::map<std::string, T>& map)
{
    std::string text = "{";
    for (const auto& [key, value] : map)
        text += (text == "{" ? "" : ",") + key + ":" + show(value);
    return text + "}";
}

// Decodes json into a T that starts as initial, under the path "k"; gives the
// printed result, or the message of the runtime error prefixed with "error: ".
template <class T>
std::function<std::string(const Json::Value&)> as(T initial = T{})
{
    // Returning std::function hides T, so cases of different target types fit into one table. The
    // lambda owns a copy of initial and makes a new target from it on each call, so one run cannot
    // affect the next.
    return [initial](const Json::Value& value) -> std::string {
        T target = initial;
        try {
            // Only std::runtime_error is turned into text. Another exception, such as
            // Json::LogicError, leaves the lambda and fails the test that called it.
            ConfigReader::decode(value, target, "k");
        } catch (const std::runtime_error& e) {
            // The target is printed after the failure too, since decoding may have changed it
            // before the error: starting from {9, 9, 9, 9}, the input [1, "a", 3] leaves [1].
            return "error: " + std::string(e.what()) + " | left: " + show(target);
        }
        return show(target);
    };
}

// Builds the same text that the error branch of as() produces, so its separators and the path "k"
// have to change together with that function. The styled value ends in a line feed of its own,
// which is why callers pass "0\n" and not "0".
std::string refused(const std::string& typeName, const std::string& styled, const std::string& left)
{
    return "error: " + typeMessage(typeName, "k", styled) + " | left: " + left;
}

// One row of the table: the JSON text goes through decode, and the outcome, success or failure, is
// compared with expected as a single string.
struct DecodeCase {
    const char* name;
    const char* json;
    std::function<std::string(const Json::Value&)> decode;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Without it, a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name << ": " << c.json; }

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, ChecksTheJsonTypeThenConverts)
{
    // The lambda from as() has already folded a runtime error into its text, so accepted and
    // refused inputs share this one comparison.
    EXPECT_EQ(GetParam().decode(jsonOf(GetParam().json)), GetParam().expected);
}

// Numbers are judged by value, not spelling: 7.0 and 1e3 are ints, 7.5 and 2147483648 are not. A
// double takes any number and may round, so 9007199254740993 (2^53 + 1) becomes 9007199254740992.
// A vector is emptied and refilled, so a bad element leaves only those before it. A fixed array
// checks its size first, so [1, 2] leaves 7,7,7, while a bad second element leaves 1,7,7. A map
// keeps entries that the JSON does not name, and a bad value leaves its key behind with a default
// value (b:0).
const DecodeCase decodeCases[] = {
    // bool
    {"BoolTrue", "true", as<bool>(), "true"},
    {"BoolFalse", "false", as<bool>(true), "false"},
    {"BoolFromZero", "0", as<bool>(true), refused("bool", "0\n", "true")},
    {"BoolFromText", "\"true\"", as<bool>(), refused("bool", "\"true\"\n", "false")},
    {"BoolFromNull", "null", as<bool>(), refused("bool", "null\n", "false")},
    // string
    {"String", "\"Deg\"", as<std::string>(), "'Deg'"},
    {"StringEmpty", "\"\"", as<std::string>(std::string("old")), "''"},
    {"StringFromNumber", "5", as<std::string>(std::string("old")), refused("string", "5\n", "'old'")},
    {"StringFromNull", "null", as<std::string>(), refused("string", "null\n", "''")},
    // int
    {"IntPositive", "7", as<int>(), "7"},
    {"IntNegative", "-7", as<int>(), "-7"},
    {"IntWrittenWithFraction", "7.0", as<int>(), "7"},
    {"IntWrittenWithExponent", "7e0", as<int>(), "7"},
    {"IntThousandWithExponent", "1e3", as<int>(), "1000"},
    {"IntMinimum", "-2147483648", as<int>(), "-2147483648"},
    {"IntMaximum", "2147483647", as<int>(), "2147483647"},
    {"IntFraction", "7.5", as<int>(3), refused("int", "7.5\n", "3")},
    {"IntAboveRange", "2147483648", as<int>(3), refused("int", "2147483648\n", "3")},
    {"IntBelowRange", "-2147483649", as<int>(3), refused("int", "-2147483649\n", "3")},
    {"IntFromText", "\"7\"", as<int>(3), refused("int", "\"7\"\n", "3")},
    {"IntFromBool", "true", as<int>(3), refused("int", "true\n", "3")},
    {"IntFromNull", "null", as<int>(3), refused("int", "null\n", "3")},
    // unsigned int
    {"UnsignedMaximum", "4294967295", as<unsigned int>(), "4294967295u"},
    {"UnsignedZero", "0", as<unsigned int>(5u), "0u"},
    {"UnsignedWithFraction", "3.0", as<unsigned int>(), "3u"},
    {"UnsignedNegative", "-1", as<unsigned int>(5u), refused("unsigned int", "-1\n", "5u")},
    {"UnsignedAboveRange", "4294967296", as<unsigned int>(5u), refused("unsigned int", "4294967296\n", "5u")},
    // double
    {"DoubleFromInteger", "3", as<double>(), "3d"},
    {"DoubleFraction", "0.1", as<double>(), "0.10000000000000001d"},
    {"DoubleLargeInteger", "9007199254740993", as<double>(), "9007199254740992d"},
    {"DoubleFromText", "\"3\"", as<double>(1.5), refused("double", "\"3\"\n", "1.5d")},
    {"DoubleFromBool", "true", as<double>(1.5), refused("double", "true\n", "1.5d")},
    {"DoubleFromNull", "null", as<double>(1.5), refused("double", "null\n", "1.5d")},
    // vectors
    {"VectorOfInt", "[1, 2, 3]", as<std::vector<int>>(), "[1,2,3]"},
    {"VectorEmptiedByEmptyArray", "[]", as<std::vector<int>>({9}), "[]"},
    {"VectorBadElementKeepsTheEarlierOnes", "[1, \"a\", 3]", as<std::vector<int>>({9, 9, 9, 9}),
     refused("int", "\"a\"\n", "[1]")},
    {"VectorFromObjectUntouched", "{\"a\": 1}", as<std::vector<int>>({9}),
     refused("json array", "{\n\t\"a\" : 1\n}\n", "[9]")},
    {"VectorFromNull", "null", as<std::vector<int>>({9}), refused("json array", "null\n", "[9]")},
    {"VectorOfText", "[\"a\", \"b\"]", as<std::vector<std::string>>(), "['a','b']"},
    {"VectorOfTextEmptyAndEscaped", "[\"\", \"a\\\"b\"]", as<std::vector<std::string>>({"x"}), "['','a\"b']"},
    {"VectorOfTextBadElementKeepsTheEarlierOnes", "[\"a\", 7, \"c\"]", as<std::vector<std::string>>({"x", "y"}),
     refused("string", "7\n", "['a']")},
    {"VectorOfDouble", "[1, 2.5]", as<std::vector<double>>(), "[1d,2.5d]"},
    {"VectorOfVectors", "[[1], [], [2, 3]]", as<std::vector<std::vector<int>>>(), "[[1],[],[2,3]]"},
    // fixed arrays
    {"ArrayOfThree", "[1, 2, 3]", as<std::array<double, 3>>(), "[1d,2d,3d]"},
    {"ArrayOfThreeTooShort", "[1, 2]", as<std::array<double, 3>>({7, 7, 7}),
     refused("json array of size 3", "[\n\t1,\n\t2\n]\n", "[7d,7d,7d]")},
    {"ArrayOfThreeTooLong", "[1, 2, 3, 4]", as<std::array<double, 3>>({7, 7, 7}),
     refused("json array of size 3", "[\n\t1,\n\t2,\n\t3,\n\t4\n]\n", "[7d,7d,7d]")},
    {"ArrayBadElementAssignsTheEarlierOnes", "[1, true, 3]", as<std::array<double, 3>>({7, 7, 7}),
     refused("double", "true\n", "[1d,7d,7d]")},
    {"ArrayOfTwoTexts", "[\"a\", \"b\"]", as<std::array<std::string, 2>>(), "['a','b']"},
    {"ArrayOfTwoDoubles", "[0.5, -6]", as<std::array<double, 2>>(), "[0.5d,-6d]"},
    // maps
    {"MapOfText", "{\"b\": \"2\", \"a\": \"1\"}", as<std::map<std::string, std::string>>(), "{a:'1',b:'2'}"},
    {"MapKeepsOtherEntries", "{\"b\": 2}", as<std::map<std::string, double>>({{"a", 1.0}}), "{a:1d,b:2d}"},
    {"MapReplacesNamedEntries", "{\"a\": 5}", as<std::map<std::string, int>>({{"a", 1}}), "{a:5}"},
    {"MapFromArray", "[1]", as<std::map<std::string, int>>({{"a", 1}}),
     refused("json object", "[\n\t1\n]\n", "{a:1}")},
    // A map value of the wrong type names its member, then the map's key.
    {"MapBadValue", "{\"a\": 1, \"b\": \"x\"}", as<std::map<std::string, int>>(),
     "error: " + typeMessage("int", "b", "\"x\"\n") + "-> in array: k | left: {a:1,b:0}"},
    {"VectorOfMaps", "[{\"a\": \"1\"}, {}]", as<std::vector<std::map<std::string, std::string>>>(),
     "[{a:'1'},{}]"},
};

// The case name becomes part of the test name, so it has to be unique in the table and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Values, Decode, ::testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeWithFunction, MessageCarriesTypeNamePathAndStyledValue)
{
    // The check refuses whatever it is given, so the call has to fail. Path and type name are
    // plain labels for the message: "some.path" is not looked up in the value, which holds only
    // "x".
    const std::string message = runtimeErrorOf([] {
        ConfigReader::decodeWithFunction<int>(
            jsonOf("{\"x\": [1, 2]}"), [](const Json::Value&) { return false; },
            [](const Json::Value&) { return 0; }, "some.path", "my type");
    });
    // JsonCpp's styled form: tabs, one element per line, one line feed at the end.
    EXPECT_EQ(message, "invalid type in the Json (should be: my type)\n key = some.path, value = {\n\t\"x\" : \n\t[\n\t\t1,\n\t\t2\n\t]\n}\n");

    // The result is what the converter returns, not the JSON number itself: 4 passes isInt and
    // comes back as 4 * 10 = 40.
    EXPECT_EQ(ConfigReader::decodeWithFunction<int>(
                  jsonOf("4"), [](const Json::Value& v) { return v.isInt(); },
                  [](const Json::Value& v) { return v.asInt() * 10; }, "p", "int"),
              40);
}

// ---- Records of the tests' own ----

struct Inner {
    std::string c;
};
// Decoding a record ends in its operator>>, which receives a reader over the record's own members.
// "C" is read with get, so its absence is an error.
ConfigReader& operator>>(ConfigReader& reader, Inner& inner)
{
    reader.get("C", inner.c);
    return reader;
}

struct Middle {
    Inner b;
    int n = 0;
};
ConfigReader& operator>>(ConfigReader& reader, Middle& middle)
{
    // The pairs are read from left to right and reading stops at the first failure. A case that is
    // to fail inside "B" therefore needs a valid "N" before it, which is why the chain cases carry
    // "N": 1.
    reader.get("N", middle.n, "B", middle.b);
    return reader;
}

struct Outer {
    Middle a;
    std::vector<Inner> list;
    std::map<std::string, Inner> byName;
};
ConfigReader& operator>>(ConfigReader& reader, Outer& outer)
{
    // "A" is required and read first, so a failure in it hides anything wrong in the other two.
    // They go through getSingle with its result ignored, which makes them optional; a wrong type
    // inside them still raises.
    reader.get("A", outer.a);
    reader.getSingle("list", outer.list);
    reader.getSingle("byName", outer.byName);
    return reader;
}

// A record whose reader raises a chosen exception.
struct Throwing {};
// Shared by the tests that read a Throwing. It has to be set before such a read, because calling
// an empty std::function raises std::bad_function_call instead of the intended exception.
std::function<void()> nextRaise;
ConfigReader& operator>>(ConfigReader& reader, Throwing&)
{
    nextRaise();
    return reader;
}

TEST(DecodeRecord, ReadsItsMembers)
{
    Outer outer;
    // One read of "outer" covers the three ways a record can be nested: directly (A, then B), as a
    // vector element and as a map value.
    test::readerOf({R"({"outer": {"A": {"N": 4, "B": {"C": "x"}},
                                  "list": [{"C": "p"}, {"C": "q"}],
                                  "byName": {"m": {"C": "r"}}}})"})
        .get("outer", outer);
    EXPECT_EQ(outer.a.n, 4);
    EXPECT_EQ(outer.a.b.c, "x");
    // ASSERT rather than EXPECT: the next line indexes the vector, which would be undefined
    // behaviour if it were shorter.
    ASSERT_EQ(outer.list.size(), 2u);
    EXPECT_EQ(outer.list[1].c, "q");
    EXPECT_EQ(outer.byName.at("m").c, "r");
}

// expected is the whole message, made of the innermost error followed by the suffixes of the
// enclosing keys.
struct ChainCase {
    const char* name;
    const char* json;
    std::string expected;
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class DecodeRecordChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(DecodeRecordChain, AppendsEveryEnclosingKeyInnermostFirst)
{
    Outer outer;
    const ConfigReader reader = test::readerOf({GetParam().json});
    // Each enclosing record adds its key while the exception travels outwards. For a wrong "C",
    // the message first names C itself, then gains B, A and finally top, the key read here.
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("top", outer); }), GetParam().expected);
}

// The cases differ in where the failure starts. The deeper it lies, the more suffixes follow; a
// failure at "top" itself has none. Cases aimed at "list" or "byName" supply a complete "A", since
// that is read before them.
INSTANTIATE_TEST_SUITE_P(
    Failures, DecodeRecordChain,
    ::testing::Values(
        ChainCase{"WrongTypeThreeLevelsDown", R"({"top": {"A": {"N": 1, "B": {"C": 5}}}})",
                  typeMessage("string", "C", "5\n") + "-> in array: B-> in array: A-> in array: top"},
        ChainCase{"MissingKeyInRecord", R"({"top": {"A": {"N": 1, "B": {}}}})",
                  missingKeyMessage("C") + "-> in array: B-> in array: A-> in array: top"},
        ChainCase{"MissingRecord", R"({"top": {}})", missingKeyMessage("A") + "-> in array: top"},
        // The check precedes the record's own reads: no suffix for the record itself.
        ChainCase{"RecordGivenAnArray", R"({"top": {"A": []}})",
                  typeMessage("json object", "A", "[]\n") + "-> in array: top"},
        ChainCase{"RecordGivenNull", R"({"top": null})", typeMessage("json object", "top", "null\n")},
        // Elements of a vector of records carry the vector's key, not their position.
        ChainCase{"VectorElement", R"({"top": {"A": {"N": 1, "B": {"C": ""}}, "list": [{"C": "a"}, {"C": 1}]}})",
                  typeMessage("string", "C", "1\n") + "-> in array: list-> in array: top"},
        // Map values that are records: the member name, then the map's key.
        ChainCase{"MapValue", R"({"top": {"A": {"N": 1, "B": {"C": ""}}, "byName": {"m": {"C": false}}}})",
                  typeMessage("string", "C", "false\n") + "-> in array: m-> in array: byName-> in array: top"}),
    [](const auto& info) { return std::string(info.param.name); });

// The value of "r" is an empty object, so it passes the type check for records and control reaches
// the operator that raises.
class DecodeRecordPassThrough : public ::testing::Test {
protected:
    // Clears the shared function so that a later test cannot raise an exception left over from
    // this one.
    void TearDown() override { nextRaise = nullptr; }
    Throwing target;
    const ConfigReader reader = test::readerOf({R"({"r": {}})"});
};

TEST_F(DecodeRecordPassThrough, RuntimeErrorsOfAnyKindBecomePlainRuntimeErrors)
{
    nextRaise = [] { throw RuntimeError("star missing", RuntimeError::StarNotAvailable); };
    // The original text stays in front and the key is appended, just as for errors raised by
    // decoding itself.
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("r", target); }), "star missing-> in array: r");

    nextRaise = [] {
        throw internal::IORecusiveError("Open data, of the file: 'x', fails : y", std::io_errc::stream);
    };
    const std::string message = runtimeErrorOf([&] { reader.get("r", target); });
    // Only the beginning and the suffix are compared, which leaves open what the exception class
    // puts between them.
    EXPECT_EQ(message.rfind("Open data, of the file: 'x', fails : y", 0), 0u) << message;
    EXPECT_NE(message.find("-> in array: r"), std::string::npos) << message;
}

TEST_F(DecodeRecordPassThrough, OtherErrorsPassUnchanged)
{
    // std::out_of_range derives from std::logic_error, not from std::runtime_error, so it gets no
    // suffix and keeps its type. The exact comparison below would reveal an appended key.
    nextRaise = [] { throw std::out_of_range("key 'z' is not supported by the library"); };
    try {
        reader.get("r", target);
        // Without this line the test would pass silently if nothing were raised.
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "key 'z' is not supported by the library");
    }
    nextRaise = [] { throw std::logic_error("Internal error: x"); };
    EXPECT_THROW(reader.get("r", target), std::logic_error);
    // Appending to a number breaks a precondition of JsonCpp, which raises Json::LogicError. That
    // class derives from Json::Exception and is unrelated to std::logic_error, hence a separate
    // check.
    nextRaise = [] { Json::Value(1).append(2); };
    EXPECT_THROW(reader.get("r", target), Json::LogicError);
}

// The map reader through a reader of several layers: union of the names, each
// read from the last layer holding it.
TEST(MapReader, ReadsTheNamesOfAllLayersFromTheLastHoldingEach)
{
    // "kept" is in neither layer and has to survive, while "a" shows that an existing entry is
    // overwritten. "b" is in both layers and has to come from the second.
    std::map<std::string, std::string> map{{"kept", "k"}, {"a", "old"}};
    ConfigReader reader = test::readerOf({R"({"a": "1", "b": "1"})", R"({"b": "2", "c": "2"})"});
    reader >> map;
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}, {"c", "2"}, {"kept", "k"}}));
}

TEST(MapReader, MapOfRecordsAndEmptyReader)
{
    std::map<std::string, Inner> map;
    ConfigReader reader = test::readerOf({R"({"x": {"C": "1"}, "y": {"C": "2"}})"});
    reader >> map;
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("y").c, "2");

    ConfigReader empty;
    std::map<std::string, int> untouched{{"a", 1}};
    // With no layers there are no names to read, so this is neither an error nor a reset of the
    // map.
    empty >> untouched;
    EXPECT_EQ(untouched, (std::map<std::string, int>{{"a", 1}}));
}

} // namespace
} // namespace ambrix
