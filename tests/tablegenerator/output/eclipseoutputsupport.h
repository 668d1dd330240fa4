// What the eclipse-output tests share: TT dates, an output read from its
// request element in the "TT" time scale, and a written JSON value parsed.
#pragma once

#include "requestsupport.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>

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

} // namespace ambrix::test
