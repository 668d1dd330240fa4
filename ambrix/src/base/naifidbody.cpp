/*
 * Prints a body as its code behind a prefix, for example NAIFID_399.
 */
#include "base/naifidbody.h"

namespace ambrix {

std::ostream& operator<<(std::ostream& stream, const NaifIdBody& body)
{
    return stream << "NAIFID_" << body.getCode();
}

} // namespace ambrix
