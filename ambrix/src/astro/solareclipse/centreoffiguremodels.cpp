/*
 * Keeps the engine lookup, the error text and the configuration key of the centre-of-figure models
 * outside their template, so both families share them. A failed lookup gives an empty optional;
 * the text is thrown later, when getCenterOfMoon finds no place.
 */
#include "astro/solareclipse/centreoffiguremodels.h"

#include "config/configreader.h"
#include "config/configwriter.h"
#include "engine/ambrix.h"

namespace ambrix {

namespace internal {

std::string centerOfFigureMissingMessage(const std::string& vectorName)
{
    return "Center of figure of the Moon (" + vectorName +
           ") is not available in the ephemeris files : Center Of Mass/center of Figure offset vector expressed in "
           "the body fixed frame of the Moon";
}

std::optional<Place> lookUpCenterOfFigure(Ambrix& engine, const std::string& vectorName)
{
    try {
        return engine.getCOMCOFVector(vectorName, NaifIdBody(301));
    } catch (const std::runtime_error&) {
        // Other exception types are not caught and reach finishConfig's caller.
        return std::nullopt;
    }
}

void loadCenterOfFigureName(ConfigReader& reader, std::string& vectorName)
{
    reader.get("COMCOFMoonVectorName", vectorName);
}

void saveCenterOfFigureName(ConfigWriter& writer, const std::string& vectorName)
{
    writer.set("COMCOFMoonVectorName", vectorName);
}

} // namespace internal

} // namespace ambrix
