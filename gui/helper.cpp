/*
 * Prepares configuration texts and file names before they are parsed or opened. getFilesPath
 * expands the placeholder at the start of a name, again and again until none is left, with values
 * taken from the application directory and the configuration. replaceJsonTag and escapeDoubleQuote
 * put values into JSON text, and the remaining functions word or raise the errors of bad files.
 */
#include "helper.h"

#include "appenvironment.h"

#include "base/fileutils.h"

#include <set>
#include <stdexcept>
#include <utility>

namespace {

bool isPrefix(const std::string& prefix, const std::string& text)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::map<std::string, std::string> getPlaceholders(const ConfigData& config)
{
    return {
        {"($JSON_DIR)", AppEnvironment::applicationDir().toUtf8().toStdString() + "/jsonquelvar//"},
        {"($JSON_EPH_DIR)", config.jsonPath.eph_dir},
        {"($JSON_QUELVAR_DIR)", config.jsonPath.quelvar_dir},
        {"($JSON_TRANSLATION_DIR)", config.jsonPath.translation_dir},
    };
}

// (value, length) of the placeholder the text begins with.
std::pair<std::string, std::size_t> getBodyFilesPath(const std::string& text, const ConfigData& config)
{
    const std::map<std::string, std::string> placeholders = getPlaceholders(config);
    for (const auto& [placeholder, value] : placeholders)
        if (isPrefix(placeholder, text))
            return {value, placeholder.size()};
    throw std::runtime_error("Placeholder of '" + text + "' is not the prefix of '" + text +
                             "'. Possible placeholder: [ " + ambrix::buildStringFromKeysMap(placeholders) + " ]");
}

} // namespace

std::string getFilesPath(std::string text, const ConfigData& config)
{
    const std::string original = text;
    std::set<std::string> used;
    // A value may itself begin with a placeholder. If eph_dir is "($JSON_DIR)eph/", the name
    // "($JSON_EPH_DIR)a.json" becomes "($JSON_DIR)eph/a.json", and the next pass puts in the
    // application's directory.
    while (text.find("($") != std::string::npos) {
        const auto [value, length] = getBodyFilesPath(text, config);
        const std::string placeholder = text.substr(0, length);
        // Each placeholder may serve once per name. With four of them known, the loop ends after
        // four replacements at the latest.
        if (!used.insert(placeholder).second)
            throw std::runtime_error("The placeholder '" + placeholder + "' leads back to itself in '" + original +
                                     "'");
        text = value + text.substr(length);
    }
    return text;
}

void replaceJsonTag(std::string& text, std::map<std::string, std::string> tags)
{
    for (const auto& [tag, replacement] : tags) {
        if (tag.empty())
            throw std::logic_error("Internal error: empty tag in replaceJsonTag");
        std::size_t position = text.find(tag);
        while (position != std::string::npos) {
            text.replace(position, tag.size(), replacement);
            // Going on after the inserted text keeps a replacement that contains its own tag from
            // matching forever. Tags later in the map do see text inserted by earlier ones.
            position = text.find(tag, position + replacement.size());
        }
    }
}

std::string escapeDoubleQuote(std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // The backslash needs its own escape, or it would join the next character: a\"b becomes
        // a\\\"b.
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    text = escaped;
    return escaped;
}

std::string configFileFailure(const std::string& path, const std::string& what)
{
    const std::string text(what);
    // Keeps the path from appearing twice in one message.
    if (text.find(path) != std::string::npos)
        return text;
    return "The configuration file '" + path + "' is invalid: " + text;
}

void throwAssertNoEmptyTag(const std::map<std::string, std::string>& tags, const std::string& fileName)
{
    if (tags.count(std::string()) != 0)
        throw std::runtime_error("The file '" + fileName + "' holds an empty tag");
}
