/*
 * Lists the Moon's phases between the two bounds as dated rows. vcompute does the work: it makes
 * one engine search over the span, adds a row for each phase in the order the engine returns them,
 * then writes the columns and publishes the dates. vcomputeobs ends in the same method, so both
 * entry points give the same rows.
 */
#include "tablegenerator/output/outputmoonphase.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

namespace ambrix::tablegenerator {

OutputMoonPhase::OutputMoonPhase() : OutputDateString("MoonPhase") {}

OutputMoonPhase::~OutputMoonPhase() = default;

std::map<MoonPhase, std::string> OutputMoonPhase::kindTexts()
{
    return {{MoonPhase::NewMoon, "NewMoon"},
            {MoonPhase::FirstQuarter, "FirstQuarter"},
            {MoonPhase::FullMoon, "FullMoon"},
            {MoonPhase::LastQuarter, "LastQuarter"}};
}

void OutputMoonPhase::vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                               const AppliedModel& models, VectorResultComputation& result) const
{
    const std::map<MoonPhase, std::string> texts = kindTexts();
    // The accuracy is in seconds but the search takes days: 86.4 s would become 0.001 day.
    const ScalarQuantity<double, Day> tolerance(getAccuracy(0).data() / 86400.0, Day());
    const auto phases = engine.getMoonPhase(bounds.first, bounds.second, tolerance, models);
    EventRows rows(*this, dates, false);
    for (const auto& [date, phase] : phases)
        rows.add(date, kindText(texts, phase), models);
    rows.appendColumns(result);
    rows.publish(result);
}

void OutputMoonPhase::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody,
                                  const Observer&, const AppliedModel& models, VectorResultComputation& result) const
{
    vcompute(engine, dates, bounds, models, result);
}

} // namespace ambrix::tablegenerator
