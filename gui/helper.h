// Directory placeholders of the main configuration and tag replacement in JSON texts.
#pragma once

#include "base.h"

#include <map>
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

// Throws std::runtime_error naming the file when a tag of the map is empty.
void throwAssertNoEmptyTag(const std::map<std::string, std::string>& tags, const std::string& fileName);
