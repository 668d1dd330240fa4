// The equatorial horizontal parallax: the Earth's equatorial apparent radius
// seen from the body in the BCRF, whatever frame the caller works in; the
// Moon's and the Sun's against the radius of pck00010 over the distance.
#include "geometrysupport.h"

#include <cmath>
#include <vector>

namespace ambrix::test {
namespace {

class EquatorialHorizontalParallax : public SuiteEngine<makeGeometryEngine> {};

TEST_F(EquatorialHorizontalParallax, IsTheEarthsRadiusSeenFromTheBody)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction});
    std::vector<JulianDay<double, TT>> dates;
    for (int k = 0; k < 11; ++k)
        dates.push_back(tt(2458326.0 + k / 3, 0.09 * (k % 3) + 0.25));
    for (const int body : {301, 10, 499}) {
        const auto list = engine->getEquatorialHorizontalParallax(dates, Place(NaifIdBody(body)), Radian(), models);
        const auto radii = engine->getAppAngularRadius(dates, Place(NaifIdBody(399)),
                                                       Observer(NaifIdBody(body), Frame(BCRF{})), Radian(),
                                                       Axis::Equatorial, models);
        ASSERT_EQ(list.size(), dates.size());
        for (std::size_t k = 0; k < dates.size(); ++k) {
            const double one =
                engine->getEquatorialHorizontalParallax(dates[k], Place(NaifIdBody(body)), Radian(), models).data();
            EXPECT_EQ(one, list[k].data()) << body << " " << k;
            EXPECT_EQ(one, radii[k].data()) << body << " " << k;
            // The light-time corrected distance of the Earth from the body,
            // astrometric (no deflection nor aberration enter the distance).
            const PosCartesian<double, Km> p =
                engine->getPos(dates[k], Place(NaifIdBody(399)), Observer(NaifIdBody(body), Frame(BCRF{})), Km(),
                               geometryModels(*engine, {kLightTime}))
                    .getCartesianKm();
            const double d = std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
            EXPECT_NEAR(one, std::asin(6378.1366 / d), 1e-15) << body;
        }
    }
    // The Moon's parallax lies between 53.9' and 61.5', the Sun's near 8.8".
    const double moon = engine->getEquatorialHorizontalParallax(dates[0], Place(NaifIdBody(301)), Radian(), models).data();
    EXPECT_GT(moon, 53.9 / 60 * M_PI / 180);
    EXPECT_LT(moon, 61.5 / 60 * M_PI / 180);
    const double sun = engine->getEquatorialHorizontalParallax(dates[0], Place(NaifIdBody(10)), Radian(), models).data();
    EXPECT_NEAR(sun * 206264.80624709636, 8.7, 0.2);
}

TEST(EquatorialHorizontalParallaxWithoutProvider, FailsWithTheProvidersMessage)
{
    Ambrix engine;
    engine.loadConfig(readerOfText(R"({"data": {}, "TimeScale-GeocentricTTmTDB-SOFA": {}})"));
    const AppliedModel models(engine.getModels({"TimeScale-GeocentricTTmTDB-SOFA"}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine.getEquatorialHorizontalParallax(tt(2451545.0, 0.0), Place(NaifIdBody(301)), Radian(), models);
              }),
              "No available provider  (DataManager::getProvider)");
}

} // namespace
} // namespace ambrix::test
