// The main configuration file "quelvarconfig.json" as records, with the
// translation map of the interface language.
#pragma once

#include "tree.h"

#include "config/configreader.h"
#include "config/configwriter.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct JsonPath {
    std::string quelvar_dir;                         // value of "($JSON_QUELVAR_DIR)"
    std::string eph_dir;                             // value of "($JSON_EPH_DIR)"
    std::string translation_dir;                     // value of "($JSON_TRANSLATION_DIR)"
    std::map<std::string, std::string> translations; // language code -> translation file
};

struct ConfigEphemeris {
    std::string ephFile;     // request template
    std::string libraryFile; // engine configuration
    std::string quelvarFile; // tag file
    std::string displayedText;
    std::string info;
    std::vector<std::string> header;
    std::optional<std::vector<int>> translatecolumn; // 1-based printed columns
    std::optional<bool> timetozero;
};

struct ConfigData {
    std::map<std::string, ConfigEphemeris> table;
    std::map<std::string, std::string> translation; // tag (with its plus signs) -> text
    std::map<std::string, std::string> icons;
    std::vector<TreeNode> tree;
    JsonPath jsonPath;
};

ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, JsonPath& path);
ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const JsonPath& path);
ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, ConfigEphemeris& table);
ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const ConfigEphemeris& table);
// Reads and writes the four sections of the file; the translation map is not part of it.
ambrix::ConfigReader& operator>>(ambrix::ConfigReader& reader, ConfigData& data);
ambrix::ConfigWriter& operator<<(ambrix::ConfigWriter& writer, const ConfigData& data);
