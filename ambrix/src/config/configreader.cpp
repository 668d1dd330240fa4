#include "config/configreader.h"

#include "base/exceptions.h"
#include "base/fileutils.h"

#include <algorithm>
#include <iterator>
#include <locale>
#include <memory>

namespace ambrix {

namespace internal::configmessages {

std::string missingKey(const char* key)
{
    return std::string("ConfigReader::get(): missing key '") + key + "'";
}

std::string invalidType(const std::string& typeName, const std::string& path, const Json::Value& value)
{
    return "invalid type in the Json (should be: " + typeName + ")\n key = " + path + ", value = " +
           value.toStyledString();
}

std::string inArray(const std::string& inner, const std::string& path)
{
    return inner + "-> in array: " + path;
}

} // namespace internal::configmessages

namespace {

std::string getConfigReaderMissingKey(const std::string& key)
{
    return "getConfigReader(): missing key '" + key + "'";
}

std::string pathMissingKey(const std::string& key)
{
    return "getConfigReaderPath(): missing key '" + key + "'";
}

// JsonCpp reads numbers with a fraction or an exponent through a string stream
// in the global C++ locale: under a comma decimal point "1.5" would silently
// become 1. Refuse to read rather than misread.
void requireClassicDecimalPoint()
{
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    if (point != '.')
        throw internalError(std::string("JSON numbers need the C numeric locale, but the "
                                        "global locale's decimal point is '") +
                            point + "'");
}

// The whole remaining content of the stream. Copied from the stream buffer in
// chunks (not through Json::parseFromStream's operator<<(streambuf*), which
// swallows read errors and parses whatever came before), so that a failing
// read reaches the caller; a chunk at a time rather than a character at a time
// through its iterator, which showed in the reading of long date lists.
std::string readContent(std::istream& stream)
{
    std::string content;
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr)
        return content;
    char chunk[16384];
    for (;;) {
        const std::streamsize read = buffer->sgetn(chunk, sizeof chunk);
        if (read <= 0)
            break;
        content.append(chunk, static_cast<std::size_t>(read));
    }
    return content;
}

// Parses the whole content with the builder's settings; false with the
// parser's report (line, column, text of each error) in errors.
bool parseContent(const Json::CharReaderBuilder& builder, const std::string& content, Json::Value& root,
                  std::string& errors)
{
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    return parser->parse(content.data(), content.data() + content.size(), &root, &errors);
}

// "* Line <l>, Column <c>\n  <text>\n", the form of JsonCpp's reports, for the
// character at offset in content.
std::string reportAt(const std::string& content, std::size_t offset, const std::string& text)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t k = 0; k < offset && k < content.size(); ++k) {
        if (content[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "* Line " + std::to_string(line) + ", Column " + std::to_string(column) + "\n  " + text + "\n";
}

// The offset of the first number written with a leading zero ("007", "-01.5")
// in a text that JsonCpp has accepted, or npos. Strings and comments are
// skipped; JsonCpp itself reads such numbers as decimal.
std::size_t findLeadingZero(const std::string& content)
{
    const std::size_t size = content.size();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t k = 0;
    while (k < size) {
        const char c = content[k];
        if (c == '"') {
            for (++k; k < size && content[k] != '"'; ++k)
                if (content[k] == '\\')
                    ++k;
            ++k;
        } else if (c == '/' && k + 1 < size && content[k + 1] == '/') {
            while (k < size && content[k] != '\n')
                ++k;
        } else if (c == '/' && k + 1 < size && content[k + 1] == '*') {
            const std::size_t end = content.find("*/", k + 2);
            k = end == std::string::npos ? size : end + 2;
        } else if (c == '-' || isDigit(c)) {
            const std::size_t first = c == '-' ? k + 1 : k;
            if (first + 1 < size && content[first] == '0' && isDigit(content[first + 1]))
                return first;
            while (k < size && (isDigit(content[k]) || content[k] == '-' || content[k] == '+' || content[k] == '.' ||
                                content[k] == 'e' || content[k] == 'E'))
                ++k;
        } else {
            ++k;
        }
    }
    return std::string::npos;
}

std::string inSource(const std::string& report, const std::string& source)
{
    const bool ended = !report.empty() && report.back() == '\n';
    return "invalid JSON format: " + report + (ended ? "" : "\n") + "in '" + source + "'";
}

} // namespace

ConfigReader::ConfigReader(Json::Value value)
{
    layers_.push_back(std::move(value));
}

std::istream& operator>>(std::istream& stream, ConfigReader& reader)
{
    requireClassicDecimalPoint();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::string content = readContent(stream);
    Json::Value root;
    std::string errors;
    if (!parseContent(builder, content, root, errors))
        throw std::runtime_error("invalid JSON format: " + errors);
    reader.layers_.push_back(std::move(root));
    return stream;
}

void readStrictObject(std::istream& stream, ConfigReader& reader, const std::string& source)
{
    requireClassicDecimalPoint();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    builder["allowTrailingCommas"] = false;
    builder["allowSingleQuotes"] = false;
    builder["allowSpecialFloats"] = false;
    builder["allowNumericKeys"] = false;
    builder["allowDroppedNullPlaceholders"] = false;
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = true;
    // Any root is parsed; one that is not an object is refused below with the
    // system's own message (strictRoot would let an array through).
    builder["strictRoot"] = false;
    const std::string content = readContent(stream);
    Json::Value root;
    std::string errors;
    if (!parseContent(builder, content, root, errors))
        throw std::runtime_error(inSource(errors, source));
    if (const std::size_t zero = findLeadingZero(content); zero != std::string::npos)
        throw std::runtime_error(inSource(reportAt(content, zero, "A number has a leading zero."), source));
    if (!root.isObject())
        throw std::runtime_error(inSource("the document is not a JSON object", source));
    reader.layers_.push_back(std::move(root));
}

void operator>>(std::vector<std::reference_wrapper<std::istream>>& streams, ConfigReader& reader)
{
    for (std::istream& stream : streams)
        stream >> reader;
}

ConfigReader& ConfigReader::loadFromFile(const std::string& path)
{
    // Parsed into a temporary: a file that fails to open, read or parse leaves
    // the layers as they were.
    ConfigReader loaded;
    openAndRead<ConfigReader>(
        path, [](std::istream& stream, ConfigReader& target) { stream >> target; }, loaded);
    layers_ = std::move(loaded.layers_);
    return *this;
}

void ConfigReader::pushFront(const ConfigReader& other)
{
    // Copy first: other may be this reader.
    const std::vector<Json::Value> front = other.layers_;
    layers_.insert(layers_.begin(), front.begin(), front.end());
}

ConfigReader ConfigReader::getConfigReader(const std::string& key) const
{
    ConfigReader sub;
    for (const Json::Value& layer : layers_)
        if (layer.isMember(key))
            sub.layers_.push_back(layer[key]);
    if (sub.layers_.empty())
        throw std::runtime_error(getConfigReaderMissingKey(key));
    return sub;
}

ConfigReader ConfigReader::getConfigReader(unsigned int index) const
{
    const Json::Value& first = layers_.at(0);
    if (index >= first.size())
        throw std::runtime_error("invalid index for the JSON array");
    return ConfigReader(first[index]);
}

ConfigReader ConfigReader::getConfigReaderPath(const std::vector<std::string>& path) const
{
    const std::string& firstKey = path.at(0);
    for (const Json::Value& layer : layers_) {
        if (!layer.isMember(firstKey))
            continue;
        const Json::Value* current = &layer[firstKey];
        for (std::size_t k = 1; k < path.size(); ++k) {
            if (!current->isObject() || !current->isMember(path[k]))
                throw std::runtime_error(pathMissingKey(path[k]));
            current = &(*current)[path[k]];
        }
        return ConfigReader(*current);
    }
    throw std::runtime_error(pathMissingKey(firstKey));
}

bool ConfigReader::containsPath(const std::vector<const char*>& path) const
{
    const char* firstKey = path.at(0);
    for (const Json::Value& layer : layers_) {
        if (!layer.isMember(firstKey))
            continue;
        const Json::Value* current = &layer[firstKey];
        bool whole = true;
        for (std::size_t k = 1; k < path.size() && whole; ++k) {
            whole = current->isObject() && current->isMember(path[k]);
            if (whole)
                current = &(*current)[path[k]];
        }
        if (whole)
            return true;
    }
    return false;
}

std::vector<std::string> ConfigReader::getKeyNames() const
{
    std::vector<std::string> names;
    for (const Json::Value& layer : layers_)
        for (std::string& name : layer.getMemberNames())
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    return names;
}

std::string ConfigReader::getAnyValueAsString(const std::string& key) const
{
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        if (layer->isMember(key))
            return (*layer)[key].toStyledString();
    throw std::runtime_error("Missing key '" + key + "' in the Json content");
}

bool ConfigReader::isObject() const
{
    return layers_.at(0).isObject();
}

std::string ConfigReader::asString() const
{
    return layers_.at(0).asString();
}

bool ConfigReader::isArray() const
{
    return layers_.at(0).isArray();
}

std::size_t ConfigReader::size() const
{
    return layers_.at(0).size();
}

const Json::Value* ConfigReader::findMember(const char* key) const
{
    const char* const end = key + std::char_traits<char>::length(key);
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        if (const Json::Value* member = layer->find(key, end))
            return member;
    return nullptr;
}

void ConfigReader::decode(const Json::Value& value, bool& target, std::string path)
{
    target = decodeWithFunction<bool>(
        value, [](const Json::Value& v) { return v.isBool(); }, [](const Json::Value& v) { return v.asBool(); },
        std::move(path), "bool");
}

void ConfigReader::decode(const Json::Value& value, std::string& target, std::string path)
{
    target = decodeWithFunction<std::string>(
        value, [](const Json::Value& v) { return v.isString(); },
        [](const Json::Value& v) { return v.asString(); }, std::move(path), "string");
}

void ConfigReader::decode(const Json::Value& value, int& target, std::string path)
{
    target = decodeWithFunction<int>(
        value, [](const Json::Value& v) { return v.isInt(); }, [](const Json::Value& v) { return v.asInt(); },
        std::move(path), "int");
}

void ConfigReader::decode(const Json::Value& value, unsigned int& target, std::string path)
{
    target = decodeWithFunction<unsigned int>(
        value, [](const Json::Value& v) { return v.isUInt(); }, [](const Json::Value& v) { return v.asUInt(); },
        std::move(path), "unsigned int");
}

void ConfigReader::decode(const Json::Value& value, double& target, std::string path)
{
    target = decodeWithFunction<double>(
        value, [](const Json::Value& v) { return v.isDouble(); },
        [](const Json::Value& v) { return v.asDouble(); }, std::move(path), "double");
}

std::ostream& operator<<(std::ostream& stream, const ConfigReader& reader)
{
    for (const Json::Value& layer : reader.layers_) {
        stream << "Json::Value:" << std::endl;
        if (layer.isObject() || layer.isNull()) {
            for (const std::string& name : layer.getMemberNames())
                stream << name << " : " << layer[name] << std::endl;
        } else {
            // An array or scalar layer (a sub-reader of such a member) has no names.
            stream << layer << std::endl;
        }
        stream << std::endl;
    }
    return stream;
}

} // namespace ambrix
