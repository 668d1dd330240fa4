// "MinMaxDistance": the local minima and maxima of the distance from the
// observer to the target (Ambrix::getDistancePhenomena): rows "Date", "Body",
// "Phenomena" ("MinimalDistance", "MaximalDistance"), "Distance" (default
// "Km"; "AU" and "TenMm" accepted). The distance unit is checked before the
// search, so a unit outside those three fails for every span, with or without
// extrema: "Unit <name> is not in the list Km, AU, TenMm". Publishes the
// event dates.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "phenomena/extremumphenomena.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputMinMaxDistance : public OutputObserver {
public:
    OutputMinMaxDistance();
    ~OutputMinMaxDistance() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static std::map<DistancePhenomena, std::string> kindTexts();
    // A distance in km in the unit ("Km" unchanged, "AU" km x 1000 /
    // 1.495978707e11, "TenMm" km / 10000); another unit refused as above.
    static double convertDistance(double km, Unit::eUnit unit);
    // The refusal of a unit that is not one of the three.
    static void checkDistanceUnit(Unit::eUnit unit);
};

} // namespace ambrix::tablegenerator
