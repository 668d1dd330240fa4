/*
 * Converts a position between nine coordinate forms held in one variant, changing units on the
 * way. Each conversion switches on the variant index, brings the source to a common intermediate
 * (a Cartesian vector, or longitude and latitude in radians), then converts to the units asked for
 * and builds a new Pos, leaving the source unchanged. getLonLatRadian is the hub for the angular
 * forms, while the two plane forms convert only between each other. Pairs with no conversion
 * throw. The frame is passed on, except for the two ellipsoidal forms, which are rebuilt from
 * their ellipsoid.
 */
#include "base/pos.h"

#include "base/distanceunit.h"
#include "base/exceptions.h"
#include "base/sphericalconversion.h"
#include "units/angleconstants.h"
#include "units/anglereduction.h"

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

// Indexed by the variant index of the position, so the order must match the alternatives of the
// variant: entry 5 is Celestiodetic because std::get<5> yields that form. The plane conversions
// also use entries 7 and 8 directly in their error texts.
constexpr const char* displayNames[] = {"Cartesian coordinates (x,y,z)",
                                        "Spherical coordinates (longitude, latitude, distance)",
                                        "Spherical coordinates (longitude, latitude)",
                                        "Azimuthal coordinates (azimuth, elevation)",
                                        "Spherical coordinates (hour angle, declination)",
                                        "Celestiodetic coordinates",
                                        "Planetographic coordinates",
                                        "plane cartesian coordinates (xi, eta)",
                                        "plane azimuthal coordinates (distance, azimuth)"};

// Same order and length as displayNames. The stream operator prints these names.
constexpr const char* shortNames[] = {"Cartesian",     "LonLatDist",     "LonLat",
                                      "AzEl",          "HaDec",          "Celestiodetic",
                                      "Planetographic", "PlaneCartesian", "PlaneDistAz"};

// Wraps a bare number already in radians as an angle with a run-time unit. The number goes into
// alternative 0 of the value type, the same alternative getLonLatRadian reads back after asking
// for radians.
template <class T>
Angle<T> radianAngle(T value)
{
    return Angle<T>(typename Angle<T>::value_type(std::in_place_index<0>, value), UnitAngle(Unit::eUnit::Rad));
}

// The converted number and the unit attached to it both come from target, so they can't disagree.
// The source unit is needed only for the conversion.
template <class T>
ScalarQuantity<T, UnitSignedDistance> distanceIn(T value, const UnitSignedDistance& source, Unit::eUnit target)
{
    return ScalarQuantity<T, UnitSignedDistance>(convertDistanceUnit(value, source, target),
                                                 UnitSignedDistance(target));
}

} // namespace

// An hour angle is accepted only in a BodyFixed frame. The check also applies to convertToHaDec,
// which builds its result through this constructor and so throws for a position in another frame.
template <class T>
Pos<T>::Pos(const HaDec& form, Frame frame) : pos_(form), frame_(frame)
{
    if (!(frame_ == Frame(BodyFixed{})))
        throw std::logic_error(std::string("Can't construct spherical coordinates (hour angle, declination)  in the "
                                           "frame ") +
                               frame_.getName() + ". It could only be constructed in a BodyFixed frame. ");
}

template <class T>
const char* Pos<T>::getDisplayName(std::size_t i)
{
    // A valueless position has index variant_npos: never read past the table.
    if (i >= std::size(displayNames))
        throw internalError("no coordinate form of index " + std::to_string(i));
    return displayNames[i];
}

template <class T>
const char* Pos<T>::getShortName(std::size_t i)
{
    // A valueless position has index variant_npos: never read past the table.
    if (i >= std::size(shortNames))
        throw internalError("no coordinate form of index " + std::to_string(i));
    return shortNames[i];
}

// Throws on every call, so a switch whose default branch calls it never goes on to use the empty
// form declared before the switch.
template <class T>
void Pos<T>::convertCommponentsError(const std::string& from, const std::string& to)
{
    throw std::runtime_error("Conversion from " + from + " to " + to + " is not supported");
}

// Accepts forms 0 to 2 and throws for the rest. A direction without distance becomes a vector of
// length 1 km, so its components are those of a unit vector only when the unit asked for is the
// kilometre.
template <class T>
Pos<T> Pos<T>::convertToCartesian(Unit::eUnit unit) const
{
    Cartesian cartesian;
    switch (pos_.index()) {
    case 0:
        cartesian = std::get<0>(pos_);
        break;
    case 1:
        convertLonLatDistToCartesian(std::get<1>(pos_), cartesian);
        break;
    case 2:
        convertLonLatToCartesian(std::get<2>(pos_), cartesian);
        break;
    default:
        throw std::runtime_error("Conversion to cartesian coordinates is not supported");
    }
    // Read after the switch because each branch replaces the whole vector, unit included. All
    // three components share this one unit.
    const UnitSignedDistance source = cartesian.getUnit();
    const T x = convertDistanceUnit(cartesian.x(), source, unit);
    const T y = convertDistanceUnit(cartesian.y(), source, unit);
    const T z = convertDistanceUnit(cartesian.z(), source, unit);
    return Pos(Cartesian(x, y, z, UnitSignedDistance(unit)), frame_);
}

// Gives longitude and latitude in radians for forms 0 to 6. It and convertToLonLat call each
// other: the forms sent there must have their own case in that switch, since its default comes
// back here and the two would otherwise recurse without end.
template <class T>
void Pos<T>::getLonLatRadian(T& lon, T& lat) const
{
    switch (pos_.index()) {
    case 0:
        convertCartesianToLonLatRadian(std::get<0>(pos_), lon, lat);
        return;
    case 1:
    case 2:
    case 5:
    case 6: {
        // Asking for radians makes the stored numbers usable directly, with no further unit
        // conversion.
        const Pos lonLat = convertToLonLat({Unit::eUnit::Rad, Unit::eUnit::Rad});
        const LonLat& form = std::get<2>(lonLat.pos_);
        lon = std::get<0>(form.template cvalue<0>());
        lat = std::get<0>(form.template cvalue<1>());
        return;
    }
    case 3: {
        const AzEl& form = std::get<3>(pos_);
        const T az = internal::toRadian<T, UnitAngle>(form.template cvalue<0>(), form.template cunit<0>());
        lat = internal::toRadian<T, UnitAngle>(form.template cvalue<1>(), form.template cunit<1>());
        // Azimuth runs the opposite way to longitude and is offset by a quarter turn: azimuth 90
        // degrees gives longitude 0, and azimuth 0 gives longitude 90 degrees. The result isn't
        // reduced, so azimuth 300 degrees gives -210 degrees.
        lon = AngleConstants<T>::pi / 2 - az;
        return;
    }
    case 4: {
        const HaDec& form = std::get<4>(pos_);
        const T ha = internal::toRadian<T, UnitAngle>(form.template cvalue<0>(), form.template cunit<0>());
        lat = internal::toRadian<T, UnitAngle>(form.template cvalue<1>(), form.template cunit<1>());
        // Hour angle and longitude differ only in sign: an hour angle of 30 degrees gives
        // longitude -30 degrees. convertToHaDec applies the same negation the other way.
        lon = T(0) - ha;
        return;
    }
    case 7:
        throw std::runtime_error(
            "Conversion from plane rectangular coordinates (Xi, Eta)to (Longitude, Latitude) is not supported");
    default:
        throw std::runtime_error(
            "Conversion from plane azimuthal coordinates (rho, Azimuth)to (Longitude, Latitude) is not supported");
    }
}

// Forms that already store a longitude and latitude hand their angles over in their own units,
// avoiding a detour through radians. Any distance, height or ellipsoid is dropped.
template <class T>
Pos<T> Pos<T>::convertToLonLat(std::array<Unit::eUnit, 2> units) const
{
    Angle<T> lon, lat;
    switch (pos_.index()) {
    case 1: {
        const auto& form = std::get<1>(pos_);
        lon = form.getLongitude();
        lat = form.getLatitude();
        break;
    }
    case 2: {
        const auto& form = std::get<2>(pos_);
        lon = form.getFirstAngle();
        lat = form.getSecondAngle();
        break;
    }
    case 5: {
        const auto& form = std::get<5>(pos_);
        lon = form.getLongitude();
        lat = form.getLatitude();
        break;
    }
    case 6: {
        const auto& form = std::get<6>(pos_);
        lon = form.getLongitude();
        lat = form.getLatitude();
        break;
    }
    // Cartesian, AzEl and HaDec positions are worked out in radians here. The plane forms also
    // arrive, and getLonLatRadian throws for them.
    default: {
        T lonRad, latRad;
        getLonLatRadian(lonRad, latRad);
        lon = radianAngle(lonRad);
        lat = radianAngle(latRad);
    }
    }
    // One statement each: the longitude's unit is checked before the latitude's.
    const Angle<T> lonOut = lon.convertTo(units[0]);
    const Angle<T> latOut = lat.convertTo(units[1]);
    return Pos(LonLat(lonOut, latOut), frame_);
}

// Only forms 0 and 1 hold a distance from the origin, so the others throw instead of having a
// distance made up for them. The units are those of longitude, latitude and distance, in that
// order.
template <class T>
Pos<T> Pos<T>::convertToLonLatDist(std::array<Unit::eUnit, 3> units) const
{
    Angle<T> lon, lat;
    T dist;
    UnitSignedDistance distUnit;
    switch (pos_.index()) {
    case 0: {
        const Cartesian& c = std::get<0>(pos_);
        T lonRad, latRad;
        convertCartesianToLonLatRadian(c, lonRad, latRad);
        lon = radianAngle(lonRad);
        lat = radianAngle(latRad);
        // The length is in the unit of the components: (3, 4, 0) km gives 5 km. A zero vector
        // gives distance 0 with both angles 0.
        dist = std::sqrt(c.x() * c.x() + c.y() * c.y() + c.z() * c.z());
        distUnit = c.getUnit();
        break;
    }
    case 1: {
        const LonLatDist& form = std::get<1>(pos_);
        lon = form.getLongitude();
        lat = form.getLatitude();
        dist = form.getDistance();
        distUnit = form.getDistanceUnit();
        break;
    }
    default:
        throw std::runtime_error("Conversion from (Longitude, Latitude) or (Azimuth, Elevation) or (Hour angle, "
                                 "Declination) to (Longitude, Latitude, Distance) is not supported");
    }
    const Angle<T> lonOut = lon.convertTo(units[0]);
    const Angle<T> latOut = lat.convertTo(units[1]);
    return Pos(LonLatDist(lonOut, latOut, distanceIn(dist, distUnit, units[2])), frame_);
}

// Works through longitude and latitude in radians, even when the source is already AzEl, so a mere
// change of units can add rounding. The elevation is the latitude unchanged.
template <class T>
Pos<T> Pos<T>::convertToAzEl(std::array<Unit::eUnit, 2> units) const
{
    T lon, lat;
    getLonLatRadian(lon, lat);
    // Inverse of the step in getLonLatRadian. The azimuth isn't brought into a standard range:
    // longitude -170 degrees gives 260 degrees, and longitude 180 degrees gives -90 degrees.
    const T az = AngleConstants<T>::pi / 2 - lon;
    const Angle<T> azOut = radianAngle(az).convertTo(units[0]);
    const Angle<T> elOut = radianAngle(lat).convertTo(units[1]);
    return Pos(AzEl(azOut, elOut), frame_);
}

// The frame is checked last, by the constructor, so an unsupported form or unit is reported before
// an unsuitable frame.
template <class T>
Pos<T> Pos<T>::convertToHaDec(std::array<Unit::eUnit, 2> units) const
{
    T lon, lat;
    getLonLatRadian(lon, lat);
    const Angle<T> haOut = radianAngle(-lon).convertTo(units[0]);
    const Angle<T> decOut = radianAngle(lat).convertTo(units[1]);
    return Pos(HaDec(haOut, decOut), frame_);
}

// Changes units only. A position in another form makes std::get throw std::bad_variant_access,
// because no conversion between forms is attempted. The ellipsoid is carried over unchanged.
template <class T>
Pos<T> Pos<T>::convertToCelestiodetic(std::array<Unit::eUnit, 3> units) const
{
    const Celestiodetic& form = std::get<5>(pos_);
    // The height first, then the latitude, then the longitude.
    const ScalarQuantity<T, UnitSignedDistance> height = distanceIn(form.getHeight(), form.getHeightUnit(), units[2]);
    const Angle<T> lat = form.getLatitude().convertTo(units[1]);
    const Angle<T> lon = form.getLongitude().convertTo(units[0]);
    return Pos(Celestiodetic(PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance>(lon, lat, height),
                             form.ellipsoid));
}

// The Planetographic counterpart of convertToCelestiodetic, with the same limits: the source must
// already be in this form, and units holds longitude, latitude and height units in that order.
template <class T>
Pos<T> Pos<T>::convertToPlanetographic(std::array<Unit::eUnit, 3> units) const
{
    const Planetographic& form = std::get<6>(pos_);
    // The height first, then the latitude, then the longitude.
    const ScalarQuantity<T, UnitSignedDistance> height = distanceIn(form.getHeight(), form.getHeightUnit(), units[2]);
    const Angle<T> lat = form.getLatitude().convertTo(units[1]);
    const Angle<T> lon = form.getLongitude().convertTo(units[0]);
    return Pos(Planetographic(PosCelestiodeticRaw<T, UnitAngle, UnitAngle, UnitSignedDistance>(lon, lat, height),
                             form.ellipsoid));
}

// Both results use the single unit given, unlike convertToPlaneDistAz, which takes one for the
// distance and one for the azimuth. Forms other than 7 and 8 throw.
template <class T>
Pos<T> Pos<T>::convertToPlaneCartesian(Unit::eUnit unit) const
{
    PlaneCartesian plane;
    switch (pos_.index()) {
    case 7:
        plane = std::get<7>(pos_);
        break;
    case 8:
        plane = convertComponentsToPlaneCartesian(std::get<8>(pos_));
        break;
    default:
        convertCommponentsError(displayNames[pos_.index()], displayNames[7]);
    }
    const Angle<T> xi = plane.getFirstAngle().convertTo(unit);
    const Angle<T> eta = plane.getSecondAngle().convertTo(unit);
    return Pos(PlaneCartesian(xi, eta), frame_);
}

// Mirror of convertToPlaneCartesian. A source already in distance and azimuth skips the
// trigonometry and only has its units changed.
template <class T>
Pos<T> Pos<T>::convertToPlaneDistAz(std::array<Unit::eUnit, 2> units) const
{
    PlaneDistAz plane;
    switch (pos_.index()) {
    case 7:
        plane = convertComponentsToPlaneDistAz(std::get<7>(pos_));
        break;
    case 8:
        plane = std::get<8>(pos_);
        break;
    default:
        convertCommponentsError(displayNames[pos_.index()], displayNames[8]);
    }
    const Angle<T> rho = plane.getFirstAngle().convertTo(units[0]);
    const Angle<T> az = plane.getSecondAngle().convertTo(units[1]);
    return Pos(PlaneDistAz(rho, az), frame_);
}

// Both components are brought to radians first, since each carries its own unit and squares of
// unlike units can't be added.
template <class T>
typename Pos<T>::PlaneDistAz Pos<T>::convertComponentsToPlaneDistAz(PlaneCartesian form)
{
    const T xi = internal::toRadian<T, UnitAngle>(form.template cvalue<0>(), form.template cunit<0>());
    const T eta = internal::toRadian<T, UnitAngle>(form.template cvalue<1>(), form.template cunit<1>());
    // The arguments of atan2 are xi, then eta, so azimuth is measured from the eta axis towards
    // xi, in the range -pi to pi. For xi = 3 and eta = 4 the distance is 5 and the azimuth about
    // 0.6435; the point (0, 0) gives azimuth 0.
    return PlaneDistAz(radianAngle(std::sqrt(xi * xi + eta * eta)), radianAngle(std::atan2(xi, eta)));
}

// Undoes convertComponentsToPlaneDistAz: sine goes with xi and cosine with eta. Distance 5 and
// azimuth 0.6435 give back about (3, 4). Swapping the two functions would mirror the plane.
template <class T>
typename Pos<T>::PlaneCartesian Pos<T>::convertComponentsToPlaneCartesian(PlaneDistAz form)
{
    const T rho = internal::toRadian<T, UnitAngle>(form.template cvalue<0>(), form.template cunit<0>());
    const T az = internal::toRadian<T, UnitAngle>(form.template cvalue<1>(), form.template cunit<1>());
    return PlaneCartesian(radianAngle(std::sin(az) * rho), radianAngle(rho * std::cos(az)));
}

// Converts first and assigns afterwards, so out keeps its old value when the form can't be
// converted. The returned reference is out itself.
template <class T>
PosCartesian<T, Km>& Pos<T>::getConvertTo(PosCartesian<T, Km>& out) const
{
    const Pos cartesian = convertToCartesian(Unit::eUnit::Km);
    out = std::get<0>(cartesian.pos_);
    return out;
}

// Unlike getConvertTo, this doesn't convert from other forms: a position that isn't Cartesian
// throws std::bad_variant_access.
template <class T>
PosCartesian<T, Km> Pos<T>::getCartesianKm() const
{
    PosCartesian<T, Km> out;
    out = std::get<0>(pos_);
    return out;
}

// Difference of two directions in degrees, taken the short way round. Latitude goes through the
// same 360-degree reduction as longitude.
template <class T>
TupleAngleQuantity<T, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<T, DegreeRaw<9>, DegreeRaw<9>>>
operator-(const PosDirLonLat<T, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>& a,
          const PosDirLonLat<T, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>& b)
{
    const auto reduce = [](T x) { return reduceIntoCenteredRange<T>(x, 360); };
    // Reducing the inputs isn't enough, as their difference can still span more than half a turn:
    // 170 - (-170) = 340, which the outer reduction turns into -20.
    const T dLon = reduce(reduce(a.template cvalue<0>()) - reduce(b.template cvalue<0>()));
    const T dLat = reduce(reduce(a.template cvalue<1>()) - reduce(b.template cvalue<1>()));
    return TupleAngleQuantity<T, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<T, DegreeRaw<9>, DegreeRaw<9>>>(
        dLon, dLat);
}

// Prints the components, then the short form name and the frame name in square brackets. The two
// ellipsoidal forms have their own stream operator; the rest go through operatorOutputStream
// inside parentheses.
template <class T>
std::ostream& operator<<(std::ostream& stream, const Pos<T>& pos)
{
    std::visit(
        [&](const auto& form) {
            using F = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<F, typename Pos<T>::Celestiodetic> ||
                          std::is_same_v<F, typename Pos<T>::Planetographic>) {
                stream << form;
            } else {
                stream << "( ";
                operatorOutputStream(stream, form);
                stream << ")";
            }
        },
        pos.getPos());
    return stream << "[" << Pos<T>::getShortName(pos.index()) << ", " << pos.getFrame().getName() << "]";
}

// The template bodies live in this source file, so a further number type needs its own
// instantiation here to link. The two free operators aren't members and must be listed separately.
template class Pos<double>;
template class Pos<long double>;

template TupleAngleQuantity<double, DegreeRaw<9>, DegreeRaw<9>, SpecializeDiffLonLat<double, DegreeRaw<9>, DegreeRaw<9>>>
operator-(const PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>&,
          const PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>&);
template TupleAngleQuantity<long double, DegreeRaw<9>, DegreeRaw<9>,
                            SpecializeDiffLonLat<long double, DegreeRaw<9>, DegreeRaw<9>>>
operator-(const PosDirLonLat<long double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>&,
          const PosDirLonLat<long double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>&);
template std::ostream& operator<<(std::ostream&, const Pos<double>&);
template std::ostream& operator<<(std::ostream&, const Pos<long double>&);

} // namespace ambrix
