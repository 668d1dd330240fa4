// The centre-of-figure Moon models ("SolarEclipse-VRTA2021-CenterOfFigure",
// "Occultation-VRTA2021-CenterOfFigure"): the point displaced from the Moon's
// centre of mass by a constant vector (km) fixed in the Moon's body-fixed
// frame, read from the ephemeris files under the name of the key
// "COMCOFMoonVectorName" (required).
//
// finishConfig asks the engine for the vector (Ambrix::getCOMCOFVector, body
// 301) and keeps the place it returns; a std::runtime_error of the lookup
// (no ephemeris provider, no such constant) is dropped and the earlier state
// kept, so a missing vector is not an error of the configuration: it is
// reported by getCenterOfMoon, std::runtime_error
// "Center of figure of the Moon (<name>) is not available in the ephemeris
// files : Center Of Mass/center of Figure offset vector expressed in the body
// fixed frame of the Moon". Immutable after finishConfig.
#pragma once

#include "astro/solareclipse/occultationmodel.h"
#include "astro/solareclipse/solareclipsemodel.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace internal {

// The message of a centre of figure that the ephemeris files do not hold.
std::string centerOfFigureMissingMessage(const std::string& vectorName);
// The centre of figure named vectorName from the engine, or nothing when the
// lookup fails with a std::runtime_error.
std::optional<Place> lookUpCenterOfFigure(Ambrix& engine, const std::string& vectorName);
void loadCenterOfFigureName(ConfigReader& reader, std::string& vectorName);
void saveCenterOfFigureName(ConfigWriter& writer, const std::string& vectorName);

} // namespace internal

// The behaviour shared by the two centre-of-figure models, over their family.
template <class Family>
class CenterOfFigureModel : public Family {
public:
    void loadConfig(ConfigReader& reader) override { internal::loadCenterOfFigureName(reader, vectorName); }
    void finishConfig(Ambrix& engine) override
    {
        if (std::optional<Place> found = internal::lookUpCenterOfFigure(engine, vectorName))
            centerOfFigure = std::move(found);
    }
    void saveConfig(ConfigWriter& writer) const override { internal::saveCenterOfFigureName(writer, vectorName); }
    Place getCenterOfMoon() const override
    {
        if (!centerOfFigure)
            throw std::runtime_error(internal::centerOfFigureMissingMessage(vectorName));
        return *centerOfFigure;
    }

protected:
    std::optional<Place> centerOfFigure;
    std::string vectorName;
};

class SolarEclipseVRTA2021CenterOfFigure : public CenterOfFigureModel<SolarEclipseModel> {
};

class OccultationVRTA2021CenterOfFigure : public CenterOfFigureModel<OccultationModel> {
};

} // namespace ambrix
