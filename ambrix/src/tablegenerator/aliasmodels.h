// Expansion of model-name aliases. A table request selects models by name in
// "defaultModels" and in each output's "models"; a name may be an alias defined
// in "aliasModels", standing for a list of names that may again hold aliases.
// Names are compared exactly. Expansion keeps the order of the names it does not
// replace, puts each replacement list in place of the name it replaces, and
// neither sorts nor removes duplicates.
#pragma once

#include "config/appliedmodel.h"
#include "tablegenerator/configtablegenerator.h"

#include <optional>
#include <string>
#include <vector>

namespace ambrix {
class Ambrix;
}

namespace ambrix::tablegenerator {

// Replaces every occurrence of alias in names by the replacement names, in their
// order (an empty replacement removes it). Returns whether alias occurred.
bool replaceAliasModels(std::vector<std::string>& names, const std::string& alias,
                        const std::vector<std::string>& replacement);

// The expanded output list, or the expanded "defaultModels" when no output list
// is given (an empty output list stays empty). The aliases are first expanded
// among themselves; an alias that reaches itself, directly or through others,
// throws std::runtime_error "The alias model '<name>' contains a reference to
// itself". The request's section is not changed.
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
