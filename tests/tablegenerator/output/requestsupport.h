// The request helpers of the output tests: the date list of a request, a
// request computed through the table generator, its printed JSON document, an
// output element read alone, the message of a refusal and an angle cell read
// back.
#pragma once

#include "../../engine/positions/positionsupport.h"

#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/resultcell.h"
#include "tablegenerator/tablegenerator.h"
#include "tablegenerator/tablegeneratorfactory.h"

#include <json/json.h>

#include <exception>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace ambrix::test {

// The dates of a "setDate" value list, each quoted with every digit a double has.
inline std::string jsonDates(const std::vector<double>& dates)
{
    std::string text;
    for (double d : dates) {
        std::ostringstream s;
        s.precision(17);
        s << d;
        text += (text.empty() ? "\"" : ", \"") + s.str() + "\"";
    }
    return text;
}

inline TableGenerator::Result computeRequest(Ambrix& engine, const std::string& request)
{
    ConfigReader reader = readerOfText(request);
    return TableGenerator::compute(engine, reader);
}

// The result printed as a JSON document: values as strings, invalid ones empty.
inline std::string printedJson(const TableGenerator::Result& result)
{
    std::ostringstream text;
    FormatTableTextJsonOptions options;
    options.setStringify(true).setInvalidAsNullValue(false);
    text << FormatTableTextJson(options, result);
    return text.str();
}

inline bool parseJson(const std::string& text, Json::Value& document)
{
    std::istringstream in(text);
    return Json::parseFromStream(Json::CharReaderBuilder(), in, &document, nullptr);
}

inline std::shared_ptr<tablegenerator::OutputBase> readOutput(const std::string& element)
{
    ConfigReader reader = readerOfText(element);
    std::shared_ptr<tablegenerator::OutputBase> output;
    reader >> output;
    return output;
}

// The message of the exception f throws, "" when it throws none.
inline std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// The value of an angle cell, in the cell's own unit.
inline double angleValue(const tablegenerator::ResultCell& cell)
{
    return std::get<double>(std::get<Angle<double>>(cell).getValue());
}

} // namespace ambrix::test
