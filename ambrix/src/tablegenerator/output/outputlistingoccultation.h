// The frame of the occultation listings: one occultation search per pair
// (occulted place, occulting body) that a subclass enumerates, for the one
// observer of the table part over its span, each occultation kept as a
// Result, laid out as the event columns "P1-Date" (default "YMDhms"),
// "Occulting", "Occulted" (texts) and "Magnitude-Occulted" (a number), or
// written as the structured array "occultation".
//
// An observer on the ground (an observatory code or a celestiodetic
// position) gets the local search and the Sun-up filter (eraseIfSunUp); any
// other observer of the Earth the Earth-wide search on WGS84, unfiltered.
// Each event is filed under the last row date strictly before its P1 (at the
// first row date: row 0); a P1 before the first row date lies outside the
// table and is dropped. The P1 dates of the rows become the table's dates of
// events. The structured keys: "date" ("Iso8601"), "duration" ("Minute"),
// "bodiesElongation" ("Arcmin"), "occulting" {"body", "illuminatedFraction"
// ("Scalar"), "solarElongation" ("Deg360")}, "occulted" {"body", "name" for
// a named star, "magnitude" as a plain number, null when there is none}.
// The search's errors pass through; a record without P1, greatest phase or
// P4 fails with "map::at". Runs on the table generator's thread.
#pragma once

#include "astro/solareclipse/occultationrecords.h"
#include "tablegenerator/outputobserver.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ambrix {
struct FormatStructuredTextJsonOptions;
}

namespace ambrix::tablegenerator {

class OutputListingOccultation : public OutputObserver {
public:
    using Deg360 = ScalarQuantity<double, DegreeRaw<8>>;

    // One listed occultation.
    struct Result {
        JulianDay<double, TT> date;             // P1
        Place occulted;
        Place occulting;
        double magnitude;                       // of the occulted place at P1; NaN without one
        double illuminatedFraction;             // of the occulting body at the greatest phase
        ScalarQuantity<double, Minute> duration; // P1 to P4
        Deg360 solarElongation;                 // of the occulting body, greatest phase
        Deg360 bodiesElongation;                // greatest phase
    };

    OutputListingOccultation();
    ~OutputListingOccultation() override;

    using OutputBase::generateobsStructured;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;

    // Appends the records of every pair, in the subclass's order.
    virtual void predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const Observer& observer,
                                         const AppliedModel& models, std::vector<Result>& results) const = 0;

    // Searches one pair and appends one record per occultation kept, in
    // the engine's order.
    void predictSingleTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const Place& occulted,
                                    const Place& occulting, const Observer& observer,
                                    ScalarQuantity<double, Second> accuracy, const AppliedModel& models,
                                    std::vector<Result>& results) const;

    // Removes the occultations with the Sun at -0.1 rad or higher at both P1
    // and P4, or the occulted place at 0.1 rad or lower at both (airless
    // elevations of the contact data); a NaN elevation never passes its
    // test. The others keep their order.
    template <class Data>
    static void eraseIfSunUp(std::vector<Occultation<JulianDay<double, TT>, Data>>& occultations)
    {
        constexpr double sunUp = -0.1, objectLow = 0.1;
        const auto rejected = [](const Occultation<JulianDay<double, TT>, Data>& occultation) {
            const Data& p1 = occultation.events.at(EclipseEvent::P1).second;
            const Data& p4 = occultation.events.at(EclipseEvent::P4).second;
            const bool sunIsUp = elevation(p1.sun) >= sunUp && elevation(p4.sun) >= sunUp;
            const bool objectIsLow = elevation(p1.occultedBody) <= objectLow && elevation(p4.occultedBody) <= objectLow;
            return sunIsUp || objectIsLow;
        };
        occultations.erase(std::remove_if(occultations.begin(), occultations.end(), rejected), occultations.end());
    }

    // The four columns and the dates of events.
    void generateColumns(Ambrix& engine, const VectorDates& dates, const AppliedModel& models,
                         const std::vector<Result>& results, VectorResultComputation& result) const;
    // value becomes the array of the records, one object each.
    void generateJson(const FormatStructuredTextJsonOptions& options, Ambrix& engine, const AppliedModel& models,
                      const std::vector<Result>& results, ConfigWriter& value) const;

    // The elevation (rad) of a body record.
    static double elevation(const OccultationEventBodyData& body) { return body.azEl.template cvalue<1>(); }

protected:
    // Sorts the records by P1 (isEarlierListingDate).
    static void sortByDate(std::vector<Result>& results);
};

} // namespace ambrix::tablegenerator
