#include "config/configreader.h"

#include "base/exceptions.h"
#include "base/fileutils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <locale>
#include <memory>
#include <optional>
#include <string_view>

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
    // What the buffer has at hand in one read (all of a string stream), then the rest in chunks.
    if (const std::streamsize available = buffer->in_avail(); available > 0) {
        content.resize(static_cast<std::size_t>(available));
        content.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, buffer->sgetn(content.data(), available))));
    }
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


// The date list of a table request read straight from the text: the string
// array "value" of the top-level "setDate" member, its place [begin, end) in
// the text and its strings one after another in texts (ends[k] the end of
// string k).
struct ScannedList {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string texts;
    std::vector<std::size_t> ends;
};

// JSON white space as the parser skips it.
std::size_t skipSpaces(const std::string& content, std::size_t k)
{
    while (k < content.size() &&
           (content[k] == ' ' || content[k] == '\t' || content[k] == '\r' || content[k] == '\n'))
        ++k;
    return k;
}

// Whether one of the eight bytes of word is '"', '\\' or below 0x20 (the
// classic tests for a zero byte and for a byte below n).
constexpr bool hasSpecialByte(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    const auto zeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    const std::uint64_t below = (word - ones * 0x20) & ~word & highs;
    return (zeroByte(word ^ (ones * '"')) | zeroByte(word ^ (ones * '\\')) | below) != 0;
}

// The first array after the first "setDate" and its "value" key, when it is
// a plain array of strings: white space between the elements, no comment, no
// trailing comma, the escapes \" \\ \/ \b \f \n \r \t and no control
// character inside a string (the parser's own reading of such strings).
// Anything else gives nothing, and the whole text goes to the parser. Whether
// the array found is the request's date list is for the parse to confirm.
std::optional<ScannedList> scanDateList(const std::string& content)
{
    const std::size_t size = content.size();
    const std::size_t key = content.find("\"setDate\"");
    if (key == std::string::npos)
        return std::nullopt;
    const std::size_t member = content.find("\"value\"", key + 9);
    if (member == std::string::npos)
        return std::nullopt;
    std::size_t k = skipSpaces(content, member + 7);
    if (k >= size || content[k] != ':')
        return std::nullopt;
    k = skipSpaces(content, k + 1);
    if (k >= size || content[k] != '[')
        return std::nullopt;
    ScannedList list;
    list.begin = k;
    k = skipSpaces(content, k + 1);
    if (k < size && content[k] == ']') {
        list.end = k + 1;
        return list;
    }
    // The characters a string holds as they are: not '"', '\\' or a control character.
    static const std::array<bool, 256> plain = [] {
        std::array<bool, 256> table{};
        for (std::size_t c = 0x20; c < 256; ++c)
            table[c] = c != '"' && c != '\\';
        return table;
    }();
    // The decoded strings are never longer than the text they come from.
    list.texts.resize(size - k);
    char* const first = list.texts.data();
    char* out = first;
    const char* p = content.c_str() + k;
    const char* const last = content.c_str() + size;
    const auto spaces = [](const char* q) {
        while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n')
            ++q;
        return q;
    };
    for (;;) {
        if (*p != '"')
            return std::nullopt;
        ++p;
        for (;;) {
            // The run of plain characters, eight at a time while no byte of
            // the eight is special; a control character, the text's
            // terminating NUL among them, ends every run.
            while (last - p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (hasSpecialByte(word))
                    break;
                std::memcpy(out, p, 8);
                out += 8;
                p += 8;
            }
            while (plain[static_cast<unsigned char>(*p)])
                *out++ = *p++;
            if (*p == '"')
                break;
            if (*p != '\\' || p + 1 >= last)
                return std::nullopt;
            switch (p[1]) {
            case '"': *out++ = '"'; break;
            case '\\': *out++ = '\\'; break;
            case '/': *out++ = '/'; break;
            case 'b': *out++ = '\b'; break;
            case 'f': *out++ = '\f'; break;
            case 'n': *out++ = '\n'; break;
            case 'r': *out++ = '\r'; break;
            case 't': *out++ = '\t'; break;
            default: return std::nullopt; // \u and the invalid escapes: the parser's reading
            }
            p += 2;
        }
        list.ends.push_back(static_cast<std::size_t>(out - first));
        p = spaces(p + 1);
        if (*p == ']') {
            list.end = static_cast<std::size_t>(p + 1 - content.c_str());
            list.texts.resize(static_cast<std::size_t>(out - first));
            return list;
        }
        if (*p != ',')
            return std::nullopt;
        p = spaces(p + 1);
    }
}

} // namespace

struct ConfigReader::Document {
    Json::Value root;
    // The date list read out of the tree, when there is one: outOfTree is the
    // empty array in its place (root["setDate"]["value"]), holder the
    // "setDate" object, and the strings are texts cut at ends.
    const Json::Value* outOfTree = nullptr;
    const Json::Value* holder = nullptr;
    std::string texts;
    std::vector<std::size_t> ends;
};

namespace {

// The member of an object, or nullptr.
const Json::Value* memberOf(const Json::Value& object, std::string_view key)
{
    return object.find(key.data(), key.data() + key.size());
}

// A parsed text: its root and, when read out of the tree, its date list.
struct Parsed {
    Json::Value root;
    std::optional<ScannedList> list;
};

// Parses content, the date list read by scanDateList where the text allows
// it: the parser reads the text with an empty array in the list's place, and
// that parse stands when it succeeds, passes accept (the strict reader's
// further rules, on the text parsed) and its empty array is root["setDate"]
// ["value"] at the list's own offset: the list was then a value there (not
// text inside a string or a comment) that no later key replaced, the parser
// read the rest of the text as it would have in the whole text, and the tree
// is that of the whole text but for the list. Any other outcome parses the
// whole text, so that results and messages are those of the whole text.
template <class Accept>
bool parseDocument(const Json::CharReaderBuilder& builder, const std::string& content, Accept accept,
                   Parsed& parsed, std::string& errors)
{
    if (std::optional<ScannedList> list = scanDateList(content)) {
        std::string reduced;
        reduced.reserve(content.size() - (list->end - list->begin) + 2);
        reduced.append(content, 0, list->begin).append("[]").append(content, list->end, std::string::npos);
        Json::Value root;
        std::string reducedErrors;
        if (parseContent(builder, reduced, root, reducedErrors) && accept(reduced) && root.isObject()) {
            const Json::Value* setDate = memberOf(root, "setDate");
            const Json::Value* value =
                setDate != nullptr && setDate->isObject() ? memberOf(*setDate, "value") : nullptr;
            const auto at = static_cast<std::ptrdiff_t>(list->begin);
            if (value != nullptr && value->isArray() && value->empty() && value->getOffsetStart() == at &&
                value->getOffsetLimit() == at + 2) {
                parsed.root = std::move(root);
                parsed.list = std::move(list);
                return true;
            }
        }
    }
    parsed.list.reset();
    return parseContent(builder, content, parsed.root, errors);
}

} // namespace

ConfigReader::ConfigReader(Json::Value value)
{
    layers_.push_back(ownLayer(std::move(value)));
}

ConfigReader::ConfigReader(std::shared_ptr<const Document> document, const Json::Value* value)
{
    layers_.push_back(Layer{std::move(document), value});
}

ConfigReader::Layer ConfigReader::ownLayer(Json::Value value)
{
    auto document = std::make_shared<Document>();
    document->root = std::move(value);
    const Json::Value* root = &document->root;
    return Layer{std::move(document), root};
}

ConfigReader::Layer ConfigReader::ownLayer(Json::Value root, std::string texts, std::vector<std::size_t> ends)
{
    auto document = std::make_shared<Document>();
    document->root = std::move(root);
    document->holder = memberOf(document->root, "setDate");
    document->outOfTree = memberOf(*document->holder, "value");
    document->texts = std::move(texts);
    document->ends = std::move(ends);
    const Json::Value* top = &document->root;
    return Layer{std::move(document), top};
}

std::istream& operator>>(std::istream& stream, ConfigReader& reader)
{
    requireClassicDecimalPoint();
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    const std::string content = readContent(stream);
    Parsed parsed;
    std::string errors;
    if (!parseDocument(builder, content, [](const std::string&) { return true; }, parsed, errors))
        throw std::runtime_error("invalid JSON format: " + errors);
    reader.layers_.push_back(parsed.list ? ConfigReader::ownLayer(std::move(parsed.root), std::move(parsed.list->texts),
                                                                  std::move(parsed.list->ends))
                                         : ConfigReader::ownLayer(std::move(parsed.root)));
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
    Parsed parsed;
    std::string errors;
    const auto noLeadingZero = [](const std::string& text) { return findLeadingZero(text) == std::string::npos; };
    if (!parseDocument(builder, content, noLeadingZero, parsed, errors))
        throw std::runtime_error(inSource(errors, source));
    if (!parsed.list) {
        if (const std::size_t zero = findLeadingZero(content); zero != std::string::npos)
            throw std::runtime_error(inSource(reportAt(content, zero, "A number has a leading zero."), source));
        if (!parsed.root.isObject())
            throw std::runtime_error(inSource("the document is not a JSON object", source));
    }
    reader.layers_.push_back(parsed.list ? ConfigReader::ownLayer(std::move(parsed.root), std::move(parsed.list->texts),
                                                                  std::move(parsed.list->ends))
                                         : ConfigReader::ownLayer(std::move(parsed.root)));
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
    const std::vector<Layer> front = other.layers_;
    layers_.insert(layers_.begin(), front.begin(), front.end());
}

ConfigReader ConfigReader::getConfigReader(const std::string& key) const
{
    ConfigReader sub;
    for (const Layer& layer : layers_)
        if (layer.value->isMember(key))
            sub.layers_.push_back(Layer{layer.document, &(*layer.value)[key]});
    if (sub.layers_.empty())
        throw std::runtime_error(getConfigReaderMissingKey(key));
    return sub;
}

ConfigReader ConfigReader::getConfigReader(unsigned int index) const
{
    const Layer& layer = layers_.at(0);
    const Json::Value& first = *layer.value;
    if (isOutOfTree(layer, first)) {
        if (index >= layer.document->ends.size())
            throw std::runtime_error("invalid index for the JSON array");
        const std::vector<std::size_t>& ends = layer.document->ends;
        const std::size_t begin = index == 0 ? 0 : ends[index - 1];
        const char* texts = layer.document->texts.data();
        return ConfigReader(Json::Value(texts + begin, texts + ends[index]));
    }
    if (index >= first.size())
        throw std::runtime_error("invalid index for the JSON array");
    return ConfigReader(layer.document, &first[index]);
}

ConfigReader ConfigReader::getConfigReaderPath(const std::vector<std::string>& path) const
{
    const std::string& firstKey = path.at(0);
    for (const Layer& layer : layers_) {
        if (!layer.value->isMember(firstKey))
            continue;
        const Json::Value* current = &(*layer.value)[firstKey];
        for (std::size_t k = 1; k < path.size(); ++k) {
            if (!current->isObject() || !current->isMember(path[k]))
                throw std::runtime_error(pathMissingKey(path[k]));
            current = &(*current)[path[k]];
        }
        return ConfigReader(layer.document, current);
    }
    throw std::runtime_error(pathMissingKey(firstKey));
}

bool ConfigReader::containsPath(const std::vector<const char*>& path) const
{
    const char* firstKey = path.at(0);
    for (const Layer& layer : layers_) {
        if (!layer.value->isMember(firstKey))
            continue;
        const Json::Value* current = &(*layer.value)[firstKey];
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
    for (const Layer& layer : layers_)
        for (std::string& name : layer.value->getMemberNames())
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    return names;
}

std::string ConfigReader::getAnyValueAsString(const std::string& key) const
{
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        if (layer->value->isMember(key)) {
            const Json::Value& member = (*layer->value)[key];
            return holdsOutOfTree(*layer, member) ? whole(*layer, member).toStyledString() : member.toStyledString();
        }
    throw std::runtime_error("Missing key '" + key + "' in the Json content");
}

bool ConfigReader::isObject() const
{
    return layers_.at(0).value->isObject();
}

std::string ConfigReader::asString() const
{
    return layers_.at(0).value->asString();
}

bool ConfigReader::isArray() const
{
    return layers_.at(0).value->isArray();
}

std::size_t ConfigReader::size() const
{
    const Layer& layer = layers_.at(0);
    return isOutOfTree(layer, *layer.value) ? layer.document->ends.size() : layer.value->size();
}

const Json::Value* ConfigReader::findMember(const char* key, const Layer*& found) const
{
    const char* const end = key + std::char_traits<char>::length(key);
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        if (const Json::Value* member = layer->value->find(key, end)) {
            found = &*layer;
            return member;
        }
    return nullptr;
}

bool ConfigReader::isOutOfTree(const Layer& layer, const Json::Value& value)
{
    return &value == layer.document->outOfTree;
}

bool ConfigReader::holdsOutOfTree(const Layer& layer, const Json::Value& value)
{
    const Document& document = *layer.document;
    return document.outOfTree != nullptr &&
           (&value == document.outOfTree || &value == document.holder || &value == &document.root);
}

void ConfigReader::copyOutOfTree(const Layer& layer, std::vector<std::string>& target)
{
    const Document& document = *layer.document;
    target.clear();
    target.reserve(document.ends.size());
    const char* const texts = document.texts.data();
    std::size_t begin = 0;
    for (const std::size_t end : document.ends) {
        target.emplace_back(texts + begin, end - begin);
        begin = end;
    }
}

void ConfigReader::copyOutOfTree(const Layer& layer, TextList& target)
{
    const Document& document = *layer.document;
    target = TextList(document.texts, document.ends);
}

Json::Value ConfigReader::whole(const Layer& layer, const Json::Value& value)
{
    const Document& document = *layer.document;
    Json::Value list(Json::arrayValue);
    std::size_t begin = 0;
    for (const std::size_t end : document.ends) {
        list.append(Json::Value(document.texts.data() + begin, document.texts.data() + end));
        begin = end;
    }
    if (&value == document.outOfTree)
        return list;
    Json::Value copy = value;
    if (&value == document.holder)
        copy["value"] = std::move(list);
    else
        copy["setDate"]["value"] = std::move(list);
    return copy;
}

Json::Value ConfigReader::wholeLayer(std::size_t k) const
{
    const Layer& layer = layers_.at(k);
    return holdsOutOfTree(layer, *layer.value) ? whole(layer, *layer.value) : *layer.value;
}

void ConfigReader::decode(const Json::Value& value, TextList& target, std::string path)
{
    decodeWithFunction<bool>(
        value, [](const Json::Value& v) { return v.isArray(); }, [](const Json::Value&) { return true; }, path,
        "json array");
    target.clear();
    for (const Json::Value& element : value) {
        const char* begin = nullptr;
        const char* end = nullptr;
        if (element.isString() && element.getString(&begin, &end)) {
            target.push_back(std::string_view(begin, static_cast<std::size_t>(end - begin)));
            continue;
        }
        std::string item;
        decode(element, item, path);
        target.push_back(item);
    }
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
    for (std::size_t k = 0; k < reader.layers_.size(); ++k) {
        const Json::Value layer = reader.wholeLayer(k);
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
