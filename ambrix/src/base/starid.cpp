/*
 * Checks and stores double star identifiers, and gives the star identifier types their comparisons
 * and their text form. The variant's output operator hands over to the operator of whichever type
 * it holds.
 */
#include "base/starid.h"

#include "base/exceptions.h"

#include <algorithm>

namespace ambrix {

WDSStar::WDSStar(const std::string& text)
{
    if (text.size() != 10 && text.size() != 11)
        throw RuntimeError("identifier of the 'Washington Visual Double Star Catalog' should be 10 characters or "
                           "11 characters ('" +
                               text + "')",
                           RuntimeError::StarNotAvailable);
    if (text.size() == 11 && text[0] != 'J')
        throw RuntimeError("identifier of the 'Washington Visual Double Star Catalog' should be 11 characters with "
                           "the prefix J ('" +
                               text + "')",
                           RuntimeError::StarNotAvailable);
    // Taking the last ten characters drops the optional J, so "J00057+4549" and "00057+4549" store
    // the same identifier and compare equal. Only the length and the J are checked, not the digits
    // or the sign.
    std::copy(text.end() - 10, text.end(), identifier_.begin());
}

bool operator==(const HIPStar& a, const HIPStar& b) { return a.number == b.number; }

bool operator==(const TYCStar& a, const TYCStar& b)
{
    return a.tyc1 == b.tyc1 && a.tyc2 == b.tyc2 && a.tyc3 == b.tyc3;
}

bool operator==(const WDSStar& a, const WDSStar& b) { return a.getIdentifier() == b.getIdentifier(); }

bool operator<(const WDSStar& a, const WDSStar& b) { return a.getIdentifier() < b.getIdentifier(); }

std::ostream& operator<<(std::ostream& stream, const HIPStar& star) { return stream << "HIP-" << star.number; }

std::ostream& operator<<(std::ostream& stream, const TYCStar& star)
{
    return stream << "TYC-" << star.tyc1 << "-" << star.tyc2 << "-" << star.tyc3;
}

std::ostream& operator<<(std::ostream& stream, const WDSStar& star)
{
    stream << "WDS-J";
    // The J dropped on construction is written back above. The explicit length means the stored
    // characters need no terminating NUL.
    return stream.write(star.getIdentifier().data(), star.getIdentifier().size());
}

std::ostream& operator<<(std::ostream& stream, const StarId& star)
{
    std::visit(
        [&](const auto& value) {
            // An empty StarId prints nothing; the compile-time test keeps std::monostate, which
            // has no output operator, from being streamed.
            if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
                stream << value;
        },
        star);
    return stream;
}

} // namespace ambrix
