#include "astro/solareclipse/centreoffiguremodels.h"

#include "astro/solareclipse/centreofmassmodels.h"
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

void checkInEclipseModels(Ambrix& engine)
{
    engine.checkInModel<SolarEclipseVRTA2021CenterOfMass>("SolarEclipse-VRTA2021-CenterOfMass");
    engine.checkInModel<OccultationVRTA2021CenterOfMass>("Occultation-VRTA2021-CenterOfMass");
    engine.checkInModel<SolarEclipseVRTA2021CenterOfFigure>("SolarEclipse-VRTA2021-CenterOfFigure");
    engine.checkInModel<OccultationVRTA2021CenterOfFigure>("Occultation-VRTA2021-CenterOfFigure");
}

} // namespace internal

} // namespace ambrix
