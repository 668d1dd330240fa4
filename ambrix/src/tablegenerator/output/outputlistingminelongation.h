// The frame of the close-approach listings: for the one observer of the
// table part (of the Earth, not in "LocalCelestiodeticENU"), the minima of
// the elongation of each pair of places that a subclass enumerates
// (Ambrix::getElongationPhenomena sampled every day, the output's accuracy
// as tolerance), each with the apparent magnitudes of both places at the
// minimum (NaN for a place without magnitude model or catalogue magnitude),
// kept when the subclass's filter accepts it, sorted by date. Columns:
// "Date" (default "YMDhms"), "Body-First", "Body-Second" (texts: a star's
// one-word name, a body's code), "Magnitude-First", "Magnitude-Second"
// (numbers), "Elongation" (default "Deg360", the sixth unit). Each row is
// filed under the last row date strictly before its minimum (at the first
// row date: row 0); a minimum before the first row date is dropped. The
// dates of the rows become the table's dates of events. The target is not
// used. Runs on the table generator's thread.
#pragma once

#include "phenomena/extremumphenomena.h"
#include "tablegenerator/outputobserver.h"

#include <array>
#include <tuple>
#include <vector>

namespace ambrix::tablegenerator {

class OutputListingMinElongation : public OutputObserver {
public:
    using Deg360 = ScalarQuantity<double, DegreeRaw<8>>;
    using Minima =
        std::vector<std::tuple<JulianDay<double, TT>, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>;

    // One kept minimum.
    struct Result {
        JulianDay<double, TT> date;
        std::array<Place, 2> places;
        std::array<double, 2> magnitudes;
        Deg360 elongation; // [0, 360)
    };

    OutputListingMinElongation();
    ~OutputListingMinElongation() override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    // Appends the kept minima of every pair and sorts them by date.
    virtual void predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const Observer& observer,
                                         const AppliedModel& models, std::vector<Result>& results) const = 0;
    // Whether a minimum is kept.
    virtual bool filter(const Result& result) const = 0;

    // Searches the minima of one pair and appends those kept.
    void predictSingleTupleOfBodies(Ambrix& engine, const BoundDates& bounds, const std::array<Place, 2>& places,
                                    const Observer& observer, ScalarQuantity<double, Second> accuracy,
                                    const AppliedModel& models, std::vector<Result>& results) const;
    // The records of the minima of one pair, both magnitudes computed before
    // the filter; a magnitude failure other than a missing model or
    // catalogue magnitude passes through.
    void generateResult(Ambrix& engine, const std::array<Place, 2>& places, const Observer& observer,
                        const AppliedModel& models, const Minima& minima, std::vector<Result>& results) const;
    // The six columns and the dates of events.
    void generateColumns(Ambrix& engine, const VectorDates& dates, const AppliedModel& models,
                         const std::vector<Result>& results, VectorResultComputation& result) const;

    // An angle in degrees into [0, 360) (NaN and infinities unchanged).
    static Deg360 reduceDeg360(double degrees);

protected:
    static void sortByDate(std::vector<Result>& results);
};

} // namespace ambrix::tablegenerator
