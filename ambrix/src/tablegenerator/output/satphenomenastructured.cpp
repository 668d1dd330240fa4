#include "tablegenerator/output/satphenomenastructured.h"

namespace ambrix::tablegenerator {

const std::map<std::string, std::string>& satPhenomenaMapUnit()
{
    static const std::map<std::string, std::string> map{
        {"type", "String"},
        {"subType", "String"},
        {"eclipsedBody", "Integer"},
        {"eclipsingBody", "Integer"},
        {"duration", "Minute"},
        {"impactFactor", "Scalar"},
        {"date", "YMDhms"},
        {"S", "Arcsec"},
        {"positionAngle", "Deg360"},
        {"distanceLimbRadiusPlanet", "Scalar"},
        {"distanceLimbAngle", "Arcsec"},
        {"combinedMagnitude", "Scalar"},
        {"deltaCombinedMagnitude", "Scalar"},
        {"dropNormalizedFlux", "Scalar"},
        {"countLocalGreatest", "Scalar"},
    };
    return map;
}

} // namespace ambrix::tablegenerator
