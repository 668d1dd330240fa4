// Light deflection and aberration against ERFA: eraLd with the same GM / c^2,
// eraAb with the observer's velocity (a large Sun distance, which drops its
// gravitational term); the deflections of a distant source at the limb, 45
// and 90 degrees from the Sun; the aberration at 90 degrees from the velocity.
#include "engine/lightdeflection.h"
#include "engine/properdirection.h"

#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include "../config/confighelpers.h"
#include "linearephemeris.h"
#include "longdoublenear.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

namespace ambrix::test {
namespace {

constexpr double au = 149597870.7; // km
constexpr double mas = 4.84813681109536e-9;
constexpr double uas = 4.84813681109536e-12;

double angleBetween(const double a[3], const double b[3])
{
    double cross[3];
    eraPxp(const_cast<double*>(a), const_cast<double*>(b), cross);
    return std::atan2(eraPm(cross), eraPdp(const_cast<double*>(a), const_cast<double*>(b)));
}

void toArray(const PosCartesian<double, Km>& p, double out[3])
{
    out[0] = p.x();
    out[1] = p.y();
    out[2] = p.z();
}

class CorrectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        provider = &loadLinearEngine(engine, R"(, "Aberration-LightDeflection-Relativity1": {},
                                                  "Aberration-ProperDirection-Relativity1": {})");
        // At the date the Sun is near the barycentre and the Earth 1 AU from it, moving at 29.8 km/s.
        provider->bodies = {{10, {{-4.0e5, 8.0e5, 2.0e5}, {0.01, -0.008, 0.0}}},
                            {399, {{0.6 * au - 4.0e5, -0.8 * au + 8.0e5, 2.0e5}, {23.8, 17.9, 0.4}}}};
        models = AppliedModel(engine.getModels(
            {"Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1"}));
    }
    // The Earth relative to the Sun, km.
    std::array<double, 3> earthFromSun() const
    {
        const auto e = provider->at(399, date);
        const auto s = provider->at(10, date);
        return {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
    }
    // A distant source (1e6 AU) at angle elongation from the Sun, in the plane
    // of the Sun direction and the z axis.
    PosCartesian<double, Km> distantAt(double elongation) const
    {
        const auto e = earthFromSun();
        double sun[3] = {-e[0], -e[1], -e[2]};
        double u[3], z[3] = {0, 0, 1}, w[3], v[3], modulus;
        eraPn(sun, &modulus, u);
        eraPxp(u, z, w);
        eraPxp(w, u, v);
        eraPn(v, &modulus, v);
        const double r = 1e6 * au;
        return PosCartesian<double, Km>(r * (std::cos(elongation) * u[0] + std::sin(elongation) * v[0]),
                                        r * (std::cos(elongation) * u[1] + std::sin(elongation) * v[1]),
                                        r * (std::cos(elongation) * u[2] + std::sin(elongation) * v[2]));
    }

    Ambrix engine;
    LinearEphemeris* provider = nullptr;
    AppliedModel models;
    const JulianDay<double, TDB> date{{2451545.0, 0.0}, TDB()};
    const Observer observer{NaifIdBody(399), Frame(BCRF{})};
};

TEST_F(CorrectionTest, DeflectionAgainstEraLd)
{
    const auto e = earthFromSun();
    const double em = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const double c = LinearEphemeris::c;
    // eraLd's bm * ERFA_SRS / em is 2 GM / (c^2 |E|): the same GM / c^2.
    const double bm = (2 * LinearEphemeris::sunGM / (c * c) / au) / ERFA_SRS;
    const double eUnit[3] = {e[0] / em, e[1] / em, e[2] / em};
    for (double elongationDeg : {0.3, 1.0, 5.0, 45.0, 90.0, 135.0, 179.0}) {
        for (double distance : {1e6 * au, 3.0 * au, 0.7 * au}) {
            PosCartesian<double, Km> p = distantAt(elongationDeg * M_PI / 180);
            const double scale = distance / (1e6 * au);
            p = PosCartesian<double, Km>(p.x() * scale, p.y() * scale, p.z() * scale);
            const PosCartesian<double, Km> deflected =
                models.lightDeflection->compute(date, p, Place(NaifIdBody(499)), observer, engine, models);
            double pArr[3], qArr[3], pu[3], qu[3], expected[3], got[3];
            toArray(p, pArr);
            const double q[3] = {pArr[0] + e[0], pArr[1] + e[1], pArr[2] + e[2]};
            double modulus;
            eraPn(pArr, &modulus, pu);
            std::copy(q, q + 3, qArr);
            eraPn(qArr, &modulus, qu);
            eraLd(bm, pu, qu, const_cast<double*>(eUnit), em / au, 1e-12, expected);
            toArray(deflected, got);
            EXPECT_LT(angleBetween(got, expected), 1 * uas) << elongationDeg << " " << distance;
            EXPECT_NEAR(eraPm(got), eraPm(pArr), 1e-6 * eraPm(pArr));
            // The long double form agrees with the double one.
            const PosCartesian<long double, Km> deflectedL = models.lightDeflection->compute(
                JulianDay<long double, TDB>({2451545.0L, 0.0L}, TDB()),
                PosCartesian<long double, Km>(p.x(), p.y(), p.z()), Place(NaifIdBody(499)), observer, engine, models);
            EXPECT_NEAR(double(deflectedL.x()), deflected.x(), 1e-9 * eraPm(pArr));
        }
    }
}

TEST_F(CorrectionTest, DeflectionSizesAndExceptions)
{
    auto deflectionOf = [&](const PosCartesian<double, Km>& p) {
        const PosCartesian<double, Km> d =
            models.lightDeflection->compute(date, p, Place(NaifIdBody(499)), observer, engine, models);
        double a[3], b[3];
        toArray(p, a);
        toArray(d, b);
        return angleBetween(a, b);
    };
    const double em = std::hypot(earthFromSun()[0], earthFromSun()[1], earthFromSun()[2]);
    const double limb = std::asin(LinearEphemeris::sunRadius / em) * (1 + 1e-6);
    EXPECT_NEAR(deflectionOf(distantAt(limb)), 1750 * mas, 5 * mas);
    EXPECT_NEAR(deflectionOf(distantAt(M_PI / 2)), 4.07 * mas, 0.01 * mas);
    EXPECT_NEAR(deflectionOf(distantAt(M_PI / 4)), 9.83 * mas, 0.01 * mas);
    // Inside the disk, and exactly behind the centre (where 1 + e.q vanishes): unchanged.
    const PosCartesian<double, Km> inside = distantAt(limb * 0.5);
    const PosCartesian<double, Km> behind = distantAt(0.0);
    for (const auto& p : {inside, behind}) {
        const auto d = models.lightDeflection->compute(date, p, Place(NaifIdBody(499)), observer, engine, models);
        EXPECT_EQ(d.x(), p.x());
        EXPECT_EQ(d.y(), p.y());
        EXPECT_EQ(d.z(), p.z());
    }
    // The Sun as target and an observer on the Sun: p unchanged, the provider untouched.
    provider->positionQueries.clear();
    const PosCartesian<double, Km> p = distantAt(1.0);
    const auto sunTarget = models.lightDeflection->compute(date, p, Place(NaifIdBody(10)), observer, engine, models);
    const auto sunObserver = models.lightDeflection->compute(date, p, Place(NaifIdBody(499)),
                                                             Observer(NaifIdBody(10), Frame(BCRF{})), engine, models);
    EXPECT_EQ(sunTarget.vector(), p.vector());
    EXPECT_EQ(sunObserver.vector(), p.vector());
    EXPECT_TRUE(provider->positionQueries.empty());
    // A zero vector gives NaN.
    const auto zero = models.lightDeflection->compute(date, PosCartesian<double, Km>(0, 0, 0), Place(NaifIdBody(499)),
                                                      observer, engine, models);
    EXPECT_TRUE(std::isnan(zero.x()));
    // An observer outside BCRF: the provider refuses it when the observer is placed relative to the Sun.
    EXPECT_EQ(runtimeErrorOf([&] {
                  models.lightDeflection->compute(date, p, Place(NaifIdBody(499)), Observer(NaifIdBody(399), Frame(GCRF{})),
                                                  engine, models);
              }),
              "Observer must be in the BCRF");
}

TEST_F(CorrectionTest, AberrationAgainstEraAb)
{
    const double c = LinearEphemeris::c;
    const std::array<double, 3> v = provider->bodies.at(399).v;
    double vc[3] = {v[0] / c, v[1] / c, v[2] / c};
    const double bm1 = std::sqrt(1 - eraPdp(vc, vc));
    for (double ra = 0.1; ra < 6.2; ra += 0.7) {
        for (double dec = -1.4; dec < 1.5; dec += 0.45) {
            double pn[3];
            eraS2c(ra, dec, pn);
            const double length = 3.7e8;
            const PosCartesian<double, Km> p(pn[0] * length, pn[1] * length, pn[2] * length);
            const auto aberrated = models.properDirection->compute(date, p, observer, engine, models);
            double expected[3], got[3];
            eraAb(pn, vc, 1e30, bm1, expected);
            toArray(aberrated, got);
            EXPECT_LT(angleBetween(got, expected), 1 * uas) << ra << " " << dec;
            EXPECT_NEAR(eraPm(got), length, 1e-15 * length);
            const auto aberratedL = models.properDirection->compute(
                JulianDay<long double, TDB>({2451545.0L, 0.0L}, TDB()),
                PosCartesian<long double, Km>(p.x(), p.y(), p.z()), observer, engine, models);
            EXPECT_NEAR(double(aberratedL.y()), aberrated.y(), 1e-6);
        }
    }
}

TEST_F(CorrectionTest, AberrationCases)
{
    // 90 degrees from a 29.78 km/s velocity: 20.49" towards it.
    provider->bodies[399].v = {29.78, 0, 0};
    const PosCartesian<double, Km> p(0, 1e9, 0);
    const auto a = models.properDirection->compute(date, p, observer, engine, models);
    EXPECT_NEAR(std::atan2(a.x(), a.y()) / 4.84813681109536e-6, 20.49, 0.005);
    // Along the velocity nothing moves.
    const PosCartesian<double, Km> along(5e8, 0, 0);
    const auto same = models.properDirection->compute(date, along, observer, engine, models);
    EXPECT_NEAR(same.y(), 0.0, 1e-9);
    EXPECT_NEAR(same.x(), 5e8, 1e-6);
    // A zero vector is returned bit for bit; so is any vector for an observer at rest.
    const auto zero = models.properDirection->compute(date, PosCartesian<double, Km>(0, 0, 0), observer, engine, models);
    EXPECT_EQ(zero.vector(), (std::array<double, 3>{0, 0, 0}));
    provider->bodies[399].v = {0, 0, 0};
    const auto rest = models.properDirection->compute(date, p, observer, engine, models);
    EXPECT_EQ(rest.vector(), p.vector());
    // An observer with a body-attached frame cannot be moved to the barycentre.
    EXPECT_THROW(models.properDirection->compute(date, p, Observer(NaifIdBody(399), Frame(BodyFixed{})), engine, models),
                 std::logic_error);
}

} // namespace
} // namespace ambrix::test
