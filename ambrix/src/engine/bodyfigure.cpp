// The figure of a body (reference ellipsoid, celestiodetic and planetographic
// coordinates), the classes of NAIF body codes and the named constant vector
// of a body.
#include "engine/ambrix.h"

#include "base/geodesy.h"
#include "data/posephprovider.h"

#include <array>
#include <string>
#include <tuple>

namespace ambrix {

namespace {

// These labels travel with the ellipsoid and tell the fixed Earth figure from one built out of
// ephemeris radii.
constexpr const char* kWgs84Name = "WGS84";
constexpr const char* kBodyFixedName = "BodyFixed";

} // namespace

// The Earth is answered from constants without touching the ephemeris provider; the other bodies
// need a provider that knows their radii.
template <class T>
CelestiodeticFrameProperty<T> Ambrix::getCelestiodeticFrameProperty(NaifIdBody body)
{
    if (body.getCode() == 399) {
        // The double value is the rounded quotient 1 / 298.257223563. The long double branch
        // divides in its own precision, since widening the double constant would keep the rounding
        // of a double.
        if constexpr (std::is_same_v<T, double>)
            return CelestiodeticFrameProperty<T>(6378.137, 0.0033528106647474805, kWgs84Name, body);
        else
            return CelestiodeticFrameProperty<T>(6378.137L, 1.0L / 298.257223563L, kWgs84Name, body);
    }
    PosEphProvider& provider = getPosEphProvider();
    const std::array<ScalarQuantity<double, Km>, 3> radii = provider.getBodyRadii(body);
    const double r1 = radii[0].data();
    const double r3 = radii[2].data();
    // Only the first and third radii enter, so a body with three different axes is treated as an
    // ellipsoid of revolution on its first radius. Radii of 100 and 90 km give a flattening of
    // 0.1, equal radii give 0.
    const double flattening = (r1 - r3) / r1;
    return CelestiodeticFrameProperty<T>(static_cast<T>(r1), static_cast<T>(flattening), kBodyFixedName, body);
}

// Goes through Cartesian kilometres, so the input may be in another position form. The ellipsoid
// is stored with the result, which lets convertToPlanetographic reuse it without a second lookup.
template <class T>
Pos<T> Ambrix::convertToCelestiodetic(Pos<T> position, NaifIdBody body)
{
    PosCartesian<T, Km> cartesian;
    position.getConvertTo(cartesian);
    const CelestiodeticFrameProperty<T> ellipsoid = getCelestiodeticFrameProperty<T>(body);
    std::tuple<T, T, T> out;
    convertCartesianToCelestiodetic(cartesian, ellipsoid.equatorialRadius.data(), ellipsoid.flattening, out);
    return Pos<T>(PosCelestiodetic<T, Radian, Radian, Km>(
        PosCelestiodeticRaw<T, Radian, Radian, Km>(std::get<0>(out), std::get<1>(out), std::get<2>(out)), ellipsoid));
}

// Latitude, height and ellipsoid are those of the celestiodetic result; the longitude's sign is
// the one thing that can differ.
template <class T>
Pos<T> Ambrix::convertToPlanetographic(Pos<T> position, NaifIdBody body)
{
    const Pos<T> celestiodetic = convertToCelestiodetic(std::move(position), body);
    const auto& form = std::get<typename Pos<T>::Celestiodetic>(celestiodetic.getPos());
    // The values were stored in "Rad", "Rad" and "Km".
    T lon = std::get<T>(form.template cvalue<0>());
    const T lat = std::get<T>(form.template cvalue<1>());
    const T height = form.getHeight();
    // A longitude of 0.5 rad becomes -0.5 rad; it is not brought back into a positive range.
    if (isPlanetographicLongitudeDirect(body))
        lon = -lon;
    return Pos<T>(PosPlanetographic<T, Radian, Radian, Km>(PosCelestiodeticRaw<T, Radian, Radian, Km>(lon, lat, height),
                                                           form.ellipsoid));
}

// Tells whether planetographic longitude runs opposite to the celestiodetic one. The Sun (10), the
// Earth (399) and the Moon (301) are excluded before the provider is asked. For the rest, the sign
// of the rotation rate decides: 499 reads the constant BODY499_PM, whose second value is that
// rate.
bool Ambrix::isPlanetographicLongitudeDirect(NaifIdBody body)
{
    const int code = body.getCode();
    if (code == 10 || code == 399 || code == 301)
        return false;
    PosEphProvider& provider = getPosEphProvider();
    std::array<double, 2> values{};
    provider.getConstantAsArray("BODY" + std::to_string(code) + "_PM", values);
    // A NaN rate compares false.
    return values[1] >= 0.0;
}

// NAIF numbers a planet as its system times 100 plus 99: 499 passes, 401 does not, and the lower
// bound keeps out 99 itself.
bool Ambrix::isPlanet(NaifIdBody body)
{
    const int code = body.getCode();
    return code >= 101 && code <= 999 && code % 100 == 99;
}

// Last two digits from 1 to 98 mark a satellite: 401 passes, while 400 and 499 do not.
bool Ambrix::isSatellite(NaifIdBody body)
{
    const int code = body.getCode();
    return code >= 101 && code <= 999 && code % 100 >= 1 && code % 100 <= 98;
}

// The arguments may come in either order. 401 and 499 match because both give 4 when divided by
// 100; 501 and 499 give 5 and 4 and do not.
bool Ambrix::isSatelliteOfPlanet(NaifIdBody first, NaifIdBody second)
{
    const bool pair = (isSatellite(first) && isPlanet(second)) || (isPlanet(first) && isSatellite(second));
    return pair && first.getCode() / 100 == second.getCode() / 100;
}

// The three constants are taken as kilometres on the body-fixed axes, and the resulting place is
// attached to the same body.
Place Ambrix::getCOMCOFVector(const std::string& name, NaifIdBody body)
{
    PosEphProvider& provider = getPosEphProvider();
    std::array<double, 3> values{};
    provider.getConstantAsArray(name, values);
    return Place(Pos<double>(PosCartesian<double, Km>(values[0], values[1], values[2]), Frame(BodyFixed{})), body);
}

// The templates are defined in a .cpp, so a type used by another source file needs its
// instantiation here. The planetographic conversion is provided in double alone.
template CelestiodeticFrameProperty<double> Ambrix::getCelestiodeticFrameProperty(NaifIdBody);
template CelestiodeticFrameProperty<long double> Ambrix::getCelestiodeticFrameProperty(NaifIdBody);
template Pos<double> Ambrix::convertToCelestiodetic(Pos<double>, NaifIdBody);
template Pos<long double> Ambrix::convertToCelestiodetic(Pos<long double>, NaifIdBody);
template Pos<double> Ambrix::convertToPlanetographic(Pos<double>, NaifIdBody);

} // namespace ambrix
