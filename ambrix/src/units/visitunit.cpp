/*
 * Raises the errors for a rejected unit identifier and an unsupported storage type; neither
 * function returns.
 */
#include "units/visitunit.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace ambrix::internal {

void throwUnitNotInList(short id, const char* list)
{
    // The unsigned cast catches zero and negatives too: 0 - 1 becomes 65535, above 41.
    if (static_cast<std::uint16_t>(id - 1) > 41)
        throw std::runtime_error("Invalid unit identifier  " + std::to_string(id));
    throw std::runtime_error("Unit " + Unit::getUnitFromId(id) + " is not in the list " + list);
}

} // namespace ambrix::internal

#include "units/convertunitdyntostatic.h"

namespace ambrix::internal {

void throwUnsupportedStorage()
{
    throw std::logic_error("internal error : Unsupported type (function convertUnitDynToStatic)");
}

} // namespace ambrix::internal
