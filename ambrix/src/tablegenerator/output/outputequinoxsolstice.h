// "EquinoxSolstice": the equinoxes and solstices of the target planet in the
// table's span (Ambrix::getEquinoxSolstice: the Sun's longitude seen from the
// planet at 0, 90, 180 and 270 degrees; an aberration model is required):
// rows "Date" and "EquinoxSolstice" ("VernalEquinox", "SummerSolstice",
// "AutumnalEquinox", "WinterSolstice"). The observer plays no part.
// Publishes the event dates.
#pragma once

#include "tablegenerator/output/outputdatestring.h"

#include "phenomena/equinoxsolstice.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

class OutputEquinoxSolstice : public OutputDateString {
public:
    OutputEquinoxSolstice();
    ~OutputEquinoxSolstice() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static std::map<EquinoxSolstice, std::string> kindTexts();
};

} // namespace ambrix::tablegenerator
