// Expansion of model-name aliases. A table request selects models by name in
// "defaultModels" and in each output's "models"; a name may be an alias defined
// in "aliasModels", standing for a list of names that may again hold aliases.
// Names are compared exactly. Expansion keeps the order of the names it does not
// replace, puts each replacement list in place of the name it replaces, and
// neither sorts nor removes duplicates.
#pragma once

#include "config/appliedmodel.h"
#include "tablegenerator/configtablegenerator.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ambrix {
class Ambrix;
}

namespace ambrix::tablegenerator {

// The aliases of one request, expanded on demand, each at most once (its
// expansion is kept), so that a table costs time in proportion to its size and
// to the names it produces, never to the number of paths through it.
// Construction checks the whole table: an alias that reaches itself, directly
// or through others, throws std::runtime_error "The alias model '<name>'
// contains a reference to itself", naming the last alias (in ascending order)
// of the first cycle found. An alias whose expansion would hold more than
// maxExpandedNames names throws "The alias model '<name>' expands to more than
// 100000 model names" before anything is built. The table must outlive the
// object.
class AliasModelExpansion {
public:
    static constexpr std::size_t maxExpandedNames = 100000;

    explicit AliasModelExpansion(const std::map<std::string, std::vector<std::string>>& aliases);

    // names with every alias replaced by its expansion, in place and in order.
    std::vector<std::string> expand(const std::vector<std::string>& names);

    // The number of aliases expanded so far.
    std::size_t expandedCount() const noexcept { return expansions_.size(); }

private:
    const std::vector<std::string>& expansionOf(const std::string& alias);

    const std::map<std::string, std::vector<std::string>>& aliases_;
    // Every alias's expanded size, capped at maxExpandedNames + 1.
    std::map<std::string, std::size_t> sizes_;
    std::map<std::string, std::vector<std::string>> expansions_;
    // The walk state of the expansions, kept between calls: an alias is true here
    // once expanded, so no list is entered twice.
    std::map<std::string, bool> walked_;
};

// Replaces every occurrence of alias in names by the replacement names, in their
// order (an empty replacement removes it). Returns whether alias occurred.
bool replaceAliasModels(std::vector<std::string>& names, const std::string& alias,
                        const std::vector<std::string>& replacement);

// The expanded output list, or the expanded "defaultModels" when no output list
// is given (an empty output list stays empty), through AliasModelExpansion and
// with its refusals. The request's section is not changed.
std::vector<std::string> expandAppliedModels(const ConfigTableGenerator::Models& models,
                                             std::optional<std::vector<std::string>> outputModels);

// The applied-model set of an output whose model list is outputModels (its own
// "models", or a copy of the request's "defaultModels"): the list expanded, the
// names resolved by the engine (which adds its preload models), the models
// filed into one set. Fails with the expansion's, the engine's and the set's errors.
AppliedModel getAppliedModels(Ambrix& engine, const ConfigTableGenerator::Models& models,
                              const std::vector<std::string>& outputModels);
// The same for an output's effective model list.
AppliedModel getAppliedModels(Ambrix& engine, const ConfigTableGenerator::Models& models, const OutputBase& output);

} // namespace ambrix::tablegenerator
