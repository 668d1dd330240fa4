// Directory placeholders, tag replacement and the escaping of substituted texts.
#include "appenvironment.h"
#include "helper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Checks the text functions used on configuration files: resolving a directory placeholder at the
// start of a file name, replacing tags, escaping text for JSON and refusing empty tags.
// PathFixture gives directories that themselves begin with placeholders, so one name may need
// several replacements before it is complete.
struct PathFixture : ::testing::Test {
    ConfigData config;
    PathFixture()
    {
        AppEnvironment::setApplicationDir("/opt/quelvar");
        config.jsonPath.eph_dir = "($JSON_DIR)eph/";
        config.jsonPath.quelvar_dir = "/tags/";
        config.jsonPath.translation_dir = "($JSON_EPH_DIR)tr/";
    }
    ~PathFixture() override { AppEnvironment::setApplicationDir(QString()); }
};

TEST_F(PathFixture, PlaceholdersResolveInTurn)
{
    // The translation directory takes three steps: ($JSON_TRANSLATION_DIR) becomes
    // ($JSON_EPH_DIR)tr/, then ($JSON_DIR)eph/tr/, then the real path. The double slash from
    // ($JSON_DIR) is kept, and names without a placeholder come back unchanged.
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"($JSON_DIR)tables/a.json", "/opt/quelvar/jsonquelvar//tables/a.json"},
        {"($JSON_EPH_DIR)sun.json", "/opt/quelvar/jsonquelvar//eph/sun.json"},
        {"($JSON_QUELVAR_DIR)t.json", "/tags/t.json"},
        {"($JSON_TRANSLATION_DIR)fr.json", "/opt/quelvar/jsonquelvar//eph/tr/fr.json"},
        {"/absolute/name.json", "/absolute/name.json"},
        {"relative/name.json", "relative/name.json"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFilesPath(c.name, config), c.expected) << c.name;
}

TEST_F(PathFixture, PlaceholderNotAtTheStartIsRefused)
{
    try {
        getFilesPath("data/($JSON_DIR)x.json", config);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Placeholder of 'data/($JSON_DIR)x.json' is not the prefix of 'data/($JSON_DIR)x.json'. Possible "
                  "placeholder: [ [ '($JSON_DIR)', '($JSON_EPH_DIR)', '($JSON_QUELVAR_DIR)', "
                  "'($JSON_TRANSLATION_DIR)' ] ]");
    }
}

TEST_F(PathFixture, PlaceholderLeadingBackToItselfIsRefused)
{
    // Each directory now starts with the other, so resolving would never end. The message quotes
    // the name first asked for, not an intermediate one.
    config.jsonPath.eph_dir = "($JSON_QUELVAR_DIR)e/";
    config.jsonPath.quelvar_dir = "($JSON_EPH_DIR)q/";
    try {
        getFilesPath("($JSON_EPH_DIR)sun.json", config);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The placeholder '($JSON_EPH_DIR)' leads back to itself in '($JSON_EPH_DIR)sun.json'");
    }
    // The shortest loop is a directory defined as itself.
    config.jsonPath.eph_dir = "($JSON_EPH_DIR)";
    EXPECT_THROW(getFilesPath("($JSON_EPH_DIR)", config), std::runtime_error);
}

TEST(ReplaceJsonTag, OrderAndRepeats)
{
    // Tags are applied one after another in the map's key order. Text inserted for "+A+" can still
    // be changed by "+B+", but not the other way round, and a tag is not searched for again in its
    // own replacement, which would never end.
    const struct {
        std::map<std::string, std::string> tags;
        const char* text;
        const char* expected;
    } cases[] = {
        {{{"+A+", "1"}}, "+A+,+A+,+A+", "1,1,1"},
        {{{"+A+", "x+A+"}}, "+A+ +A+", "x+A+ x+A+"},
        {{{"+A+", "x+B+"}, {"+B+", "y"}}, "+A+", "xy"},
        {{{"+A+", "z"}, {"+B+", "+A+"}}, "+B+", "+A+"},
        {{{"+A+", ""}}, "[+A+]", "[]"},
        {{}, "+A+", "+A+"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        replaceJsonTag(text, c.tags);
        EXPECT_EQ(text, c.expected) << c.text;
    }
    std::string text = "abc";
    // An empty tag is found at every position, so it is refused.
    EXPECT_THROW(replaceJsonTag(text, {{"", "x"}}), std::logic_error);
}

TEST(EscapeDoubleQuote, QuotesAndBackslashesForJson)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"plain", "plain"},
        {"%02d\" %04.1f\"", "%02d\\\" %04.1f\\\""},
        {"C:\\quelvar", "C:\\\\quelvar"},
        {"\"\"", "\\\"\\\""},
        {"", ""},
    };
    for (const auto& c : cases) {
        // The function changes its argument and returns the result too, hence both checks.
        std::string text = c.text;
        EXPECT_EQ(escapeDoubleQuote(text), c.expected) << c.text;
        EXPECT_EQ(text, c.expected);
    }
}

TEST(EmptyTag, RefusedWithTheFileName)
{
    EXPECT_NO_THROW(throwAssertNoEmptyTag({{"+A+", "a"}}, "f.json"));
    try {
        // One empty tag is enough, even beside a valid one.
        throwAssertNoEmptyTag({{"", "a"}, {"+A+", "b"}}, "/x/quelvar_fr.json");
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "The file '/x/quelvar_fr.json' holds an empty tag");
    }
}

} // namespace
