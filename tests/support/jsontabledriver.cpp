// Test and developer tool: one table request through the desktop
// application's road without its window, the JSON table document on standard
// output.
//
//   jsontabledriver <engine configuration file> <request file>
//
// The engine's start-up call comes first, as in the desktop application. The
// two files, each read as a strict JSON object, make one reader of two layers,
// the request first and the engine configuration second (a key present in both
// is taken from the engine configuration); the engine is configured from the
// reader's "library" section, the table computed, and the document written
// with the desktop's options (every value quoted, invalid values as empty
// strings, scattered rows). A failure prints its message on standard error and
// exits with 1.
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/tablegenerator.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

void readLayer(ambrix::ConfigReader& reader, const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot open '") + path + "'");
    ambrix::readStrictObject(file, reader, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "jsontabledriver")
                  << " <engine configuration file> <request file>\n";
        return 2;
    }
    ambrix::init();
    try {
        ambrix::ConfigReader reader;
        readLayer(reader, argv[2]);
        readLayer(reader, argv[1]);
        ambrix::Ambrix engine;
        engine.loadConfig(reader.getConfigReader("library"));
        const ambrix::TableGenerator::Result result = ambrix::TableGenerator::compute(engine, reader);
        ambrix::FormatTableTextJsonOptions options;
        options.setStringify(true).setInvalidAsNullValue(false);
        std::cout << ambrix::FormatTableTextJson(options, result);
        return std::cout.good() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
