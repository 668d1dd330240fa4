// Deflection and aberration on DE405 geometry (the SPK with the planetary
// constants and the authored DE405 constants kernel) against ERFA: eraLd with
// the provider's solar GM and speed of light, eraAb with the Earth's
// barycentric velocity and a large Sun distance (no gravitational term).
#include "engine/lightdeflection.h"
#include "engine/properdirection.h"

#include "config/appliedmodel.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "engine/ambrix.h"

#include "data/tabulixprovider.h"

#include "../config/confighelpers.h"
#include "exceptiontext.h"
#include "shareddata.h"
#include "tempdir.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace ambrix::test {
namespace {

// Compares the deflection and aberration models with ERFA on real ephemeris geometry, then checks
// that the deflection follows a change of the provider's constants. The first test takes positions
// and velocities from the engine, converts them to the unit vectors, au and fractions of c that
// ERFA expects, and compares directions by angle. The second keeps one engine and one input vector
// while the provider is reopened on other file sets, and compares results with the evaluation memo
// on and off.
constexpr double au = 149597870.7;          // km
constexpr double uas = 4.84813681109536e-12; // radians

// The two arguments are |a||b| sin and |a||b| cos, so the lengths cancel and the inputs need not
// be unit vectors. An arc cosine could not serve here: at 1 uas the cosine differs from 1 by about
// 1e-23, far below double precision.
double angleBetween(double a[3], double b[3])
{
    double cross[3];
    eraPxp(a, b, cross);
    return std::atan2(eraPm(cross), eraPdp(a, b));
}

TEST(De405Corrections, DeflectionAndAberrationAgainstErfa)
{
    Ambrix engine;
    const std::string files = "[\"" + sharedDataPath("ephemeris/de405_1959_2060.bsp") + "\", \"" +
                              sharedDataPath("spice/pck00010.tpc") + "\", \"" + std::string(AMBRIX_SOURCE_DIR) +
                              "/data/spice/de405_constants.tpc\"]";
    const std::string document = R"({"data": {"tabulixprovider": {"prefetch": false, "files": )" + files +
                                 R"(, "planetcenter": []}}, "Aberration-LightDeflection-Relativity1": {},
                                   "Aberration-ProperDirection-Relativity1": {}})";
    engine.loadConfig(readerOf({document.c_str()}));
    const AppliedModel models(
        engine.getModels({"Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1"}));
    PosEphProvider& provider = engine.getDataManager().getProvider<PosEphProvider>();
    const double c = provider.getSpeedOfLight().data();
    const double gm = provider.getBodyGM(NaifIdBody(10));
    EXPECT_NEAR(c, 299792.458, 1e-9);
    EXPECT_NEAR(gm, 1.32712440018e11, 1e3);
    const Observer earth(NaifIdBody(399), Frame(BCRF{}));
    const Observer sunCentre(NaifIdBody(10), Frame(BCRF{}));
    const Observer barycentre(NaifIdBody(0), Frame(BCRF{}));
    int checked = 0;
    // Gives 16 dates, the last 2467689.25, and the quarter day in the step varies the time of day
    // as well. With four targets there are 64 cases.
    for (double jd = 2447000.5; jd < 2469000.0; jd += 1379.25) {
        const JulianDay<double, TDB> date({jd, 0.0}, TDB());
        const PosCartesian<double, Km> E = engine.getPosGeometric(date, Place(NaifIdBody(399)), sunCentre, Km(), models);
        double e[3] = {E.x(), E.y(), E.z()}, eUnit[3], em;
        eraPn(e, &em, eUnit);
        // Aberration needs the velocity relative to the barycentre, whereas the deflection above
        // uses the Earth's position relative to the Sun.
        const VelCartesian<double, Km, Second> v =
            engine.getVelGeometric(date, NaifIdBody(399), barycentre, Km(), Second(), models);
        double vc[3] = {v.vx() / c, v.vy() / c, v.vz() / c};
        const double bm1 = std::sqrt(1 - eraPdp(vc, vc));
        for (int target : {499, 5, 301, 2}) {
            const PosCartesian<double, Km> p = engine.getPosGeometric(date, Place(NaifIdBody(target)), earth, Km(), models);
            double pArr[3] = {p.x(), p.y(), p.z()}, pu[3], pm;
            eraPn(pArr, &pm, pu);
            // Sun to target, as the sum of Earth to target and Sun to Earth.
            double q[3] = {pArr[0] + e[0], pArr[1] + e[1], pArr[2] + e[2]}, qu[3], qm;
            eraPn(q, &qm, qu);
            // Skip targets inside the Sun's disk, which are not deflected.
            double toSun[3] = {-e[0], -e[1], -e[2]};
            // 0.01 rad is about twice the Sun's apparent radius of 0.0047 rad, so targets just
            // outside the limb are skipped too.
            if (angleBetween(pArr, toSun) < 0.01)
                continue;
            double expected[3];
            // ERFA multiplies the mass argument by ERFA_SRS and divides by the distance in au.
            // Dividing by ERFA_SRS here cancels its built-in solar constant and leaves 2 GM / (c^2
            // |E|) with the provider's GM.
            eraLd((2 * gm / (c * c) / au) / ERFA_SRS, pu, qu, eUnit, em / au, 1e-12, expected);
            const PosCartesian<double, Km> deflected =
                models.lightDeflection->compute(date, p, Place(NaifIdBody(target)), earth, engine, models);
            double got[3] = {deflected.x(), deflected.y(), deflected.z()};
            EXPECT_LT(angleBetween(got, expected), 1 * uas) << jd << " " << target;

            double aberrationExpected[3];
            eraAb(pu, vc, 1e30, bm1, aberrationExpected);
            // Takes the undeflected p, so an error in the deflection cannot show up as one in the
            // aberration.
            const PosCartesian<double, Km> aberrated = models.properDirection->compute(date, p, earth, engine, models);
            double aberrationGot[3] = {aberrated.x(), aberrated.y(), aberrated.z()};
            EXPECT_LT(angleBetween(aberrationGot, aberrationExpected), 1 * uas) << jd << " " << target;
            ++checked;
        }
    }
    // Keeps the test from passing on skipped cases: of the 64, at most 13 may be left out.
    EXPECT_GT(checked, 50);
}

// The deflection keeps the Sun's constants per thread only while the provider
// keeps its file set: a provider reopened on other constants deflects with
// them (as with the memos off), one reopened without the Sun's GM fails as it
// always did, and the first set gives its first result again.
TEST(De405Corrections, DeflectionFollowsTheConstantsOfAReopenedProvider)
{
    const TempDir dir;
    const std::string bsp = sharedDataPath("ephemeris/de405_1959_2060.bsp");
    const std::string pck = sharedDataPath("spice/pck00010.tpc");
    const std::string constants = std::string(AMBRIX_SOURCE_DIR) + "/data/spice/de405_constants.tpc";
    // Twice the Sun's GM, the same speed of light.
    const std::string heavySun =
        dir.write("heavysun.tpc", "KPL/PCK\n\\begindata\nCLIGHT = 2.9979245799999998E+05\n"
                                  "BODY10_GM = 2.6542488003597396E+11\n\\begintext\n");
    Ambrix engine;
    const std::string document = R"({"data": {"tabulixprovider": {"prefetch": false, "files": [")" + bsp + R"(", ")" +
                                 pck + R"(", ")" + constants + R"("], "planetcenter": []}},
                                   "Aberration-LightDeflection-Relativity1": {}})";
    engine.loadConfig(readerOf({document.c_str()}));
    const AppliedModel models(engine.getModels({"Aberration-LightDeflection-Relativity1"}));
    // The concrete type is needed for open(); the reference cast throws if another provider was
    // loaded.
    auto& provider = dynamic_cast<TabulixProvider&>(engine.getDataManager().getProvider<PosEphProvider>());
    const Observer earth(NaifIdBody(399), Frame(BCRF{}));
    const JulianDay<double, TDB> date({2451545.0, 0.25}, TDB());
    // Computed once and reused after every reopening, so that differences between results come
    // from the constants and not from the input vector.
    const PosCartesian<double, Km> p =
        engine.getPosGeometric(date, Place(NaifIdBody(5)), earth, Km(), models);
    // Evaluates the deflection with the memo on or off and puts the previous setting back. The
    // setting is changed through a static function and not through this engine, so it would
    // otherwise outlast the call.
    const auto deflected = [&](bool memo) {
        const bool before = Ambrix::isEvaluationMemo();
        Ambrix::setEvaluationMemo(memo);
        std::array<double, 3> v{};
        try {
            v = models.lightDeflection->compute(date, p, Place(NaifIdBody(5)), earth, engine, models).vector();
        } catch (...) {
            // This path is taken when the Sun's GM is missing; the exception goes on to errorOf,
            // which supplies the text compared below.
            Ambrix::setEvaluationMemo(before);
            throw;
        }
        Ambrix::setEvaluationMemo(before);
        return v;
    };
    const std::array<double, 3> first = deflected(true);
    EXPECT_EQ(deflected(true), first);
    EXPECT_EQ(deflected(false), first);

    // The calls above have already run with the first constants, so a value kept from them would
    // show up in the next result.
    provider.open({bsp, pck, heavySun});
    // The memo-on call comes first, directly after the reopening. Equality with the memo-off
    // result and inequality with first together rule out a stale GM.
    const std::array<double, 3> heavy = deflected(true);
    EXPECT_EQ(heavy, deflected(false));
    EXPECT_NE(heavy, first);
    // The deflection away from the undeflected direction doubles with the GM.
    double moved[2] = {0, 0};
    for (int k = 0; k < 3; ++k) {
        const double undeflected[3] = {p.x(), p.y(), p.z()};
        // Sums the squared displacements from p; the square root of their ratio is then the ratio
        // of the two deflection lengths.
        moved[0] += std::pow(first[k] - undeflected[k], 2);
        moved[1] += std::pow(heavy[k] - undeflected[k], 2);
    }
    EXPECT_NEAR(std::sqrt(moved[1] / moved[0]), 2.0, 1e-6);

    provider.open({bsp, pck});
    // Must throw although the preceding calls succeeded with a GM; reusing that one would return a
    // vector instead.
    const std::string missing = errorOf([&] { deflected(true); });
    EXPECT_EQ(missing, errorOf([&] { deflected(false); }));
    EXPECT_EQ(missing, "BODY10_GM not found");

    // Exact equality shows that neither the doubled GM nor the failed evaluation leaves a trace.
    provider.open({bsp, pck, constants});
    EXPECT_EQ(deflected(true), first);
}

} // namespace
} // namespace ambrix::test
