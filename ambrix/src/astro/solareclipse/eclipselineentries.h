// The ground-line searches the engine's eclipse and occultation entries
// build, and the central-limit record they return.
#pragma once

#include "astro/solareclipse/distancegreatarc.h"
#include "astro/solareclipse/eclipselines.h"

#include <cmath>
#include <limits>
#include <optional>

namespace ambrix {

// The ground-line search of an Earth-wide solar eclipse: the Sun as source,
// the applied solar-eclipse model's centre of the Moon as occulting body
// (failing as AppliedModel::getSafeSolarEclipse and the model do).
EclipseLineSearch<SolarEclipseSearch> createInstanceSolarEclipseLineSearch(
    Ambrix& engine, const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
    ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
    const AppliedModel& models);

// The ground-line search of an Earth-wide occultation of occulted by
// occulting, an occulting Moon (301) replaced by the applied occultation
// model's centre of the Moon (failing as AppliedModel::getSafeOccultation does).
OccultationLineSearch createInstanceOccultationLineSearch(
    Ambrix& engine, const Place& occulted, const Place& occulting,
    const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
    ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
    const AppliedModel& models);

// The central-limit quantities at t of a search built with a step of 0: the
// speed is measured between the central points at t and one second later,
// or one second earlier when t plus one second is past the record's C2.
template <class Search>
EclipseCentralLimit computeEclipseCentralLimit(const EclipseLineSearch<Search>& search, JulianDay<double, TT> t)
{
    EclipseCentralLimit result;
    result.centralPosition = search.computeUmbraCentralPosition(t);
    const ScalarQuantity<double, Second> second(1.0, Second());
    JulianDay<double, TT> other = t + second;
    const auto& events = search.getEclipse().events;
    const auto c2 = events.find(EclipseEvent::C2);
    if (c2 != events.end() && other > c2->second.first)
        other = t - second;
    const GroundPoint next = search.computeUmbraCentralPosition(other);
    auto [north, south] = search.computeUmbraNorthSouthPosition(t);
    result.northPosition = std::move(north);
    result.southPosition = std::move(south);
    result.width = search.computeUmbraWidth(t, result.centralPosition);
    result.speed = distanceGreatArc(result.centralPosition, next).data();
    return result;
}

} // namespace ambrix
