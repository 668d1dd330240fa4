/*
 * Lists occultations between bodies given by code: it reads two code lists, searches each pair of
 * different codes through the base class, and sorts the collected records by date.
 */
#include "tablegenerator/output/outputlistingssbodiesoccultation.h"

#include "engine/ambrix.h"

namespace ambrix::tablegenerator {

OutputListingSSBodiesOccultation::~OutputListingSSBodiesOccultation() = default;

void OutputListingSSBodiesOccultation::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    // Both lists are read into locals first, so a failed read of the second leaves the two members
    // as they were.
    std::vector<std::int32_t> occulting, occulted;
    reader.get("occulting", occulting);
    reader.get("occulted", occulted);
    occulting_ = std::move(occulting);
    occulted_ = std::move(occulted);
}

void OutputListingSSBodiesOccultation::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("occulting", occulting_);
    writer.set("occulted", occulted_);
}

void OutputListingSSBodiesOccultation::predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds,
                                                               const Observer& observer, const AppliedModel& models,
                                                               std::vector<Result>& results) const
{
    const ScalarQuantity<double, Second> accuracy = accuracy_;
    // With occulting {301, 299} and occulted {299, 499}, the searches are 299 and 499 behind 301,
    // then 499 behind 299; the pair 299 with 299 is skipped.
    for (const std::int32_t occulting : occulting_)
        for (const std::int32_t occulted : occulted_) {
            if (occulted == occulting)
                continue; // a body cannot occult itself
            predictSingleTupleOfBodies(engine, bounds, Place(NaifIdBody(occulted)), Place(NaifIdBody(occulting)),
                                       observer, accuracy, models, results);
        }
    sortByDate(results);
}

} // namespace ambrix::tablegenerator
