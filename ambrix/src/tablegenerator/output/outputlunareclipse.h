// "LunarEclipse": the lunar eclipses of the table's span, one row each
// under the last row date before its greatest phase, 22 columns: "Type",
// "Magnitude", "Penumbral-Radius" and "Umbral-Radius" at the greatest phase
// (any angle unit, default "Deg"), the penumbral, partial and total phase
// durations (unit "Minute" only: "Unit for the duration of the phases of the
// eclipse should be expressed in minutes"; NaN for a phase the eclipse
// lacks), then for P1, U1, U2, greatest, U3, U4 and P2 a date and a flag (1
// when the Moon's centre is at or above the geometric horizon of the place,
// airless; 0 below, for a NaN elevation and for a missing contact), and
// "Visibility": 1 when the Moon is above the horizon at some moment between
// the first and the last contact (one rise-set record over that interval
// with the applied models: always above, or a rising or a setting inside),
// else 0; an eclipse with a single contact takes that contact's flag.
//
// Checks, in order and before any search: the units of the radius and
// duration columns, the target (301, "The target must be located the Moon"),
// the Earth observer (OutputBase::checkParamsEarthObserver), and a place on
// the ground ("The observer should have a celestiodetic position"). The
// search tolerance is the accuracy member (1 s without "accuracy").
//
// The structured form (outputlunareclipsestructured.cpp) writes the same
// eclipses under "lunareclipse", after the same checks: one object per
// eclipse with "type", "magnitude", "radius" ("penumbra", "umbra" at the
// greatest phase, present with it), "events" (each contact the record has:
// "date", "axis", "p", "Sun", "Moon", "zenith" as a GeoJSON point,
// "UT1-TT"), "duration" (each phase it has) and "calendarDate"; nothing is
// written as null.
//
// Cut into checks, the search (Search, the engine's entries by default: the
// eclipses, the Moon's elevation and its rise-set record) and the layout of
// its sightings.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "astro/lunareclipserecord.h"
#include "base/execution.h"
#include "phenomena/phenomenastatus.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class OutputLunarEclipse : public OutputObserver {
public:
    using Eclipse = LunarEclipse<JulianDay<double, TT>>;
    using Status = RiseSetStatus<JulianDay<double, TT>>;

    // One eclipse seen from the place: the Moon's airless elevation (radians)
    // at each contact the eclipse has, and the rise-set record of the Moon
    // over the interval of its first and last contact (absent with a single
    // contact).
    struct Sighting {
        Eclipse eclipse;
        std::map<LunarEclipseEvent, double> elevations;
        std::optional<Status> interval;
    };

    struct Search {
        // The eclipses over a span, tolerance in seconds, in the frame.
        std::function<std::vector<Eclipse>(const BoundDates&, ScalarQuantity<double, Second>, const Frame&,
                                           const AppliedModel&)>
            eclipses;
        // The Moon's elevation (radians) seen by the topocentric observer.
        std::function<double(JulianDay<double, TT>, const Observer&, const AppliedModel&)> moonElevation;
        // The Moon's rising and setting record over [first, last].
        std::function<Status(JulianDay<double, TT>, JulianDay<double, TT>, const Observer&,
                             ScalarQuantity<double, Second>, const AppliedModel&)>
            moonRiseSet;
        // With a policy, the eclipses are sighted in blocks on threads (the
        // two functions above then called from several threads at once);
        // without, one after the other on the calling thread.
        std::optional<execution::parallel_policy> policy;
    };
    static Search engineSearch(Ambrix& engine);

    OutputLunarEclipse();
    ~OutputLunarEclipse() override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static void checkParams(NaifIdBody target, const Observer& observer);
    // The unit checks, checkParams and the place check.
    void checkRequest(NaifIdBody target, const Observer& observer) const;
    void compute(const Search& search, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                 const Observer& observer, const AppliedModel& models, VectorResultComputation& result) const;
    // The eclipses with the Moon's elevations and rise-set records.
    std::vector<Sighting> sight(const Search& search, const BoundDates& bounds, const Observer& observer,
                                const AppliedModel& models) const;
    // The 22 columns of the sightings.
    void layout(const VectorDates& dates, const std::vector<Sighting>& sightings, const AppliedModel& models,
                VectorResultComputation& result) const;

    using OutputBase::generateobsStructured;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    using OutputBase::generateStructured;
    // The checks, the eclipses and their trees, set under "lunareclipse".
    void generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds, NaifIdBody target,
                            const Observer& observer, const AppliedModel& models, StructuredWriter& writer) const;
    ConfigWriter generateJsonEclipse(const FormatStructuredTextJsonOptions& options, const Eclipse& eclipse,
                                     Ambrix& engine, const AppliedModel& models) const;

    // 1 for an elevation at or above 0, 0 below and for NaN.
    static int contactVisibility(double elevation);
    // 1 when the record says always above, or holds a rising or a setting
    // ("The phenomena has not been computed for the class RiseSetStatus"
    // when its horizon was not evaluated).
    static int intervalVisibility(const Status& status);

    static const std::map<LunarEclipseType, std::string> maptype;
};

} // namespace ambrix::tablegenerator
