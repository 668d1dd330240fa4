// What a computation aims at or looks from: one of seven alternatives, in
// this fixed order:
//   0 NaifIdBody         the centre of a body
//   1 ObservatoryCode    an observatory on the Earth (body 399)
//   2 PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>
//                        a point on a body's ellipsoid; the body is the ellipsoid's
//   3 the same in long double
//   4 Place::ConstantVector  a fixed vector from the centre of a body
//   5 StarId             a catalogue star by its identifier
//   6 StarPosData        a star by its catalogue data
// Places are plain values; no constructor validates its argument. Failures:
// std::runtime_error with the texts below, std::bad_variant_access for the
// body of a star place.
#pragma once

#include "base/naifidbody.h"
#include "base/observatorycode.h"
#include "base/pos.h"
#include "base/starid.h"
#include "base/starposdata.h"

#include <ostream>
#include <string>
#include <variant>

namespace ambrix {

class Place {
public:
    // A fixed vector from the centre of body, in any coordinate form and frame.
    struct ConstantVector {
        NaifIdBody body;
        Pos<double> position;
    };

    using variant_type =
        std::variant<NaifIdBody, ObservatoryCode, PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>,
                     PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>, ConstantVector, StarId,
                     StarPosData>;

    Place(NaifIdBody body) : place_(body) {}
    Place(const ObservatoryCode& code) : place_(code) {}
    Place(const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>& position) : place_(position) {}
    Place(const PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>& position)
        : place_(position)
    {
    }
    Place(const Pos<double>& position, NaifIdBody body) : place_(ConstantVector{body, position}) {}
    Place(const StarId& star) : place_(star) {}
    Place(const StarPosData& star) : place_(star) {}

    const variant_type& getPlace() const noexcept { return place_; }
    std::size_t index() const noexcept { return place_.index(); }

    // The body: the code, 399 for an observatory code (no provider is
    // consulted), the ellipsoid's body, the vector's body; a star throws
    // std::bad_variant_access. A body place is answered inline (the position
    // road asks it of every observer and target).
    NaifIdBody getNaifIdBody() const
    {
        if (const NaifIdBody* body = std::get_if<0>(&place_)) [[likely]]
            return *body;
        return getNaifIdBodyNotCentre();
    }
    // observatory code, celestiodetic, constant vector
    bool isPosNotAtCenter() const noexcept { return place_.index() >= 1 && place_.index() <= 4; }
    // observatory code, celestiodetic
    bool isPosCelestiodetic() const noexcept { return place_.index() >= 1 && place_.index() <= 3; }
    // constant vector
    bool isPosFixedGeometric() const noexcept { return place_.index() == 4; }
    bool isStar() const noexcept { return place_.index() == 5 || place_.index() == 6; }
    // A body place of getNaifIdBody().
    Place getAtCenterOfBody() const;
    // The celestiodetic position (an observatory code resolved through the
    // data manager) is getPosCelestiodetic of data/placeposition.h.
    // Passes for a body centre or a star; otherwise std::runtime_error
    // prefix + "should be a center of body or a star" (no separator added).
    void checkStarOrCenterBody(const std::string& prefix) const;
    // The code of a body place; otherwise std::runtime_error
    // "The place " + toString() + " is not a body".
    explicit operator NaifIdBody() const;

    // Different alternatives are unequal; body codes and observatory codes
    // compare by value; any other pair of the same alternative throws
    // std::runtime_error "Comparison of two places not supported :" + left + " == " + right.
    bool operator==(const Place& other) const;
    bool operator!=(const Place& other) const { return !(*this == other); }

    // The text form; toStringId gives the decimal code alone for a body place.
    std::string toString() const;
    std::string toStringId() const;

private:
    // getNaifIdBody of the alternatives other than a body place.
    NaifIdBody getNaifIdBodyNotCentre() const;

    variant_type place_;
};

// "NAIFID_<code>"; "ObservatoryCode_<code>"; the celestiodetic text form;
// " constant vector { " + position + " from NAIFID_<code>}"; the star texts.
std::ostream& operator<<(std::ostream& stream, const Place& place);

} // namespace ambrix
