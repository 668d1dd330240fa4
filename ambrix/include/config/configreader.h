// The layered JSON configuration reader through which every configurable class
// reads itself.
//
// A ConfigReader is a stack of JSON documents (layers). Layer 0 has the lowest
// priority, the last layer the highest: a keyed read (get, getSingle, contains,
// getAnyValueAsString) takes a key's whole value from the last layer holding it,
// with no merging of nested members and no fallback to a lower layer when the
// value found has the wrong JSON type. getConfigReader(key) instead gathers the
// key's value from every layer holding it, in layer order, so the precedence
// carries over into the sub-reader. pushFront slides default documents beneath
// all layers.
//
// Documents are JSON with comments ("//" and "/* */") allowed and dropped; text
// after the root value is ignored; a key repeated in one object keeps its last
// value; nesting is limited to 1000 levels. Numbers are read with a point as
// decimal separator: the process must keep the classic global C++ locale
// (reading refuses to run under another decimal point rather than misread).
//
// Typed decoding (decode) checks the JSON type of every value before converting
// it; a wrong type fails with
//   "invalid type in the Json (should be: <type>)\n key = <path>, value = <styled value>"
// and a record read inside another record appends "-> in array: <key>" to the
// message of any standard runtime error of its own reads, innermost key first.
//
// Failures are exceptions: std::runtime_error with the texts below, the file
// error of openAndRead, std::out_of_range for index checks, and JsonCpp's own
// Json::LogicError where a layer is an array or a scalar but an object is needed.
// Const operations only read the layers and may run on several threads at once.
//
// The documents of the layers are shared, never changed once read: a copied
// reader, a sub-reader and a record being decoded refer to the same document
// rather than to a copy of it. A table request's long date list (the string
// array "value" of the top-level "setDate") is read from the text without a
// JSON value per date where the text allows it; reads see the same values.
#pragma once

#include "base/matrix.h"
#include "config/textlist.h"

#include <json/json.h>

#include <array>
#include <cstddef>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ambrix {

class ConfigWriter;
class ConfigReader;

namespace internal::configmessages {
// "ConfigReader::get(): missing key '<key>'"
std::string missingKey(const char* key);
// "invalid type in the Json (should be: <typeName>)\n key = <path>, value = <styled value>"
std::string invalidType(const std::string& typeName, const std::string& path, const Json::Value& value);
// <inner> directly followed by "-> in array: <path>"
std::string inArray(const std::string& inner, const std::string& path);
} // namespace internal::configmessages

namespace internal::configdecode {
// Whether decode has an overload of its own for T (a scalar, a vector, a
// fixed-size array, three numbers); every other T is a record.
template <class T>
struct HasOwnDecode : std::false_type {};
template <>
struct HasOwnDecode<bool> : std::true_type {};
template <>
struct HasOwnDecode<std::string> : std::true_type {};
template <>
struct HasOwnDecode<int> : std::true_type {};
template <>
struct HasOwnDecode<unsigned int> : std::true_type {};
template <>
struct HasOwnDecode<double> : std::true_type {};
template <>
struct HasOwnDecode<VectorND<double, 3>> : std::true_type {};
template <>
struct HasOwnDecode<TextList> : std::true_type {};
template <class U>
struct HasOwnDecode<std::vector<U>> : std::true_type {};
template <class U, std::size_t N>
struct HasOwnDecode<std::array<U, N>> : std::true_type {};
template <class T>
inline constexpr bool isRecord = !HasOwnDecode<T>::value;
template <class T>
struct VectorElement {
    using type = void;
};
template <class U>
struct VectorElement<std::vector<U>> {
    using type = U;
};
} // namespace internal::configdecode

// Reads the members of the reader (getKeyNames order) into map: an absent entry
// is value-initialised first, then read with get under its name. Entries whose
// names the reader does not hold keep their values.
template <class T>
ConfigReader& operator>>(ConfigReader& reader, std::map<std::string, T>& map);

class ConfigReader {
public:
    ConfigReader() = default;
    explicit ConfigReader(Json::Value value);

    // Replaces all layers by the one document of the file; a file that cannot be
    // opened or read, or that is not valid JSON, leaves the layers as they were.
    ConfigReader& loadFromFile(const std::string& path);

    // Inserts copies of all layers of other, in their order, below the existing ones.
    void pushFront(const ConfigReader& other);

    // The value of key from every layer holding it, in layer order.
    // Fails with "getConfigReader(): missing key '<key>'" when no layer holds it.
    ConfigReader getConfigReader(const std::string& key) const;
    ConfigReader operator[](const std::string& key) const { return getConfigReader(key); }

    // Element index of the array in the first layer, as a one-layer reader.
    // Fails with "invalid index for the JSON array" when index >= its size.
    ConfigReader getConfigReader(unsigned int index) const;
    ConfigReader operator[](unsigned int index) const { return getConfigReader(index); }

    // Follows the keys from the first (lowest-priority) layer that holds the first
    // key, and from that layer alone; later layers are not tried.
    // Fails with "getConfigReaderPath(): missing key '<key where the walk stopped>'".
    ConfigReader getConfigReaderPath(const std::vector<std::string>& path) const;

    // Whether some layer holds the whole path.
    bool containsPath(const std::vector<const char*>& path) const;

    // Member names of all layers: layer 0's in JsonCpp's order (ascending bytes,
    // a prefix before the longer name), then each later layer's new names.
    std::vector<std::string> getKeyNames() const;

    // The key's value from the last layer holding it, in JsonCpp's styled form
    // (tab indentation, one line end at the end).
    // Fails with "Missing key '<key>' in the Json content".
    std::string getAnyValueAsString(const std::string& key) const;

    // Decodes the key's value from the last layer holding it into target
    // (optional targets: see getSingle). Fails with "ConfigReader::get(): missing
    // key '<key>'" when no layer holds it. Several pairs are read left to right;
    // the first failure ends the call, earlier targets keeping their new values.
    template <class T, class... Rest>
    void get(const char* key, T& target, Rest&&... rest) const;

    // Like get, but absence gives false and leaves target untouched.
    template <class T>
    bool getSingle(const char* key, T& target) const;

    // An optional target is never missing: when a layer holds key its value is
    // decoded into a fresh T stored in target; always returns true. A failing
    // decode leaves target unchanged.
    template <class T>
    bool getSingle(const char* key, std::optional<T>& target) const;

    // Whether some layer is an object holding key; other layers are skipped.
    template <class Key>
    bool contains(const Key& key) const
    {
        for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
            if (layer->value->isObject() && layer->value->isMember(key))
                return true;
        return false;
    }

    // Whether the first layer is an object; std::out_of_range without layers.
    bool isObject() const;
    // The first layer as text (JsonCpp asString); std::out_of_range without layers.
    std::string asString() const;
    // Whether the first layer is an array; std::out_of_range without layers.
    bool isArray() const;
    // The number of elements of the first layer (JsonCpp size: 0 for a
    // scalar, the member count of an object); std::out_of_range without layers.
    std::size_t size() const;

    // Checked conversion of one JSON value; the message names typeName and path.
    template <class T>
    static T decodeWithFunction(const Json::Value& value, std::function<bool(const Json::Value&)> check,
                                std::function<T(const Json::Value&)> convert, std::string path,
                                std::string typeName);

    // Scalars: "bool", "string", "int" (whole numbers in the 32-bit range, also
    // when written 2.0 or 1e3), "unsigned int", "double" (every JSON number).
    // JSON null, texts of digits and booleans-as-numbers are refused.
    static void decode(const Json::Value& value, bool& target, std::string path);
    static void decode(const Json::Value& value, std::string& target, std::string path);
    static void decode(const Json::Value& value, int& target, std::string path);
    static void decode(const Json::Value& value, unsigned int& target, std::string path);
    static void decode(const Json::Value& value, double& target, std::string path);

    // Any array ("json array"); the vector is emptied after the check, so a
    // failing element leaves the elements decoded before it.
    template <class T>
    static void decode(const Json::Value& value, std::vector<T>& target, std::string path);
    // An array of texts, as std::vector<std::string> reads it (the same
    // messages), into one buffer.
    static void decode(const Json::Value& value, TextList& target, std::string path);

    // An array of exactly N elements ("json array of size N").
    template <class T, std::size_t N>
    static void decode(const Json::Value& value, std::array<T, N>& target, std::string path);

    // Three numbers, through the fixed-size form ("json array of size 3").
    static void decode(const Json::Value& value, VectorND<double, 3>& target, std::string path)
    {
        decode(value, target.values, std::move(path));
    }

    // Records, maps and output columns: an object ("json object"), read by the
    // target's operator>>(ConfigReader&, T&) from a one-layer reader.
    template <class T>
    static void decode(const Json::Value& value, T& target, std::string path);

    friend std::istream& operator>>(std::istream& stream, ConfigReader& reader);
    friend void readStrictObject(std::istream& stream, ConfigReader& reader, const std::string& source);
    friend std::ostream& operator<<(std::ostream& stream, const ConfigReader& reader);
    friend ConfigWriter& operator<<(ConfigWriter& writer, const ConfigReader& reader);
    friend ConfigWriter& operator>>(ConfigWriter& writer, ConfigReader& reader);

private:
    // A parsed document, shared by the readers that read it (configreader.cpp).
    struct Document;
    // A layer: the document's root or a value inside it.
    struct Layer {
        std::shared_ptr<const Document> document;
        const Json::Value* value = nullptr;
    };

    ConfigReader(std::shared_ptr<const Document> document, const Json::Value* value);
    static Layer ownLayer(Json::Value value);
    // A parsed request whose root["setDate"]["value"] is the empty array
    // standing for the date list read from the text (texts cut at ends).
    static Layer ownLayer(Json::Value root, std::string texts, std::vector<std::size_t> ends);

    // The member key of the last layer holding it, or nullptr; layer names
    // the layer it was found in.
    const Json::Value* findMember(const char* key, const Layer*& layer) const;

    // The date list read out of the tree: whether value (of layer's document)
    // stands for it, whether value is it or holds it, its strings, and a whole
    // copy of value with the list in its place.
    static bool isOutOfTree(const Layer& layer, const Json::Value& value);
    static bool holdsOutOfTree(const Layer& layer, const Json::Value& value);
    static void copyOutOfTree(const Layer& layer, std::vector<std::string>& target);
    static void copyOutOfTree(const Layer& layer, TextList& target);
    static Json::Value whole(const Layer& layer, const Json::Value& value);
    // Layer k as one JSON value, the date list in its place.
    Json::Value wholeLayer(std::size_t k) const;

    // decode for a value of layer's document: records read in place (no copy
    // of their object); the values that hold the date list read from it.
    template <class T>
    static void decodeIn(const Layer& layer, const Json::Value& value, T& target, std::string path);
    template <class T>
    static void decodeRecordIn(const Layer& layer, const Json::Value& value, T& target, std::string path);

    std::vector<Layer> layers_;
};

// Parses the rest of the stream as one JSON document and appends it as the new
// last layer. A syntax error throws "invalid JSON format: " followed by the
// parser's report (line, column, text) and appends nothing.
std::istream& operator>>(std::istream& stream, ConfigReader& reader);

// Reads a table request or an engine configuration: the rest of the stream as
// one JSON object, appended as the new last layer. Comments are allowed and
// dropped; everything else beyond strict JSON (RFC 8259) is refused: text after
// the object (a second document included), a key repeated in one object,
// trailing commas, numbers with a leading zero. A syntax error throws
// "invalid JSON format: " followed by the parser's report (line, column, text)
// and "in '<source>'"; a document that is not an object throws
// "invalid JSON format: the document is not a JSON object\nin '<source>'".
// Nothing is appended on failure. source names the document (a file path).
void readStrictObject(std::istream& stream, ConfigReader& reader, const std::string& source);

// Reads each stream in list order: the last stream gives the highest layer.
void operator>>(std::vector<std::reference_wrapper<std::istream>>& streams, ConfigReader& reader);

// For each layer: "Json::Value:", then one line "<name> : <value>" per member
// (ascending names, JsonCpp's default writer), then an empty line. A layer that
// is not an object is printed as one value after "Json::Value:".
std::ostream& operator<<(std::ostream& stream, const ConfigReader& reader);

// ---------------------------------------------------------------------------

template <class T, class... Rest>
void ConfigReader::get(const char* key, T& target, Rest&&... rest) const
{
    static_assert(sizeof...(Rest) % 2 == 0, "ConfigReader::get takes key and target pairs");
    if (!getSingle(key, target))
        throw std::runtime_error(internal::configmessages::missingKey(key));
    if constexpr (sizeof...(Rest) > 0)
        get(std::forward<Rest>(rest)...);
}

template <class T>
bool ConfigReader::getSingle(const char* key, T& target) const
{
    const Layer* layer = nullptr;
    const Json::Value* member = findMember(key, layer);
    if (member == nullptr)
        return false;
    decodeIn(*layer, *member, target, std::string(key));
    return true;
}

template <class T>
void ConfigReader::decodeIn(const Layer& layer, const Json::Value& value, T& target, std::string path)
{
    using namespace internal::configdecode;
    if (holdsOutOfTree(layer, value)) {
        if (isOutOfTree(layer, value)) {
            if constexpr (std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, TextList>) {
                copyOutOfTree(layer, target);
                return;
            }
        } else if constexpr (isRecord<T>) {
            decodeRecordIn(layer, value, target, std::move(path));
            return;
        }
        // Any other read of the list, or of what holds it, as from the whole tree.
        decode(whole(layer, value), target, std::move(path));
        return;
    }
    if constexpr (isRecord<T>) {
        decodeRecordIn(layer, value, target, std::move(path));
    } else if constexpr (!std::is_void_v<typename VectorElement<T>::type> &&
                         isRecord<typename VectorElement<T>::type>) {
        // An array of records, each read in place (as the vector form of decode).
        using U = typename VectorElement<T>::type;
        decodeWithFunction<bool>(
            value, [](const Json::Value& v) { return v.isArray(); }, [](const Json::Value&) { return true; }, path,
            "json array");
        target.clear();
        target.reserve(value.size());
        for (const Json::Value& element : value) {
            U item{};
            decodeIn(layer, element, item, path);
            target.push_back(std::move(item));
        }
    } else {
        decode(value, target, std::move(path));
    }
}

template <class T>
void ConfigReader::decodeRecordIn(const Layer& layer, const Json::Value& value, T& target, std::string path)
{
    decodeWithFunction<bool>(
        value, [](const Json::Value& v) { return v.isObject(); }, [](const Json::Value&) { return true; }, path,
        "json object");
    ConfigReader reader(layer.document, &value);
    try {
        reader >> target;
    } catch (const std::runtime_error& inner) {
        throw std::runtime_error(internal::configmessages::inArray(inner.what(), path));
    }
}

template <class T>
bool ConfigReader::getSingle(const char* key, std::optional<T>& target) const
{
    T value{};
    if (getSingle(key, value))
        target = std::move(value);
    return true;
}

template <class T>
T ConfigReader::decodeWithFunction(const Json::Value& value, std::function<bool(const Json::Value&)> check,
                                   std::function<T(const Json::Value&)> convert, std::string path,
                                   std::string typeName)
{
    if (!check(value))
        throw std::runtime_error(internal::configmessages::invalidType(typeName, path, value));
    return convert(value);
}

template <class T>
void ConfigReader::decode(const Json::Value& value, std::vector<T>& target, std::string path)
{
    decodeWithFunction<bool>(
        value, [](const Json::Value& v) { return v.isArray(); }, [](const Json::Value&) { return true; }, path,
        "json array");
    target.clear();
    target.reserve(value.size());
    for (const Json::Value& element : value) {
        if constexpr (std::is_same_v<T, std::string>) {
            // A string element's text taken as it is (long lists of dates).
            const char* begin = nullptr;
            const char* end = nullptr;
            if (element.isString() && element.getString(&begin, &end)) {
                target.emplace_back(begin, end);
                continue;
            }
        }
        T item{};
        decode(element, item, path);
        target.push_back(std::move(item));
    }
}

template <class T, std::size_t N>
void ConfigReader::decode(const Json::Value& value, std::array<T, N>& target, std::string path)
{
    decodeWithFunction<bool>(
        value, [](const Json::Value& v) { return v.isArray() && v.size() == N; },
        [](const Json::Value&) { return true; }, path, "json array of size " + std::to_string(N));
    for (std::size_t k = 0; k < N; ++k)
        decode(value[static_cast<Json::ArrayIndex>(k)], target[k], path);
}

template <class T>
void ConfigReader::decode(const Json::Value& value, T& target, std::string path)
{
    decodeWithFunction<bool>(
        value, [](const Json::Value& v) { return v.isObject(); }, [](const Json::Value&) { return true; }, path,
        "json object");
    ConfigReader reader(value);
    try {
        reader >> target;
    } catch (const std::runtime_error& inner) {
        // Only standard runtime errors gain the enclosing key; out-of-range
        // (unsupported key), logic and JsonCpp errors pass unchanged.
        throw std::runtime_error(internal::configmessages::inArray(inner.what(), path));
    }
}

template <class T>
ConfigReader& operator>>(ConfigReader& reader, std::map<std::string, T>& map)
{
    for (const std::string& name : reader.getKeyNames()) {
        T& entry = map[name];
        reader.get(name.c_str(), entry);
    }
    return reader;
}

} // namespace ambrix
