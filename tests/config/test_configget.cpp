// Keyed reads: last layer wins, no merging, no fallback, optionals, several pairs.
#include "config/configreader.h"

#include "confighelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ambrix {
namespace {

using test::missingKeyMessage;
using test::readerOf;
using test::runtimeErrorOf;
using test::typeMessage;

// x is required and y may be absent, so a record without y still decodes and leaves y empty.
struct Pair {
    int x = 0;
    std::optional<int> y;
};
ConfigReader& operator>>(ConfigReader& reader, Pair& pair)
{
    reader.get("x", pair.x, "y", pair.y);
    return reader;
}

// The keys are chosen to tell the layers apart: "both" differs between them, "low" is only in the
// first, "bad" has a usable int only beneath, and "nul" is null above a number.
class TwoLayers : public ::testing::Test {
protected:
    // Request first, engine configuration second: the second wins.
    const ConfigReader reader = readerOf({
        R"({"both": 1, "low": "only low", "rec": {"x": 1, "y": 1}, "bad": 5, "nul": 1})",
        R"({"both": 2, "rec": {"x": 2}, "bad": "text", "nul": null, "Name": "N"})",
    });
};

TEST_F(TwoLayers, LaterLayerWinsAndEarlierKeysStayVisible)
{
    int both = 0;
    std::string low;
    reader.get("both", both, "low", low);
    EXPECT_EQ(both, 2);
    EXPECT_EQ(low, "only low");
}

TEST_F(TwoLayers, RecordIsReadFromOneLayerWithoutMerging)
{
    // Had the two records been merged, y would be 1 from the first layer. The second layer's {"x":
    // 2} replaces the whole record.
    Pair pair;
    reader.get("rec", pair);
    EXPECT_EQ(pair.x, 2);
    EXPECT_FALSE(pair.y.has_value());  // only the lower layer's record has y
}

TEST_F(TwoLayers, WrongTypeInTheLaterLayerDoesNotFallBack)
{
    // The first layer holds a valid 5. A target still at 7 shows that the value beneath was not
    // taken and that the failed read wrote nothing.
    int bad = 7;
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("bad", bad); }), typeMessage("int", "bad", "\"text\"\n"));
    EXPECT_EQ(bad, 7);
    // An optional excuses an absent key, not a value of the wrong type.
    std::optional<int> optionalBad = 3;
    EXPECT_THROW(reader.getSingle("bad", optionalBad), std::runtime_error);
    EXPECT_EQ(optionalBad, 3);
}

TEST_F(TwoLayers, NullIsPresentAndRefused)
{
    double nul = 0.5;
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("nul", nul); }), typeMessage("double", "nul", "null\n"));
    // Null does not mean "no value" here: even an optional refuses it, and contains counts the key
    // as present.
    std::optional<double> optionalNul;
    EXPECT_THROW(reader.get("nul", optionalNul), std::runtime_error);
    EXPECT_FALSE(optionalNul.has_value());
    EXPECT_TRUE(reader.contains("nul"));
}

TEST_F(TwoLayers, MissingKeyAndCase)
{
    std::string name;
    // Key names are compared exactly: the layer holds "Name", so "name" is missing.
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("name", name); }), missingKeyMessage("name"));
    EXPECT_FALSE(reader.contains("name"));
    EXPECT_TRUE(reader.contains("Name"));
    EXPECT_TRUE(reader.contains(std::string("low")));
    // The message is spelled out once, so the wording is also checked independently of the helper.
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("step", name); }), "ConfigReader::get(): missing key 'step'");
}

TEST_F(TwoLayers, GetSingleReportsAbsenceByItsResult)
{
    int target = 42;
    EXPECT_FALSE(reader.getSingle("absent", target));
    EXPECT_EQ(target, 42);
    EXPECT_TRUE(reader.getSingle("both", target));
    EXPECT_EQ(target, 2);

    // For an optional, an absent key counts as success, so the result is true whether or not
    // anything was read. Only for a plain target does false report absence.
    std::optional<int> engaged = 9;
    std::optional<int> empty;
    EXPECT_TRUE(reader.getSingle("absent", engaged));
    EXPECT_TRUE(reader.getSingle("absent", empty));
    EXPECT_EQ(engaged, 9);
    EXPECT_FALSE(empty.has_value());
    EXPECT_TRUE(reader.getSingle("both", empty));
    EXPECT_EQ(empty, 2);
}

TEST_F(TwoLayers, GetOfAnAbsentOptionalLeavesItAsItWas)
{
    std::optional<std::string> engaged = "old";
    std::optional<std::vector<int>> empty;
    // An absent key does not reset the optional: "old" stays, so a caller can preset a default.
    reader.get("absent", engaged, "absent2", empty);
    EXPECT_EQ(engaged, "old");
    EXPECT_FALSE(empty.has_value());
}

TEST_F(TwoLayers, SeveralPairsStopAtTheFirstFailure)
{
    int first = 0;
    int second = 0;
    int third = 0;
    // There is no rollback: first already holds 2 when "absent" fails, and third is not reached
    // although its key exists.
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("both", first, "absent", second, "both", third); }),
              missingKeyMessage("absent"));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
}

TEST(KeyedReads, ReaderWithoutLayers)
{
    const ConfigReader reader;
    int target = 1;
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("a", target); }), missingKeyMessage("a"));
    EXPECT_FALSE(reader.getSingle("a", target));
    EXPECT_FALSE(reader.contains("a"));
    // These two queries address the first layer, so without one they raise std::out_of_range, not
    // the runtime error of a missing key.
    EXPECT_THROW(reader.isObject(), std::out_of_range);
    EXPECT_THROW(reader.asString(), std::out_of_range);
}

TEST(KeyedReads, ArrayLayerAboveTheKey)
{
    const ConfigReader reader = readerOf({R"({"a": 1})", "[1, 2]"});
    int a = 0;
    // contains finds "a" in the object, yet reading it fails: the array is the later layer, and
    // JsonCpp refuses to look up a name in an array.
    EXPECT_TRUE(reader.contains("a"));
    EXPECT_THROW(reader.get("a", a), Json::LogicError);
    EXPECT_THROW(reader.getSingle("a", a), Json::LogicError);
    try {
        // No FAIL is needed after this call, since the check above already requires it to raise.
        reader.get("a", a);
    } catch (const Json::LogicError& e) {
        // rfind with position 0 can match only at the start, so this tests a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("in Json::Value::find", 0), 0u) << e.what();
    }
}

TEST(KeyedReads, FirstLayerQueries)
{
    EXPECT_TRUE(readerOf({"{}", "[]"}).isObject());
    EXPECT_FALSE(readerOf({"[]", "{}"}).isObject());
    // Numbers and booleans are converted to text as well, whereas an array has no text form and
    // raises.
    EXPECT_EQ(readerOf({R"("TT")"}).asString(), "TT");
    EXPECT_EQ(readerOf({"true"}).asString(), "true");
    EXPECT_EQ(readerOf({"12"}).asString(), "12");
    EXPECT_THROW(readerOf({"[1]"}).asString(), Json::LogicError);
    // The desktop application's use: the time scale of the request's start date.
    EXPECT_EQ(readerOf({R"({"startDate": {"value": "2020-01-01", "timescale": "UTC"}})"})
                  .getConfigReader("startDate")
                  .getConfigReader("timescale")
                  .asString(),
              "UTC");
}

TEST(KeyedReads, MapsFromTheLastLayerOnlyButSubReaderMergesNames)
{
    const ConfigReader reader = readerOf({R"({"m": {"a": 1, "b": 1}})", R"({"m": {"b": 2}})"});
    std::map<std::string, double> fromGet;
    reader.get("m", fromGet);
    // The last layer's map is {"b": 2}, and get takes it as a whole, so "a" from the first layer
    // does not appear.
    EXPECT_EQ(fromGet, (std::map<std::string, double>{{"b", 2.0}}));

    std::map<std::string, double> fromSub;
    // The sub-reader keeps each layer's "m" as a layer of its own. Reading the map from it joins
    // the names: a = 1 from the first, b = 2 from the last.
    ConfigReader sub = reader.getConfigReader("m");
    sub >> fromSub;
    EXPECT_EQ(fromSub, (std::map<std::string, double>{{"a", 1.0}, {"b", 2.0}}));
}

} // namespace
} // namespace ambrix
