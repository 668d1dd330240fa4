/*
 * Builds one Json document in memory, by key or as a whole, and writes it out as indented text.
 * The keyed operations here refuse a null key, while the vector and array forms replace the whole
 * document. The reader operators exchange the document with a ConfigReader as a single layer.
 */
#include "config/configwriter.h"

#include "base/exceptions.h"
#include "base/fileutils.h"

#include <memory>
#include <stdexcept>

namespace ambrix {

namespace {

// Only the vector forms of set give a null key a meaning (the whole document).
void requireKey(const char* key)
{
    if (key == nullptr)
        throw internalError("ConfigWriter: null key");
}

} // namespace

// JsonCpp adds an absent key as null and turns a null document into an object, so the returned
// reference can be assigned at once.
Json::Value& ConfigWriter::member(const char* key)
{
    requireKey(key);
    return document_[key];
}

void ConfigWriter::set(const std::vector<ConfigWriter>& writers)
{
    // Built apart, so that document_ stays intact while writers is read, even if this writer is
    // one of them.
    Json::Value array(Json::arrayValue);
    for (const ConfigWriter& writer : writers)
        array.append(writer.document_);
    document_ = std::move(array);
}

void ConfigWriter::setNull(const char* key)
{
    member(key) = Json::Value(Json::nullValue);
}

void ConfigWriter::remove(const char* key)
{
    requireKey(key);
    document_.removeMember(key);
}

void ConfigWriter::saveToFile(const std::string& path) const
{
    openAndWrite(path, [this](std::ostream& stream) { stream << *this; });
}

std::ostream& operator<<(std::ostream& stream, const ConfigWriter& writer)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    const std::unique_ptr<Json::StreamWriter> jsonWriter(builder.newStreamWriter());
    jsonWriter->write(writer.document_, &stream);
    stream << std::endl;
    return stream;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigReader& reader)
{
    if (reader.layers_.size() > 1)
        throw std::runtime_error("ConfigReader contains several Json values");
    // clear empties an object or array but keeps its type: an object becomes {} and not null.
    if (reader.layers_.empty())
        writer.document_.clear();
    else
        writer.document_ = reader.wholeLayer(0);
    return writer;
}

ConfigWriter& operator>>(ConfigWriter& writer, ConfigReader& reader)
{
    reader.layers_.push_back(ConfigReader::ownLayer(std::move(writer.document_)));
    // The moved-from value is not relied on; the writer ends as a null document, ready for new
    // keys.
    writer.document_ = Json::Value(Json::nullValue);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const std::array<std::string, 2>& texts)
{
    Json::Value array(Json::arrayValue);
    for (const std::string& text : texts)
        array.append(text);
    writer.document_ = std::move(array);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const std::array<double, 3>& numbers)
{
    Json::Value array(Json::arrayValue);
    for (const double number : numbers)
        array.append(number);
    writer.document_ = std::move(array);
    return writer;
}

} // namespace ambrix
