// The three-component vector read through the fixed array form and written back
// as a JSON array of three numbers.
#include "config/configreader.h"
#include "config/configwriter.h"

#include "confighelpers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace ambrix {
namespace {

using test::jsonOf;
using test::readerOf;
using test::runtimeErrorOf;
using test::typeMessage;

// Checks a fixed array of three doubles in both directions, read from a JSON array and written
// back as one. Targets start as sevens, so a component the reader left alone can be told from one
// it stored. The last test chains both classes by parsing the writer's printed text with a fresh
// reader.
TEST(ConfigVector3, ReadsThreeNumbers)
{
    const ConfigReader reader = readerOf({R"({"v": [1, -2.5, 3e3]})"});
    VectorND<double, 3> v{{7, 7, 7}};
    reader.get("v", v);
    EXPECT_EQ(v, (VectorND<double, 3>{{1, -2.5, 3000}}));
}

TEST(ConfigVector3, RefusesOtherShapesWithTheArrayOfSizeThreeMessage)
{
    const char* cases[] = {R"({"v": [1, 2]})", R"({"v": [1, 2, 3, 4]})", R"({"v": {"x": 1}})", R"({"v": 5})"};
    for (const char* json : cases) {
        const ConfigReader reader = readerOf({json});
        VectorND<double, 3> v{{7, 7, 7}};
        EXPECT_EQ(runtimeErrorOf([&] { reader.get("v", v); }),
                  typeMessage("json array of size 3", "v", jsonOf(json)["v"].toStyledString()))
            << json;
        // The shape is refused before a component is stored, so even [1, 2] leaves all three
        // sevens in place.
        EXPECT_EQ(v, (VectorND<double, 3>{{7, 7, 7}}));
    }
    // A bad element fails with the element's type message, the earlier ones kept.
    const ConfigReader reader = readerOf({R"({"v": [1, "a", 3]})"});
    VectorND<double, 3> v{{7, 7, 7}};
    EXPECT_EQ(runtimeErrorOf([&] { reader.get("v", v); }), typeMessage("double", "v", "\"a\"\n"));
    // Component 2 keeps its 7 although its element, 3, is valid: reading ends at the first bad
    // element.
    EXPECT_EQ(v, (VectorND<double, 3>{{1, 7, 7}}));
}

TEST(ConfigVector3, WritesWhatItReads)
{
    ConfigWriter writer;
    writer.set("v", VectorND<double, 3>{{0.1, -2, 1e20}});
    std::ostringstream out;
    out << writer;
    std::istringstream in(out.str());
    ConfigReader reader;
    in >> reader;
    VectorND<double, 3> v{};
    reader.get("v", v);
    EXPECT_EQ(v, (VectorND<double, 3>{{0.1, -2, 1e20}}));
    // Looks at the raw JSON too, independently of ConfigReader.
    const Json::Value written = jsonOf(out.str())["v"];
    ASSERT_TRUE(written.isArray());
    EXPECT_EQ(written.size(), 3u);
}

} // namespace
} // namespace ambrix
