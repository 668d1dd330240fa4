// What the eclipse-output tests share: TT dates, an output read from its
// request element in the "TT" time scale, a written JSON value parsed, and
// the check of a document's GeoJSON by python3-geojson and python3-shapely.
#pragma once

#include "requestsupport.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <sys/wait.h>

namespace ambrix::test {

inline JulianDay<double, TT> ttDay(double jd) { return JulianDay<double, TT>(jd, 0.0); }

template <class T>
std::shared_ptr<T> loadOutput(const std::string& element)
{
    std::shared_ptr<T> output = std::dynamic_pointer_cast<T>(readOutput(element));
    EXPECT_NE(output, nullptr);
    output->setTimeScale("TT");
    return output;
}

inline Json::Value documentOf(const ConfigWriter& writer)
{
    std::ostringstream text;
    text << writer;
    Json::Value document;
    EXPECT_TRUE(parseJson(text.str(), document));
    return document;
}

// reference/check_eclipse_geojson.py on the document, written into dir as
// name.json: its exit status (0 all valid, 1 one invalid, 2 none found) and
// its report.
inline std::pair<int, std::string> checkEclipseGeoJson(const TempDir& dir, const std::string& name,
                                                       const Json::Value& document)
{
    Json::StreamWriterBuilder builder;
    const std::string path = dir.write(name + ".json", Json::writeString(builder, document));
    const std::string output = dir.file(name + ".out");
    const std::string command = "/usr/bin/python3 '" + std::string(AMBRIX_SOURCE_DIR) +
                                "/tests/tablegenerator/output/reference/check_eclipse_geojson.py' '" + path + "' > '" +
                                output + "'";
    const int status = std::system(command.c_str());
    std::ifstream report(output);
    std::stringstream text;
    text << report.rdbuf();
    return {WEXITSTATUS(status), command + "\n" + text.str()};
}

} // namespace ambrix::test
