// A position: one of nine coordinate forms, every component in a run-time
// unit, and the frame in which it is expressed.
//
//  index  form                                   display name / short name
//  0  PosCartesian (x, y, z)                     "Cartesian coordinates (x,y,z)" / "Cartesian"
//  1  PosLonLatDist                              "Spherical coordinates (longitude, latitude, distance)" / "LonLatDist"
//  2  PosDirLonLat, longitude and latitude       "Spherical coordinates (longitude, latitude)" / "LonLat"
//  3  PosDirLonLat, azimuth and elevation        "Azimuthal coordinates (azimuth, elevation)" / "AzEl"
//  4  PosDirLonLat, hour angle and declination   "Spherical coordinates (hour angle, declination)" / "HaDec"
//  5  PosCelestiodetic                           "Celestiodetic coordinates" / "Celestiodetic"
//  6  PosPlanetographic                          "Planetographic coordinates" / "Planetographic"
//  7  plane rectangular (xi, eta)                "plane cartesian coordinates (xi, eta)" / "PlaneCartesian"
//  8  plane azimuthal (rho, azimuth)             "plane azimuthal coordinates (distance, azimuth)" / "PlaneDistAz"
//
// Invariants: forms 4, 5 and 6 exist only in the BodyFixed frame (forms 5 and 6
// are given it by their constructors; form 4 refuses any other frame).
// Conversions are const and return a new position of the same floating type,
// with the source's frame unless stated; which source forms each accepts and
// the texts of its refusals are given with each member below. Angles convert
// by Angle<T>::convertTo, distances by convertDistanceUnit (distanceunit.h),
// one component after the other: the first angle, the second, the distance;
// for the surface forms 5 and 6 the height, the latitude, the longitude. The
// first refused unit in that order is the one reported.
// Everything exists for T = double and long double.
#pragma once

#include "base/frame.h"
#include "base/operatoroutputstream.h"
#include "base/posforms.h"
#include "units/convertunitdyntostatic.h"
#include "units/unittags.h"

#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace ambrix {

namespace internal {

template <class S>
struct RuntimeSpecialize {
    using type = S;
};
template <class T, class U>
struct RuntimeSpecialize<SpecializePosPlaneCartesian<T, U>> {
    using type = SpecializePosPlaneCartesian<T, UnitAngle>;
};
template <class T, class U1, class U2>
struct RuntimeSpecialize<SpecializePosPlaneDistAz<T, U1, U2>> {
    using type = SpecializePosPlaneDistAz<T, UnitAngle, UnitAngle>;
};

} // namespace internal

template <class T>
class Pos {
public:
    using Cartesian = PosCartesian<T, UnitSignedDistance>;
    using LonLatDist = PosLonLatDist<T, UnitAngle, UnitAngle, UnitSignedDistance>;
    using LonLat = PosDirLonLat<T, UnitAngle, UnitAngle, SpecializePosLonLat>;
    using AzEl = PosDirLonLat<T, UnitAngle, UnitAngle, SpecializePosAzEl>;
    using HaDec = PosDirLonLat<T, UnitAngle, UnitAngle, SpecializePosHaDec>;
    using Celestiodetic = PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance>;
    using Planetographic = PosPlanetographic<T, UnitAngle, UnitAngle, UnitSignedDistance>;
    using PlaneCartesian = TupleAngleQuantity<T, UnitAngle, UnitAngle, SpecializePosPlaneCartesian<T, UnitAngle>>;
    using PlaneDistAz = TupleAngleQuantity<T, UnitAngle, UnitAngle, SpecializePosPlaneDistAz<T, UnitAngle, UnitAngle>>;
    using variant_type = std::variant<Cartesian, LonLatDist, LonLat, AzEl, HaDec, Celestiodetic, Planetographic,
                                      PlaneCartesian, PlaneDistAz>;

    Pos(const Cartesian& form, Frame frame) : pos_(form), frame_(frame) {}
    Pos(const LonLatDist& form, Frame frame) : pos_(form), frame_(frame) {}
    Pos(const LonLat& form, Frame frame) : pos_(form), frame_(frame) {}
    Pos(const AzEl& form, Frame frame) : pos_(form), frame_(frame) {}
    // std::logic_error "Can't construct spherical coordinates (hour angle,
    // declination)  in the frame <name>. It could only be constructed in a
    // BodyFixed frame. " unless the frame is BodyFixed; an empty frame fails
    // first with "First frame not initialized".
    Pos(const HaDec& form, Frame frame);
    Pos(const PlaneCartesian& form, Frame frame) : pos_(form), frame_(frame) {}
    Pos(const PlaneDistAz& form, Frame frame) : pos_(form), frame_(frame) {}
    // In the BodyFixed frame.
    explicit Pos(const Celestiodetic& form) : pos_(form), frame_(BodyFixed{}) {}
    explicit Pos(const Planetographic& form) : pos_(form), frame_(BodyFixed{}) {}

    // The same forms given in static units: each component takes the run-time
    // unit of the same identifier (Radian becomes "Rad", Km becomes "Km").
    template <class U>
        requires(!std::is_same_v<U, UnitSignedDistance>)
    Pos(const PosCartesian<T, U>& form, Frame frame)
        : Pos(Cartesian(form.x(), form.y(), form.z(), UnitSignedDistance(static_cast<Unit::eUnit>(U::id))), frame)
    {
    }
    template <class U1, class U2, class U3>
        requires(!std::is_same_v<PosLonLatDist<T, U1, U2, U3>, LonLatDist>)
    Pos(const PosLonLatDist<T, U1, U2, U3>& form, Frame frame) : Pos(toRuntime<LonLatDist>(form), frame)
    {
    }
    template <class U1, class U2, class S>
        requires(!std::is_same_v<U1, UnitAngle> || !std::is_same_v<U2, UnitAngle>)
    Pos(const PosDirLonLat<T, U1, U2, S>& form, Frame frame)
        : Pos(toRuntime<PosDirLonLat<T, UnitAngle, UnitAngle, S>>(form), frame)
    {
    }
    template <class U1, class U2, class S>
        requires(!std::is_same_v<U1, UnitAngle> || !std::is_same_v<U2, UnitAngle>)
    Pos(const TupleAngleQuantity<T, U1, U2, S>& form, Frame frame)
        : Pos(toRuntime<TupleAngleQuantity<T, UnitAngle, UnitAngle, typename internal::RuntimeSpecialize<S>::type>>(
                  form),
              frame)
    {
    }
    template <class U1, class U2, class U3>
        requires(!std::is_same_v<PosCelestiodetic<T, U1, U2, U3>, Celestiodetic>)
    explicit Pos(const PosCelestiodetic<T, U1, U2, U3>& form)
        : Pos(Celestiodetic(toRuntime<PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance>>(form),
                            form.ellipsoid))
    {
    }
    template <class U1, class U2, class U3>
        requires(!std::is_same_v<PosPlanetographic<T, U1, U2, U3>, Planetographic>)
    explicit Pos(const PosPlanetographic<T, U1, U2, U3>& form)
        : Pos(Planetographic(toRuntime<PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance>>(form),
                             form.ellipsoid))
    {
    }

    const variant_type& getPos() const noexcept { return pos_; }
    const Frame& getFrame() const noexcept { return frame_; }
    std::size_t index() const noexcept { return pos_.index(); }

    // Display name and short name of the form of index i (0 to 8).
    static const char* getDisplayName(std::size_t i);
    static const char* getShortName(std::size_t i);

    // Forms 0, 1 and 2 (form 2 as a unit vector in km), then the three
    // components in `unit`; any other form: std::runtime_error "Conversion to
    // cartesian coordinates is not supported".
    Pos convertToCartesian(Unit::eUnit unit) const;
    // Forms 0 to 6; the plane forms fail with "Conversion from plane rectangular
    // coordinates (Xi, Eta)to (Longitude, Latitude) is not supported" or
    // "Conversion from plane azimuthal coordinates (rho, Azimuth)to (Longitude,
    // Latitude) is not supported". Azimuth and elevation give longitude
    // pi/2 - azimuth; hour angle and declination longitude 0 - hour angle.
    Pos convertToLonLat(std::array<Unit::eUnit, 2> units) const;
    // Forms 0 and 1; every other fails with "Conversion from (Longitude,
    // Latitude) or (Azimuth, Elevation) or (Hour angle, Declination) to
    // (Longitude, Latitude, Distance) is not supported".
    Pos convertToLonLatDist(std::array<Unit::eUnit, 3> units) const;
    // Azimuth pi/2 - longitude (not brought into a range before the unit
    // conversion), elevation = latitude; the frame is not examined.
    Pos convertToAzEl(std::array<Unit::eUnit, 2> units) const;
    // Hour angle = -longitude, declination = latitude; BodyFixed frame only
    // (the logic error of the hour-angle constructor).
    Pos convertToHaDec(std::array<Unit::eUnit, 2> units) const;
    // Form 5 only (std::bad_variant_access otherwise): units of the longitude,
    // latitude and height; the ellipsoid is kept, the frame is BodyFixed.
    Pos convertToCelestiodetic(std::array<Unit::eUnit, 3> units) const;
    // Form 6 only, as convertToCelestiodetic.
    Pos convertToPlanetographic(std::array<Unit::eUnit, 3> units) const;
    // Forms 7 and 8; forms 0 to 6 fail through convertCommponentsError.
    Pos convertToPlaneCartesian(Unit::eUnit unit) const;
    Pos convertToPlaneDistAz(std::array<Unit::eUnit, 2> units) const;

    // convertToCartesian("Km") in static km; returns out.
    PosCartesian<T, Km>& getConvertTo(PosCartesian<T, Km>& out) const;
    // convertToLonLat with the unit of U for both components, in the static unit U.
    template <class U>
    PosDirLonLat<T, U, U, SpecializePosLonLat>& getConvertTo(PosDirLonLat<T, U, U, SpecializePosLonLat>& out) const;
    // Form 0 only (std::bad_variant_access otherwise), in km.
    PosCartesian<T, Km> getCartesianKm() const;
    template <class U>
        requires std::is_same_v<U, Km>
    PosCartesian<T, Km> getCartesian() const
    {
        return getCartesianKm();
    }

    // Always throws std::runtime_error "Conversion from <from> to <to> is not supported".
    [[noreturn]] static void convertCommponentsError(const std::string& from, const std::string& to);

    // Plane rectangular to azimuthal: rho = sqrt(xi² + eta²), azimuth =
    // atan2(xi, eta) in (-pi, pi], both in "Rad"; a form already azimuthal is
    // returned unchanged.
    static PlaneDistAz convertComponentsToPlaneDistAz(PlaneCartesian form);
    static PlaneDistAz convertComponentsToPlaneDistAz(PlaneDistAz form) { return form; }
    // Azimuthal to rectangular: xi = sin(azimuth) rho, eta = rho cos(azimuth), in "Rad".
    static PlaneCartesian convertComponentsToPlaneCartesian(PlaneDistAz form);
    static PlaneCartesian convertComponentsToPlaneCartesian(PlaneCartesian form) { return form; }

private:
    template <class Target, class Source>
    static Target toRuntime(const Source& form);

    // Longitude and latitude in radians of forms 0 to 6.
    void getLonLatRadian(T& lon, T& lat) const;

    variant_type pos_;
    Frame frame_;
};

template <class T>
template <class Target, class Source>
Target Pos<T>::toRuntime(const Source& form)
{
    Target result;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((std::tie(result.template value<I>(), result.template unit<I>()) =
              internal::toRuntimeValue<T>(form.template cvalue<I>(), form.template cunit<I>())),
         ...);
    }(std::make_index_sequence<std::tuple_size_v<typename Source::values_type>>{});
    return result;
}

template <class T>
template <class U>
PosDirLonLat<T, U, U, SpecializePosLonLat>& Pos<T>::getConvertTo(PosDirLonLat<T, U, U, SpecializePosLonLat>& out) const
{
    const Pos lonLat = convertToLonLat({static_cast<Unit::eUnit>(U::id), static_cast<Unit::eUnit>(U::id)});
    const LonLat& form = std::get<2>(lonLat.pos_);
    UnitValue<T, U> first{}, second{};
    U tag;
    convertUnitDynToStatic<T, U>(first, tag, form.template cvalue<0>(), form.template cunit<0>());
    convertUnitDynToStatic<T, U>(second, tag, form.template cvalue<1>(), form.template cunit<1>());
    out = PosDirLonLat<T, U, U, SpecializePosLonLat>(first, second);
    return out;
}

// Difference a - b of two directions in degrees of [-180, 180): each input
// component and each difference is brought into [-180, 180) by whole turns
// (the exact remainder; non-finite values unchanged).
template <class T>
TupleAngleQuantity<T, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<T, DegreeRaw<9>, DegreeRaw<9>>>
operator-(const PosDirLonLat<T, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>& a,
          const PosDirLonLat<T, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>& b);

// The form's text, then "[" + short name + ", " + frame name + "]": "( " +
// quantity text + ")" for the forms 0 to 4, 7 and 8, the celestiodetic text
// form "( ( " + components + "), " + ellipsoid name + " )" for 5 and 6. An
// empty frame fails with "Frame not initialized".
template <class T>
std::ostream& operator<<(std::ostream& stream, const Pos<T>& pos);

template <class T, class U1, class U2, class U3>
std::ostream& operator<<(std::ostream& stream, const PosCelestiodetic<T, U1, U2, U3>& pos)
{
    stream << "( " << "( ";
    operatorOutputStream(stream, pos);
    return stream << ")" << ", " << pos.ellipsoid.getName() << " )";
}
template <class T, class U1, class U2, class U3>
std::ostream& operator<<(std::ostream& stream, const PosPlanetographic<T, U1, U2, U3>& pos)
{
    stream << "( " << "( ";
    operatorOutputStream(stream, pos);
    return stream << ")" << ", " << pos.ellipsoid.getName() << " )";
}

extern template class Pos<double>;
extern template class Pos<long double>;

} // namespace ambrix
