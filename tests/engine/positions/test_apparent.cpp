// Apparent places end to end: the DE405 SPK with pck00010.tpc and the authored
// constants, the C04 table and the long-term UT1-TT spline, SOFA TT-TDB and
// TAI-UTC, UT1 from the table and the spline, the Earth through the collection
// with IAU 2006A, the pole on and the celestial pole offsets off, light time,
// deflection and aberration. The Moon and Mars from the Earth's centre (right
// ascension and declination on the GCRF axes and true of date) and from two
// places (airless azimuth and elevation), against Skyfield on the same SPK
// (reference/make_apparent_references.py), at instants of C04 rows.
#include "positionsupport.h"

#include "base/evaluationmemo.h"
#include "engine/providerdate.h"

#include "budgetscope.h"
#include "seriesroad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

constexpr double mas = 4.84813681109536e-9; // radians

struct ApparentRow {
    double jd1, jd2;
    int body, place;
    double a, b, c, d;
};
const ApparentRow kApparent[] = {
#include "reference/apparentreference.inc"
};

struct Site {
    double lonDeg, latDeg, heightKm;
};
const Site kSites[] = {{-70.7345, -30.2407, 2.7}, {11.25, 53.5, 0.05}};

// The common data section plus the long-term UT1-TT spline provider, and the models.
std::string apparentEngineText()
{
    std::string text = "{" + dataSection(true) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": true, "celestialPoleOffset": false},
        "OrientationBody-Tabulixprovider": {},
        "OrientationBody-Collection": {"list": [{"body": [399], "model": "OrientationBody-Earth-IAU2006A"}],
                                       "default": "OrientationBody-Tabulixprovider"},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-TAImUTC-SOFA": {},
        "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {},
        "Aberration-LightTime-Newton": {"maxIteration": 10, "tolerance": 1E-20},
        "Aberration-LightDeflection-Relativity1": {},
        "Aberration-ProperDirection-Relativity1": {},
        "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1}})";
    text.insert(text.find(R"("eopprovider": {)"), R"("ut1mttsplinelongtermprovider": {"fileTTmUT": ")" +
                                                      sharedDataPath("time/ut1mtt_spline_s15_2020.txt") + R"("}, )");
    return text;
}

std::unique_ptr<Ambrix> makeApparentEngine()
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText(apparentEngineText()));
    return engine;
}

AppliedModel apparentModels(const Ambrix& engine, const std::vector<std::string>& more = {})
{
    std::vector<std::string> names = {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
                                      "TimeScale-TAImUTC-SOFA", "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm",
                                      "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                      "Aberration-ProperDirection-Relativity1"};
    names.insert(names.end(), more.begin(), more.end());
    return AppliedModel(engine.getModels(names));
}

std::pair<double, double> raDec(const PosCartesian<double, Km>& v)
{
    return {std::atan2(v.y(), v.x()), std::atan2(v.z(), std::hypot(v.x(), v.y()))};
}

class Apparent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (std::filesystem::exists(de405Spk()))
            engine = makeApparentEngine().release();
    }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    static inline Ambrix* engine = nullptr;
};

TEST_F(Apparent, MoonAndMarsAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = apparentModels(*engine);
    double worst[3] = {0, 0, 0}; // GCRF, true of date, azimuth-elevation
    for (const ApparentRow& row : kApparent) {
        // Whole days in the first part.
        const JulianDay<double, TT> date({row.jd1 - 0.5, row.jd2 + 0.5}, TT());
        const NaifIdBody body(row.body);
        const std::string where = std::to_string(row.jd1) + " body " + std::to_string(row.body) + " place " +
                                  std::to_string(row.place);
        if (row.place < 0) {
            const auto [ra, dec] =
                raDec(engine->getPos(date, body, Observer(NaifIdBody(399), GCRF{}), Km(), models).getCartesianKm());
            const double dRa = std::remainder(ra - row.a, 2 * M_PI) * std::cos(dec);
            EXPECT_NEAR(dRa, 0.0, 0.1 * mas) << "GCRF " << where;
            EXPECT_NEAR(dec - row.b, 0.0, 0.1 * mas) << "GCRF " << where;
            worst[0] = std::max({worst[0], std::fabs(dRa), std::fabs(dec - row.b)});

            const auto [raT, decT] = raDec(
                engine->getPos(date, body, Observer(NaifIdBody(399), TrueOfDate{}), Km(), models).getCartesianKm());
            const double dRaT = std::remainder(raT - row.c, 2 * M_PI) * std::cos(decT);
            EXPECT_NEAR(dRaT, 0.0, 0.1 * mas) << "TrueOfDate " << where;
            EXPECT_NEAR(decT - row.d, 0.0, 0.1 * mas) << "TrueOfDate " << where;
            worst[1] = std::max({worst[1], std::fabs(dRaT), std::fabs(decT - row.d)});
        } else {
            const Site& s = kSites[row.place];
            const Observer enu(Place(earthPlace<double>(s.lonDeg, s.latDeg, s.heightKm)), LocalCelestiodeticENU{});
            PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
            engine->getPos(date, body, enu, models, azEl);
            const double dAz = std::remainder(azEl.cvalue<0>() - row.a, 2 * M_PI) * std::cos(azEl.cvalue<1>());
            EXPECT_NEAR(dAz, 0.0, 0.1 * mas) << "azimuth " << where;
            EXPECT_NEAR(azEl.cvalue<1>() - row.b, 0.0, 0.1 * mas) << "elevation " << where;
            worst[2] = std::max({worst[2], std::fabs(dAz), std::fabs(azEl.cvalue<1>() - row.b)});
        }
    }
    RecordProperty("worstMicroarcsecondsGCRF", std::to_string(worst[0] / mas * 1000));
    RecordProperty("worstMicroarcsecondsTrueOfDate", std::to_string(worst[1] / mas * 1000));
    RecordProperty("worstMicroarcsecondsAzEl", std::to_string(worst[2] / mas * 1000));
    std::printf("worst differences (uas): GCRF %.3f, true of date %.3f, azimuth-elevation %.3f\n",
                worst[0] / mas * 1000, worst[1] / mas * 1000, worst[2] / mas * 1000);
}

// The outputs of the road with the evaluation memos on (the Chebyshev segments
// of the Earth's orientation and TT-TDB) against the exact road with them off:
// directions within 0.1 uas, distances within 1e-12 relative; the road with the
// memos on gives the same bits however the dates are split over threads.
struct MemoSwitch {
    explicit MemoSwitch(bool on) : before(Ambrix::isEvaluationMemo()) { Ambrix::setEvaluationMemo(on); }
    ~MemoSwitch() { Ambrix::setEvaluationMemo(before); }
    bool before;
};

// The outputs of one run: Cartesian GCRF, true of date and local (airless),
// and refracted azimuth and elevation, per body and date.
std::vector<double> roadOutputs(Ambrix& engine, const std::vector<JulianDay<double, TT>>& dates)
{
    const AppliedModel airless = apparentModels(engine);
    const AppliedModel refracted = apparentModels(engine, {"Refraction-Bennett-G"});
    const Observer enu(Place(earthPlace<double>(kSites[1].lonDeg, kSites[1].latDeg, kSites[1].heightKm)),
                       LocalCelestiodeticENU{});
    const Observer observers[] = {Observer(NaifIdBody(399), GCRF{}), Observer(NaifIdBody(399), TrueOfDate{}), enu};
    std::vector<double> out;
    for (const int body : {301, 499}) {
        for (const Observer& observer : observers)
            for (const Pos<double>& p : engine.getPos(dates, NaifIdBody(body), observer, Km(), airless)) {
                const PosCartesian<double, Km> v = p.getCartesianKm();
                out.insert(out.end(), {v.x(), v.y(), v.z()});
            }
        for (const Pos<double>& p : engine.getPos(dates, NaifIdBody(body), enu, Km(), refracted)) {
            // Radians, as the road makes them.
            const auto& form = std::get<Pos<double>::AzEl>(p.getPos());
            out.insert(out.end(), {std::get<0>(form.getFirstAngle().getValue()),
                                   std::get<0>(form.getSecondAngle().getValue())});
        }
        // One date at a time too (the same date twice in a row, then the next).
        for (const JulianDay<double, TT>& date : dates)
            for (int twice = 0; twice < 2; ++twice) {
                PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
                engine.getPos(date, NaifIdBody(body), enu, refracted, azEl);
                out.insert(out.end(), {azEl.cvalue<0>(), azEl.cvalue<1>()});
            }
    }
    return out;
}

std::vector<JulianDay<double, TT>> memoDates()
{
    // The reference instants, and 240 dates every 0.37 day from each of three of them.
    std::vector<JulianDay<double, TT>> dates;
    for (const ApparentRow& row : kApparent)
        if (row.place < 0 && row.body == 301)
            dates.push_back(JulianDay<double, TT>({row.jd1 - 0.5, row.jd2 + 0.5}, TT()));
    for (const double start : {2447190.0, 2451544.0, 2458000.0})
        for (int k = 0; k < 80; ++k)
            dates.push_back(JulianDay<double, TT>({start, 0.0}, TT()) + ScalarQuantity<double, Day>(0.37 * k, Day()));
    return dates;
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST_F(Apparent, OutputsBitIdenticalWithTheMemoOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    // The date lists in four blocks, each on its own thread with its own memo.
    const testing::BudgetScope budget(4);
    const std::vector<JulianDay<double, TT>> dates = memoDates();
    std::vector<double> off, on, onAgain, otherBlocks;
    {
        const MemoSwitch s(false);
        off = roadOutputs(*engine, dates);
    }
    {
        const MemoSwitch s(true);
        on = roadOutputs(*engine, dates);
        onAgain = roadOutputs(*engine, dates);
        // Three blocks: most dates on another thread than the one that stored
        // them in the table shared by the threads.
        const testing::BudgetScope three(3);
        otherBlocks = roadOutputs(*engine, dates);
    }
    ASSERT_EQ(on.size(), dates.size() * 2 * (3 * 3 + 2 + 4));
    ASSERT_EQ(off.size(), on.size());
    EXPECT_TRUE(sameBits(on, onAgain));
    EXPECT_TRUE(sameBits(on, otherBlocks));
    // Per body: three Cartesian outputs, then the refracted list, then the one-date pairs.
    const std::size_t n = dates.size();
    double worstDirection = 0, worstDistance = 0, worstAngle = 0;
    for (std::size_t body = 0; body < 2; ++body) {
        const std::size_t base = body * n * (3 * 3 + 2 + 4);
        for (std::size_t k = 0; k < 3 * n; ++k) {
            const double* a = &on[base + 3 * k];
            const double* b = &off[base + 3 * k];
            const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
            const double nb = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
            const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
            worstDirection = std::max(worstDirection, std::sqrt(cx * cx + cy * cy + cz * cz) / (na * nb));
            worstDistance = std::max(worstDistance, std::fabs(na - nb) / nb);
        }
        for (std::size_t k = base + 9 * n; k < base + 15 * n; ++k)
            worstAngle = std::max(worstAngle, std::fabs(std::remainder(on[k] - off[k], 2 * M_PI)));
        // The date list gives the one-date results bit for bit, twice in a row.
        std::size_t listVersusOne = 0;
        for (std::size_t k = 0; k < n; ++k)
            for (std::size_t m = 0; m < 4; ++m)
                listVersusOne += std::memcmp(&on[base + 9 * n + 2 * k + m % 2], &on[base + 11 * n + 4 * k + m],
                                             sizeof(double)) != 0;
        EXPECT_EQ(listVersusOne, 0u) << body;
    }
    EXPECT_LT(worstDirection, 1e-4 * mas);
    EXPECT_LT(worstDistance, 1e-12);
    EXPECT_LT(worstAngle, 1e-4 * mas);
    std::printf("memo on against off: direction %.3g uas, distance %.3g relative, azimuth/elevation %.3g uas\n",
                worstDirection / mas * 1000, worstDistance, worstAngle / mas * 1000);
}

// The memos alone off (the Chebyshev segments left on): every date function
// and position is computed where it is asked, the road the memos stand for,
// and gives the same bits as through them.
struct RingSwitch {
    explicit RingSwitch(bool on) : before(isEvaluationMemoRingsEnabled()) { setEvaluationMemoRingsEnabled(on); }
    ~RingSwitch() { setEvaluationMemoRingsEnabled(before); }
    bool before;
};

// The observed positions of the Sun, the Moon, Mars and Jupiter's barycentre from the
// Earth's centre and from places on the Earth in every frame of an observer
// (geometric, astrometric and apparent), then the geometric positions and the
// velocities of those places, and the velocities of the four bodies from the
// barycentre and from the Earth's centre, one date at a time in the order
// given.
std::vector<double> observedRoads(Ambrix& engine, const std::vector<JulianDay<double, TT>>& dates)
{
    const AppliedModel apparent = apparentModels(engine);
    const AppliedModel refracted = apparentModels(engine, {"Refraction-Bennett-G"});
    AppliedModel astrometric = apparentModels(engine);
    astrometric.lightDeflection = nullptr;
    astrometric.properDirection = nullptr;
    AppliedModel geometric = apparentModels(engine);
    geometric.lightTimeTravel = nullptr;
    geometric.lightDeflection = nullptr;
    geometric.properDirection = nullptr;
    const Place sites[] = {Place(earthPlace<double>(kSites[0].lonDeg, kSites[0].latDeg, kSites[0].heightKm)),
                           Place(earthPlace<double>(kSites[1].lonDeg, kSites[1].latDeg, kSites[1].heightKm)),
                           Place(ObservatoryCode{"005"})};
    const Frame frames[] = {BCRF{}, GCRF{}, TrueOfDate{}, BodyFixed{}, MeanJ2000{}, EclipticJ2000{},
                            EclipticMeanOfDate{}, EclipticTrueOfDate{}};
    std::vector<Observer> observers;
    for (const Frame& frame : frames)
        observers.emplace_back(NaifIdBody(399), frame);
    for (const Place& site : sites) {
        observers.emplace_back(site, LocalCelestiodeticENU{});
        observers.emplace_back(site, TrueOfDate{});
        observers.emplace_back(site, BCRF{});
    }
    std::vector<double> out;
    const auto add = [&out](const PosCartesian<double, Km>& v) { out.insert(out.end(), {v.x(), v.y(), v.z()}); };
    for (const JulianDay<double, TT>& date : dates) {
        for (const int body : {10, 301, 499, 5}) {
            for (const Observer& observer : observers)
                for (const AppliedModel* models : std::array<const AppliedModel*, 3>{&apparent, &astrometric, &geometric})
                    add(engine.getPos(date, NaifIdBody(body), observer, Km(), *models).getCartesianKm());
            PosDirLonLat<double, Radian, Radian, SpecializePosAzEl> azEl;
            engine.getPos(date, NaifIdBody(body), observers[std::size(frames)], refracted, azEl);
            out.insert(out.end(), {azEl.cvalue<0>(), azEl.cvalue<1>()});
        }
        const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), apparent.getSafeGeocentricTTmTDB());
        for (const Place& site : sites) {
            for (const int centre : {0, 10, 399})
                add(engine.getPosGeometric(tdb, site, Observer(NaifIdBody(centre), BCRF{}), Km(), apparent));
            const VelCartesian<double, Km, Second> v = engine.getVelGeometric(
                tdb, Observer(site, BCRF{}), Observer(NaifIdBody(0), BCRF{}), Km(), Second(), apparent);
            out.insert(out.end(), {v.vx(), v.vy(), v.vz()});
        }
        for (const int body : {10, 301, 499, 5})
            for (const int centre : {0, 399}) {
                const VelCartesian<double, Km, Second> v = engine.getVelGeometric(
                    tdb, NaifIdBody(body), Observer(NaifIdBody(centre), BCRF{}), Km(), Second(), apparent);
                out.insert(out.end(), {v.vx(), v.vy(), v.vz()});
            }
    }
    return out;
}

TEST_F(Apparent, ObservedRoadsBitIdenticalWithTheMemoRingsOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    const MemoSwitch memo(true);
    // The reference instants and the memo dates, then 300 random dates from
    // 1962 to 2059; each list once in order and once with every date asked twice
    // in a row (a memo's hit right after its store).
    std::vector<JulianDay<double, TT>> dates = memoDates();
    testing::UniformDeviates uniform(0x9e3779b97f4a7c15u);
    for (int k = 0; k < 300; ++k) {
        const double day = std::floor(2437665.5 + uniform() * (2472004.5 - 2437665.5));
        dates.push_back(JulianDay<double, TT>({day, uniform()}, TT()));
    }
    std::vector<JulianDay<double, TT>> twice;
    for (const JulianDay<double, TT>& date : dates)
        twice.insert(twice.end(), {date, date});
    std::vector<double> off, on, offTwice, onTwice;
    {
        const RingSwitch rings(false);
        off = observedRoads(*engine, dates);
        offTwice = observedRoads(*engine, twice);
    }
    on = observedRoads(*engine, dates);
    onTwice = observedRoads(*engine, twice);
    ASSERT_EQ(off.size(), on.size());
    ASSERT_EQ(offTwice.size(), onTwice.size());
    std::size_t differ = 0;
    for (std::size_t k = 0; k < on.size(); ++k)
        differ += std::memcmp(&on[k], &off[k], sizeof(double)) != 0;
    EXPECT_EQ(differ, 0u) << "of " << on.size();
    EXPECT_TRUE(sameBits(onTwice, offTwice));
    std::printf("%zu dates, %zu numbers, %zu differ with the memos on\n", dates.size(), on.size(), differ);
}

// The thread's table of the provider's positions tells keys apart by every
// word (a key differing from a stored one in one word only is not found), keeps
// the two latest keys of a set, and a third key of that set takes the place
// of the older one.
TEST(ProviderAnswerTable, KeysToldApartByEveryWordTwoKeptPerSet)
{
    using Key = ProviderAnswerTable::Key;
    // A key and one differing from it in word w, the first of a run of
    // values of that word that falls in the key's set: told apart by the
    // comparison of the keys, not by their sets.
    const Key key{memoBits(0.3125), memoBits(2451545.0), 301, 0, 7};
    const auto pairIn = [&key](std::size_t w) {
        Key other = key;
        for (std::uint64_t j = 1; j < 100000; ++j) {
            const std::uint64_t changed[] = {memoBits(0.3125 + static_cast<double>(j) * 1e-12),
                                             memoBits(2451545.0 + static_cast<double>(j)), 301 + j, j, 7 + j};
            other[w] = changed[w];
            if (ProviderAnswerTable::setOf(key) == ProviderAnswerTable::setOf(other))
                break;
        }
        return other;
    };
    for (std::size_t w = 0; w < 5; ++w) {
        const Key other = pairIn(w);
        ASSERT_EQ(ProviderAnswerTable::setOf(other), ProviderAnswerTable::setOf(key)) << "word " << w;
        ProviderAnswerTable table;
        table.store(key, {1.0, 2.0, 3.0});
        EXPECT_EQ(table.find(other), nullptr) << "word " << w;
        table.store(other, {4.0, 5.0, 6.0});
        ASSERT_NE(table.find(key), nullptr) << "word " << w;
        ASSERT_NE(table.find(other), nullptr) << "word " << w;
        EXPECT_EQ(table.find(key)->x, 1.0) << "word " << w;
        EXPECT_EQ(table.find(other)->x, 4.0) << "word " << w;
    }
    const Key& base = key;
    // Three keys of one set: dates of base's day whose fraction falls in its set.
    std::vector<Key> sameSet;
    for (int k = 1; sameSet.size() < 2; ++k) {
        const Key candidate{memoBits(0.3125 + k * 1e-9), base[1], base[2], base[3], base[4]};
        if (ProviderAnswerTable::setOf(candidate) == ProviderAnswerTable::setOf(base))
            sameSet.push_back(candidate);
    }
    ProviderAnswerTable table;
    table.store(base, {1.0, 0.0, 0.0});
    table.store(sameSet[0], {2.0, 0.0, 0.0});
    ASSERT_NE(table.find(base), nullptr);
    EXPECT_EQ(table.find(base)->x, 1.0);
    table.store(sameSet[1], {3.0, 0.0, 0.0});
    EXPECT_EQ(table.find(base), nullptr);
    ASSERT_NE(table.find(sameSet[0]), nullptr);
    ASSERT_NE(table.find(sameSet[1]), nullptr);
    EXPECT_EQ(table.find(sameSet[0])->x, 2.0);
    EXPECT_EQ(table.find(sameSet[1])->x, 3.0);
    // An empty table finds nothing, not even a key of zero words but its name.
    const ProviderAnswerTable empty;
    EXPECT_EQ(empty.find(Key{0, 0, 0, 0, 7}), nullptr);
}

// A place on the Earth's ellipsoid, every input of its body-fixed offset given.
PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>
surfacePlace(double lon, double lat, Unit::eUnit angleUnit, double height, Unit::eUnit heightUnit, double radiusKm,
             double flattening)
{
    using A = Angle<double>;
    const A lonAngle(A::value_type(std::in_place_index<0>, lon), UnitAngle(angleUnit));
    const A latAngle(A::value_type(std::in_place_index<0>, lat), UnitAngle(angleUnit));
    return {{lonAngle, latAngle, ScalarQuantity<double, UnitSignedDistance>(height, UnitSignedDistance(heightUnit))},
            CelestiodeticFrameProperty<double>(radiusKm, flattening, "WGS84", NaifIdBody(399))};
}

// The body-fixed offset of a place and its local east-north-up axes, kept per
// thread by the place's inputs: the places below differ from the first in one
// input each, asked right after it, and give the bits of the road without the
// memos (a memo blind to that input would hand back the first place's offset
// or axes); each lies elsewhere than the first.
TEST_F(Apparent, PlaceMemosTellPlacesApartByEveryInput)
{
    ASSERT_SHARED_DATA(de405Spk());
    const MemoSwitch memo(true);
    using E = Unit::eUnit;
    const double a = 6378.137, f = 0.0033528106647474805;
    struct Case {
        const char* input;
        PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> place;
    };
    const Case cases[] = {
        {"none", surfacePlace(11.25, 53.5, E::Deg, 0.05, E::Km, a, f)},
        {"longitude", surfacePlace(11.250000001, 53.5, E::Deg, 0.05, E::Km, a, f)},
        {"latitude", surfacePlace(11.25, 53.500000001, E::Deg, 0.05, E::Km, a, f)},
        {"height", surfacePlace(11.25, 53.5, E::Deg, 0.0500001, E::Km, a, f)},
        {"angle unit", surfacePlace(11.25, 53.5, E::Arcmin, 0.05, E::Km, a, f)},
        {"height unit", surfacePlace(11.25, 53.5, E::Deg, 0.05, E::AU, a, f)},
        {"radius", surfacePlace(11.25, 53.5, E::Deg, 0.05, E::Km, 6378.1371, f)},
        {"flattening", surfacePlace(11.25, 53.5, E::Deg, 0.05, E::Km, a, 0.00335281)},
    };
    const AppliedModel models = apparentModels(*engine);
    const Observer barycentre(NaifIdBody(0), BCRF{});
    const Observer earth(NaifIdBody(399), BCRF{});
    for (const JulianDay<double, TDB>& date : {tdb(2459215.0, 0.5), tdb(2451545.0, 0.123456789)}) {
        const auto roads = [&](const Place& place) {
            std::vector<double> out;
            for (const Observer* centre : {&barycentre, &earth}) {
                const PosCartesian<double, Km> p = engine->getPosGeometric(date, place, *centre, Km(), models);
                out.insert(out.end(), {p.x(), p.y(), p.z()});
            }
            const MatrixMN<double, 3, 3> m = engine->getCoordinateTransformationMatrix(
                JulianDay<double, TT>(date.data(), TT()), BCRF{}, Observer(place, LocalCelestiodeticENU{}), models);
            for (const auto& row : m.rows)
                out.insert(out.end(), row.begin(), row.end());
            return out;
        };
        std::vector<std::vector<double>> exact;
        {
            const RingSwitch rings(false);
            for (const Case& c : cases)
                exact.push_back(roads(Place(c.place)));
        }
        for (std::size_t k = 1; k < std::size(cases); ++k) {
            EXPECT_TRUE(sameBits(roads(Place(cases[0].place)), exact[0]));
            EXPECT_TRUE(sameBits(roads(Place(cases[k].place)), exact[k])) << cases[k].input;
            EXPECT_FALSE(sameBits(exact[k], exact[0])) << cases[k].input;
        }
    }
}

// The same bounds over 5,000 random dates from 1962 to 2059, geocentric (GCRF
// and true of date) and topocentric (airless and refracted), the date list
// on six threads.
TEST_F(Apparent, RandomDatesWithTheMemoOnWithinBoundsOfTheExactRoad)
{
    ASSERT_SHARED_DATA(de405Spk());
    const testing::BudgetScope budget(6);
    std::vector<JulianDay<double, TT>> dates;
    testing::UniformDeviates uniform(0x2545f4914f6cdd1du);
    // JD 2437665.5 (1962 January 1) to 2472004.5 (2060 January 1).
    for (int k = 0; k < 5000; ++k) {
        const double day = std::floor(2437665.5 + uniform() * (2472004.5 - 2437665.5));
        dates.push_back(JulianDay<double, TT>({day, uniform()}, TT()));
    }
    const AppliedModel airless = apparentModels(*engine);
    const AppliedModel refracted = apparentModels(*engine, {"Refraction-Bennett-G"});
    const Observer enu(Place(earthPlace<double>(kSites[0].lonDeg, kSites[0].latDeg, kSites[0].heightKm)),
                       LocalCelestiodeticENU{});
    struct Road {
        Observer observer;
        const AppliedModel* models;
        bool angles;
        const char* name;
    };
    const Road roads[] = {{Observer(NaifIdBody(399), GCRF{}), &airless, false, "GCRF"},
                          {Observer(NaifIdBody(399), TrueOfDate{}), &airless, false, "true of date"},
                          {enu, &airless, false, "local airless"},
                          {enu, &refracted, true, "local refracted"}};
    for (const int body : {301, 499}) {
        for (const Road& road : roads) {
            std::vector<Pos<double>> on, off;
            {
                const MemoSwitch s(true);
                on = engine->getPos(dates, NaifIdBody(body), road.observer, Km(), *road.models);
            }
            {
                const MemoSwitch s(false);
                off = engine->getPos(dates, NaifIdBody(body), road.observer, Km(), *road.models);
            }
            double worstDirection = 0, worstDistance = 0;
            for (std::size_t k = 0; k < dates.size(); ++k) {
                if (road.angles) {
                    const auto& a = std::get<Pos<double>::AzEl>(on[k].getPos());
                    const auto& b = std::get<Pos<double>::AzEl>(off[k].getPos());
                    const double el = std::get<0>(b.getSecondAngle().getValue());
                    const double dAz = std::remainder(std::get<0>(a.getFirstAngle().getValue()) -
                                                          std::get<0>(b.getFirstAngle().getValue()),
                                                      2 * M_PI) *
                                       std::cos(el);
                    const double dEl = std::get<0>(a.getSecondAngle().getValue()) - el;
                    worstDirection = std::max({worstDirection, std::fabs(dAz), std::fabs(dEl)});
                    continue;
                }
                const auto a = on[k].getCartesianKm().vector();
                const auto b = off[k].getCartesianKm().vector();
                const double na = std::hypot(a[0], a[1], a[2]), nb = std::hypot(b[0], b[1], b[2]);
                const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2],
                             cz = a[0] * b[1] - a[1] * b[0];
                worstDirection = std::max(worstDirection, std::sqrt(cx * cx + cy * cy + cz * cz) / (na * nb));
                worstDistance = std::max(worstDistance, std::fabs(na - nb) / nb);
            }
            EXPECT_LT(worstDirection, 1e-4 * mas) << body << " " << road.name;
            EXPECT_LT(worstDistance, 1e-12) << body << " " << road.name;
            std::printf("body %d, %s: direction %.3g uas, distance %.3g relative\n", body, road.name,
                        worstDirection / mas * 1000, worstDistance);
        }
    }
}

// Engines of other settings at the same dates on the same thread never see
// each other's entries: the pole switched off, UT1 from a fixed difference, a
// reloaded engine, each equal to its own memo-off result.
TEST_F(Apparent, MemoKeyedOnTheModelsNotOnlyTheDate)
{
    ASSERT_SHARED_DATA(de405Spk());
    const MemoSwitch s(true);
    const JulianDay<double, TT> date({2451544.0, 0.6}, TT());
    const Observer enu(Place(earthPlace<double>(11.25, 53.5, 0.05)), LocalCelestiodeticENU{});

    const auto variant = [](const std::string& from, const std::string& to) {
        std::string text = apparentEngineText();
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        auto e = std::make_unique<Ambrix>();
        e->loadConfig(readerOfText(text));
        return e;
    };
    const auto noPole = variant(R"("polarMotion": true)", R"("polarMotion": false)");
    const auto fixedUT1 = variant(R"("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {})",
                                  R"("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -64.0})");
    const auto models = [](Ambrix& e, const char* ut1) {
        return AppliedModel(e.getModels({"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA", ut1,
                                         "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                         "Aberration-ProperDirection-Relativity1"}));
    };
    const char* spline = "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm";
    const char* fixed = "TimeScale-UT1mTT-FixedDifference";
    const auto local = [&](Ambrix& e, const char* ut1) {
        return e.getPos(date, NaifIdBody(301), enu, Km(), models(e, ut1)).getCartesianKm().vector();
    };
    const auto withoutMemo = [&](Ambrix& e, const char* ut1) {
        const MemoSwitch off(false);
        return local(e, ut1);
    };
    // The memo's road (Chebyshev segments) against the exact one: within 0.1
    // uas at the Moon's distance (2e-7 km), where an entry of another engine
    // would be metres away.
    const auto same = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::fabs(a[0] - b[0]) < 2e-7 && std::fabs(a[1] - b[1]) < 2e-7 && std::fabs(a[2] - b[2]) < 2e-7;
    };
    // Alternate the engines (and two UT1 models of one engine) at one date.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(same(local(*engine, spline), withoutMemo(*engine, spline))) << round;
        EXPECT_TRUE(same(local(*noPole, spline), withoutMemo(*noPole, spline))) << round;
        EXPECT_TRUE(same(local(*fixedUT1, fixed), withoutMemo(*fixedUT1, fixed))) << round;
        EXPECT_TRUE(same(local(*fixedUT1, spline), withoutMemo(*fixedUT1, spline))) << round;
    }
    EXPECT_NE(local(*engine, spline), local(*noPole, spline));
    EXPECT_NE(local(*fixedUT1, fixed), local(*fixedUT1, spline));

    // Engines rebuilt one after the other (maybe at the same addresses), with
    // other settings: each gives its own result, never the one before.
    std::vector<std::array<double, 3>> rebuilt;
    for (const double ut1 : {-63.0, -65.0, -63.0}) {
        auto e = variant(R"("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {})",
                         R"("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm": {}, "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": )" +
                             std::to_string(ut1) + "}");
        rebuilt.push_back(local(*e, fixed));
        EXPECT_TRUE(same(rebuilt.back(), withoutMemo(*e, fixed))) << ut1;
    }
    EXPECT_NE(rebuilt[0], rebuilt[1]);
    EXPECT_EQ(rebuilt[0], rebuilt[2]);
}

} // namespace
} // namespace ambrix::test
