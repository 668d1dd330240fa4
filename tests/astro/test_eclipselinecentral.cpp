// The central line and the per-shadow driver over the straight-shadow
// source: the single-line tracer (one piece per run, every point once, no
// refinement when nothing changes), the central line on the shadow axis
// with the contact points joined at its ends, the limb point at the exact
// contact dates, the occultation names of the line kinds, and the whole
// search with workers written here: the same lines bit for bit with the
// parallel switch off and on and budgets 1, 2 and 16, a worker's failure
// rethrown once both are joined with the budget restored.
#include "budgetscope.h"
#include "eclipselinefixture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using SolarFixture = StraightShadowSearch<SolarEclipseSearch>;
using SolarLines = EclipseLineSearch<SolarFixture>;
using Lines = SolarLines::EclipseDateStampLines;
using Data = EclipseLinePrecomputedData;
using DatedLines = SolarLines::DatedLines;
const EclipseLineKey kCentral{EclipseShadow::Umbra, EclipseLineType::Central};

std::unique_ptr<Ambrix> makeSerialEclipseEngine() { return makeEclipseEngine({}, false); }

class EclipseLineCentral : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        serial = makeSerialEclipseEngine().release();
        parallel = makeDefaultEclipseEngine().release();
    }
    static void TearDownTestSuite()
    {
        delete serial;
        delete parallel;
        serial = parallel = nullptr;
    }
    static JulianDay<double, TT> epoch() { return ttJd(2460409.25); }
    static SolarFixture solar(Ambrix& engine, const StraightShadow& motion,
                              const CelestiodeticFrameProperty<double>& ellipsoid = kWgs84)
    {
        return SolarFixture(makeSolarBase(engine, ellipsoid, eclipseModels(engine)), motion);
    }
    static std::unique_ptr<SolarLines> lines(Ambrix& engine, const SolarFixture& fixture)
    {
        auto search = makeLineSearch(engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                     eclipseModels(engine));
        search->initializeInterpolationPoints();
        return search;
    }
    static inline Ambrix* serial = nullptr;
    static inline Ambrix* parallel = nullptr;
};

double seconds(const JulianDay<double, TT>& a, const JulianDay<double, TT>& b) { return (b - a).data() * 86400.0; }

// Dates of the points of every piece, in seconds from t0.
std::vector<std::vector<double>> datesOf(const DatedLines& pieces, const JulianDay<double, TT>& t0)
{
    std::vector<std::vector<double>> out;
    for (const auto& piece : pieces) {
        out.emplace_back();
        for (const auto& point : piece)
            out.back().push_back(seconds(t0, std::get<0>(point)));
    }
    return out;
}

// The tracer over 11 samples a minute apart, with a point where present()
// holds of the sample's second from the first sample.
TEST_F(EclipseLineCentral, SingleLinePiecesPerRun)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarFixture fixture = solar(*serial, StraightShadow::cone(epoch(), 0.54, -0.01));
    const auto search = lines(*serial, fixture);
    const auto p1 = fixture.makeRecord().events.at(EclipseEvent::P1).first;
    const auto samples = search->refinePrecomputeData(p1, p1 + ScalarQuantity<double, Minute>(10.0, Minute()), 11);
    ASSERT_EQ(samples.size(), 11u);
    struct Case {
        const char* name;
        std::function<bool(double)> present;
        std::vector<std::size_t> pieceSizes; // 0 for an empty result
        bool refined;
    };
    const std::vector<Case> cases{
        {"never", [](double) { return false; }, {}, false},
        {"always: the coarse points, unrefined", [](double) { return true; }, {11}, false},
        {"between two samples only", [](double s) { return s > 130 && s < 170; }, {}, false},
        {"begins inside", [](double s) { return s > 250; }, {0}, true},
        {"ends inside", [](double s) { return s < 250; }, {0}, true},
        {"two runs: two pieces", [](double s) { return s < 130 || s > 430; }, {0, 0}, true},
    };
    for (const Case& c : cases) {
        DatedLines pieces{{}};
        search->computeSingleLine(samples, pieces,
                                  [&](const SolarLines*, const Data& sample, std::optional<DatedGroundPoint>& point) {
                                      const double s = seconds(p1, sample.date);
                                      if (c.present(s))
                                          point = DatedGroundPoint(sample.date, GroundPoint({0.0, 0.0, 0.0}, kWgs84));
                                  });
        EXPECT_EQ(pieces.size(), c.pieceSizes.size()) << c.name;
        std::size_t k = 0;
        for (const auto& dates : datesOf(pieces, p1)) {
            if (k < c.pieceSizes.size() && c.pieceSizes[k] != 0) {
                EXPECT_EQ(dates.size(), c.pieceSizes[k]) << c.name;
            }
            ++k;
            for (std::size_t i = 1; i < dates.size(); ++i)
                EXPECT_LT(dates[i - 1], dates[i]) << c.name << ": every point once, in date order";
            for (double s : dates)
                EXPECT_TRUE(c.present(s)) << c.name << " " << s;
            // A refined end lies within a second of the boundary of presence.
            if (c.refined && !dates.empty()) {
                const bool beginsRefined = dates.front() > 1 && std::fmod(dates.front(), 60.0) > 1e-3;
                const bool endsRefined = dates.back() < 599 && std::fmod(dates.back(), 60.0) > 1e-3;
                EXPECT_TRUE(beginsRefined || endsRefined) << c.name;
            }
        }
    }
    // One sample: its point or nothing.
    for (bool present : {true, false}) {
        DatedLines pieces;
        const std::vector<Data> one{samples[3]};
        search->computeSingleLine(one, pieces,
                                  [&](const SolarLines*, const Data& sample, std::optional<DatedGroundPoint>& point) {
                                      if (present)
                                          point = DatedGroundPoint(sample.date, GroundPoint({0.0, 0.0, 0.0}, kWgs84));
                                  });
        EXPECT_EQ(pieces.size(), present ? 1u : 0u);
    }
}

// The central line of a total and of an annular shadow, on the sphere and
// WGS84: every point under the shadow axis at its date (xi = x, eta = y),
// one piece from C1's ground point to C2's, with the undated copy; a
// partial shadow gives none.
TEST_F(EclipseLineCentral, CentralLineFollowsTheAxisFromC1ToC2)
{
    ASSERT_SHARED_DATA(de405Spk());
    StraightShadow annular = StraightShadow::cone(epoch(), 0.56, 0.01);
    annular.dy = -3.0e-5;
    StraightShadow partial = StraightShadow::cone(epoch(), 0.54, -0.01);
    partial.y0 = 1.3;
    struct Case {
        const char* name;
        StraightShadow motion;
        CelestiodeticFrameProperty<double> ellipsoid;
        bool central;
    };
    const std::vector<Case> cases{
        {"total, WGS84", StraightShadow::cone(epoch(), 0.54, -0.01), kWgs84, true},
        {"annular, sphere", annular, kSphere, true},
        {"cylinder, WGS84", StraightShadow::cylinder(epoch(), 0.3), kWgs84, true},
        {"partial, WGS84", partial, kWgs84, false},
    };
    const auto noShadowLines = [](const std::vector<Data>&, EclipseShadow, Lines&) {};
    for (const Case& c : cases) {
        const SolarFixture fixture = solar(*serial, c.motion, c.ellipsoid);
        auto search = makeLineSearch(*serial, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                     eclipseModels(*serial));
        const Lines result = search->computeDateStampLines(noShadowLines);
        if (!c.central) {
            EXPECT_TRUE(result.datedLines.empty()) << c.name;
            EXPECT_TRUE(result.lines.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(result.datedLines.count(kCentral), 1u) << c.name;
        ASSERT_EQ(result.lines.count(kCentral), 1u) << c.name;
        const auto& pieces = result.datedLines.at(kCentral);
        ASSERT_EQ(pieces.size(), 1u) << c.name;
        const auto& line = pieces.front();
        ASSERT_GT(line.size(), 100u) << c.name;
        EXPECT_EQ(result.lines.at(kCentral).front().size(), line.size()) << c.name;
        const auto& record = search->getEclipse();
        for (const auto& [event, point] : {std::pair(EclipseEvent::C1, line.front()), std::pair(EclipseEvent::C2, line.back())}) {
            const auto& [date, data] = record.events.at(event);
            EXPECT_TRUE(std::get<0>(point) == date) << c.name;
            EXPECT_EQ(std::get<1>(point).cvalue<0>(), data.location.cvalue<0>()) << c.name;
            EXPECT_EQ(std::get<1>(point).cvalue<1>(), data.location.cvalue<1>()) << c.name;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            const auto& [date, place] = line[i];
            if (i > 0) {
                EXPECT_FALSE(date < std::get<0>(line[i - 1])) << c.name << " " << i;
            }
            const auto e = fixture.computeBesselianElements(date);
            const auto p = BesselPlaneEclipse::toPosBessel(e, place);
            EXPECT_NEAR(p.xi, e.x, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(p.eta, e.y, 1e-9) << c.name << " " << i;
            EXPECT_GE(p.zeta, -1e-3) << c.name << " " << i;
        }
    }
}

// The occultation instance: a star's cylindrical shadow, central, gives its
// central line on the axis from C1 to C2 the same way.
TEST_F(EclipseLineCentral, OccultationCentralLine)
{
    ASSERT_SHARED_DATA(de405Spk());
    using OccultationFixture = StraightShadowSearch<OccultationSearch>;
    const OccultationFixture fixture(makeOccultationBase(*serial, kWgs84, eclipseModels(*serial)),
                                     StraightShadow::cylinder(epoch(), 0.02));
    auto search = makeLineSearch(*serial, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                 eclipseModels(*serial));
    using OccultationLines = EclipseLineSearch<OccultationFixture>::EclipseDateStampLines;
    EXPECT_EQ(search->getEclipse().type, OccultationType::CentralTotalOccultation);
    const OccultationLines result =
        search->computeDateStampLines([](const std::vector<Data>&, EclipseShadow, OccultationLines&) {});
    ASSERT_EQ(result.datedLines.at(kCentral).size(), 1u);
    const auto& line = result.datedLines.at(kCentral).front();
    ASSERT_GT(line.size(), 100u);
    EXPECT_TRUE(std::get<0>(line.front()) == search->getEclipse().events.at(EclipseEvent::C1).first);
    EXPECT_TRUE(std::get<0>(line.back()) == search->getEclipse().events.at(EclipseEvent::C2).first);
    for (const auto& [date, place] : line) {
        const auto e = fixture.computeBesselianElements(date);
        const auto p = BesselPlaneEclipse::toPosBessel(e, place);
        EXPECT_NEAR(p.xi, e.x, 1e-9);
        EXPECT_NEAR(p.eta, e.y, 1e-9);
    }
}

// The contact points join the line only within 0.1 rad; at the exact dates
// of C1 and C2 the position is the contact's limb point; the central point
// function needs C1 and C2.
TEST_F(EclipseLineCentral, ContactPointsAndContactDates)
{
    ASSERT_SHARED_DATA(de405Spk());
    const SolarFixture fixture = solar(*serial, StraightShadow::cone(epoch(), 0.54, -0.01));
    const auto search = lines(*serial, fixture);
    const auto& record = search->getEclipse();
    const auto c1 = record.events.at(EclipseEvent::C1).first;
    const auto c2 = record.events.at(EclipseEvent::C2).first;
    for (EclipseEvent event : {EclipseEvent::C1, EclipseEvent::C2}) {
        const auto& [date, data] = record.events.at(event);
        const GroundPoint p = search->computeUmbraCentralPosition(date);
        EXPECT_EQ(p.cvalue<0>(), data.location.cvalue<0>());
        EXPECT_EQ(p.cvalue<1>(), data.location.cvalue<1>());
    }
    // Samples from C1 + 10 minutes: the first point is about 0.2 rad from C1's
    // point (the axis crosses the disk at 1.5e-4 radii a second), not joined.
    const auto late = search->refinePrecomputeData(c1 + ScalarQuantity<double, Minute>(10.0, Minute()),
                                                   c2 - ScalarQuantity<double, Minute>(10.0, Minute()), 200);
    Lines far;
    search->addCentralLine(late, far);
    ASSERT_EQ(far.datedLines.at(kCentral).size(), 1u);
    EXPECT_TRUE(std::get<0>(far.datedLines.at(kCentral).front().front()) == late.front().date);
    EXPECT_TRUE(std::get<0>(far.datedLines.at(kCentral).front().back()) == late.back().date);
    // From 10 seconds after C1 (about 0.05 rad): joined.
    const auto near = search->refinePrecomputeData(c1 + ScalarQuantity<double, Second>(10.0, Second()),
                                                   c2 - ScalarQuantity<double, Second>(10.0, Second()), 200);
    Lines joined;
    search->addCentralLine(near, joined);
    const auto& line = joined.datedLines.at(kCentral).front();
    EXPECT_EQ(line.size(), near.size() + 2);
    EXPECT_TRUE(std::get<0>(line.front()) == c1);
    EXPECT_TRUE(std::get<0>(line.back()) == c2);
    // A key already there keeps its entry.
    Lines kept;
    kept.datedLines[kCentral] = {};
    search->addCentralLine(near, kept);
    EXPECT_TRUE(kept.datedLines.at(kCentral).empty());
    // Samples all before C1: an empty list.
    const auto before = search->refinePrecomputeData(c1 - ScalarQuantity<double, Minute>(30.0, Minute()),
                                                     c1 - ScalarQuantity<double, Minute>(20.0, Minute()), 20);
    Lines none;
    search->addCentralLine(before, none);
    ASSERT_EQ(none.datedLines.count(kCentral), 1u);
    EXPECT_TRUE(none.datedLines.at(kCentral).empty());
    // Without C2 the point function fails with the missing key.
    auto withoutC2 = record;
    withoutC2.events.erase(EclipseEvent::C2);
    SolarLines missing(*serial, fixture, withoutC2, ScalarQuantity<double, Radian>(0.0, Radian()),
                       eclipseModels(*serial));
    std::optional<DatedGroundPoint> point;
    EXPECT_THROW(missing.computeCentralLine(late.front(), point), std::out_of_range);
    // ... and the position function does not.
    EXPECT_FALSE(std::isnan(missing.computeUmbraCentralPosition(late.front().date).cvalue<1>()));
}

TEST(OccultationLineSearch, TranslateTypeKeepsEveryNumber)
{
    const auto& table = OccultationLineSearch::translateType;
    EXPECT_EQ(table.size(), 11u);
    for (int code = 0; code <= 10; ++code) {
        const auto found = table.find(static_cast<EclipseLineType>(code));
        ASSERT_NE(found, table.end()) << code;
        EXPECT_EQ(static_cast<int>(found->second), code);
    }
}

// ---- The whole search with workers written here.

// For each shadow: the points of the axis moved by the shadow's radius
// towards the north on the fundamental plane where they fall on the Earth,
// traced by the two-line tracer (the other side towards the south) and by
// the single-line tracer; the record's key set kept small.
struct EdgeWorker {
    const SolarLines& search;
    void operator()(const std::vector<Data>& samples, EclipseShadow shadow, Lines& own) const
    {
        DatedLines north, south;
        search.computeTwoLines(samples, shadow, north, south,
                               [](const SolarLines* self, const Data& sample, const EclipseShadow& s,
                                  SolarLines::TwoLinePoints& points) {
                                   const auto& e = sample.besselianData.elements;
                                   const auto& a = sample.besselianData.auxiliary;
                                   const double l = s == EclipseShadow::Umbra ? std::fabs(e.l2) : e.l1;
                                   for (int side = 0; side < 2; ++side) {
                                       const double xi = e.x;
                                       const double eta1 = (e.y + (side == 0 ? l : -l)) / a.rho1;
                                       const double r = 1 - xi * xi - eta1 * eta1;
                                       if (r < 0)
                                           continue;
                                       points[side][0] = DatedGroundPoint(
                                           sample.date, self->getSearch().convertPosFundSystemToGeodetic(
                                                            xi, eta1, std::sqrt(r), e, a));
                                   }
                               },
                               SolarLines::kRefineCount);
        own.datedLines.try_emplace({shadow, EclipseLineType::LimitNorth}, std::move(north));
        own.datedLines.try_emplace({shadow, EclipseLineType::LimitSouth}, std::move(south));
        // A key the shared result holds already (the central line): dropped.
        own.datedLines.try_emplace(kCentral, DatedLines{});
        SolarLines::createLinesWithoutDateStamp(own);
    }
};

// Every member of the result, bit for bit, as text.
std::string describe(const Lines& lines)
{
    std::string text;
    char buffer[64];
    const auto number = [&](double value) {
        std::snprintf(buffer, sizeof buffer, "%a ", value);
        text += buffer;
    };
    for (const auto& [key, pieces] : lines.datedLines) {
        text += "\nd" + std::to_string(int(key.first)) + "/" + std::to_string(int(key.second)) + ":";
        for (const auto& piece : pieces) {
            text += "|";
            for (const auto& [date, place] : piece) {
                number(date.date1());
                number(date.date2());
                number(place.cvalue<0>());
                number(place.cvalue<1>());
            }
        }
    }
    for (const auto& [key, pieces] : lines.lines) {
        text += "\nu" + std::to_string(int(key.first)) + "/" + std::to_string(int(key.second)) + ":";
        for (const auto& piece : pieces)
            text += std::to_string(piece.size()) + " ";
    }
    return text;
}

TEST_F(EclipseLineCentral, SameLinesWithTheSwitchOffAndOnAndAnyBudget)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_FALSE(serial->getParallelPolicy());
    ASSERT_TRUE(parallel->getParallelPolicy());
    struct Case {
        const char* name;
        Ambrix* engine;
        std::int32_t budget;
    };
    std::string reference;
    for (const Case& c : {Case{"off, 1", serial, 1}, Case{"off, 16", serial, 16}, Case{"on, 1", parallel, 1},
                          Case{"on, 2", parallel, 2}, Case{"on, 16", parallel, 16}}) {
        const testing::BudgetScope budget(c.budget);
        const SolarFixture fixture = solar(*c.engine, StraightShadow::cone(epoch(), 0.54, -0.01));
        auto search = makeLineSearch(*c.engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                     eclipseModels(*c.engine));
        const Lines result = search->computeDateStampLines(EdgeWorker{*search});
        EXPECT_EQ(execution::getConcurrency(), c.budget) << c.name;
        ASSERT_EQ(result.datedLines.size(), 5u) << c.name;
        EXPECT_FALSE(result.datedLines.at(kCentral).empty()) << c.name << ": the central line keeps its entry";
        for (EclipseShadow shadow : {EclipseShadow::Penumbra, EclipseShadow::Umbra})
            EXPECT_FALSE(result.datedLines.at({shadow, EclipseLineType::LimitNorth}).empty()) << c.name;
        const std::string text = describe(result);
        if (reference.empty())
            reference = text;
        EXPECT_EQ(text, reference) << c.name;
    }
}

TEST_F(EclipseLineCentral, WorkerFailureRethrownOnceAfterBothJoins)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* name;
        Ambrix* engine;
        EclipseShadow failing;
        int runs;
    };
    for (const Case& c : {Case{"two threads, penumbra fails", parallel, EclipseShadow::Penumbra, 2},
                          Case{"two threads, umbra fails", parallel, EclipseShadow::Umbra, 2},
                          Case{"one thread, penumbra fails", serial, EclipseShadow::Penumbra, 1},
                          Case{"one thread, umbra fails", serial, EclipseShadow::Umbra, 2}}) {
        const testing::BudgetScope budget(16);
        const SolarFixture fixture = solar(*c.engine, StraightShadow::cone(epoch(), 0.54, -0.01));
        auto search = makeLineSearch(*c.engine, fixture, ScalarQuantity<double, Radian>(0.0, Radian()),
                                     eclipseModels(*c.engine));
        std::atomic<int> runs{0};
        int caught = 0;
        try {
            search->computeDateStampLines([&](const std::vector<Data>& samples, EclipseShadow shadow, Lines& own) {
                ++runs;
                if (shadow == c.failing)
                    throw std::runtime_error("shadow lines failed");
                EdgeWorker{*search}(samples, shadow, own);
            });
        } catch (const std::runtime_error& failure) {
            ++caught;
            EXPECT_STREQ(failure.what(), "shadow lines failed") << c.name;
        }
        EXPECT_EQ(caught, 1) << c.name;
        EXPECT_EQ(runs.load(), c.runs) << c.name;
        EXPECT_EQ(execution::getConcurrency(), 16) << c.name;
    }
}

// ---- On DE405, the eclipse of 2024-04-08.

struct CentralReference {
    double jd, lon, lat, separation;
};
const CentralReference kSkyfieldCentral[] = {
#include "reference/skyfieldcentral.inc"
};

// Earth-centred kilometres of a ground point at height 0 on WGS84.
std::array<double, 3> cartesianWgs84(double lon, double lat)
{
    const double a = kWgs84.equatorialRadius.data();
    const double f = kWgs84.flattening;
    const double e2 = 2 * f - f * f;
    const double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
    return {n * std::cos(lat) * std::cos(lon), n * std::cos(lat) * std::sin(lon), n * (1 - e2) * std::sin(lat)};
}

// The points of the central line lie where Skyfield's topocentric Moon and
// Sun directions coincide (reference/make_skyfield_central.py), at 20 dates
// from C1 to C2, within 0.5 km; the line traced over the search's samples
// holds the same points at its dates.
TEST(EclipseLineCentralDE405, CentralLineOnTheShadowAxis)
{
    ASSERT_SHARED_DATA(de405Spk());
    auto engine = makeDefaultEclipseEngine();
    const AppliedModel models = eclipseModels(*engine);
    const ScalarQuantity<double, Second> accuracy(0.1, Second());
    const auto records = engine->getSolarEclipse(ttJd(2460405.0), ttJd(2460412.0), kWgs84, accuracy,
                                                 Frame(TrueOfDate{}), models);
    ASSERT_EQ(records.size(), 1u);
    const SolarEclipseSearch plain = createSolarEclipseSearch(*engine, kWgs84, Frame(TrueOfDate{}), models);
    EclipseLineSearch<SolarEclipseSearch> search(*engine, plain, records.front(),
                                                 ScalarQuantity<double, Radian>(0.0, Radian()), models);
    double worst = 0;
    for (const CentralReference& r : kSkyfieldCentral) {
        ASSERT_LT(r.separation, 1e-12);
        const GroundPoint p = search.computeUmbraCentralPosition(ttJd(r.jd));
        const auto got = cartesianWgs84(p.cvalue<0>(), p.cvalue<1>());
        const auto want = cartesianWgs84(r.lon, r.lat);
        const double km = std::hypot(got[0] - want[0], got[1] - want[1], got[2] - want[2]);
        worst = std::max(worst, km);
        EXPECT_LT(km, 0.5) << r.jd;
    }
    std::cout << "central line against Skyfield: worst " << worst << " km\n";
    using RealLines = EclipseLineSearch<SolarEclipseSearch>::EclipseDateStampLines;
    const RealLines lines = search.computeDateStampLines([](const std::vector<Data>&, EclipseShadow, RealLines&) {});
    const auto& line = lines.datedLines.at(kCentral).front();
    ASSERT_GT(line.size(), 100u);
    for (std::size_t i = 1; i + 1 < line.size(); i += 37) {
        const auto& [date, place] = line[i];
        const GroundPoint p = search.computeUmbraCentralPosition(date);
        EXPECT_EQ(p.cvalue<0>(), place.cvalue<0>()) << i;
        EXPECT_EQ(p.cvalue<1>(), place.cvalue<1>()) << i;
    }
}

} // namespace
} // namespace ambrix::test
