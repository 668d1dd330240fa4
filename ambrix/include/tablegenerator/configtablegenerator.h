// The records of a table request document.
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"

#include <map>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

struct ConfigTableGenerator {
    // The request's model selection.
    struct Models {
        // "defaultModels": the names applied to every output without "models".
        std::vector<std::string> defaultModels;
        // "aliasModels": alias name to the names it stands for.
        std::map<std::string, std::vector<std::string>> aliasModels;
    };
};

// Reads "defaultModels" (array of texts, required) and "aliasModels" from the
// request reader. "aliasModels" is gathered from every layer that holds it
// (none: "getConfigReader(): missing key 'aliasModels'"); an alias defined in
// several layers takes the list of the highest-priority one, so the engine
// configuration's aliases hide the request's of the same name.
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::Models& models);

// Writes "defaultModels" (array) and "aliasModels" (object of arrays).
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::Models& models);

} // namespace ambrix::tablegenerator
