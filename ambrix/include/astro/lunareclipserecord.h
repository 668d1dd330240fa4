// The record of one lunar eclipse returned by Ambrix::getLunarEclipse
// (astro/lunareclipse.cpp): an eclipse of Ambrix::searchLunarEclipse with its
// contacts keyed by kind; and the texts under which the output columns print
// the lunar-eclipse kinds, contacts and phases.
#pragma once

#include "astro/lunareclipse.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <map>
#include <utility>

namespace ambrix {

// One lunar eclipse; Date is JulianDay<double, TT>.
template <class Date>
struct LunarEclipse {
    LunarEclipseType type;
    LunarEclipseCharacteristics characteristics;
    // One entry per contact found, the greatest eclipse included, ordered by
    // the contact's number; of a kind listed twice by the search the first
    // listed is kept.
    std::map<LunarEclipseEvent, std::pair<Date, LunarEclipseEventData>> events;
    // The duration (minutes) of each phase the type has: penumbral for every
    // type, partial for types 2 and 3, total for type 3.
    std::map<LunarEclipsePhase, ScalarQuantity<double, Minute>> phaseDurations;
};

// "PenumbralEclipse", "PartialEclipse", "TotalEclipse",
// "TotalPenumbralEclipse"; "" for a value outside 1 to 4.
const char* toString(LunarEclipseType type);
// "P1", "U1", "U2", "greatest", "U3", "U4", "P2" (the last outer contact is
// P2); "" for a value outside 0 to 6.
const char* toString(LunarEclipseEvent event);
// "penumbral", "partial", "total"; "" for a value outside 0 to 2.
const char* toString(LunarEclipsePhase phase);

} // namespace ambrix
