#include "tablegenerator/configtablegenerator.h"

namespace ambrix::tablegenerator {

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::Models& models)
{
    reader.get("defaultModels", models.defaultModels);
    ConfigReader aliases = reader.getConfigReader("aliasModels");
    std::map<std::string, std::vector<std::string>> aliasModels;
    aliases >> aliasModels;
    models.aliasModels = std::move(aliasModels);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::Models& models)
{
    writer.set("defaultModels", models.defaultModels, "aliasModels", models.aliasModels);
    return writer;
}

} // namespace ambrix::tablegenerator
