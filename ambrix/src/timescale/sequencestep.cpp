/*
 * Builds and throws the errors for refused date sequences, with numbers written independently of
 * the global locale.
 */
#include "timescale/sequencestep.h"

#include "units/unitbase.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix::internal {

namespace {

// Seventeen significant digits tell any two doubles apart, so 0.1 shows as 0.10000000000000001. A
// unit without a name is shown by its number.
std::string stepText(double step, short unitId)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(17);
    text << step;
    const char* name = unitNameOrNull(unitId);
    return text.str() + " " + (name != nullptr ? name : std::to_string(unitId));
}

} // namespace

void throwStepWithEndDate(double step, short unitId)
{
    throw std::runtime_error("The step of a sequence with an end date should be finite and strictly positive (step: " +
                             stepText(step, unitId) + ")");
}

void throwStepNotFinite(double step, short unitId)
{
    throw std::runtime_error("The step of a sequence should be finite (step: " + stepText(step, unitId) + ")");
}

void throwTooManyDates(double count)
{
    // With the default precision of 6, a count of 10000001 would read 1e+07 and look equal to the
    // limit.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(17);
    text << count;
    throw std::runtime_error("A sequence of dates is limited to " + std::to_string(maxSequenceDates) + " dates (" +
                             text.str() + " requested)");
}

} // namespace ambrix::internal
