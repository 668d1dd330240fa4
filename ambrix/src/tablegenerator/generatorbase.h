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
//
// A place that cannot exist is refused (checkGeodeticPlace), already when the
// request is read: a latitude outside [-90, 90] degrees, a longitude whose
// magnitude exceeds 1e6 degrees (ever larger values lose the digits of their
// fraction: near 1e16 none is left), an altitude below minus the WGS84 polar radius
// (6356.752314245179 km, under the Earth's centre). A place far above the
// surface (a spacecraft) is legal. Messages:
//   "The latitude of the observer must lie in [-90, 90] degrees: '<value>'"
//   "The longitude of the observer must not exceed 1e6 degrees in magnitude: '<value>'"
//   "The altitude of the observer lies below the centre of the Earth (under -6356.752314245179 km): '<value>'"
// where <value> is the request's text (for a GeoJSON point the shortest decimal
// form of its number, the height in metres followed by " m").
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

    // One number of a celestiodetic record: the whole text as a finite number,
    // blanks around allowed; field names it in the refusal.
    static double readObserverNumber(const std::string& text, const char* field);
    // The refusals of impossible places above; the texts are those of the
    // message (the request's own writing of each value).
    static void checkGeodeticPlace(double longitudeDeg, double latitudeDeg, double altitudeKm,
                                   const std::string& longitudeText, const std::string& latitudeText,
                                   const std::string& altitudeText);
    // The record's three numbers read and checked.
    static void checkGeodeticPlace(const ConfigTableGenerator::CelestiodeticObserver& record);
    // A GeoJSON point's coordinates checked.
    static void checkGeodeticPlace(const GeoJsonGeometryPoint& point);
};

// Throws std::runtime_error "In the section\n" + the part as JSON + "\n" + message + "\n".
[[noreturn]] void throwExceptionPartTable(const std::string& message, const ConfigTableGenerator::PartTable& part);

} // namespace ambrix::tablegenerator
