// The record of one solar eclipse handed to the outputs (SolarEclipse), for
// the whole Earth (EventData = EclipseEventData) or one observer
// (EclipseEventDataLocal), and its making from a search result: the contacts
// keyed by code, the first listed contact of a code kept.
#pragma once

#include "astro/solareclipse/eclipsesearchsteps.h"
#include "astro/solareclipse/solareclipse.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

template <class Date, class EventData>
struct SolarEclipse {
    // 1 to 7 Earth-wide, 8 to 10 for one observer; never 0.
    SolarEclipseType type = SolarEclipseType::None;
    // Magnitude at the greatest phase; obscuration NaN Earth-wide.
    SolarEclipseCharacteristics characteristics;
    // The contacts found, one per code, the greatest phase always among them.
    std::map<EclipseEvent, std::pair<Date, EventData>> events;
    // Minutes; 0 when a bounding contact is missing.
    SolarEclipseDurations durations;
    EclipsePhysicalData physicalData;
};

// The record of one search result.
template <class EventData>
SolarEclipse<JulianDay<double, TT>, EventData>
makeSolarEclipse(const SolarEclipseResult<std::tuple<EclipseEvent, JulianDay<double, TT>, EventData>>& result)
{
    SolarEclipse<JulianDay<double, TT>, EventData> record;
    record.type = std::get<0>(result);
    record.characteristics = std::get<2>(result);
    record.events = internal::firstPerCodeEvents(std::get<1>(result));
    record.durations = std::get<3>(result);
    record.physicalData = std::get<4>(result);
    return record;
}

} // namespace ambrix
