// Between the decoded table request and the computation of its outputs: the
// output defaults, the table's target, the observer of every part and the walk
// over parts and outputs in request order.
//
// Observers: a body code in the part's frame; a place on the Earth's WGS84
// ellipsoid (6378.137 km, flattening 0.0033528106647474805, body 399) from a
// celestiodetic record (longitude and latitude in degrees, altitude in km, each
// text a whole number, blanks around allowed) or a GeoJSON point; an
// observatory code; a fixed vector (km, in the record's own frame) from a body.
// Failures (std::runtime_error):
//   "In the section\n<part as JSON, ending with a line end>\n'frame' and 'observer' are missing. 'id' is present\n"
//   "In the section\n<part as JSON>\n'id' is missing. An observer is present \n"
//   "observer::body should be 399", "celestiodeticFrame should be 'WGS84'",
//   "The value of 'longitude' ('latitude', 'altitude') of the observer is not a finite number: '<text>'"
// and those of the frame names and of the star identifiers. The frame name is
// resolved before the numbers are read.
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "tablegenerator/configtablegenerator.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace ambrix::tablegenerator {

class GeneratorBase {
public:
    using Step = std::function<void(std::optional<Place>, const Observer&, const OutputBase&)>;

    // Outputs without "timescale" take the date request's, outputs without
    // "models" a copy of "defaultModels".
    static void setDefaultsForOutput(ConfigTableGenerator& request);

    // The target (first "id" or "starid"), then for every part its observer and
    // for every output the progress line "    processing the output '<type>' ...",
    // the step and an empty line; an empty line after each part. Each line end
    // flushes. A failure leaves at once.
    static void processTable(const ConfigTableGenerator::SingleTable& table, const Step& step,
                             std::ostream& diagnostics);

    static Observer validateOptionalObserver(const ConfigTableGenerator::PartTable& part, bool hasTarget);
    static Observer validateObserver(const ConfigTableGenerator::Location& location);
    static Observer getObserver(const std::string& frame, const ConfigTableGenerator::CelestiodeticObserver& record);
    static Observer getObserver(ConfigReader& reader);
};

// Throws std::runtime_error "In the section\n" + the part as JSON + "\n" + message + "\n".
[[noreturn]] void throwExceptionPartTable(const std::string& message, const ConfigTableGenerator::PartTable& part);

} // namespace ambrix::tablegenerator
