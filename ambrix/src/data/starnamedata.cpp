/*
 * Writes a star's name record to a stream as one line, with its fields in fixed order.
 */
#include "data/starnamedata.h"

namespace ambrix {

std::ostream& operator<<(std::ostream& stream, const StarNameData& star)
{
    return stream << star.name << "(" << star.bayerLatin << "," << star.constellation << "," << star.bayerGreek
                  << "," << star.flamsteed << "," << star.starId << ")";
}

} // namespace ambrix
