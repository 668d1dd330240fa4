// The configuration writer: one JSON document under construction, the
// counterpart of ConfigReader. Every configurable class writes, under the keys
// its reader reads, with set(key, value, key, value, ...): bool, int and
// unsigned int become JSON integers or booleans, double a JSON real, text a JSON
// string, vectors and fixed-size arrays JSON arrays, maps and records (through
// their operator<<(ConfigWriter&, const T&)) objects; an empty optional writes
// nothing.
//
// JsonCpp keeps the members of an object in ascending byte order (a prefix
// before the longer name), and prints them in that order whatever the order of
// the set calls. Printing uses two-space indentation and 17 significant digits
// for reals, with a point as decimal separator whatever the locale. JSON cannot
// carry non-finite numbers: NaN is printed as null (which a double read then
// refuses), +inf as 1e+9999 and -inf as -1e+9999, which JsonCpp 1.9.5's parser
// refuses, so that a document holding an infinity cannot be read back at all.
//
// Keyed operations on a document that is an array or a scalar fail with
// JsonCpp's Json::LogicError.
#pragma once

#include "config/configreader.h"

#include <json/json.h>

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ambrix {

// For each entry in key order: writer.set(key, value).
template <class T>
ConfigWriter& operator<<(ConfigWriter& writer, const std::map<std::string, T>& map);

// The document becomes the JSON array of the two texts / the three numbers.
ConfigWriter& operator<<(ConfigWriter& writer, const std::array<std::string, 2>& texts);
ConfigWriter& operator<<(ConfigWriter& writer, const std::array<double, 3>& numbers);
// The document becomes the JSON array of the three components.
inline ConfigWriter& operator<<(ConfigWriter& writer, const VectorND<double, 3>& vector);

class ConfigWriter {
public:
    // An empty JSON object.
    ConfigWriter() = default;

    // Each key and value pair in order. A failing pair leaves the members written
    // before it in place.
    template <class T, class... Rest>
    void set(const char* key, const T& value, const Rest&... rest)
    {
        static_assert(sizeof...(Rest) % 2 == 0, "ConfigWriter::set takes key and value pairs");
        setOne(key, value);
        if constexpr (sizeof...(Rest) > 0)
            set(rest...);
    }

    // The whole document becomes an array of copies of the writers' documents.
    void set(const std::vector<ConfigWriter>& writers);

    // member key = JSON null.
    void setNull(const char* key);

    // The member key itself, for assigning a JSON value directly
    // (writer["UT1mTT"] = seconds): created when absent, a null document
    // becoming an object; replacing what the member held.
    Json::Value& operator[](const char* key) { return member(key); }

    // Removes member key when present (nothing on a null document).
    void remove(const char* key);

    // Writes the printed document followed by one line end to the file, created
    // or cut to length zero; failures are "Write data" file errors.
    void saveToFile(const std::string& path) const;

    friend std::ostream& operator<<(std::ostream& stream, const ConfigWriter& writer);
    friend ConfigWriter& operator<<(ConfigWriter& writer, const ConfigReader& reader);
    friend ConfigWriter& operator>>(ConfigWriter& writer, ConfigReader& reader);
    friend ConfigWriter& operator<<(ConfigWriter& writer, const std::array<std::string, 2>& texts);
    friend ConfigWriter& operator<<(ConfigWriter& writer, const std::array<double, 3>& numbers);

private:
    void setOne(const char* key, const std::string& value) { member(key) = value; }
    void setOne(const char* key, const char* value) { member(key) = value; }
    void setOne(const char* key, const ConfigWriter& value) { member(key) = value.document_; }
    void setOne(const char* key, bool value) { member(key) = value; }
    void setOne(const char* key, int value) { member(key) = value; }
    void setOne(const char* key, unsigned int value) { member(key) = value; }
    void setOne(const char* key, double value) { member(key) = value; }

    // A null key makes the array the whole document (lists of coordinates).
    template <class T>
    void setOne(const char* key, const std::vector<T>& values)
    {
        if (key == nullptr)
            document_ = toJson(values);
        else
            member(key) = toJson(values);
    }

    template <class T>
    void setOne(const char* key, const std::optional<T>& value)
    {
        if (value)
            setOne(key, *value);
    }

    // Records and maps: an object filled by the value's writer operator.
    template <class T>
    void setOne(const char* key, const T& value)
    {
        member(key) = toJson(value);
    }

    static Json::Value toJson(const std::string& value) { return Json::Value(value); }
    static Json::Value toJson(bool value) { return Json::Value(value); }
    static Json::Value toJson(int value) { return Json::Value(value); }
    static Json::Value toJson(unsigned int value) { return Json::Value(value); }
    static Json::Value toJson(double value) { return Json::Value(value); }
    static Json::Value toJson(const TextList& texts)
    {
        Json::Value array(Json::arrayValue);
        for (const std::string_view text : texts)
            array.append(Json::Value(text.data(), text.data() + text.size()));
        return array;
    }

    // Vectors at any depth, and fixed-size arrays (the counterpart of the
    // reader's "json array of size N"): arrays of the elements in order.
    template <class T>
    static Json::Value toJson(const std::vector<T>& values)
    {
        Json::Value array(Json::arrayValue);
        for (const T& value : values)
            array.append(toJson(value));
        return array;
    }

    template <class T, std::size_t N>
    static Json::Value toJson(const std::array<T, N>& values)
    {
        Json::Value array(Json::arrayValue);
        for (const T& value : values)
            array.append(toJson(value));
        return array;
    }

    template <class T>
    static Json::Value toJson(const T& record)
    {
        ConfigWriter writer;
        writer << record;
        return std::move(writer.document_);
    }

    // The member key, created when absent; a null document becomes an object.
    Json::Value& member(const char* key);

    Json::Value document_{Json::objectValue};
};

// Prints the document with two-space indentation, then one line end, and flushes.
std::ostream& operator<<(std::ostream& stream, const ConfigWriter& writer);

// Copies a one-layer reader into the document; a reader without layers empties
// it. Several layers: "ConfigReader contains several Json values", document kept.
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigReader& reader);

// Moves the document into reader as its new last (highest-priority) layer; the
// writer is left holding JSON null, on which a keyed set starts a new object.
ConfigWriter& operator>>(ConfigWriter& writer, ConfigReader& reader);

// Fills record from the JSON file with reader (which afterwards holds the file's
// document alone) and the record's operator>>(ConfigReader&, T&). The record may
// be partly filled when its reading fails.
template <class T>
void loadConfigFromFile(const std::string& path, T& record, ConfigReader& reader)
{
    reader.loadFromFile(path);
    reader >> record;
}

template <class T>
void loadConfigFromFile(const std::string& path, T& record)
{
    ConfigReader reader;
    loadConfigFromFile(path, record, reader);
}

inline ConfigWriter& operator<<(ConfigWriter& writer, const VectorND<double, 3>& vector)
{
    return writer << vector.values;
}

template <class T>
ConfigWriter& operator<<(ConfigWriter& writer, const std::map<std::string, T>& map)
{
    for (const auto& [key, value] : map)
        writer.set(key.c_str(), value);
    return writer;
}

} // namespace ambrix
