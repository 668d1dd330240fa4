/*
 * Parses a text label into keyword and raw value pairs, then splits a value into token and unit at
 * each lookup. The numeric lookups go through the text one and convert its token.
 */
#include "data/lblreader.h"

#include "base/fileutils.h"

#include <regex>

namespace ambrix {

namespace {

const std::regex& statementPattern()
{
    // The dot does not match a carriage return, so the one ending a CRLF line stays out of the
    // value.
    static const std::regex pattern(std::string("^\\s*") + "([A-Z_]+)" + "\\s*=\\s*(.+)\\r?$",
                                    std::regex::ECMAScript);
    return pattern;
}

// Group 1 the token, group 3 the unit between the angle brackets.
const std::regex& valuePattern()
{
    // "16.0 <pix/deg>" gives the token 16.0 and the unit pix/deg.
    static const std::regex pattern("^([A-Za-z0-9/._\"'-]+)\\s*(<(([a-z]+/)?[a-z]+)>)?\\s*$",
                                    std::regex::ECMAScript);
    return pattern;
}

} // namespace

LblReader::LblReader(std::string path) : path_(std::move(path))
{
    for (const std::string& line : getDataFromFileAsVectorString(path_)) {
        std::smatch match;
        if (std::regex_search(line, match, statementPattern()))
            statements_.emplace(match[1].str(), match[2].str());
    }
}

void LblReader::get(const std::string& keyword, std::string& value, std::string* unit) const
{
    const auto entry = statements_.find(keyword);
    if (entry == statements_.end())
        return;
    std::smatch match;
    if (std::regex_search(entry->second, match, valuePattern())) {
        value = match[1].str();
        if (unit)
            *unit = match[3].matched ? match[3].str() : std::string();
    } else {
        value.clear();
        if (unit)
            unit->clear();
    }
}

void LblReader::get(const std::string& keyword, int& value, std::string* unit) const
{
    // The token starts empty, so an absent keyword and an unsplittable value both make std::stoi
    // throw, leaving value untouched.
    std::string token;
    get(keyword, token, unit);
    value = std::stoi(token);
}

void LblReader::get(const std::string& keyword, double& value, std::string* unit) const
{
    std::string token;
    get(keyword, token, unit);
    value = std::stod(token);
}

} // namespace ambrix
