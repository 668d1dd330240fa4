// What the structured phenomenon objects of the two satellite outputs
// ("SatPhenomenaPrediction", "SatMutualPhenomenaPrediction") share: the
// key-to-unit map of fifteen keys, each key's format starting as the default
// format of its unit (a request's "mapUnit" or "mapFormat" replaces the whole
// map and must name all fifteen keys), and the object of one event.
#pragma once

#include "config/configwriter.h"
#include "tablegenerator/outputbase.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

// "type", "subType" String; "eclipsedBody", "eclipsingBody" Integer;
// "duration" Minute; "impactFactor" Scalar; "date" YMDhms; "S" Arcsec;
// "positionAngle" Deg360; "distanceLimbRadiusPlanet" Scalar;
// "distanceLimbAngle" Arcsec; "combinedMagnitude", "deltaCombinedMagnitude",
// "dropNormalizedFlux", "countLocalGreatest" Scalar.
const std::map<std::string, std::string>& satPhenomenaMapUnit();

// The object of one event with every value: "date" through the unit key
// "date"; "S" and "positionAngle" (the plane position, radians) through their
// unit keys; "combinedMagnitude" with its key's format; "visibility";
// "distanceLimb" holding "radiusPlanet" (format of "distanceLimbRadiusPlanet")
// and "angle" (radians, unit key "distanceLimbAngle"). Event is
// SatPlanetPhenomenaEvent<JulianDay<double, TT>> or SatMutualPhenomenaEvent.
template <class Event>
ConfigWriter satPhenomenonEventJson(const OutputBase& output, const FormatStructuredTextJsonOptions& options,
                                    const Event& event, Ambrix& engine, const AppliedModel& models);

} // namespace ambrix::tablegenerator
