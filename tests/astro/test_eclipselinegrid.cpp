// The Besselian grid of the ground-line search over the straight-shadow
// source: the contacts of the source itself (the roots of the contact
// functions it is built on), the grid and its interpolation (polynomial
// elements reproduced, windows clamped at both ends, mu across its wrap,
// auxiliaries recomputed), the exact data with both rate records, and the
// line-search grid with its contact refinements.
#include "eclipselinefixture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using SolarFixture = StraightShadowSearch<SolarEclipseSearch>;
using SolarLines = EclipseLineSearch<SolarFixture>;
constexpr double kPi = std::numbers::pi;

class EclipseLineGrid : public SuiteEngine<makeDefaultEclipseEngine> {
protected:
    static JulianDay<double, TT> epoch() { return ttJd(2460409.25); }
    static SolarFixture solar(const StraightShadow& motion, const CelestiodeticFrameProperty<double>& ellipsoid)
    {
        return SolarFixture(makeSolarBase(*engine, ellipsoid, eclipseModels(*engine)), motion);
    }
};

// The source's contacts are the sign changes of the real contact functions
// of its elements, in the order of the events, each at its ground point.
TEST_F(EclipseLineGrid, FixtureContactsBracketTheirPhases)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        StraightShadow motion;
        CelestiodeticFrameProperty<double> ellipsoid;
        std::vector<EclipseEvent> present;
        std::vector<EclipseEvent> absent;
        SolarEclipseType type;
    };
    using E = EclipseEvent;
    StraightShadow partial = StraightShadow::cone(epoch(), 0.54, -0.01);
    partial.y0 = 1.3;
    StraightShadow annular = StraightShadow::cone(epoch(), 0.56, 0.01);
    const std::vector<Case> cases{
        {"total, WGS84", StraightShadow::cone(epoch(), 0.54, -0.01), kWgs84,
         {E::P1, E::U1, E::C1, E::U2, E::U3, E::C2, E::U4, E::P4}, {}, SolarEclipseType::CentralTotalEclipse},
        {"annular, sphere", annular, kSphere, {E::P1, E::U1, E::C1, E::C2, E::U4, E::P4}, {},
         SolarEclipseType::CentralAnnularEclipse},
        {"partial, WGS84", partial, kWgs84, {E::P1, E::P4}, {E::U1, E::C1, E::C2, E::U4},
         SolarEclipseType::NonCentralPartialEclipse},
        {"cylinder, sphere", StraightShadow::cylinder(epoch(), 0.3), kSphere, {E::P1, E::C1, E::C2, E::P4}, {},
         SolarEclipseType::CentralTotalEclipse},
    };
    const ScalarQuantity<double, Second> second(1.0, Second());
    for (const Case& c : cases) {
        const SolarFixture fixture = solar(c.motion, c.ellipsoid);
        const auto record = fixture.makeRecord();
        EXPECT_EQ(record.type, c.type) << c.name;
        ASSERT_EQ(record.events.count(E::Greatest), 1u) << c.name;
        for (E event : c.present) {
            ASSERT_EQ(record.events.count(event), 1u) << c.name << " " << static_cast<int>(event);
            const auto t = record.events.at(event).first;
            const double before = fixture.contactFunction(event, t - second);
            const double after = fixture.contactFunction(event, t + second);
            const bool entering = static_cast<int>(event) < 5;
            EXPECT_GT(entering ? before : after, 0) << c.name << " " << static_cast<int>(event);
            EXPECT_LT(entering ? after : before, 0) << c.name << " " << static_cast<int>(event);
        }
        for (E event : c.absent)
            EXPECT_EQ(record.events.count(event), 0u) << c.name << " " << static_cast<int>(event);
    }
}

// The greatest phase of a central shadow under the axis: the ground point is
// where the axis meets the ellipsoid (its fundamental-system point has
// xi = x, eta = y), a C1 point on the limb (zeta = 0).
TEST_F(EclipseLineGrid, FixtureGroundPointsFollowTheAxis)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const auto& ellipsoid : {kSphere, kWgs84}) {
        const SolarFixture fixture = solar(StraightShadow::cone(epoch(), 0.54, -0.01), ellipsoid);
        const auto record = fixture.makeRecord();
        for (EclipseEvent event : {EclipseEvent::Greatest, EclipseEvent::C1, EclipseEvent::C2}) {
            const auto& [t, data] = record.events.at(event);
            const auto e = fixture.computeBesselianElements(t);
            const auto p = BesselPlaneEclipse::toPosBessel(e, data.location);
            EXPECT_NEAR(p.xi, e.x, 1e-9) << ellipsoid.name << static_cast<int>(event);
            EXPECT_NEAR(p.eta, e.y, 1e-9) << ellipsoid.name << static_cast<int>(event);
            if (event != EclipseEvent::Greatest) {
                // On the ellipsoid's outline seen along the axis: zeta1 = 0,
                // zeta itself within the flattening's reach of 0.
                EXPECT_NEAR(p.zeta, 0.0, 1e-6 + 0.1 * ellipsoid.flattening) << ellipsoid.name << static_cast<int>(event);
            } else {
                EXPECT_GT(p.zeta, 0.5) << ellipsoid.name;
            }
        }
    }
}

// ---- The grid and its interpolation.

using Data = EclipseLinePrecomputedData;

double secondsBetween(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b)
{
    return (b - a).data() * 86400.0;
}

JulianDay<double, TT> between(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b, double fraction)
{
    return a + ScalarQuantity<double, Second>(fraction * secondsBetween(a, b), Second());
}

// The Lagrange polynomial through the grid samples [first, first + 7) of
// member at t, written out here.
double lagrangeOfWindow(const SolarLines& lines, std::size_t first, double BesselPlaneEclipse::BesselianElements::*member,
                        const JulianDay<double, TT>& t)
{
    const auto& dates = lines.getInterpolationDates();
    const auto& data = lines.getInterpolationData();
    double sum = 0.0;
    for (std::size_t i = first; i < first + 7; ++i) {
        double weight = 1.0;
        for (std::size_t j = first; j < first + 7; ++j)
            if (j != i)
                weight *= secondsBetween(dates[j], t) / secondsBetween(dates[j], dates[i]);
        sum += weight * (data[i].besselianData.elements.*member);
    }
    return sum;
}

// Elements of degree up to 6 in time come back to rounding wherever the
// date lies, beyond the grid's ends included.
TEST_F(EclipseLineGrid, PolynomialElementsAreReproduced)
{
    ASSERT_SHARED_DATA(de405Spk());
    StraightShadow motion = StraightShadow::cone(epoch(), 0.54, -0.01);
    motion.x0 = 0.0;
    motion.zPolynomial = {0.3, -0.2, 0.05, 0.01, -0.004, 0.001, 0.0};
    const SolarFixture fixture = solar(motion, kWgs84);
    auto lines = makeLineSearch(*engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                eclipseModels(*engine));
    lines->initializeInterpolationPoints();
    const auto& dates = lines->getInterpolationDates();
    const std::size_t n = dates.size();
    ASSERT_GE(n, 342u);
    const ScalarQuantity<double, Minute> minute(1.0, Minute());
    const std::vector<JulianDay<double, TT>> probes{dates[0] - ScalarQuantity<double, Minute>(3.0, Minute()), dates[0], between(dates[0], dates[1], 0.3),
                                                   between(dates[150], dates[151], 0.7), dates[200],
                                                   between(dates[n - 2], dates[n - 1], 0.5), dates[n - 1] + minute};
    for (const auto& t : probes) {
        const auto got = lines->interpolateBesselianElements(t);
        const auto exact = fixture.computeBesselianElements(t);
        EXPECT_NEAR(got.x, exact.x, 1e-12) << secondsBetween(dates[0], t);
        EXPECT_NEAR(got.y, exact.y, 1e-12) << secondsBetween(dates[0], t);
        EXPECT_NEAR(got.z, exact.z, 1e-11 * std::fabs(exact.z)) << secondsBetween(dates[0], t);
        EXPECT_EQ(got.l1, exact.l1);
        EXPECT_EQ(got.tanF2, exact.tanF2);
        EXPECT_NEAR(got.sinD, exact.sinD, 1e-15);
        EXPECT_NEAR(got.cosD, exact.cosD, 1e-15);
    }
}

// A term of degree 7 tells the windows apart: 7 grid dates around a date
// inside the grid (the 4 before the first one not earlier, that one and 2
// after it), the first or the last 7 at the ends. The term is centred at the
// end tested, where the other windows differ by far more than rounding.
TEST_F(EclipseLineGrid, WindowsAreCentredAndClampedAtBothEnds)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        double x0;            // the grid's start (-) or end (+) near t0
        int index;            // the probe lies between grid dates index and index + 1 (negative: from the end)
        int window;           // first index of the expected window (negative: from the end)
        int wrongWindow;      // a neighbouring window the result must not be
    };
    const std::vector<Case> cases{
        {"first interval", -1.77, 0, 0, 1},
        {"second interval", -1.77, 1, 0, 1},
        {"fourth interval", -1.77, 3, 0, 1},
        {"fifth interval", -1.77, 4, 1, 0},
        {"inside", -1.77, 10, 7, 8},
        {"last interval", 1.77, -2, -7, -8},
        {"third-to-last interval", 1.77, -4, -7, -8},
        {"fifth-to-last interval", 1.77, -5, -8, -7},
    };
    for (const Case& c : cases) {
        StraightShadow motion = StraightShadow::cone(epoch(), 0.54, -0.01);
        motion.x0 = c.x0;
        motion.z = 0.0;
        motion.zPolynomial = {0, 0, 0, 0, 0, 0, 1.0};
        const SolarFixture fixture = solar(motion, kWgs84);
        auto lines = makeLineSearch(*engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                    eclipseModels(*engine));
        lines->initializeInterpolationPoints();
        const auto& dates = lines->getInterpolationDates();
        const int n = static_cast<int>(dates.size());
        const auto at = [n](int i) { return static_cast<std::size_t>(i < 0 ? n + i : i); };
        const auto t = between(dates[at(c.index)], dates[at(c.index) + 1], 0.4);
        const double got = lines->interpolateBesselianElements(t).z;
        const double expected = lagrangeOfWindow(*lines, at(c.window), &BesselPlaneEclipse::BesselianElements::z, t);
        const double wrong = lagrangeOfWindow(*lines, at(c.wrongWindow), &BesselPlaneEclipse::BesselianElements::z, t);
        const double tolerance = 1e-12 * std::fabs(expected) + 1e-15;
        EXPECT_NEAR(got, expected, tolerance) << c.name;
        EXPECT_GT(std::fabs(wrong - expected), 1e3 * tolerance) << c.name << ": the case cannot tell the windows apart";
    }
}

// mu wraps from near 2 pi to near 0 on the grid (as the real mu does); a
// window across the wrap interpolates the unwrapped values, so the result
// is the straight advance of mu, above 2 pi past the wrap.
TEST_F(EclipseLineGrid, MuIsInterpolatedAcrossItsWrap)
{
    ASSERT_SHARED_DATA(de405Spk());
    StraightShadow motion = StraightShadow::cone(epoch(), 0.54, -0.01);
    motion.mu0 = 6.2;
    motion.x0 = -1.0;
    const SolarFixture fixture = solar(motion, kWgs84);
    auto lines = makeLineSearch(*engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                eclipseModels(*engine));
    lines->initializeInterpolationPoints();
    const auto& dates = lines->getInterpolationDates();
    const auto& data = lines->getInterpolationData();
    std::size_t wrap = 0;
    for (std::size_t i = 1; i < data.size() && wrap == 0; ++i)
        if (data[i].besselianData.elements.mu < data[i - 1].besselianData.elements.mu)
            wrap = i;
    ASSERT_GT(wrap, 10u);
    ASSERT_GT(data[wrap - 1].besselianData.elements.mu, 6.2);
    ASSERT_LT(data[wrap].besselianData.elements.mu, 0.1);
    for (std::size_t i = wrap - 3; i < wrap + 3; ++i) {
        const auto t = between(dates[i], dates[i + 1], 0.5);
        const double got = lines->interpolateBesselianElements(t).mu;
        const double straight = motion.mu0 + motion.muRate * secondsBetween(motion.t0, t);
        // The window's first value is before the wrap for these dates.
        EXPECT_NEAR(got, straight, 1e-11) << i - wrap;
    }
    const auto past = between(dates[wrap], dates[wrap + 1], 0.5);
    EXPECT_GT(lines->interpolateBesselianElements(past).mu, 2 * kPi);
}

// Exact data: both rate records by the formulas of the rates for a straight
// shadow (x' = dx, y' = dy, mu' the rotation rate, d' = l' = 0), the
// penumbra's with (l1, tan f1), the umbra's with (l2, tan f2); interpolated
// data carry the auxiliaries of their own elements, bit for bit.
TEST_F(EclipseLineGrid, BesselianDataRatesAndAuxiliaries)
{
    ASSERT_SHARED_DATA(de405Spk());
    StraightShadow motion = StraightShadow::cone(epoch(), 0.54, -0.01);
    motion.dy = 2.0e-5;
    for (const auto& ellipsoid : {kSphere, kWgs84}) {
        const SolarFixture fixture = solar(motion, ellipsoid);
        auto lines = makeLineSearch(*engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                    eclipseModels(*engine));
        lines->initializeInterpolationPoints();
        const auto t = fixture.greatest() + ScalarQuantity<double, Second>(1234.5, Second());
        for (const BesselianData& data : {lines->computeBesselianData(t), lines->interpolateBesselianData(t)}) {
            const auto& e = data.elements;
            const double w = motion.muRate;
            struct Cone {
                const char* name;
                const BesselPlaneEclipse::DerivativeBesselianElements& rates;
                double l, tanF;
            };
            for (const Cone& cone : {Cone{"penumbra", data.derivativePenumbra, e.l1, e.tanF1},
                                     Cone{"umbra", data.derivativeUmbra, e.l2, e.tanF2}}) {
                const auto& r = cone.rates;
                EXPECT_NEAR(r.dx, motion.dx, 1e-14) << cone.name;
                EXPECT_NEAR(r.dy, motion.dy, 1e-14) << cone.name;
                EXPECT_NEAR(r.dmu, w, 1e-14) << cone.name;
                EXPECT_NEAR(r.dd, 0.0, 1e-15) << cone.name;
                EXPECT_NEAR(r.a, -w * e.x * cone.tanF * e.cosD, 1e-14) << cone.name;
                EXPECT_NEAR(r.b, -motion.dy + w * e.x * e.sinD, 1e-14) << cone.name;
                EXPECT_NEAR(r.c, motion.dx + w * e.y * e.sinD + w * cone.l * cone.tanF * e.cosD, 1e-14) << cone.name;
            }
            const auto recomputed = fixture.computeAuxiliaryElements(e);
            EXPECT_EQ(data.auxiliary.m, recomputed.m);
            EXPECT_EQ(data.auxiliary.angleM, recomputed.angleM);
            EXPECT_EQ(data.auxiliary.rho1, recomputed.rho1);
            EXPECT_EQ(data.auxiliary.sinD1MinusD2, recomputed.sinD1MinusD2);
        }
    }
}

// The line-search grid: 2 x (grid dates) samples from P1 to P4, merged with
// 20 samples over U1-U2 and over U3-U4 where both contacts exist; ascending,
// a refinement sample on a grid date kept beside the grid's.
TEST_F(EclipseLineGrid, LineSearchGridAndItsRefinements)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarFixture fixture = solar(StraightShadow::cone(epoch(), 0.54, -0.01), kWgs84);
    const auto record = fixture.makeRecord();
    using E = EclipseEvent;
    auto withoutU3 = record;
    withoutU3.events.erase(E::U3);
    auto u1OnP1 = record;
    u1OnP1.events.at(E::U1).first = record.events.at(E::P1).first;
    auto noUmbra = record;
    for (E event : {E::U1, E::U2, E::U3, E::U4})
        noUmbra.events.erase(event);
    struct Case {
        const char* name;
        SolarLines::Record record;
        std::vector<std::pair<E, E>> refined;
    };
    const std::vector<Case> cases{
        {"both pairs", record, {{E::U1, E::U2}, {E::U3, E::U4}}},
        {"U3 missing", withoutU3, {{E::U1, E::U2}}},
        {"no umbra", noUmbra, {}},
        {"U1 on P1", u1OnP1, {{E::U1, E::U2}, {E::U3, E::U4}}},
    };
    const ScalarQuantity<double, Radian> step(0.0, Radian());
    for (const Case& c : cases) {
        SolarLines lines(*engine, fixture, c.record, step, eclipseModels(*engine));
        lines.initializeInterpolationPoints();
        const std::vector<Data> samples = lines.precomputeData();
        const auto p1 = c.record.events.at(E::P1).first;
        const auto p4 = c.record.events.at(E::P4).first;
        const std::size_t grid = lines.refinePrecomputeData(p1, p4, 2 * static_cast<int>(lines.getInterpolationDates().size())).size();
        EXPECT_GE(grid, 2 * lines.getInterpolationDates().size()) << c.name;
        std::size_t expected = grid;
        for (const auto& [from, to] : c.refined)
            expected += lines.refinePrecomputeData(c.record.events.at(from).first, c.record.events.at(to).first, 20).size();
        EXPECT_EQ(samples.size(), expected) << c.name;
        EXPECT_TRUE(samples.front().date == p1) << c.name;
        // The last computed date may land a rounding error past P4.
        EXPECT_NEAR(secondsBetween(p4, samples.back().date), 0.0, 1e-5) << c.name;
        for (std::size_t i = 1; i < samples.size(); ++i)
            EXPECT_FALSE(samples[i].date < samples[i - 1].date) << c.name << " " << i;
        for (const auto& [from, to] : c.refined)
            for (E event : {from, to}) {
                const auto t = c.record.events.at(event).first;
                EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [&](const Data& d) { return d.date == t; }))
                    << c.name << " " << static_cast<int>(event);
            }
    }
    // The sample on P1 twice when U1 is moved onto it, the grid's first.
    SolarLines lines(*engine, fixture, u1OnP1, step, eclipseModels(*engine));
    lines.initializeInterpolationPoints();
    const std::vector<Data> samples = lines.precomputeData();
    ASSERT_GE(samples.size(), 2u);
    EXPECT_TRUE(samples[0].date == samples[1].date);
    // Without P1: the missing key's error.
    auto noP1 = record;
    noP1.events.erase(E::P1);
    SolarLines missing(*engine, fixture, noP1, step, eclipseModels(*engine));
    EXPECT_THROW(static_cast<void>(missing.precomputeData()), std::out_of_range);
    // Before the grid is made.
    SolarLines unmade(*engine, fixture, record, step, eclipseModels(*engine));
    EXPECT_THROW(static_cast<void>(unmade.precomputeData()), std::logic_error);
}

} // namespace
} // namespace ambrix::test
