/*
 * Checks the queries, text forms, equality and assignment of Place, a variant of seven
 * alternatives, and how Observer joins a Place to a Frame. Small builders supply the places that
 * take several steps to construct, and a helper turns an expected exception into its text, so that
 * messages can be compared like ordinary values. The Observer tests rely on the Place behaviour
 * checked before them: moving an observer to a body centre first needs the body of its place,
 * which a star does not have.
 */
#include "base/observer.h"
#include "base/place.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using E = Unit::eUnit;

// T decides which alternative a Place made from the result holds: double gives index 2, long
// double index 3. The name comes back as the last item of the text form.
template <class T>
PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> surfacePoint(NaifIdBody body, const char* name)
{
    using A = Angle<T>;
    const A lon(typename A::value_type(std::in_place_index<0>, T(0.5)), UnitAngle(E::Rad));
    const A lat(typename A::value_type(std::in_place_index<0>, T(-0.25)), UnitAngle(E::Rad));
    return {{lon, lat, ScalarQuantity<T, UnitSignedDistance>(T(0.1), UnitSignedDistance(E::Km))},
            CelestiodeticFrameProperty<T>(1737.4, 0.0, name, body)};
}

// The three components differ, so a swapped or lost coordinate shows in the text form and in the z
// of 3 read back after assignment.
Place constantVector()
{
    return Place(Pos<double>(Pos<double>::Cartesian(1, 2, 3, UnitSignedDistance(E::Km)), BodyFixed{}),
                 NaifIdBody(301));
}

StarPosData vega()
{
    StarPosData star;
    star.rightAscension.data() = 4.873565;
    star.declination.data() = 0.676903;
    return star;
}

// Returns what f throws as text. A call that unexpectedly succeeds yields "(no error)", which then
// fails the comparison with the expected message.
template <class F>
std::string errorText(F&& f)
{
    try {
        // std::bad_variant_access derives from std::exception, so its handler has to stay first.
        // Its what() text depends on the standard library, hence the fixed string.
        f();
    } catch (const std::bad_variant_access&) {
        return "bad variant access";
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The queries of the seven alternatives, in index order.
TEST(Place, QueriesByAlternative)
{
    struct Case {
        Place place;
        std::size_t index;
        int body; // 0: a star, no body
        bool notAtCenter, celestiodetic, fixedGeometric, star;
    };
    // An observatory code counts as a place on body 399, although no body is passed in. Only the
    // body itself and the two star forms report false for isPosNotAtCenter.
    const Case cases[] = {
        {Place(NaifIdBody(301)), 0, 301, false, false, false, false},
        {Place(ObservatoryCode{"511"}), 1, 399, true, true, false, false},
        {Place(surfacePoint<double>(NaifIdBody(301), "BodyFixed")), 2, 301, true, true, false, false},
        {Place(surfacePoint<long double>(NaifIdBody(499), "BodyFixed")), 3, 499, true, true, false, false},
        {constantVector(), 4, 301, true, false, true, false},
        {Place(StarId{HIPStar{91262}}), 5, 0, false, false, false, true},
        {Place(vega()), 6, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(c.place.index(), c.index);
        EXPECT_EQ(c.place.isPosNotAtCenter(), c.notAtCenter);
        EXPECT_EQ(c.place.isPosCelestiodetic(), c.celestiodetic);
        EXPECT_EQ(c.place.isPosFixedGeometric(), c.fixedGeometric);
        EXPECT_EQ(c.place.isStar(), c.star);
        if (c.body == 0) {
            EXPECT_THROW(c.place.getNaifIdBody(), std::bad_variant_access);
            EXPECT_THROW(c.place.getAtCenterOfBody(), std::bad_variant_access);
            // No expectation macro is needed here: an exception leaving this call fails the test.
            // A star passes the check even though it has no body.
            c.place.checkStarOrCenterBody("Occulted object");
        } else {
            EXPECT_EQ(c.place.getNaifIdBody().getCode(), c.body);
            const Place centre = c.place.getAtCenterOfBody();
            // Fatal on purpose, because std::get<0> on the next line throws for another
            // alternative.
            ASSERT_EQ(centre.index(), 0u);
            EXPECT_EQ(std::get<0>(centre.getPlace()).getCode(), c.body);
            if (c.index == 0)
                c.place.checkStarOrCenterBody("Occulted object");
            else
                EXPECT_EQ(errorText([&] { c.place.checkStarOrCenterBody("Occulted object"); }),
                          "Occulted objectshould be a center of body or a star");
        }
        // The conversion is stricter than getNaifIdBody: indices 1 to 4 do have a body, yet only
        // index 0 converts.
        if (c.index == 0)
            EXPECT_EQ(static_cast<NaifIdBody>(c.place).getCode(), 301);
        else
            EXPECT_EQ(errorText([&] { (void)static_cast<NaifIdBody>(c.place); }),
                      "The place " + c.place.toString() + " is not a body");
    }
}

TEST(Place, TextForms)
{
    EXPECT_EQ(Place(NaifIdBody(301)).toString(), "NAIFID_301");
    EXPECT_EQ(Place(NaifIdBody(301)).toStringId(), "301");
    EXPECT_EQ(Place(NaifIdBody(-5)).toString(), "NAIFID_-5");
    EXPECT_EQ(Place(NaifIdBody(-5)).toStringId(), "-5");
    EXPECT_EQ(Place(ObservatoryCode{"511"}).toString(), "ObservatoryCode_511");
    EXPECT_EQ(Place(ObservatoryCode{"511"}).toStringId(), "ObservatoryCode_511");
    // 0.1 has no exact binary form, so its 17 significant digits end in 1, while 0.5 and -0.25 are
    // exact. Both float types can share this text because surfacePoint converts the double literal
    // 0.1, so the long double holds the same value.
    const std::string surface = "( ( [ 0.5 , Dyn.Rad ] [ -0.25 , Dyn.Rad ] [  1.0000000000000001E-01 , Dyn.Km ] ), "
                                "MoonEllipsoid )";
    EXPECT_EQ(Place(surfacePoint<double>(NaifIdBody(301), "MoonEllipsoid")).toString(), surface);
    EXPECT_EQ(Place(surfacePoint<long double>(NaifIdBody(301), "MoonEllipsoid")).toString(), surface);
    EXPECT_EQ(constantVector().toString(),
              " constant vector { ( [ [ 1, 2, 3 ] , Dyn.Km ] )[Cartesian, BodyFixed] from NAIFID_301}");
    EXPECT_EQ(Place(StarId{}).toString(), "");
    EXPECT_EQ(Place(StarId{HIPStar{91262}}).toStringId(), "HIP-91262");
    EXPECT_EQ(Place(StarId{WDSStar("J18369+3847")}).toString(), "WDS-J18369+3847");
    std::ostringstream star;
    star << vega();
    EXPECT_EQ(Place(vega()).toString(), star.str());
    std::ostringstream stream;
    stream << Place(NaifIdBody(10));
    EXPECT_EQ(stream.str(), "NAIFID_10");
}

TEST(Place, Equality)
{
    EXPECT_TRUE(Place(NaifIdBody(399)) == Place(NaifIdBody(399)));
    EXPECT_TRUE(Place(NaifIdBody(399)) != Place(NaifIdBody(301)));
    EXPECT_TRUE(Place(ObservatoryCode{"511"}) == Place(ObservatoryCode{"511"}));
    // Codes are compared character by character as given: a trailing blank makes a different
    // place.
    EXPECT_TRUE(Place(ObservatoryCode{"511"}) != Place(ObservatoryCode{"511 "}));
    // Different alternatives: unequal, without failing, even for unsupported ones.
    EXPECT_FALSE(Place(NaifIdBody(399)) == Place(ObservatoryCode{"399"}));
    EXPECT_TRUE(Place(StarId{HIPStar{1}}) != Place(NaifIdBody(1)));
    EXPECT_FALSE(constantVector() == Place(vega()));

    const Place a(surfacePoint<double>(NaifIdBody(301), "E"));
    // Even an object compared with itself throws, so there is no shortcut by address. Of the
    // alternatives tried here against their own kind, bodies and observatory codes compare, while
    // surface points, star identifiers and constant vectors do not.
    EXPECT_EQ(errorText([&] { (void)(a == a); }),
              "Comparison of two places not supported :" + a.toString() + " == " + a.toString());
    EXPECT_EQ(errorText([&] { (void)(a != a); }),
              "Comparison of two places not supported :" + a.toString() + " == " + a.toString());
    const Place s(StarId{HIPStar{7}});
    EXPECT_EQ(errorText([&] { (void)(s == Place(StarId{HIPStar{8}})); }),
              "Comparison of two places not supported :HIP-7 == HIP-8");
    EXPECT_EQ(errorText([&] { (void)(constantVector() == constantVector()); }),
              "Comparison of two places not supported :" + constantVector().toString() + " == " +
                  constantVector().toString());
}

TEST(Place, ValueSemantics)
{
    Place p(NaifIdBody(10));
    const Place q(ObservatoryCode{"G96"});
    // Assignment may change the alternative: p goes from index 0 to 1 here and to 4 below.
    p = q;
    EXPECT_EQ(p.index(), 1u);
    EXPECT_TRUE(p == q);
    const Place r = constantVector();
    p = r;
    EXPECT_EQ(std::get<4>(p.getPlace()).body.getCode(), 301);
    EXPECT_EQ(std::get<4>(p.getPlace()).position.getCartesianKm().z(), 3);
}

TEST(Observer, CentreOfBodyAndFrames)
{
    // The observatory lies on body 399, and the local frame is attached to that body. Moving to
    // the centre of 399 is therefore accepted, while 301 is refused.
    const Observer enu(ObservatoryCode{"511"}, LocalCelestiodeticENU{});
    const Observer same = enu.createAtCenterOfBody(NaifIdBody(399));
    EXPECT_TRUE(same.getPlace() == Place(NaifIdBody(399)));
    EXPECT_TRUE(same.getFrame() == Frame(LocalCelestiodeticENU{}));
    try {
        enu.createAtCenterOfBody(NaifIdBody(301));
        // Reached only when nothing was thrown. Being non-fatal, it lets the remaining checks run.
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Create an observer with a frame attached to another body");
    }
    const Observer bodyFixed(NaifIdBody(499), BodyFixed{});
    EXPECT_THROW(bodyFixed.createAtCenterOfBody(NaifIdBody(301)), std::logic_error);
    // GCRF is not attached to a body, so the same observatory may move to the centre of 301 and
    // keep its frame.
    const Observer gcrf(ObservatoryCode{"511"}, GCRF{});
    EXPECT_TRUE(gcrf.createAtCenterOfBody(NaifIdBody(301)).getPlace() == Place(NaifIdBody(301)));
    EXPECT_TRUE(gcrf.createAtCenterOfBody(NaifIdBody(301)).getFrame() == Frame(GCRF{}));

    // No frame check when moving to the place's own centre.
    const Observer centre = enu.getAtCenterOfBody();
    EXPECT_TRUE(centre.getPlace() == Place(NaifIdBody(399)));
    EXPECT_TRUE(centre.getFrame() == Frame(LocalCelestiodeticENU{}));

    const Observer star(Place(StarId{HIPStar{3}}), BCRF{});
    EXPECT_THROW(star.getAtCenterOfBody(), std::bad_variant_access);
    EXPECT_THROW(star.createAtCenterOfBody(NaifIdBody(399)), std::bad_variant_access);
    // An uninitialized frame matters only when the body changes: going from 399 to 10 has to
    // examine the frame and fails, while 399 to 399 succeeds without it.
    const Observer empty(NaifIdBody(399), Frame());
    EXPECT_EQ(errorText([&] { empty.createAtCenterOfBody(NaifIdBody(10)); }), "First frame not initialized");
    EXPECT_TRUE(empty.createAtCenterOfBody(NaifIdBody(399)).getPlace() == Place(NaifIdBody(399)));
}

TEST(Observer, TextForm)
{
    std::ostringstream s;
    s << Observer(NaifIdBody(399), GCRF{});
    EXPECT_EQ(s.str(), "[NAIFID_399,GCRF]");
    std::ostringstream t;
    t << Observer(ObservatoryCode{"511"}, EclipticTrueOfDate{});
    EXPECT_EQ(t.str(), "[ObservatoryCode_511,EclipticTrueOfDate]");
    std::ostringstream u;
    EXPECT_EQ(errorText([&] { u << Observer(NaifIdBody(399), Frame()); }), "Frame not initialized");
    // The failure comes before anything is written, so the stream holds no half-finished
    // "[NAIFID_399,".
    EXPECT_EQ(u.str(), "");
}

} // namespace
} // namespace ambrix
