// Alias expansion of model selections, and the request's model section.
#include "tablegenerator/aliasmodels.h"

#include "../config/confighelpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {
namespace {

using Names = std::vector<std::string>;
using ambrix::test::readerOf;
using ambrix::test::runtimeErrorOf;

// One row of the table in Cases. The aliases and defaults make up the request's section; expected
// is the flat list of names after expansion.
struct ExpansionCase {
    const char* label;
    std::map<std::string, Names> aliases;
    Names defaults;
    // An absent list and an empty one differ: std::nullopt falls back to the defaults, while an
    // empty list selects nothing and expands to nothing.
    std::optional<Names> output;
    Names expected;
};

TEST(AliasExpansion, Cases)
{
    // Expansion runs in place and goes on into what an alias yields. In the nested row B gives A
    // and q, then A gives x and y, so {B, z} becomes x, y, q, z. Repeated names stay repeated,
    // since the results are ordered lists and not sets.
    const ExpansionCase cases[] = {
        {"no alias keeps order and duplicates", {}, {"q"}, Names{"x", "y", "x"}, {"x", "y", "x"}},
        {"nested aliases", {{"A", {"x", "y"}}, {"B", {"A", "q"}}}, {"B", "z"}, std::nullopt, {"x", "y", "q", "z"}},
        {"every occurrence is replaced", {{"A", {"x"}}}, {"A", "q", "A"}, std::nullopt, {"x", "q", "x"}},
        {"every occurrence in the output list", {{"A", {"x", "y"}}}, {}, Names{"A", "z", "A"},
         {"x", "y", "z", "x", "y"}},
        {"empty alias removes the name", {{"A", {}}}, {"A", "y"}, std::nullopt, {"y"}},
        {"empty output list stays empty", {{"A", {"x"}}}, {"A"}, Names{}, {}},
        {"output list replaces the defaults", {{"A", {"x"}}}, {"q"}, Names{"A"}, {"x"}},
        {"alias naming another alias twice", {{"A", {"x"}}, {"B", {"A", "y", "A"}}}, {"B"}, std::nullopt,
         {"x", "y", "x"}},
        {"alias equal to a model name hides it", {{"x", {"y", "z"}}}, {"x"}, std::nullopt, {"y", "z"}},
        {"names compare exactly", {{"A", {"x"}}}, {"a", "A "}, std::nullopt, {"a", "A "}},
    };
    for (const ExpansionCase& c : cases) {
        ConfigTableGenerator::Models models{c.defaults, c.aliases};
        // The label is printed on a failure, as the rows share this one assertion.
        EXPECT_EQ(expandAppliedModels(models, c.output), c.expected) << c.label;
        // The request's section is untouched.
        EXPECT_EQ(models.defaultModels, c.defaults) << c.label;
        EXPECT_EQ(models.aliasModels, c.aliases) << c.label;
    }
}

// Expansion goes depth first from A, and the message names the alias whose own list leads back to
// one still being expanded. With A to B, B to C and C to A, the list of C closes the cycle, so the
// text names C although the walk began at A.
TEST(AliasExpansion, SelfReferenceFailsNamingTheAliasWhereTheCycleCloses)
{
    const struct {
        std::map<std::string, Names> aliases;
        const char* named;
    } cases[] = {
        {{{"A", {"A"}}}, "A"},
        {{{"A", {"x", "A"}}}, "A"},
        {{{"A", {"B"}}, {"B", {"A"}}}, "B"},
        {{{"A", {"B"}}, {"B", {"C"}}, {"C", {"A"}}}, "C"},
    };
    for (const auto& c : cases) {
        ConfigTableGenerator::Models models{{"A"}, c.aliases};
        EXPECT_EQ(runtimeErrorOf([&] { expandAppliedModels(models, std::nullopt); }),
                  std::string("The alias model '") + c.named + "' contains a reference to itself");
    }
}

// Each alias names the next one twice: 2^depth names below the top. Each alias
// is expanded once, and only when a list names it; an expansion too large to
// hold is refused before it is built; a cycle deep in the table is still found.
TEST(AliasExpansion, EachAliasIsExpandedOnceWhateverTheDepth)
{
    // Level k stands for 2^(30-k) names: L30 gives 1, L20 gives 1024, L14 gives 65536 and L0 gives
    // 2^30. Building L0 would need over a billion strings, so the size has to be known before the
    // list is built.
    std::map<std::string, Names> aliases;
    const auto level = [](int k) { return "L" + std::to_string(k); };
    for (int k = 0; k < 30; ++k)
        aliases[level(k)] = {level(k + 1), level(k + 1)};
    aliases[level(30)] = {"x"};

    AliasModelExpansion expansion(aliases);
    // Constructing the expansion only takes in the table; no alias counts as expanded until a list
    // asks for it.
    EXPECT_EQ(expansion.expandedCount(), 0u);
    const Names names = expansion.expand({"q", level(20), "z"});
    // 2^10 copies of x from L20, plus the plain names q and z, which pass through at their places.
    ASSERT_EQ(names.size(), 1024u + 2u);
    EXPECT_EQ(names.front(), "q");
    EXPECT_EQ(names[1], "x");
    EXPECT_EQ(names.back(), "z");
    EXPECT_EQ(expansion.expandedCount(), 11u); // L20 to L30
    // L22 was expanded on the way down from L20, so both lists are reused and the count stays at
    // 11: 2^8 + 2^10 = 1280 names.
    EXPECT_EQ(expansion.expand({level(22), level(20)}).size(), 256u + 1024u);
    EXPECT_EQ(expansion.expandedCount(), 11u);
    EXPECT_EQ(runtimeErrorOf([&] { expansion.expand({level(0)}); }),
              "The alias model 'L0' expands to more than 100000 model names");
    // A refused alias leaves no trace in the count. Levels such as L19, with 2048 names, would fit
    // the limit, yet they are not expanded on the way to the refusal of L0 either.
    EXPECT_EQ(expansion.expandedCount(), 11u);

    // Through the request's section: the whole table is checked, the used part expanded.
    ConfigTableGenerator::Models models{{level(14)}, aliases};
    // 2^16 = 65536 is the largest power of two under the limit of 100000, so L14 is the highest
    // level that still expands.
    EXPECT_EQ(expandAppliedModels(models, std::nullopt), Names(65536, "x"));
    EXPECT_EQ(expandAppliedModels(models, Names{level(29), "y"}), (Names{"x", "x", "y"}));
    // The last level now leads back to the first, which puts the whole chain on one cycle.
    models.aliasModels[level(30)] = {"x", level(0)};
    // The list holds the plain name y and uses no alias, so this failure comes from the check of
    // the table, which does not depend on the selection.
    EXPECT_EQ(runtimeErrorOf([&] { expandAppliedModels(models, Names{"y"}); }),
              "The alias model 'L9' contains a reference to itself");
}

TEST(AliasExpansion, ReplaceReportsWhetherTheAliasOccurred)
{
    Names names{"x", "A", "y"};
    EXPECT_FALSE(replaceAliasModels(names, "B", {"q"}));
    EXPECT_EQ(names, (Names{"x", "A", "y"}));
    // The replacement contains the alias itself. The inserted names are not scanned again, or the
    // call would never end; A stays as an ordinary name and q follows it.
    EXPECT_TRUE(replaceAliasModels(names, "A", {"A", "q"}));
    EXPECT_EQ(names, (Names{"x", "A", "q", "y"}));
}

TEST(RequestModels, AliasesAreGatheredAcrossLayersTheHigherLayerWinning)
{
    // Layer 0 the request, layer 1 the engine configuration.
    ConfigReader reader = readerOf({R"({"defaultModels": ["A", "m"], "aliasModels": {"A": ["request"], "R": ["r"]}})",
                                    R"({"aliasModels": {"A": ["engine"], "E": ["e"]}})"});
    ConfigTableGenerator::Models models;
    reader >> models;
    EXPECT_EQ(models.defaultModels, (Names{"A", "m"}));
    // Layers merge alias by alias: R and E each come from one layer, while A, present in both,
    // takes the whole list of layer 1. The two lists of A are not joined.
    EXPECT_EQ(models.aliasModels,
              (std::map<std::string, Names>{{"A", {"engine"}}, {"E", {"e"}}, {"R", {"r"}}}));
    EXPECT_EQ(expandAppliedModels(models, std::nullopt), (Names{"engine", "m"}));
}

TEST(RequestModels, RefusalsAndRoundTrip)
{
    ConfigTableGenerator::Models models;
    ConfigReader noAliases = readerOf({R"({"defaultModels": []})", "{}"});
    // Both layers lack the key, hence the failure. The empty defaultModels is no problem: a list
    // that is present but empty counts as given.
    EXPECT_EQ(runtimeErrorOf([&] { noAliases >> models; }), "getConfigReader(): missing key 'aliasModels'");
    ConfigReader noDefaults = readerOf({R"({"aliasModels": {}})"});
    EXPECT_EQ(runtimeErrorOf([&] { noDefaults >> models; }), "ConfigReader::get(): missing key 'defaultModels'");
    // An alias must map to a list, even for a single model; a bare string is refused under the
    // alias's own name as key.
    ConfigReader badAlias = readerOf({R"({"defaultModels": [], "aliasModels": {"A": "x"}})"});
    EXPECT_EQ(runtimeErrorOf([&] { badAlias >> models; }),
              ambrix::test::typeMessage("json array", "A", "\"x\"\n"));

    // B maps to an empty list on purpose. It has to survive writing, because an empty alias
    // removes its name from a selection, whereas a missing one would leave the name in.
    ConfigTableGenerator::Models written{{"A", "x"}, {{"A", {"y", "z"}}, {"B", {}}}};
    ConfigWriter writer;
    writer << written;
    std::ostringstream text;
    text << writer;
    // Both texts go through jsonOf, so the expected document need not follow the writer's spacing.
    EXPECT_EQ(ambrix::test::jsonOf(text.str()),
              ambrix::test::jsonOf(R"({"defaultModels": ["A", "x"], "aliasModels": {"A": ["y", "z"], "B": []}})"));
    ConfigReader back = readerOf({text.str().c_str()});
    ConfigTableGenerator::Models read;
    back >> read;
    EXPECT_EQ(read.defaultModels, written.defaultModels);
    EXPECT_EQ(read.aliasModels, written.aliasModels);
}

} // namespace
} // namespace ambrix::tablegenerator
