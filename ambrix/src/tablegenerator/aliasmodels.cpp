#include "tablegenerator/aliasmodels.h"

#include "engine/ambrix.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix::tablegenerator {

bool replaceAliasModels(std::vector<std::string>& names, const std::string& alias,
                        const std::vector<std::string>& replacement)
{
    bool replaced = false;
    auto position = names.begin();
    while ((position = std::find(position, names.end(), alias)) != names.end()) {
        position = names.erase(position);
        position = names.insert(position, replacement.begin(), replacement.end());
        // The inserted names are not searched again.
        position += static_cast<std::ptrdiff_t>(replacement.size());
        replaced = true;
    }
    return replaced;
}

std::vector<std::string> expandAppliedModels(const ConfigTableGenerator::Models& models,
                                             std::optional<std::vector<std::string>> outputModels)
{
    std::map<std::string, std::vector<std::string>> aliases = models.aliasModels;
    std::vector<std::string> defaultModels = models.defaultModels;

    // Passes over the aliases until none of their lists names an alias.
    bool changed = !aliases.empty();
    while (changed) {
        changed = false;
        for (const auto& [name, list] : aliases) {
            for (auto& [entryName, entryList] : aliases) {
                if (std::find(entryList.begin(), entryList.end(), name) == entryList.end())
                    continue;
                if (entryName == name)
                    throw std::runtime_error("The alias model '" + name + "' contains a reference to itself");
                // A copy: entryList may be the list being read on another pass step.
                const std::vector<std::string> replacement = list;
                replaceAliasModels(entryList, name, replacement);
                changed = true;
            }
        }
    }

    for (const auto& [name, list] : aliases) {
        replaceAliasModels(defaultModels, name, list);
        if (outputModels)
            replaceAliasModels(*outputModels, name, list);
    }
    if (outputModels)
        return std::move(*outputModels);
    return defaultModels;
}

AppliedModel getAppliedModels(Ambrix& engine, const ConfigTableGenerator::Models& models,
                              const std::vector<std::string>& outputModels)
{
    return AppliedModel(engine.getModels(expandAppliedModels(models, outputModels)));
}

AppliedModel getAppliedModels(Ambrix& engine, const ConfigTableGenerator::Models& models, const OutputBase& output)
{
    return getAppliedModels(engine, models, output.getModels());
}

} // namespace ambrix::tablegenerator
