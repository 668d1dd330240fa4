/*
 * Formats and throws the error convertDistanceUnit ends in for an unlisted source unit.
 */
#include "base/distanceunit.h"

#include <stdexcept>

namespace ambrix::internal {

void throwUnsupportedDistanceUnit(const char* target, const UnitSignedDistance& source)
{
    // getUnitName may give null, which std::string cannot append, hence the check below.
    const char* name = source.getUnitName();
    throw std::runtime_error(std::string("Unsupported runtime Unit (UnitSignedDistance -> ") + target +
                             ") : sid:" + std::to_string(static_cast<short>(source.getUnit())) + " unit:" +
                             (name ? name : ""));
}

} // namespace ambrix::internal
