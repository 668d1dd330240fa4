// The searches of lunar eclipses.
// Members of the engine (engine/ambrix.h: class Ambrix derives from LunarEclipseQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/frame.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <map>
#include <tuple>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
enum class LunarEclipseType : std::int32_t;
enum class LunarEclipseEvent : std::int32_t;
enum class LunarEclipsePhase : std::int32_t;
struct LunarEclipseEventData;
struct LunarEclipseCharacteristics;
template <class Date>
struct LunarEclipse;

class LunarEclipseQueries {
public:
    // ---- Lunar eclipses (defined in astro/lunareclipse.cpp; the records in
    // astro/lunareclipse.h). Dates are TT; every position is taken for an
    // observer at the Earth's centre in the given frame, with the caller's
    // models without refraction; the accuracy (s) is the tolerance of every
    // search.

    // The eclipses whose greatest phase (a maximum of the Moon's geocentric
    // elongation from the Sun, sampled every 3.5 days) lies in [t0, t1], in
    // date order: type, contacts (the circumstances of each, greatest eclipse
    // last), magnitude and phase durations (minutes; a phase whose contact was
    // not found gets NaN). The frame must have a rotation into the Earth's
    // BodyFixed frame (GCRF fails with the frame table's error); failures of
    // the queries pass through and end the search.
    std::vector<std::tuple<LunarEclipseType,
                           std::vector<std::tuple<LunarEclipseEvent, JulianDay<double, TT>, LunarEclipseEventData>>,
                           LunarEclipseCharacteristics, std::map<LunarEclipsePhase, ScalarQuantity<double, Minute>>>>
    searchLunarEclipse(JulianDay<double, TT> t0, JulianDay<double, TT> t1, ScalarQuantity<double, Second> accuracy,
                       Frame frame, const AppliedModel& models);
    // The contacts of the eclipse of type whose greatest phase is at tg: each
    // a zero of its contact function within 4 hours before tg (P1, U1, U2) or
    // after it (U3, U4, P2), on one thread per contact when the parallel
    // switch is on and the budget is at least 2; in the order found, then
    // (tg, greatest eclipse). A contact without a sign change in its window is
    // absent; a type outside 1 to 4 gives greatest eclipse alone.
    std::vector<std::tuple<JulianDay<double, TT>, LunarEclipseEvent>>
    getLunarEclipseEvent(JulianDay<double, TT> tg, LunarEclipseType type, ScalarQuantity<double, Second> accuracy,
                         Frame frame, const AppliedModel& models);
    // The eclipses of searchLunarEclipse(t0, t1, accuracy, frame, models) as
    // records (astro/lunareclipserecord.h), one per eclipse in the search's
    // order, the contacts keyed by kind (the first listed of a kind kept);
    // Date is JulianDay<double, TT>. The search's failures pass through.
    template <class Date>
    std::vector<LunarEclipse<Date>> getLunarEclipse(Date t0, Date t1, ScalarQuantity<double, Second> accuracy,
                                                    Frame frame, const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
