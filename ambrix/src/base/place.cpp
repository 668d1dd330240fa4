/*
 * Answers questions about a place held as a variant by branching on the index of the alternative
 * in use: index 0 is a plain body, and the others carry their body inside or imply it. Lookup,
 * comparison and conversion all rely on that numbering, so reordering the variant's alternatives
 * means revising each index test here. Text output goes through the stream operator, except that
 * toStringId gives a body as its bare code.
 */
#include "base/place.h"

#include <sstream>
#include <stdexcept>

namespace ambrix {

NaifIdBody Place::getNaifIdBodyNotCentre() const
{
    switch (place_.index()) {
    case 0:
        return std::get<0>(place_);
    case 1:
        return NaifIdBody(399);
    case 2:
        return std::get<2>(place_).ellipsoid.body;
    case 3:
        return std::get<3>(place_).ellipsoid.body;
    case 4:
        return std::get<4>(place_).body;
    // Also reached by a valueless variant, whose index is variant_npos.
    default:
        throw std::bad_variant_access();
    }
}

Place Place::getAtCenterOfBody() const
{
    return Place(getNaifIdBody());
}

void Place::checkStarOrCenterBody(const std::string& prefix) const
{
    if (place_.index() != 0 && !isStar())
        throw std::runtime_error(prefix + "should be a center of body or a star");
}

Place::operator NaifIdBody() const
{
    if (place_.index() != 0)
        throw std::runtime_error("The place " + toString() + " is not a body");
    return std::get<0>(place_);
}

// Places of different kinds are unequal without an error. Two of the same kind compare for index 0
// (by code) and index 1 (by value); other kinds throw.
bool Place::operator==(const Place& other) const
{
    if (place_.index() != other.place_.index())
        return false;
    switch (place_.index()) {
    case 0:
        return std::get<0>(place_).getCode() == std::get<0>(other.place_).getCode();
    case 1:
        return std::get<1>(place_) == std::get<1>(other.place_);
    default:
        throw std::runtime_error("Comparison of two places not supported :" + toString() + " == " +
                                 other.toString());
    }
}

std::string Place::toString() const
{
    std::ostringstream stream;
    stream << *this;
    return stream.str();
}

std::string Place::toStringId() const
{
    if (place_.index() == 0)
        return std::to_string(std::get<0>(place_).getCode());
    return toString();
}

std::ostream& operator<<(std::ostream& stream, const Place& place)
{
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, Place::ConstantVector>)
                stream << " constant vector { " << value.position << " from " << value.body << "}";
            else
                stream << value;
        },
        place.getPlace());
    return stream;
}

} // namespace ambrix
