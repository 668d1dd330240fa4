// The built-in model library: for each library version ("2019.0", "2020.0",
// "2021.0", "2022.0") a models document holding one section per model with its
// default parameters, and a preload document listing the models added to every
// model selection of that version. The texts are constants of the program; no
// file is read.
//
// An engine configuration selects a version with its key "use"; the engine
// places the version's models document beneath all layers of its reader and
// keeps the version's preload list.
#pragma once

#include "config/configreader.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix {

// The three parallel lists of the library, in version order: version names,
// models documents (JSON with line comments), preload documents.
std::tuple<std::vector<std::string>, std::vector<std::string>, std::vector<std::string>> getModelsData();

// Parses every document afresh into a map from version name to the pair
// (models reader, preload reader), each a reader of one layer. Nothing is cached:
// every call returns an independent map.
// Fails with a std::runtime_error when the three lists differ in length, and with
// the reader's "invalid JSON format: " error for a document that does not parse.
std::map<std::string, std::tuple<ConfigReader, ConfigReader>> getModelsConfig();

} // namespace ambrix
