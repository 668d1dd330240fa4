// libFuzzer target: a table request and an engine configuration through the
// road of the JSON table driver. The input is the engine configuration, one NUL
// byte, then the request; an input without a NUL byte is the request alone,
// read with a small built-in configuration. The two documents make one reader
// (the engine configuration the higher layer), the engine is configured from its
// "library" section, the request decoded, the table computed and written as the
// desktop's JSON document. Any std::exception is a refusal; crashes, sanitizer
// reports, other exceptions and slow inputs are the findings.
//
// Bounds, so that a legal but large request is not taken for a hang: a table is
// computed on at most maxDates dates; a range with an end date is computed as
// the same start and step with maxDates dates, and as the set of its two date
// texts. Paths are kept inside the working directory (the run's data folder):
// an input naming an absolute path or ".." anywhere is skipped. With
// AMBRIX_FUZZ_VERBOSE set, every refusal is printed on standard error (to see
// how far the seeds go). Built and run by scripts/fuzz-requests.sh.
#include "budgetscope.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "engine/init.h"
#include "tablegenerator/formattabletextjson.h"
#include "tablegenerator/configtablegenerator.h"
#include "tablegenerator/tablegenerator.h"

#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

namespace {

constexpr int maxDates = 16;

const char* const builtInConfiguration = R"({
  "library": {
    "data": {},
    "TimeScale-TAImUTC-SOFA": {},
    "TimeScale-GeocentricTTmTDB-SOFA": {}
  }
})";

void refused(const char* stage, const std::exception& e)
{
    static const bool verbose = std::getenv("AMBRIX_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::cerr << stage << ": " << e.what() << '\n';
}

// Whether a string of the document could name a file outside the working directory.
bool leavesWorkingDirectory(const Json::Value& value)
{
    if (value.isString()) {
        const std::string text = value.asString();
        return (!text.empty() && text.front() == '/') || text.find("..") != std::string::npos;
    }
    if (value.isArray() || value.isObject()) {
        for (const Json::Value& member : value)
            if (leavesWorkingDirectory(member))
                return true;
        if (value.isObject())
            for (const std::string& name : value.getMemberNames())
                if (leavesWorkingDirectory(Json::Value(name)))
                    return true;
    }
    return false;
}

// Parsed leniently (comments, duplicated members, trailing text): whatever the
// engine's reader accepts, this parser accepts with the same values.
bool isSafe(const std::string& text)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    builder["allowTrailingCommas"] = true;
    builder["failIfExtra"] = false;
    builder["rejectDupKeys"] = false;
    builder["allowSpecialFloats"] = true;
    builder["allowSingleQuotes"] = true;
    builder["stackLimit"] = 2000;
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!parser->parse(text.data(), text.data() + text.size(), &root, &errors))
        return true; // the engine refuses it too
    return !leavesWorkingDirectory(root);
}

void computeAndWrite(ambrix::Ambrix& engine, const ambrix::tablegenerator::ConfigTableGenerator& request)
{
    ambrix::tablegenerator::NullOstream diagnostics;
    try {
        const ambrix::TableGenerator::Result result = ambrix::TableGenerator::compute(engine, request, diagnostics);
        ambrix::FormatTableTextJsonOptions options;
        options.setStringify(true).setInvalidAsNullValue(false);
        std::ostringstream document;
        document << ambrix::FormatTableTextJson(options, result);
    } catch (const std::exception& e) {
        refused("table", e);
    }
}

void run(const std::string& engineText, const std::string& requestText)
{
    using ambrix::tablegenerator::ConfigTableGenerator;
    ambrix::ConfigReader reader;
    ConfigTableGenerator request;
    ambrix::Ambrix engine;
    try {
        std::istringstream requestStream(requestText);
        requestStream >> reader;
        std::istringstream engineStream(engineText);
        engineStream >> reader;
        engine.loadConfig(reader.getConfigReader("library"));
        reader >> request;
    } catch (const std::exception& e) {
        refused("reading", e);
        return;
    }

    auto& dates = request.configDate;
    if (dates.isSetDate()) {
        if (dates.setDate().value.size() <= static_cast<std::size_t>(maxDates))
            computeAndWrite(engine, request);
        return;
    }
    auto& range = dates.rangeDate();
    if (const int* count = std::get_if<int>(&range.end)) {
        if (*count <= maxDates)
            computeAndWrite(engine, request);
        return;
    }
    const ConfigTableGenerator::StartDate end = std::get<ConfigTableGenerator::StartDate>(range.end);
    range.end = maxDates;
    computeAndWrite(engine, request);
    ConfigTableGenerator::SetDate pair{{range.startDate.value, end.value}, range.startDate.unit,
                                       range.startDate.timescale};
    dates = ConfigTableGenerator::ConfigDate(std::move(pair));
    computeAndWrite(engine, request);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ambrix::init();
    // Every loop on the calling thread.
    static ambrix::testing::BudgetScope budget(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(text, '\0', size);
    std::string engineText = builtInConfiguration;
    std::string requestText(text, size);
    if (nul != nullptr) {
        const std::size_t split = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
        engineText.assign(text, split);
        requestText.assign(text + split + 1, size - split - 1);
    }
    if (!isSafe(engineText) || !isSafe(requestText))
        return 0;
    run(engineText, requestText);
    return 0;
}
