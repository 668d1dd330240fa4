// The key-to-unit map of the structured phenomenon objects that the two
// satellite outputs ("SatPhenomenaPrediction", "SatMutualPhenomenaPrediction")
// share: fifteen keys, each key's format starting as the default format of its
// unit. A request's "mapUnit" or "mapFormat" replaces the whole map and must
// name all fifteen keys.
#pragma once

#include <map>
#include <string>

namespace ambrix::tablegenerator {

// "type", "subType" String; "eclipsedBody", "eclipsingBody" Integer;
// "duration" Minute; "impactFactor" Scalar; "date" YMDhms; "S" Arcsec;
// "positionAngle" Deg360; "distanceLimbRadiusPlanet" Scalar;
// "distanceLimbAngle" Arcsec; "combinedMagnitude", "deltaCombinedMagnitude",
// "dropNormalizedFlux", "countLocalGreatest" Scalar.
const std::map<std::string, std::string>& satPhenomenaMapUnit();

} // namespace ambrix::tablegenerator
