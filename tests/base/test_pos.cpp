/*
 * Checks the position class Pos across its nine coordinate forms for double and long double. The
 * main table test builds each form with source(), sends it through convert(), and flattens the
 * result with components(). It then compares that with expectedResult(), which is worked out in
 * long double without the class, or with the exact text from refusal(). These helpers share one
 * form index, 0 to 8, which must equal the index of the alternative held in Pos. Later tests cover
 * distance units, refused units, single conversions, static-unit types, differences of directions
 * and printed text.
 */
#include "base/pos.h"

#include "longdoublenear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using E = Unit::eUnit;
// The L suffix matters: without it the literal would be rounded to double first, and every
// expected angle in the long double runs would carry that error.
constexpr long double piL = 3.14159265358979323846264338327950288L;
constexpr long double degL = piL / 180;
constexpr double auKm = 1.495978707e8;

// Builds an angle whose unit is chosen at run time. Index 0 selects the plain number in the value
// variant; index 1 holds degrees or hours with minutes and index 2 adds seconds, as the
// sexagesimal tests show.
template <class T>
Angle<T> angle(T value, E unit)
{
    return Angle<T>(typename Angle<T>::value_type(std::in_place_index<0>, value), UnitAngle(unit));
}

template <class T>
ScalarQuantity<T, UnitSignedDistance> distance(T value, E unit)
{
    return ScalarQuantity<T, UnitSignedDistance>(value, UnitSignedDistance(unit));
}

// A run-time component in radians or km, as a long double.
template <class V, class U>
long double component(const V& value, const U& unit)
{
    // Angles hold a variant, so std::get<0> throws std::bad_variant_access if a sexagesimal value
    // arrives. Ask for Rad before reading an angle here. Distances hold a bare number and need no
    // unpacking.
    if constexpr (std::is_same_v<U, UnitAngle>) {
        // EXPECT rather than ASSERT, because a fatal googletest assertion returns without a value
        // and so compiles only in functions returning void.
        EXPECT_EQ(unit.getUnit(), E::Rad);
        return static_cast<long double>(std::get<0>(value));
    } else {
        EXPECT_EQ(unit.getUnit(), E::Km);
        return static_cast<long double>(value);
    }
}

// The components of a position whose units are all "Rad" or "Km".
template <class T>
std::vector<long double> components(const Pos<T>& pos)
{
    // The visitor is instantiated for each alternative of Pos, so the branch has to be chosen at
    // compile time: only the Cartesian form has vector(), and only the others are read through
    // cvalue and cunit.
    return std::visit(
        [](const auto& form) {
            std::vector<long double> out;
            if constexpr (std::is_same_v<std::decay_t<decltype(form)>, typename Pos<T>::Cartesian>) {
                for (int i = 0; i < 3; ++i)
                    out.push_back(component(form.vector()[i], form.getUnit()));
            } else {
                // The comma fold evaluates left to right, so components come out in declaration
                // order. A longitude, latitude, distance form yields exactly that sequence, which
                // expectedResult() relies on.
                [&]<std::size_t... I>(std::index_sequence<I...>) {
                    (out.push_back(component(form.template cvalue<I>(), form.template cunit<I>())), ...);
                }(std::make_index_sequence<std::tuple_size_v<typename std::decay_t<decltype(form)>::values_type>>{});
            }
            return out;
        },
        pos.getPos());
}

template <class T>
std::string text(const T& value)
{
    // A fresh stream per call keeps default formatting, so plain numbers show at most six
    // significant digits and no flags leak from one check to the next.
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

const CelestiodeticFrameProperty<double> wgs84d(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));

// The constants are double literals even for long double. Checks on a converted ellipsoid must
// therefore compare with T(literal) and not with an L literal, which would differ in the last
// digits.
template <class T>
CelestiodeticFrameProperty<T> wgs84()
{
    return CelestiodeticFrameProperty<T>(6378.137, 0.0033528106647474805, "WGS84", NaifIdBody(399));
}

// The nine source forms, all in the BodyFixed frame.
template <class T>
Pos<T> source(int index)
{
    using P = Pos<T>;
    // BodyFixed is used throughout because the hour angle form is accepted in that frame alone.
    // Any other frame would make the HaDec column of the table fail for a reason unrelated to the
    // source form.
    const Frame bf = BodyFixed{};
    // Case numbers follow the order of the alternatives in Pos, and the table test asserts this. A
    // new or moved form needs matching changes in expected(), refusal() and displayNames.
    switch (index) {
    case 0:
        return P(typename P::Cartesian(3, 4, 12, UnitSignedDistance(E::Km)), bf);
    case 1:
        return P(typename P::LonLatDist(angle<T>(30, E::Deg), angle<T>(45, E::Deg), distance<T>(2, E::AU)), bf);
    case 2:
        return P(typename P::LonLat(angle<T>(30, E::Deg), angle<T>(45, E::Deg)), bf);
    case 3:
        return P(typename P::AzEl(angle<T>(0, E::Deg), angle<T>(10, E::Deg)), bf);
    case 4:
        return P(typename P::HaDec(angle<T>(15, E::Deg), angle<T>(-20, E::Deg)), bf);
    case 5:
        return P(typename P::Celestiodetic({angle<T>(10, E::Deg), angle<T>(20, E::Deg), distance<T>(1, E::Km)},
                                           wgs84<T>()));
    case 6:
        return P(typename P::Planetographic({angle<T>(-10, E::Deg), angle<T>(25, E::Deg), distance<T>(2, E::Km)},
                                            wgs84<T>()));
    case 7:
        // long double literals: a double 0.3 is 1.1e-17 off in long double
        return P(typename P::PlaneCartesian(angle<T>(T(0.3L), E::Rad), angle<T>(T(0.4L), E::Rad)), bf);
    default:
        return P(typename P::PlaneDistAz(angle<T>(1800, E::Arcsec), angle<T>(90, E::Deg)), bf);
    }
}

// What each source is, independently of the code: its direction (radians),
// and where defined its Cartesian vector (km), distance (km), celestiodetic
// or planetographic components and plane components.
struct Expected {
    // NaN or an empty vector marks a quantity the form does not have. Those entries are not
    // compared, because refusal() returns a message for the same pair of form and conversion.
    long double lon, lat;
    std::vector<long double> cartesian;
    long double dist;
    std::vector<long double> surface;
    std::vector<long double> plane;  // xi, eta
    std::vector<long double> planeAz; // rho, azimuth
};

Expected expected(int index)
{
    const long double c30 = std::cos(30 * degL), s30 = std::sin(30 * degL), c45 = std::cos(45 * degL),
                      s45 = std::sin(45 * degL);
    // The astronomical unit is written in metres and divided by 1000, giving 2 * 149597870.7 =
    // 299195741.4 km.
    const long double twoAu = 2 * 1.495978707e11L / 1000;
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    switch (index) {
    // The vector (3, 4, 12) has a horizontal length of 5 and a total length of 13, so latitude is
    // atan2(12, 5) and the distance is a whole number.
    case 0:
        return {std::atan2(4.0L, 3.0L), std::atan2(12.0L, 5.0L), {3, 4, 12}, 13, {}, {}, {}};
    case 1:
        return {30 * degL, 45 * degL, {twoAu * c45 * c30, twoAu * c45 * s30, twoAu * s45}, twoAu, {}, {}, {}};
    case 2:
        return {30 * degL, 45 * degL, {c45 * c30, c45 * s30, s45}, nan, {}, {}, {}};
    // Azimuth runs opposite to longitude and starts a quarter turn away: longitude = pi/2 -
    // azimuth, so azimuth 0 gives pi/2. The hour angle in the next case only changes sign, so 15
    // degrees gives longitude -15.
    case 3:
        return {piL / 2, 10 * degL, {}, nan, {}, {}, {}};
    case 4:
        return {-15 * degL, -20 * degL, {}, nan, {}, {}, {}};
    case 5:
        return {10 * degL, 20 * degL, {}, nan, {10 * degL, 20 * degL, 1}, {}, {}};
    case 6:
        return {-10 * degL, 25 * degL, {}, nan, {-10 * degL, 25 * degL, 2}, {}, {}};
    // Plane azimuth is atan2(xi, eta), with xi first, so it is measured from the eta axis towards
    // xi. The distance is the hypotenuse of 0.3 and 0.4, which is 0.5.
    case 7:
        return {nan, nan, {}, nan, {}, {0.3L, 0.4L}, {0.5L, std::atan2(0.3L, 0.4L)}};
    default: {
        // 648000 is the number of arcseconds in 180 degrees, so 1800 arcseconds become half a
        // degree, about 0.0087266 rad. At azimuth 90 degrees all of it lies along xi and eta is
        // zero up to rounding.
        const long double rho = 1800 * piL / 648000;
        return {nan, nan, {}, nan, {}, {rho, rho * std::cos(piL / 2)}, {rho, piL / 2}};
    }
    }
}

// The order matches the nine forms, except that LonLat and LonLatDist are swapped: LonLat is 1
// here but form 2 in Pos. Do not use a Conversion value as a form index.
enum class Conversion { Cartesian, LonLat, LonLatDist, AzEl, HaDec, Celestiodetic, Planetographic, PlaneCartesian, PlaneDistAz };

// Asks for radians and kilometres every time, because components() expects just those units.
// Refusals leave as exceptions for the caller to catch.
template <class T>
Pos<T> convert(const Pos<T>& pos, Conversion c)
{
    switch (c) {
    case Conversion::Cartesian: return pos.convertToCartesian(E::Km);
    case Conversion::LonLat: return pos.convertToLonLat({E::Rad, E::Rad});
    case Conversion::LonLatDist: return pos.convertToLonLatDist({E::Rad, E::Rad, E::Km});
    case Conversion::AzEl: return pos.convertToAzEl({E::Rad, E::Rad});
    case Conversion::HaDec: return pos.convertToHaDec({E::Rad, E::Rad});
    case Conversion::Celestiodetic: return pos.convertToCelestiodetic({E::Rad, E::Rad, E::Km});
    case Conversion::Planetographic: return pos.convertToPlanetographic({E::Rad, E::Rad, E::Km});
    case Conversion::PlaneCartesian: return pos.convertToPlaneCartesian(E::Rad);
    default: return pos.convertToPlaneDistAz({E::Rad, E::Rad});
    }
}

// These texts are compared for equality with what the library throws, so spacing and punctuation
// count. Rewording a message in the library means changing it here too.
const char* const toCartesianRefusal = "Conversion to cartesian coordinates is not supported";
const char* const planeRectRefusal =
    "Conversion from plane rectangular coordinates (Xi, Eta)to (Longitude, Latitude) is not supported";
const char* const planeAzRefusal =
    "Conversion from plane azimuthal coordinates (rho, Azimuth)to (Longitude, Latitude) is not supported";
const char* const lonLatDistRefusal = "Conversion from (Longitude, Latitude) or (Azimuth, Elevation) or (Hour angle, "
                                      "Declination) to (Longitude, Latitude, Distance) is not supported";
// Stands in for std::bad_variant_access, whose own what() text is left to the standard library
// implementation.
const char* const badVariant = "bad variant access";
// Indexed by form, like source(). These longer names appear in conversion errors, while printed
// positions use the short names such as LonLatDist.
const char* const displayNames[] = {"Cartesian coordinates (x,y,z)",
                                    "Spherical coordinates (longitude, latitude, distance)",
                                    "Spherical coordinates (longitude, latitude)",
                                    "Azimuthal coordinates (azimuth, elevation)",
                                    "Spherical coordinates (hour angle, declination)",
                                    "Celestiodetic coordinates",
                                    "Planetographic coordinates",
                                    "plane cartesian coordinates (xi, eta)",
                                    "plane azimuthal coordinates (distance, azimuth)"};

// The refusal of a conversion for a source form, or "" when it is accepted.
std::string refusal(int index, Conversion c)
{
    const std::string toPlane = std::string("Conversion from ") + displayNames[index] + " to ";
    switch (c) {
    // Only forms 0 to 2 can become Cartesian. A longitude and latitude without distance is
    // accepted and gives a unit vector, yet the same form is refused for LonLatDist below, as it
    // has no distance to report.
    case Conversion::Cartesian: return index <= 2 ? "" : toCartesianRefusal;
    case Conversion::LonLat:
    case Conversion::AzEl:
    // Forms 0 to 6 all carry a direction, so they convert freely among the three angular forms.
    // The two plane forms do not, and each has its own message.
    case Conversion::HaDec: return index == 7 ? planeRectRefusal : index == 8 ? planeAzRefusal : "";
    case Conversion::LonLatDist: return index <= 1 ? "" : lonLatDistRefusal;
    // A surface form converts only to its own kind, for a change of units. There is no path
    // between celestiodetic and planetographic, and a wrong source shows up as a variant access
    // error rather than a worded refusal.
    case Conversion::Celestiodetic: return index == 5 ? "" : badVariant;
    case Conversion::Planetographic: return index == 6 ? "" : badVariant;
    case Conversion::PlaneCartesian: return index >= 7 ? "" : toPlane + displayNames[7] + " is not supported";
    default: return index >= 7 ? "" : toPlane + displayNames[8] + " is not supported";
    }
}

// Call this only for pairs where refusal() is empty; for the others it returns NaN or an empty
// vector. Components follow the order that components() produces.
std::vector<long double> expectedResult(int index, Conversion c)
{
    const Expected e = expected(index);
    switch (c) {
    case Conversion::Cartesian: return e.cartesian;
    case Conversion::LonLat: return {e.lon, e.lat};
    case Conversion::LonLatDist: return {e.lon, e.lat, e.dist};
    case Conversion::AzEl: return {piL / 2 - e.lon, e.lat};
    case Conversion::HaDec: return {-e.lon, e.lat};
    case Conversion::Celestiodetic:
    case Conversion::Planetographic: return e.surface;
    case Conversion::PlaneCartesian: return e.plane;
    default: return e.planeAz;
    }
}

// An empty fixture that exists so each TYPED_TEST is compiled and run once per number type. The
// tests share no mutable state through it and can run in any order.
template <class T>
class PosConversionTable : public testing::Test {};
using FloatTypes = testing::Types<double, long double>;
TYPED_TEST_SUITE(PosConversionTable, FloatTypes);

// Every source form through every conversion: the value, or the exact refusal.
TYPED_TEST(PosConversionTable, EveryFormThroughEveryConversion)
{
    using T = TypeParam;
    // For double this is just under two machine epsilons (2.2e-16 each). It is scaled below by the
    // expected size, with a floor of 1, so small values get an absolute bound and large distances
    // a relative one.
    const long double tolerance = std::is_same_v<T, double> ? 4e-16L : 2e-18L;
    const Conversion conversions[] = {Conversion::Cartesian, Conversion::LonLat, Conversion::LonLatDist,
                                      Conversion::AzEl, Conversion::HaDec, Conversion::Celestiodetic,
                                      Conversion::Planetographic, Conversion::PlaneCartesian,
                                      Conversion::PlaneDistAz};
    for (int index = 0; index < 9; ++index) {
        const Pos<T> pos = source<T>(index);
        // Fatal, because every later lookup uses index as the form number and would compare
        // against the wrong row.
        ASSERT_EQ(pos.index(), static_cast<std::size_t>(index));
        for (const Conversion c : conversions) {
            // Adds the form and conversion numbers to any failure inside this pass, which the
            // loops would otherwise hide.
            SCOPED_TRACE(testing::Message() << "source " << index << " conversion " << static_cast<int>(c));
            const std::string refused = refusal(index, c);
            std::string failure;
            std::vector<long double> result;
            try {
                const Pos<T> converted = convert(pos, c);
                EXPECT_TRUE(converted.getFrame() == Frame(BodyFixed{}));
                result = components(converted);
            } catch (const std::bad_variant_access&) {
                // This handler has to come before the one for std::exception, the base class, or
                // it would never be reached and the library's own text would be compared instead.
                failure = badVariant;
            } catch (const std::exception& e) {
                failure = e.what();
            }
            // Covers both directions: an accepted pair must leave failure empty, and a refused
            // pair must throw exactly the listed text. A refused pair has no components, so the
            // loop then moves on.
            EXPECT_EQ(failure, refused);
            if (!refused.empty())
                continue;
            const std::vector<long double> want = expectedResult(index, c);
            // Fatal, so the loop below cannot index past the end of result. It also stops the test
            // when a conversion that should succeed has thrown, since result is then empty.
            ASSERT_EQ(result.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                EXPECT_NEAR_LD(result[i], want[i], tolerance * std::fmax(1.0L, std::fabs(want[i])))
                    << "component " << i;
        }
    }
}

TYPED_TEST(PosConversionTable, CartesianDirectionsOnTheAxis)
{
    using T = TypeParam;
    using P = Pos<T>;
    struct Case {
        T z;
        long double lat;
    };
    // With x and y both zero the longitude is undefined, and the convention checked is 0. The zero
    // vector must give latitude 0 and distance 0 instead of NaN.
    for (const Case c : {Case{5, piL / 2}, Case{0, 0}, Case{-5, -piL / 2}}) {
        const P pos(typename P::Cartesian(0, 0, c.z, UnitSignedDistance(E::Km)), GCRF{});
        const std::vector<long double> lld = components(pos.convertToLonLatDist({E::Rad, E::Rad, E::Km}));
        EXPECT_EQ(lld[0], 0.0L);
        // Expects pi/2 exactly as rounded to T. Comparing with the long double value directly
        // would fail for double, which cannot hold all its digits.
        EXPECT_EQ(lld[1], static_cast<long double>(static_cast<T>(c.lat)));
        EXPECT_EQ(lld[2], std::fabs(static_cast<long double>(c.z)));
    }
}

TYPED_TEST(PosConversionTable, DistanceUnits)
{
    using T = TypeParam;
    using P = Pos<T>;
    // In metres, the value is the whole number 149597870700, which double holds exactly, so the
    // cast loses nothing and only the arithmetic below can round.
    const T au = static_cast<T>(1.495978707e11);
    // A direction is a unit vector in km; in AU it is 1 / 1.495978707e8 long.
    const P dir(typename P::LonLat(angle<T>(0, E::Rad), angle<T>(0, E::Rad)), BCRF{});
    const auto inAu = std::get<0>(dir.convertToCartesian(E::AU).getPos());
    EXPECT_EQ(inAu.getUnit().getUnit(), E::AU);
    EXPECT_STREQ(inAu.getUnit().getUnitName(), "AU");
    // Exact equality, so the operations must run in this order: divide by the metres, then
    // multiply by 1000. Dividing by a precomputed au / 1000 is equal on paper but may differ in
    // the last bit.
    EXPECT_EQ(inAu.x(), T(1) / au * 1000);
    EXPECT_NEAR_LD(inAu.x(), 1 / auKm, 1e-23);

    // "AU" into "TenMm": multiplied by A, divided by 1000 and by 10000, in that order.
    const T v = static_cast<T>(0.7);
    const P cartAu(typename P::Cartesian(v, -v, 3, UnitSignedDistance(E::AU)), BCRF{});
    const auto tenMm = std::get<0>(cartAu.convertToCartesian(E::TenMm).getPos());
    // For 0.7 AU the steps give 104718509.49 km and then 10471.850949 units of 10000 km.
    EXPECT_EQ(tenMm.x(), v * au / 1000 / 10000);
    EXPECT_EQ(tenMm.y(), -v * au / 1000 / 10000);
    EXPECT_EQ(tenMm.z(), 3 * au / 1000 / 10000);
    EXPECT_STREQ(tenMm.getUnit().getUnitName(), "TenMm");

    struct UnitCase {
        E from, to;
        T in, out;
    };
    // Expected values repeat the conversion's own sequence of operations because they are compared
    // with EXPECT_EQ. The rows with equal units require the input back unchanged, so a detour
    // through km that rounds would show up.
    const UnitCase table[] = {
        {E::Km, E::Km, 7, 7},
        {E::Km, E::AU, 7, T(7) / au * 1000},
        {E::Km, E::TenMm, 10000, 1},
        {E::AU, E::Km, 1, au / 1000},
        {E::AU, E::AU, v, v},
        {E::TenMm, E::Km, v, v * 10000},
        {E::TenMm, E::AU, v, v * 10000 / au * 1000},
        {E::TenMm, E::TenMm, v, v},
    };
    for (const UnitCase& c : table) {
        const P pos(typename P::Cartesian(c.in, 0, 0, UnitSignedDistance(c.from)), BCRF{});
        EXPECT_EQ(std::get<0>(pos.convertToCartesian(c.to).getPos()).x(), c.out)
            << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
        // The same source is also read into a type whose unit is fixed at compile time, which must
        // give the same kilometres as the run-time path.
        PosCartesian<T, Km> km;
        const T inKm = c.from == E::Km ? c.in : c.from == E::AU ? c.in * au / 1000 : c.in * 10000;
        EXPECT_EQ(pos.getConvertTo(km).x(), inKm);
    }

    // A longitude-latitude-distance in AU, read in static km.
    const P lld(typename P::LonLatDist(angle<T>(0, E::Deg), angle<T>(90, E::Deg), distance<T>(2, E::AU)), BCRF{});
    PosCartesian<T, Km> km;
    lld.getConvertTo(km);
    EXPECT_NEAR_LD(km.z(), 2 * auKm, 1e-6);
    const auto lldAu = std::get<1>(lld.convertToLonLatDist({E::Deg, E::Deg, E::TenMm}).getPos());
    // Exact, since converting this form to itself changes only the distance unit and involves no
    // trigonometry.
    EXPECT_EQ(lldAu.getDistance(), 2 * au / 1000 / 10000);
}

// Returns the message of a std::exception thrown by f. A call that returns normally yields a
// marker text, so a missing error fails the comparison instead of passing unnoticed. Other thrown
// types pass through.
template <class F>
std::string errorText(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TYPED_TEST(PosConversionTable, DistanceUnitRefusals)
{
    using T = TypeParam;
    using P = Pos<T>;
    // Construction accepts a unit that is not a distance; the error comes only when a conversion
    // needs it. That is what lets the cases below tell a bad target from a bad source.
    const auto cart = [](E unit) { return P(typename P::Cartesian(1, 2, 3, UnitSignedDistance(unit)), BCRF{}); };
    const auto unset = P(typename P::Cartesian(1, 2, 3, UnitSignedDistance()), BCRF{});
    const P surface = source<T>(5);
    const P planetographic = source<T>(6);
    const P plane = source<T>(7);
    const std::string angleList = " is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, "
                                  "HMS24, HMS12, HM, HM12, HM24, DM360, DM180, Hour, Hour24, Second";
    struct Case {
        std::function<void()> call;
        std::string message;
    };
    // The same bad source unit gives different texts depending on the target: converting to Km
    // checks the unit against the allowed list or its identifier, while AU and TenMm report an
    // unsupported pair with the numeric id. The lambdas capture locals by reference, so the table
    // must not outlive this test body.
    const Case cases[] = {
        {[&] { cart(E::Km).convertToCartesian(E::Rad); }, "Unit Rad is not in the list Km, AU, TenMm"},
        {[&] { cart(E::Km).convertToCartesian(static_cast<E>(0)); }, "Invalid unit identifier  0"},
        {[&] { cart(E::Km).convertToCartesian(static_cast<E>(43)); }, "Invalid unit identifier  43"},
        {[&] { cart(E::Deg).convertToCartesian(E::Km); }, "Unit Deg is not in the list Km, AU, TenMm"},
        {[&] { cart(E::Deg).convertToCartesian(E::AU); },
         "Unsupported runtime Unit (UnitSignedDistance -> AU) : sid:7 unit:Deg"},
        {[&] { unset.convertToCartesian(E::TenMm); },
         "Unsupported runtime Unit (UnitSignedDistance -> TenMm) : sid:36 unit:"},
        {[&] { unset.convertToCartesian(E::Km); }, "In Unit::getUnitFromId : Unknown unit '36'"},
        {[&] { cart(static_cast<E>(100)).convertToCartesian(E::Km); }, "Invalid unit identifier  100"},
        {[&] { cart(static_cast<E>(100)).convertToCartesian(E::AU); },
         "Unsupported runtime Unit (UnitSignedDistance -> AU) : sid:100 unit:"},
        // The target is checked before the source.
        {[&] { cart(E::Deg).convertToCartesian(E::Day); }, "Unit Day is not in the list Km, AU, TenMm"},
        // Angle units outside the 19.
        {[&] { cart(E::Km).convertToLonLat({E::Day, E::Rad}); },
         "Unit Day is not in the list Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, "
         "HM, HM12, HM24, DM360, DM180, Hour, Hour24, Second"},
        {[&] { cart(E::Km).convertToLonLatDist({E::Rad, E::Rad, E::Deg}); },
         "Unit Deg is not in the list Km, AU, TenMm"},
        // With several refused units, the components are checked in a fixed
        // order: longitude (azimuth, hour angle) before latitude before
        // distance; for a surface position the height, then the latitude,
        // then the longitude; units before the hour-angle frame.
        {[&] { cart(E::Km).convertToLonLat({E::Day, E::Km}); }, "Unit Day" + angleList},
        {[&] { cart(E::Km).convertToAzEl({E::Day, E::Km}); }, "Unit Day" + angleList},
        {[&] { cart(E::Km).convertToHaDec({E::Day, E::Km}); }, "Unit Day" + angleList},
        {[&] { cart(E::Km).convertToHaDec({E::Rad, E::Rad}); },
         "Can't construct spherical coordinates (hour angle, declination)  in the frame BCRF. It could only be "
         "constructed in a BodyFixed frame. "},
        {[&] { cart(E::Km).convertToLonLatDist({E::Day, E::Km, E::Deg}); }, "Unit Day" + angleList},
        {[&] { surface.convertToCelestiodetic({E::Day, E::Km, E::Deg}); },
         "Unit Deg is not in the list Km, AU, TenMm"},
        {[&] { surface.convertToCelestiodetic({E::Day, E::Km, E::AU}); }, "Unit Km" + angleList},
        {[&] { planetographic.convertToPlanetographic({E::Day, E::Km, E::Deg}); },
         "Unit Deg is not in the list Km, AU, TenMm"},
        {[&] { planetographic.convertToPlanetographic({E::Day, E::Km, E::TenMm}); }, "Unit Km" + angleList},
        {[&] { plane.convertToPlaneDistAz({E::Day, E::Km}); }, "Unit Day" + angleList},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorText(c.call), c.message);

    PosCartesian<T, Km> km;
    // Assigning a run-time position to a static-unit one converts it: 3 units of 10000 km become
    // 30000 km.
    km = typename P::Cartesian(1, 2, 3, UnitSignedDistance(E::TenMm));
    EXPECT_EQ(km.z(), 30000);
    // The assignment must fail before touching km. Writing components one by one while converting
    // could leave a mix of old and new values.
    EXPECT_EQ(errorText([&] { km = typename P::Cartesian(4, 5, 6, UnitSignedDistance(E::Rad)); }),
              "Unit Rad is not in the list Km, AU, TenMm");
    EXPECT_EQ(km.x(), 10000); // unchanged by the failed assignment
}

TYPED_TEST(PosConversionTable, AzimuthElevationAndHourAngle)
{
    using T = TypeParam;
    using P = Pos<T>;
    const T tol = std::is_same_v<T, double> ? 1e-15 : 1e-18L;
    const P azEl(typename P::AzEl(angle<T>(0, E::Deg), angle<T>(10, E::Deg)), LocalCelestiodeticENU{});
    const std::vector<long double> lonLat = components(azEl.convertToLonLat({E::Rad, E::Rad}));
    // Azimuth 0 must give exactly pi/2 in T, with no rounding from the subtraction. The elevation
    // passes through a degree conversion and gets a tolerance.
    EXPECT_EQ(lonLat[0], static_cast<long double>(AngleConstants<T>::pi / 2));
    EXPECT_NEAR_LD(lonLat[1], 10 * degL, tol);
    EXPECT_NEAR_LD(components(azEl.convertToAzEl({E::Rad, E::Rad}))[0], 0, tol);
    EXPECT_TRUE(azEl.convertToAzEl({E::Rad, E::Rad}).getFrame() == Frame(LocalCelestiodeticENU{}));

    // No range reduction in radians; "Deg360" reduces.
    const P lon200(typename P::LonLat(angle<T>(200, E::Deg), angle<T>(5, E::Deg)), LocalCelestiodeticENU{});
    // Longitude 200 degrees gives azimuth 90 - 200 = -110, left negative in radians. In Deg360 the
    // same azimuth becomes 250. The wider bound allows for the larger angles involved.
    EXPECT_NEAR_LD(components(lon200.convertToAzEl({E::Rad, E::Rad}))[0], -110 * degL, 4 * tol);
    const auto deg360 = std::get<3>(lon200.convertToAzEl({E::Deg360, E::Deg}).getPos()).getFirstAngle();
    EXPECT_NEAR_LD(std::get<0>(deg360.getValue()), 250.0, 1e-12);

    // Hour angle and declination exist only in BodyFixed.
    const P gcrf(typename P::LonLat(angle<T>(30, E::Deg), angle<T>(5, E::Deg)), GCRF{});
    const std::string haDecRefusal = "Can't construct spherical coordinates (hour angle, declination)  in the frame "
                                     "GCRF. It could only be constructed in a BodyFixed frame. ";
    // Catching std::logic_error checks the type as well as the text. ADD_FAILURE records the case
    // where nothing is thrown.
    try {
        gcrf.convertToHaDec({E::Rad, E::Rad});
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_EQ(e.what(), haDecRefusal);
    }
    // An empty frame produces its own error and not the one for a wrong frame.
    EXPECT_EQ(errorText([] { P(typename P::HaDec(angle<T>(1, E::Rad), angle<T>(0, E::Rad)), Frame()); }),
              "First frame not initialized");
    const P bodyFixed(typename P::LonLat(angle<T>(30, E::Deg), angle<T>(5, E::Deg)), BodyFixed{});
    const std::vector<long double> haDec = components(bodyFixed.convertToHaDec({E::Rad, E::Rad}));
    // Exact, because the hour angle is the negated longitude and changing a sign does not round.
    EXPECT_EQ(haDec[0], -components(bodyFixed.convertToLonLat({E::Rad, E::Rad}))[0]);
}

// Sexagesimal components are read through their own units.
TYPED_TEST(PosConversionTable, SexagesimalSources)
{
    using T = TypeParam;
    using P = Pos<T>;
    using A = Angle<T>;
    // 10 degrees 30 minutes 0 seconds, which is 10 + 30/60 = 10.5 degrees.
    const A lon(typename A::value_type(std::in_place_index<2>, AngleXMSRaw(10, 30, 0.0)), UnitAngle(E::DMS360));
    // Both parts carry the sign: -5 degrees and -30 minutes make -5.5. With a positive minute part
    // the sum would be -4.5.
    const A lat(typename A::value_type(std::in_place_index<1>, AngleXMRaw(-5, -30.0)), UnitAngle(E::DM180));
    const P pos(typename P::LonLat(lon, lat), BCRF{});
    const std::vector<long double> xyz = components(pos.convertToCartesian(E::Km));
    EXPECT_NEAR_LD(xyz[0], std::cos(-5.5L * degL) * std::cos(10.5L * degL), 1e-15L);
    EXPECT_NEAR_LD(xyz[1], std::cos(-5.5L * degL) * std::sin(10.5L * degL), 1e-15L);
    EXPECT_NEAR_LD(xyz[2], std::sin(-5.5L * degL), 1e-15L);
    // The components are taken as they are: the result keeps them in their units when asked so.
    const P same = pos.convertToLonLat({E::Deg, E::Deg});
    EXPECT_NEAR_LD(std::get<0>(std::get<2>(same.getPos()).getFirstAngle().getValue()), 10.5, 1e-13);
    const A hour(typename A::value_type(std::in_place_index<2>, AngleXMSRaw(1, 0, 0.0)), UnitAngle(E::HMS));
    const P haDec(typename P::HaDec(hour, lat), BodyFixed{});
    // One hour is 15 degrees, and the sign flips on the way from hour angle to longitude, giving
    // -15.
    EXPECT_NEAR_LD(components(haDec.convertToLonLat({E::Rad, E::Rad}))[0], -15 * degL, 1e-15L);
}

TYPED_TEST(PosConversionTable, CelestiodeticUnitsAndEllipsoid)
{
    using T = TypeParam;
    using P = Pos<T>;
    const P surface(typename P::Celestiodetic({angle<T>(10, E::Deg), angle<T>(20, E::Deg), distance<T>(3, E::Km)},
                                             wgs84<T>()));
    // No frame was passed to the constructor: a surface form places itself in BodyFixed.
    EXPECT_TRUE(surface.getFrame() == Frame(BodyFixed{}));
    // Each of the three units is handled separately, and the ellipsoid must travel with the
    // converted position, since the surface coordinates mean nothing without it.
    const auto converted = std::get<5>(surface.convertToCelestiodetic({E::Deg, E::Rad, E::AU}).getPos());
    EXPECT_EQ(converted.getHeight(), T(3) / static_cast<T>(1.495978707e11) * 1000);
    EXPECT_EQ(converted.getHeightUnit().getUnit(), E::AU);
    EXPECT_EQ(std::get<0>(converted.getLongitude().getValue()), T(10));
    EXPECT_STREQ(converted.ellipsoid.name, "WGS84");
    EXPECT_EQ(converted.ellipsoid.body.getCode(), 399);
    EXPECT_EQ(converted.ellipsoid.equatorialRadius.data(), T(6378.137));
    EXPECT_EQ(converted.ellipsoid.flattening, T(0.0033528106647474805));
    EXPECT_EQ(P(typename P::Cartesian(1, 2, 3, UnitSignedDistance(E::AU)), BodyFixed{}).getCartesianKm().x(),
              static_cast<T>(1.495978707e11) / 1000);
    // This accessor reads the Cartesian alternative and does not translate other forms, so the
    // failure is a variant access error, unlike the worded refusal from convertToCartesian.
    EXPECT_THROW((void)surface.getCartesianKm(), std::bad_variant_access);
}

TYPED_TEST(PosConversionTable, PlaneComponents)
{
    using T = TypeParam;
    using P = Pos<T>;
    struct Case {
        T xi, eta;
        long double rho, az;
    };
    // One case for each delicate spot of atan2(xi, eta): straight along xi, backwards along eta
    // where the azimuth is pi, the origin where it is 0 by convention, and a negative xi where it
    // stays negative, about -0.6435.
    const Case cases[] = {{1, 0, 1, piL / 2}, {0, -1, 1, piL}, {0, 0, 0, 0}, {-3, 4, 5, std::atan2(-3.0L, 4.0L)}};
    for (const Case& c : cases) {
        // An empty frame is enough here: plane conversions carry it along without examining it.
        // Comparing or printing such a position would throw.
        const P rect(typename P::PlaneCartesian(angle<T>(c.xi, E::Rad), angle<T>(c.eta, E::Rad)), Frame());
        const std::vector<long double> az = components(rect.convertToPlaneDistAz({E::Rad, E::Rad}));
        EXPECT_EQ(az[0], static_cast<long double>(static_cast<T>(c.rho)));
        EXPECT_NEAR_LD(az[1], c.az, 1e-15L);
        const std::vector<long double> back =
            components(P(std::get<8>(rect.convertToPlaneDistAz({E::Rad, E::Rad}).getPos()), Frame())
                           .convertToPlaneCartesian(E::Rad));
        EXPECT_NEAR_LD(back[0], c.xi, 1e-15L);
        EXPECT_NEAR_LD(back[1], c.eta, 1e-15L);
    }
    // The units of the result; the source units are honoured.
    const P rect(typename P::PlaneCartesian(angle<T>(36, E::Arcsec), angle<T>(0, E::Deg)), Frame());
    const auto arcsec = std::get<7>(rect.convertToPlaneCartesian(E::Arcsec).getPos()).getFirstAngle();
    EXPECT_EQ(arcsec.getUnit().getUnit(), E::Arcsec);
    EXPECT_NEAR_LD(std::get<0>(arcsec.getValue()), 36.0, 1e-12);
    // Mixed source units are brought together first, and each result component takes its own unit:
    // 36 arcseconds over 60 is 0.6 arcminutes.
    const auto rho = std::get<8>(rect.convertToPlaneDistAz({E::Arcmin, E::Deg}).getPos()).getFirstAngle();
    EXPECT_NEAR_LD(std::get<0>(rho.getValue()), 0.6, 1e-14);
}

TYPED_TEST(PosConversionTable, StaticUnitConstructorsAndAccessors)
{
    using T = TypeParam;
    using P = Pos<T>;
    // Static-unit types are accepted by Pos and turned into the run-time form of the same kind.
    // The index checks below confirm that the specialization tag, not just the component types,
    // picks the alternative.
    const P cart(PosCartesian<T, Km>(1, 2, 3), BCRF{});
    EXPECT_EQ(std::get<0>(cart.getPos()).getUnit().getUnit(), E::Km);
    const P azEl(PosDirLonLat<T, Radian, Radian, SpecializePosAzEl>(T(0.5), T(0.25)), LocalCelestiodeticENU{});
    ASSERT_EQ(azEl.index(), 3u);
    EXPECT_EQ(std::get<3>(azEl.getPos()).template cunit<0>().getUnit(), E::Rad);
    EXPECT_STREQ(std::get<3>(azEl.getPos()).template cunit<1>().getUnitName(), "Rad");
    const P lld(PosLonLatDist<T, Radian, Radian, Km>(T(0.5), T(0.25), T(10)), BCRF{});
    ASSERT_EQ(lld.index(), 1u);
    EXPECT_EQ(std::get<1>(lld.getPos()).getDistanceUnit().getUnit(), E::Km);
    const P plane(TupleAngleQuantity<T, Radian, Radian, SpecializePosPlaneCartesian<T, Radian>>(T(1), T(2)), Frame());
    ASSERT_EQ(plane.index(), 7u);
    const P surface(PosCelestiodetic<T, Radian, Radian, Km>({T(0.1), T(0.2), T(0.3)}, wgs84<T>()));
    ASSERT_EQ(surface.index(), 5u);
    EXPECT_TRUE(surface.getFrame() == Frame(BodyFixed{}));
    const P planetographic(PosPlanetographic<T, Radian, Radian, Km>({T(0.1), T(0.2), T(0.3)}, wgs84<T>()));
    ASSERT_EQ(planetographic.index(), 6u);

    // The target's type selects both the form and the units. For (1, 2, 3) the longitude is
    // atan2(2, 1), taken in T so that the check can be exact.
    PosDirLonLat<T, Radian, Radian, SpecializePosLonLat> rad;
    cart.getConvertTo(rad);
    EXPECT_EQ(rad.template cvalue<0>(), std::atan2(T(2), T(1)));
    PosDirLonLat<T, DegreeRaw<7>, DegreeRaw<7>, SpecializePosLonLat> deg;
    azEl.getConvertTo(deg);
    // The source holds azimuth 0.5 rad, so the longitude is pi/2 - 0.5 = 1.0708 rad, about 61.352
    // degrees. Reading it therefore changes form and unit in one step.
    EXPECT_NEAR_LD(deg.template cvalue<0>(), (3.141592653589793 / 2 - 0.5) * 57.29577951308232, 1e-12);
    EXPECT_EQ(cart.getCartesianKm().z(), 3);
    EXPECT_EQ(cart.template getCartesian<Km>().y(), 2);

    EXPECT_TRUE(isFinite(std::get<7>(plane.getPos())));
    // One bad component is enough to make the whole tuple not finite, in either position. For a
    // sexagesimal value, the notSet() marker counts the same as NaN or infinity.
    EXPECT_FALSE(isFinite(TupleAngleQuantityParent<T, Radian, Radian>(std::numeric_limits<T>::infinity(), T(0))));
    EXPECT_FALSE(isFinite(typename P::LonLat(angle<T>(0, E::Rad), angle<T>(std::nan(""), E::Rad))));
    EXPECT_FALSE(isFinite(typename P::LonLat(
        Angle<T>(typename Angle<T>::value_type(std::in_place_index<2>, AngleXMSRaw::notSet()), UnitAngle(E::DMS360)),
        angle<T>(0, E::Rad))));
    EXPECT_TRUE(isFinite(typename P::LonLat(
        Angle<T>(typename Angle<T>::value_type(std::in_place_index<1>, AngleXMRaw(10, 30.0)), UnitAngle(E::DM360)),
        angle<T>(0, E::Rad))));
}

TYPED_TEST(PosConversionTable, DifferenceOfDirections)
{
    using T = TypeParam;
    using D = PosDirLonLat<T, DegreeRaw<9>, DegreeRaw<9>, SpecializePosLonLat>;
    const T inf = std::numeric_limits<T>::infinity();
    struct Case {
        T lonA, latA, lonB, latB;
        T dLon, dLat;
    };
    // Both coordinates, latitude included, are reduced to the range from -180 up to but excluding
    // 180. For example 179 - (-179) = 358 becomes -2, and latitudes -179.9 and 179.9 differ by
    // -359.8, which becomes 0.2.
    const Case cases[] = {
        {179, 0, -179, 0, -2, 0},
        {-179, 0, 179, 0, 2, 0},
        {90, 10, -90, -10, -180, 20},       // exactly 180 becomes -180
        {540, 0, 0, 0, -180, 0},            // inputs reduced first
        {-900, 45, 360, -45, -180, 90},
        {T(1e300), 0, T(1e300), 0, 0, 0},   // a huge value reduces without looping
        {T(0.1), T(-179.9), T(-0.1), T(179.9), T(0.2), T(0.2)},
    };
    for (const Case& c : cases) {
        const auto d = D(c.lonA, c.latA) - D(c.lonB, c.latB);
        EXPECT_NEAR_LD(d.template cvalue<0>(), c.dLon, 1e-12) << c.lonA;
        EXPECT_NEAR_LD(d.template cvalue<1>(), c.dLat, 1e-12) << c.lonA;
        // The result unit is the signed half-turn one whatever the operands' unit, which tells
        // readers that the difference has been reduced.
        EXPECT_EQ(d.template cunit<0>().getId(), E::Deg180);
    }
    const auto nanDiff = D(std::nan(""), 0) - D(0, inf);
    EXPECT_TRUE(std::isnan(nanDiff.template cvalue<0>()));
    // An infinite operand passes through as infinity. Taking a remainder of it unconditionally
    // would turn it into NaN.
    EXPECT_EQ(nanDiff.template cvalue<1>(), -inf);
    // The exact remainder: 3 * 360 + 1e-13 is reduced to what repeated subtraction gives.
    const T x = T(1080) + T(1e-13);
    // Each subtraction is exact, as the result is smaller than x and a multiple of the same last
    // bit, so it can serve as the reference for equality.
    EXPECT_EQ((D(x, 0) - D(0, 0)).template cvalue<0>(), x - 360 - 360 - 360);
}

TEST(PosText, QuantityTextForms)
{
    std::ostringstream s1;
    // A scalar quantity prints in scientific notation with 16 decimals and a column for the sign,
    // blank when positive. This holds for long double too, so its extra digits do not appear.
    operatorOutputStream(s1, ScalarQuantity<double, Second>(1.0, Second()));
    EXPECT_EQ(s1.str(), "[  1.0000000000000000E+00 , Second ] ");
    std::ostringstream s2;
    operatorOutputStream(s2, ScalarQuantity<long double, Arcsecond>(-2.5L, Arcsecond()));
    EXPECT_EQ(s2.str(), "[ -2.5000000000000000E+00 , Arcsec ] ");
    std::ostringstream s3;
    // The prefix Dyn. marks a unit chosen at run time. Angles here use the stream's default
    // format, so one third shows as 0.333333.
    operatorOutputStream(s3, Pos<double>::LonLat(angle<double>(0.5, E::Rad), angle<double>(1.0 / 3, E::Deg)));
    EXPECT_EQ(s3.str(), "[ 0.5 , Dyn.Rad ] [ 0.333333 , Dyn.Deg ] ");
}

TEST(PosText, PositionTextForms)
{
    using P = Pos<double>;
    // The components come first, then the short form name and the frame in a second bracket.
    // Cartesian has a single unit after all three numbers; the other forms print a unit for each
    // component.
    EXPECT_EQ(text(P(P::Cartesian(3, 4, 12.5, UnitSignedDistance(E::Km)), GCRF{})),
              "( [ [ 3, 4, 12.5 ] , Dyn.Km ] )[Cartesian, GCRF]");
    // Two number styles meet in one line: angles in the default format and the distance in
    // scientific notation.
    EXPECT_EQ(text(P(P::LonLatDist(angle(0.5, E::Rad), angle(-0.25, E::Rad), distance(2.0, E::AU)), BCRF{})),
              "( [ 0.5 , Dyn.Rad ] [ -0.25 , Dyn.Rad ] [  2.0000000000000000E+00 , Dyn.AU ] )[LonLatDist, BCRF]");
    // A sexagesimal angle prints its parts in an inner bracket without converting them to a
    // decimal value.
    const Angle<double> dms(Angle<double>::value_type(std::in_place_index<2>, AngleXMSRaw(10, 30, 15.5)),
                            UnitAngle(E::DMS180));
    EXPECT_EQ(text(P(P::AzEl(dms, angle(1.0, E::Deg)), LocalCelestiodeticENU{})),
              "( [ [ 10, 30, 15.5 ] , Dyn.DMS180 ] [ 1 , Dyn.Deg ] )[AzEl, LocalCelestiodeticENU]");
    EXPECT_EQ(text(P(P::HaDec(angle(1.0, E::Hour), angle(2.0, E::Deg)), BodyFixed{})),
              "( [ 1 , Dyn.Hour ] [ 2 , Dyn.Deg ] )[HaDec, BodyFixed]");
    // Surface forms wrap their components in one more pair of parentheses and add the ellipsoid's
    // name before the form and frame.
    EXPECT_EQ(text(P(P::Celestiodetic({angle(10.0, E::Deg), angle(20.0, E::Deg), distance(1.0, E::Km)}, wgs84d))),
              "( ( [ 10 , Dyn.Deg ] [ 20 , Dyn.Deg ] [  1.0000000000000000E+00 , Dyn.Km ] ), WGS84 )"
              "[Celestiodetic, BodyFixed]");
    EXPECT_EQ(
        text(P(P::Planetographic({angle(-1.0, E::Rad), angle(0.0, E::Rad), distance(0.0, E::TenMm)}, wgs84d))),
        "( ( [ -1 , Dyn.Rad ] [ 0 , Dyn.Rad ] [  0.0000000000000000E+00 , Dyn.TenMm ] ), WGS84 )"
        "[Planetographic, BodyFixed]");
    EXPECT_EQ(text(P(P::PlaneCartesian(angle(1.0, E::Arcsec), angle(2.0, E::Arcsec)), TrueOfDate{})),
              "( [ 1 , Dyn.Arcsec ] [ 2 , Dyn.Arcsec ] )[PlaneCartesian, TrueOfDate]");
    EXPECT_EQ(text(P(P::PlaneDistAz(angle(1.0, E::Rad), angle(2.0, E::Deg)), MeanJ2000{})),
              "( [ 1 , Dyn.Rad ] [ 2 , Dyn.Deg ] )[PlaneDistAz, MeanJ2000]");
    EXPECT_EQ(text(Pos<long double>(Pos<long double>::Cartesian(1, 2, 3, UnitSignedDistance(E::Km)),
                                    EclipticJ2000{})),
              "( [ [ 1, 2, 3 ] , Dyn.Km ] )[Cartesian, EclipticJ2000]");
    // Form names exist for the nine forms only (a valueless position has index variant_npos).
    EXPECT_STREQ(P::getShortName(8), "PlaneDistAz");
    EXPECT_THROW(P::getShortName(9), std::logic_error);
    // std::variant_npos is the largest std::size_t, so the range check must reject it and not use
    // it to index the names.
    EXPECT_THROW(P::getDisplayName(std::variant_npos), std::logic_error);
    // A position of an empty frame cannot be printed.
    EXPECT_EQ(errorText([] { text(P(P::PlaneCartesian(angle(1.0, E::Rad), angle(2.0, E::Rad)), Frame())); }),
              "Frame not initialized");
    std::ostringstream noName;
    // The default record has a null name, which must not reach the stream as a null pointer. The
    // text shows nothing between the comma and the closing parenthesis, leaving two spaces.
    noName << PosCelestiodetic<double, Radian, Radian, Km>({0.5, 0.25, 2.0}, CelestiodeticFrameProperty<double>());
    EXPECT_EQ(noName.str(),
              "( ( [  5.0000000000000000E-01 , Rad ] [  2.5000000000000000E-01 , Rad ] [  2.0000000000000000E+00 , Km ] "
              "),  )");
}

TEST(CelestiodeticFrameProperty, DefaultRecord)
{
    // A default record is recognisable as unset: the radius is NaN and the body code is the lowest
    // 32-bit integer. The name field stays null, but getName() returns an empty string that can be
    // printed or compared directly.
    const CelestiodeticFrameProperty<long double> empty;
    EXPECT_TRUE(std::isnan(empty.equatorialRadius.data()));
    EXPECT_EQ(empty.name, nullptr);
    EXPECT_STREQ(empty.getName(), "");
    EXPECT_EQ(empty.body.getCode(), std::numeric_limits<std::int32_t>::min());
}

} // namespace
} // namespace ambrix
