/*
 * Turns the elongation maxima found by the engine into rows that also tell on which side of the
 * reference body the target stands. The maxima come first, then their dates go out in one query
 * for the position differences, and both lists are read by the same index. sideOf picks the text
 * from the sign of the reduced longitude difference.
 */
#include "tablegenerator/output/outputmaxelongation.h"

#include "engine/ambrix.h"
#include "phenomena/extremumphenomena.h"
#include "tablegenerator/output/eventrows.h"
#include "units/anglereduction.h"

#include <cmath>
#include <vector>

namespace ambrix::tablegenerator {

namespace {

// 180 / pi: the differences are asked for in radians, sideOf takes degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

OutputMaxElongation::OutputMaxElongation()
    : OutputReference({"YMDhms", "Integer", "String", "Deg"}, {}, {"Date", "Body", "Phenomena", "Elongation"})
{
    formatGroupSizes_ = {1, 1, 1, 1};
}

OutputMaxElongation::~OutputMaxElongation() = default;

std::string OutputMaxElongation::sideOf(double longitudeDifferenceDeg)
{
    // 350 becomes -10 and gives west, -190 becomes 170 and gives east; exactly 180 becomes -180,
    // hence west. A non-finite value skips the reduction and goes straight to the sign test.
    const double centred = std::isfinite(longitudeDifferenceDeg)
                               ? reduceIntoCenteredRange(longitudeDifferenceDeg, 360.0)
                               : longitudeDifferenceDeg;
    return centred < 0.0 ? "WestMaximalElongation" : "EastMaximalElongation";
}

void OutputMaxElongation::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                      NaifIdBody target, const Observer& observer, const AppliedModel& models,
                                      VectorResultComputation& result) const
{
    const Unit::eUnit unit = Unit::getUnitFromName(units_.at(3));
    const NaifIdBody reference(reference_);
    // 0.05 day is 72 minutes: a satellite can circle its planet within days, so daily samples
    // could step over maxima.
    const double step = Ambrix::isSatelliteOfPlanet(target, reference) ? 0.05 : 1.0;
    const auto events = engine.getElongationPhenomena(
        bounds.first, bounds.second, Place(target), Place(reference), observer, {ElongationPhenomena::Maximum},
        ScalarQuantity<double, Day>(step, Day()), getAccuracy(0), models);
    // Must keep the order and length of events, since differences[i] is read for events[i].
    std::vector<JulianDay<double, TT>> eventDates;
    eventDates.reserve(events.size());
    for (const auto& event : events)
        eventDates.push_back(std::get<0>(event));
    // One date-list query for the sides of all maxima.
    const auto differences =
        engine.getPosDiffDelta(eventDates, Place(target), Place(reference), observer, Radian(), models);
    EventRows rows(*this, dates, true);
    std::vector<ResultCell> elongations;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& [date, kind, elongation] = events[i];
        rows.add(date, bodyCell(target), sideOf(differences[i].template cvalue<0>() * kDegreesPerRadian), models);
        elongations.emplace_back(angleIn(elongation.data(), Unit::eUnit::Deg, unit));
    }
    rows.appendColumns(result);
    result.emplaceBackAngle(elongations, unit, rows.indexes());
    rows.publish(result);
}

} // namespace ambrix::tablegenerator
