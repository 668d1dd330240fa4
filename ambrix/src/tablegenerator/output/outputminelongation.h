// "MinElongation": the local minima of the elongation of the target from the
// reference body ("reference", required), the angle between their directions
// seen by the observer (Ambrix::getElongationPhenomena, sampled every 0.05
// day for a satellite and its planet in either order, else every day). Any
// target place: a star too, whose "Body" cell is its one-word designation
// (another non-body place its printed form). Rows "Date", "Body",
// "Phenomena" ("MinimalElongation"), "Elongation" (default "Deg", any angle
// unit). The structured form writes under "elongation" one object per
// minimum: "angle" (mapUnit "Deg180"), "date" (mapUnit "Iso8601"),
// "firstBody" (the reference's code), "secondBody" (the target's code, or
// its text). The table form publishes the event dates.
#pragma once

#include "tablegenerator/outputreference.h"

#include "phenomena/extremumphenomena.h"

#include <string>
#include <tuple>
#include <vector>

namespace ambrix {
struct FormatStructuredTextJsonOptions;
}

namespace ambrix::tablegenerator {

class OutputMinElongation : public OutputReference {
public:
    using Events =
        std::vector<std::tuple<JulianDay<double, TT>, ElongationPhenomena, ScalarQuantity<double, DegreeRaw<7>>>>;

    OutputMinElongation();
    ~OutputMinElongation() override;
    using OutputBase::generateobsStructured;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    // The array of the events, one object each.
    void generateJson(const FormatStructuredTextJsonOptions& options, Ambrix& engine, const AppliedModel& models,
                      const Events& events, ConfigWriter& value, const Place& target) const;

    // The text of a target that is not a body: a star's one-word designation,
    // else the place's printed form.
    static std::string targetText(Ambrix& engine, const Place& target);

private:
    Events search(Ambrix& engine, const BoundDates& bounds, const Place& target, const Observer& observer,
                  const AppliedModel& models) const;
};

} // namespace ambrix::tablegenerator
