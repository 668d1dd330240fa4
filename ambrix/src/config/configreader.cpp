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
    // The content is copied through the stream buffer's iterator (not
    // Json::parseFromStream's operator<<(streambuf*), which swallows read errors
    // and parses whatever came before), so a failing read reaches the caller.
    const std::string content{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    const std::unique_ptr<Json::CharReader> parser(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!parser->parse(content.data(), content.data() + content.size(), &root, &errors))
        throw std::runtime_error("invalid JSON format: " + errors);
    reader.layers_.push_back(std::move(root));
    return stream;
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
