/*
 * Lists occultations of catalogue stars by the configured bodies: it takes the stars from the
 * engine for one magnitude limit, searches each usable star against each body through the base
 * class, and sorts the records by date.
 */
#include "tablegenerator/output/outputlistingstellaroccultation.h"

#include "data/starnamedata.h"
#include "engine/ambrix.h"

namespace ambrix::tablegenerator {

OutputListingStellarOccultation::~OutputListingStellarOccultation() = default;

void OutputListingStellarOccultation::loadConfig(ConfigReader& reader)
{
    OutputBase::loadConfig(reader);
    // The members are assigned after both reads have succeeded, so a missing limit does not leave
    // a new body list with the old limit.
    std::vector<std::int32_t> occulting;
    reader.get("occulting", occulting);
    double limit = 0.0;
    reader.get("magnitudeLimit", limit);
    occulting_ = std::move(occulting);
    magnitudeLimit_ = limit;
}

void OutputListingStellarOccultation::saveConfig(ConfigWriter& writer) const
{
    OutputBase::saveConfig(writer);
    writer.set("occulting", occulting_);
    writer.set("magnitudeLimit", magnitudeLimit_);
}

void OutputListingStellarOccultation::predictAllTupleOfBodies(Ambrix& engine, const BoundDates& bounds,
                                                              const Observer& observer, const AppliedModel& models,
                                                              std::vector<Result>& results) const
{
    const ScalarQuantity<double, Second> accuracy = accuracy_;
    for (const StarNameData& star : engine.getStarNameData(magnitudeLimit_)) {
        if (!engine.getStarPosData(star.starId))
            continue;
        const Place occulted(star.starId);
        for (const std::int32_t code : occulting_)
            predictSingleTupleOfBodies(engine, bounds, occulted, Place(NaifIdBody(code)), observer, accuracy, models,
                                       results);
    }
    // The loops run star by star, so without this sort the records would not follow time across
    // stars.
    sortByDate(results);
}

} // namespace ambrix::tablegenerator
