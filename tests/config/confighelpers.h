// Small helpers shared by the configuration tests.
#pragma once

#include "config/configreader.h"
#include "readerof.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <typeinfo>
#include <string>

namespace ambrix::test {

// A JSON value parsed by JsonCpp itself, independently of the reader.
inline Json::Value jsonOf(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::istringstream stream(text);
    Json::Value value;
    std::string errors;
    if (!Json::parseFromStream(builder, stream, &value, &errors))
        ADD_FAILURE() << "bad test JSON: " << text << ": " << errors;
    return value;
}

// Every layer as the reader prints it.
inline std::string printed(const ConfigReader& reader)
{
    std::ostringstream out;
    out << reader;
    return out.str();
}

// The exact text of a wrong-type failure; styled is the value in JsonCpp's
// styled form (a scalar followed by a line feed).
inline std::string typeMessage(const std::string& typeName, const std::string& path, const std::string& styled)
{
    return "invalid type in the Json (should be: " + typeName + ")\n key = " + path + ", value = " + styled;
}

inline std::string missingKeyMessage(const std::string& key)
{
    return "ConfigReader::get(): missing key '" + key + "'";
}

// The what() of the std::runtime_error (exactly that class) thrown by f.
template <class F>
std::string runtimeErrorOf(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(typeid(e), typeid(std::runtime_error)) << e.what();
        return e.what();
    }
    ADD_FAILURE() << "no std::runtime_error";
    return {};
}

} // namespace ambrix::test
