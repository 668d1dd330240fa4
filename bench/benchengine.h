// What the benchmarks share: the paths of the shared data, the DE405 kernel set
// (the SPK, pck00010.tpc and DE405's constants) and an engine configured from a
// configuration text.
#pragma once

#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"

#include <memory>
#include <sstream>
#include <string>

namespace ambrix::bench {

inline std::string data(const std::string& relative) { return std::string(AMBRIX_SHARED_DATA_DIR) + "/" + relative; }

inline ConfigReader readerOf(const std::string& text)
{
    ConfigReader reader;
    std::istringstream stream(text);
    stream >> reader;
    return reader;
}

// The "files" member of a "tabulixprovider" section naming the DE405 kernel set.
inline std::string de405Files()
{
    return R"("files": [")" + data("ephemeris/de405_1959_2060.bsp") + R"(", ")" + data("spice/pck00010.tpc") +
           R"(", ")" + std::string(AMBRIX_SOURCE_DIR) + R"(/data/spice/de405_constants.tpc"])";
}

// An engine after the library's start-up call, configured from the text.
inline std::unique_ptr<Ambrix> makeEngine(const std::string& configuration)
{
    init();
    auto made = std::make_unique<Ambrix>();
    made->loadConfig(readerOf(configuration));
    return made;
}

} // namespace ambrix::bench
