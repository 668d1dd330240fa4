/*
 * Reads a table request from configuration and writes it back under the same keys. The models,
 * dates and output format sit beside "table" in one section, so the shared part is loaded first
 * and the table after it. The observer has five forms under one key; reading picks the form from
 * what the key holds, writing from the member that is set. A missing observer, an ambiguous target
 * or an empty target list is refused with std::runtime_error while reading.
 */
#include "tablegenerator/configtablegenerator.h"

#include "tablegenerator/generatorbase.h"

#include <optional>
#include <stdexcept>

namespace ambrix::tablegenerator {

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::Models& models)
{
    reader.get("defaultModels", models.defaultModels);
    ConfigReader aliases = reader.getConfigReader("aliasModels");
    // Read into a fresh map and then assigned, so aliases already held by models are replaced, not
    // added to.
    std::map<std::string, std::vector<std::string>> aliasModels;
    aliases >> aliasModels;
    models.aliasModels = std::move(aliasModels);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::Models& models)
{
    writer.set("defaultModels", models.defaultModels, "aliasModels", models.aliasModels);
    return writer;
}

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::CelestiodeticObserver& observer)
{
    reader.get("body", observer.body, "longitude", observer.longitude, "latitude", observer.latitude, "altitude",
               observer.altitude, "celestiodeticFrame", observer.celestiodeticFrame);
    return reader;
}

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::ObsCodeObserver& observer)
{
    reader.get("observatoryCode", observer.observatoryCode);
    return reader;
}

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::FixedGeometricObserver& observer)
{
    reader.get("body", observer.body, "fixedGeometricPosition", observer.fixedGeometricPosition, "frame",
               observer.frame);
    return reader;
}

// Fills a local record and assigns it at the end, so a failed read leaves location as it was and a
// successful one has exactly one observer form set. The first matching key decides: an observer
// with both "observatoryCode" and "longitude" is read as an observatory code.
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::Location& location)
{
    ConfigTableGenerator::Location read;
    reader.get("frame", read.frame);
    if (!reader.contains("observer"))
        throw std::runtime_error(" key 'observer' is missing");
    // Opened only to see which keys it has; the value itself is read through reader under
    // "observer".
    const ConfigReader observer = reader.getConfigReader("observer");
    if (observer.contains("observatoryCode")) {
        read.observatoryCode.emplace();
        reader.get("observer", *read.observatoryCode);
    } else if (observer.contains("geometry")) {
        read.geoJsonPoint.emplace();
        reader.get("observer", *read.geoJsonPoint);
        GeneratorBase::checkGeodeticPlace(*read.geoJsonPoint);
    } else if (observer.contains("fixedGeometricPosition")) {
        // From a value-initialised record: clang sees the nested records with
        // member initialisers as not default-constructible inside the class.
        read.fixedGeometric.emplace(ConfigTableGenerator::FixedGeometricObserver{});
        reader.get("observer", *read.fixedGeometric);
    } else {
        int body = 0;
        bool isBody = false;
        // A plain integer, such as 3, names a body and has no keys to test, so it is recognised by
        // trying to read it. The exception is the normal path for a surface observer, which must
        // then have "longitude".
        try {
            reader.get("observer", body);
            isBody = true;
        } catch (const std::runtime_error&) {
            // Not an integer: the surface form is tried.
        }
        if (isBody) {
            read.body = body;
        } else {
            if (!observer.contains("longitude"))
                throw std::runtime_error(" key 'longitude' is missing in 'observer' ");
            read.celestiodetic.emplace(ConfigTableGenerator::CelestiodeticObserver{});
            reader.get("observer", *read.celestiodetic);
            // An impossible place is refused as soon as it is read.
            GeneratorBase::checkGeodeticPlace(*read.celestiodetic);
        }
    }
    location = std::move(read);
    return reader;
}

// "frame" decides whether the part has its own location: with it, "observer" becomes required;
// without it, an "observer" given here is not read.
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::PartTable& part)
{
    reader.get("output", part.outputs);
    std::optional<std::string> frame;
    reader.get("frame", frame);
    // Clears a location left from an earlier read into the same object.
    part.location.reset();
    if (frame) {
        ConfigTableGenerator::Location location;
        reader >> location;
        part.location = std::move(location);
    }
    return reader;
}

// Giving neither list passes here. An empty "id" beside a "starid" fails with the first message,
// since presence is tested before content.
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::SingleTable& table)
{
    reader.get("content", table.content, "id", table.id, "starid", table.starid);
    if (table.id && table.starid)
        throw std::runtime_error("Only one of 'id' or 'starid' could be specified (not both)");
    // The target is the first element of the list given.
    if (table.id && table.id->empty())
        throw std::runtime_error("The list 'id' of the table is empty");
    if (table.starid && table.starid->empty())
        throw std::runtime_error("The list 'starid' of the table is empty");
    return reader;
}

// Leaves table untouched, so that a caller can read the rest of the request apart from it.
void ConfigTableGenerator::loadConfigWithOutTable(ConfigReader& reader)
{
    reader >> models;
    reader >> configDate;
    reader.get("outputFormat", outputFormat);
}

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator& request)
{
    request.loadConfigWithOutTable(reader);
    reader.get("table", request.table);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::CelestiodeticObserver& observer)
{
    writer.set("body", observer.body, "longitude", observer.longitude, "latitude", observer.latitude, "altitude",
               observer.altitude, "celestiodeticFrame", observer.celestiodeticFrame);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::ObsCodeObserver& observer)
{
    writer.set("observatoryCode", observer.observatoryCode);
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::FixedGeometricObserver& observer)
{
    const std::vector<double> position(observer.fixedGeometricPosition.begin(), observer.fixedGeometricPosition.end());
    writer.set("body", observer.body, "fixedGeometricPosition", position, "frame", observer.frame);
    return writer;
}

// Writes the first form found set. In the last branch, value() makes a location without any
// observer form throw.
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::Location& location)
{
    writer.set("frame", location.frame);
    if (location.body)
        writer.set("observer", *location.body);
    else if (location.celestiodetic)
        writer.set("observer", *location.celestiodetic);
    else if (location.observatoryCode)
        writer.set("observer", *location.observatoryCode);
    else if (location.fixedGeometric)
        writer.set("observer", *location.fixedGeometric);
    else
        writer.set("observer", location.geoJsonPoint.value());
    return writer;
}

// Each output writes itself into its own writer through saveConfig, so no pointer in outputs may
// be null. The location goes beside "output" as "frame" and "observer", where the reader looks for
// it.
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::PartTable& part)
{
    std::vector<ConfigWriter> outputs;
    for (const std::shared_ptr<OutputBase>& output : part.outputs) {
        ConfigWriter element;
        output->saveConfig(element);
        outputs.push_back(std::move(element));
    }
    ConfigWriter list;
    list.set(outputs);
    writer.set("output", list);
    if (part.location)
        writer << *part.location;
    return writer;
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::SingleTable& table)
{
    writer.set("content", table.content, "id", table.id, "starid", table.starid);
    return writer;
}

// Despite its name this overload writes: it stores the same entries that the reader overload
// loads, and table is left to the caller.
void ConfigTableGenerator::loadConfigWithOutTable(ConfigWriter& writer) const
{
    writer << models;
    writer << configDate;
    writer.set("outputFormat", outputFormat);
}

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator& request)
{
    request.loadConfigWithOutTable(writer);
    writer.set("table", request.table);
    return writer;
}

} // namespace ambrix::tablegenerator
