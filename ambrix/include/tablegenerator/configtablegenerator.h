// The records of a table request document and their reading and writing.
//
// Top level: "defaultModels" (array of texts) and "aliasModels" (object), both
// required; the dates ("setDate", or "startDate", "step" and "countStep" or
// "endDate"); "outputFormat" (required); "table" (required): "content" (the
// list of parts), and "id" (array of NAIF codes) or "starid" (array of star
// identifier texts), never both and never empty; the first element is the
// table's target.
// A part: "output" (array of output objects, each made by its "type"); an
// optional "frame" which then requires "observer", one of five forms tried in
// this order: an object with "observatoryCode"; a GeoJSON Point feature (an
// object with "geometry"); an object with "fixedGeometricPosition" (three km),
// "body" and "frame"; an integer (a body code); an object with "longitude" and
// "body", "latitude", "altitude" (texts) and "celestiodeticFrame".
//
// Reading follows the layers of the reader (the last layer holding a key wins;
// a record comes whole from one layer). A standard runtime error inside a
// record or an array of records gains "-> in array: <key>", innermost first.
// Own messages: "Only one of 'id' or 'starid' could be specified (not both)",
// "The list '<id|starid>' of the table is empty", " key 'observer' is missing",
// " key 'longitude' is missing in 'observer' ". Writing gives a document that
// reads back into the same records.
#pragma once

#include "config/configreader.h"
#include "config/configwriter.h"
#include "format/geojson.h"
#include "tablegenerator/configoutputformat.h"
#include "tablegenerator/configtablegeneratordates.h"
#include "tablegenerator/outputbase.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

// The date records (StartDate, Step, SetDate, RangeDate, ConfigDate) come from
// ConfigTableGeneratorDateRecords, OutputFormat from ConfigTableGeneratorOutputFormat.
struct ConfigTableGenerator : ConfigTableGeneratorDateRecords, ConfigTableGeneratorOutputFormat {
    // The request's model selection.
    struct Models {
        // "defaultModels": the names applied to every output without "models".
        std::vector<std::string> defaultModels;
        // "aliasModels": alias name to the names it stands for.
        std::map<std::string, std::vector<std::string>> aliasModels;
    };

    struct CelestiodeticObserver {
        int body = 0;
        std::string longitude; // degrees, as text
        std::string latitude;  // degrees, as text
        std::string altitude;  // km, as text
        std::string celestiodeticFrame;
    };

    struct ObsCodeObserver {
        std::string observatoryCode;
    };

    struct FixedGeometricObserver {
        int body = 0;
        std::array<double, 3> fixedGeometricPosition{}; // km
        std::string frame;
    };

    struct Location {
        std::optional<int> body;
        std::optional<CelestiodeticObserver> celestiodetic;
        std::optional<ObsCodeObserver> observatoryCode;
        std::optional<GeoJsonGeometryPoint> geoJsonPoint;
        std::optional<FixedGeometricObserver> fixedGeometric;
        std::string frame;
    };

    struct PartTable {
        std::vector<std::shared_ptr<OutputBase>> outputs;
        std::optional<Location> location;

        static const std::string& getTypeAsName(const std::shared_ptr<OutputBase>& output)
        {
            return output->getTypeName();
        }
    };

    struct SingleTable {
        std::vector<PartTable> content;
        std::optional<std::vector<int>> id;
        std::optional<std::vector<std::string>> starid;
    };

    SingleTable table;
    Models models;
    OutputFormat outputFormat;
    ConfigDate configDate;

    // Everything but the table.
    void loadConfigWithOutTable(ConfigReader& reader);
    void loadConfigWithOutTable(ConfigWriter& writer) const;
};

// Reads "defaultModels" (array of texts, required) and "aliasModels" from the
// request reader. "aliasModels" is gathered from every layer that holds it
// (none: "getConfigReader(): missing key 'aliasModels'"); an alias defined in
// several layers takes the list of the highest-priority one, so the engine
// configuration's aliases hide the request's of the same name.
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::Models& models);
// Writes "defaultModels" (array) and "aliasModels" (object of arrays).
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::Models& models);

ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::CelestiodeticObserver& observer);
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::ObsCodeObserver& observer);
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::FixedGeometricObserver& observer);
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::Location& location);
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::PartTable& part);
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator::SingleTable& table);
ConfigReader& operator>>(ConfigReader& reader, ConfigTableGenerator& request);

ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::CelestiodeticObserver& observer);
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::ObsCodeObserver& observer);
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::FixedGeometricObserver& observer);
// std::bad_optional_access when the location holds no observer form.
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::Location& location);
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::PartTable& part);
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator::SingleTable& table);
ConfigWriter& operator<<(ConfigWriter& writer, const ConfigTableGenerator& request);

} // namespace ambrix::tablegenerator
