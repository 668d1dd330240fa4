// The reference ellipsoid of a body: equatorial radius (km), flattening, the
// ellipsoid's name ("WGS84" for the Earth's a = 6378.137 km,
// f = 0.0033528106647474805; "BodyFixed" for ellipsoids from ephemeris radii)
// and the body. The polar radius is a - f a. Built by default it holds a NaN
// radius, no name (nullptr) and the smallest 32-bit integer as body.
#pragma once

#include "base/naifidbody.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <limits>

namespace ambrix {

template <class T>
struct CelestiodeticFrameProperty {
    ScalarQuantity<T, Km> equatorialRadius{std::numeric_limits<T>::quiet_NaN(), Km()};
    T flattening{};
    const char* name = nullptr; // a constant text, never owned
    NaifIdBody body{std::numeric_limits<std::int32_t>::min()};

    CelestiodeticFrameProperty() = default;
    CelestiodeticFrameProperty(T radiusKm, T flatteningValue, const char* ellipsoidName, NaifIdBody bodyCode)
        : equatorialRadius(radiusKm, Km()), flattening(flatteningValue), name(ellipsoidName), body(bodyCode)
    {
    }

    // The name, or "" when there is none.
    const char* getName() const noexcept { return name ? name : ""; }
};

} // namespace ambrix
