/*
 * Lists the equinoxes and solstices that the engine finds for the target between the two bounds,
 * one row per event. The engine's (date, kind) pairs go one by one into an EventRows collector,
 * with the kind turned into text, and the collector then fills the result.
 */
#include "tablegenerator/output/outputequinoxsolstice.h"

#include "engine/ambrix.h"
#include "tablegenerator/output/eventrows.h"

namespace ambrix::tablegenerator {

OutputEquinoxSolstice::OutputEquinoxSolstice() : OutputDateString("EquinoxSolstice") {}

OutputEquinoxSolstice::~OutputEquinoxSolstice() = default;

std::map<EquinoxSolstice, std::string> OutputEquinoxSolstice::kindTexts()
{
    return {{EquinoxSolstice::VernalEquinox, "VernalEquinox"},
            {EquinoxSolstice::SummerSolstice, "SummerSolstice"},
            {EquinoxSolstice::AutumnalEquinox, "AutumnalEquinox"},
            {EquinoxSolstice::WinterSolstice, "WinterSolstice"}};
}

void OutputEquinoxSolstice::vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                                        NaifIdBody target, const Observer&, const AppliedModel& models,
                                        VectorResultComputation& result) const
{
    const std::map<EquinoxSolstice, std::string> texts = kindTexts();
    // The accuracy is held in seconds but the search takes days: 864 s becomes 0.01 day.
    const ScalarQuantity<double, Day> tolerance(getAccuracy(0).data() / 86400.0, Day());
    // The search runs over the bounds; the table dates serve only the rows built below.
    const auto events = engine.getEquinoxSolstice(bounds.first, bounds.second, target, tolerance, models);
    EventRows rows(*this, dates, false);
    for (const auto& [date, kind] : events)
        rows.add(date, kindText(texts, kind), models);
    rows.appendColumns(result);
    rows.publish(result);
}

} // namespace ambrix::tablegenerator
