// Directory placeholders of the main configuration and tag replacement in JSON texts.
#pragma once

#include "base.h"

#include <exception>
#include <map>
#include <stdexcept>
#include <string>

// The name with every leading directory placeholder ("($JSON_DIR)",
// "($JSON_EPH_DIR)", "($JSON_QUELVAR_DIR)", "($JSON_TRANSLATION_DIR)") replaced
// by its value, in turn while the text holds "($". A name holding "($" but not
// at its start fails with the placeholder error; a placeholder whose values
// lead back to itself fails with an error naming it.
std::string getFilesPath(std::string text, const ConfigData& config);

// For each tag in ascending byte order, every occurrence is replaced and the
// search goes on after the inserted text. Texts are inserted as they are.
// An empty tag is refused (std::logic_error): it would never stop matching.
void replaceJsonTag(std::string& text, std::map<std::string, std::string> tags);

// Makes the text fit inside a JSON string: a backslash before every backslash
// and every double quote. Changes the text in place and returns a copy.
std::string escapeDoubleQuote(std::string& text);

// The text of a failure to read the configuration file path: the failure's own
// text when it names the file already (the file errors do), otherwise
// "The configuration file '<path>' is invalid: " followed by it.
std::string configFileFailure(const std::string& path, const std::string& what);

// Fills record from the configuration file (ambrix::loadConfigFromFile); a
// failure (missing file, invalid JSON, a missing or mistyped key) is raised
// again as std::runtime_error with configFileFailure's text.
template <class T>
void loadConfigFile(const std::string& path, T& record)
{
    try {
        ambrix::loadConfigFromFile(path, record);
    } catch (const std::exception& error) {
        throw std::runtime_error(configFileFailure(path, error.what()));
    }
}

// Throws std::runtime_error naming the file when a tag of the map is empty.
void throwAssertNoEmptyTag(const std::map<std::string, std::string>& tags, const std::string& fileName);
