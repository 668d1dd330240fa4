// The ground lines of an occultation cut by sky brightness: each point of a
// line that is cut is classed night, twilight or daylight by the Sun's
// airless elevation at the point, at the date the line passes there; the
// line is cut into maximal runs of one class, each run closed with the first
// point of the next class so that consecutive pieces join without a gap.
#pragma once

#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/eclipselines.h"
#include "base/observer.h"
#include "base/posforms.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace ambrix {

inline OccultationLineLight OccultationLineSearch::findSkyBrightness(double e)
{
    if (std::isfinite(e)) {
        while (e >= 180.0)
            e -= 360.0;
        while (e < -180.0)
            e += 360.0;
    }
    if (e <= -18.0)
        return OccultationLineLight::Night;
    if (e <= 0.0)
        return OccultationLineLight::Twilight;
    return OccultationLineLight::Daylight;
}

inline EclipseShadow OccultationLineSearch::getShadowType(OccultationLineType type)
{
    return type == OccultationLineType::Central ? EclipseShadow::Umbra : EclipseShadow::Penumbra;
}

inline void OccultationLineSearch::flushLineIfNotEmpty(OccultationLineType type, LightLineMap& lightLines,
                                                       OccultationLineLight light, std::vector<GroundPoint>& piece,
                                                       std::optional<GroundPoint> point)
{
    if (piece.empty())
        return;
    if (point)
        piece.push_back(std::move(*point));
    lightLines[{getShadowType(type), type, light}].push_back(std::move(piece));
    piece.clear();
}

inline void OccultationLineSearch::cutLines(OccultationLineType type, const DatedLines& lines,
                                            const std::function<OccultationLineLight(const DatedGroundPoint&)>& classify,
                                            LightLineMap& lightLines)
{
    constexpr std::array<OccultationLineLight, 3> kLights{OccultationLineLight::Night, OccultationLineLight::Twilight,
                                                          OccultationLineLight::Daylight};
    for (const DatedLine& line : lines) {
        std::array<std::vector<GroundPoint>, 3> pieces;
        for (const DatedGroundPoint& point : line) {
            const OccultationLineLight light = classify(point);
            const GroundPoint& position = std::get<1>(point);
            for (std::size_t k = 0; k < kLights.size(); ++k) {
                if (kLights[k] == light)
                    pieces[k].push_back(position);
                else
                    flushLineIfNotEmpty(type, lightLines, kLights[k], pieces[k], position);
            }
        }
        for (std::size_t k = 0; k < kLights.size(); ++k)
            flushLineIfNotEmpty(type, lightLines, kLights[k], pieces[k], std::nullopt);
    }
}

// The Sun's elevation (degrees) seen from the ground point of a dated point
// at its date, with the search's models (airless).
inline double occultationLineSunElevation(const OccultationLineSearch& search, const DatedGroundPoint& point)
{
    const Observer ground(internal::groundPlaceOf(std::get<1>(point)), Frame(LocalCelestiodeticENU{}));
    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
    search.getEngine().getPos(std::get<0>(point), Place(NaifIdBody(10)), ground, search.getModels(), azEl);
    return azEl.template cvalue<1>() * 180.0 / std::numbers::pi;
}

inline OccultationLineLight OccultationLineSearch::computeSkyBrightness(const DatedGroundPoint& point) const
{
    return findSkyBrightness(occultationLineSunElevation(*this, point));
}

inline void OccultationLineSearch::computeVisibilityLimits(const OccultationLineType& type, const DatedLines& lines,
                                                           LightLineMap& lightLines) const
{
    cutLines(type, lines, [this](const DatedGroundPoint& point) { return computeSkyBrightness(point); }, lightLines);
}

inline void OccultationLineSearch::computeVisibilityLimits(const EclipseDateStampLines& lines,
                                                           LightLineMap& lightLines) const
{
    for (const auto& [kind, type] : translateType) {
        const auto found = lines.datedLines.find({getShadowType(type), kind});
        if (found != lines.datedLines.end())
            computeVisibilityLimits(type, found->second, lightLines);
    }
}

inline OccultationLines OccultationLineSearch::computeLines()
{
    OccultationLines result;
    EclipseDateStampLines lines = computeDateStampLines();
    computeVisibilityLimits(lines, result.lightLines);
    for (auto& [key, list] : lines.lines)
        result.lines.emplace(std::pair(key.first, translateType.at(key.second)), std::move(list));
    result.areas = std::move(lines.areas);
    return result;
}

} // namespace ambrix
