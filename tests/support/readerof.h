// Configuration readers over JSON texts, for tests.
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"

#include <initializer_list>
#include <sstream>
#include <string>

namespace ambrix::test {

// A reader of the one JSON text.
inline ConfigReader readerOf(const std::string& json)
{
    std::istringstream stream(json);
    ConfigReader reader;
    stream >> reader;
    return reader;
}

// A reader of one layer per JSON text, in order.
inline ConfigReader readerOf(std::initializer_list<const char*> documents)
{
    ConfigReader reader;
    for (const char* document : documents) {
        std::istringstream stream(document);
        stream >> reader;
    }
    return reader;
}

// What saved writes with saveConfig, read back through its JSON text.
template <class Saved>
ConfigReader savedConfigOf(const Saved& saved)
{
    ConfigWriter writer;
    saved.saveConfig(writer);
    std::ostringstream out;
    out << writer;
    return readerOf(out.str());
}

} // namespace ambrix::test
