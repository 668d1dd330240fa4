// The occultation searches on DE405 against Swiss Ephemeris
// (reference/swe_occultations.c on the same JPL file, Spica from
// sefstars.txt): the Earth-wide occultations of Mars (Nov 2022 - Jan 2023)
// and of Spica (2024) one to one, the local contacts at Madrid and
// Washington, the bodies given in the wrong order, the Sun behind the Earth
// over the Moon against Skyfield (reference/make_skyfield_moon_target.py),
// and the same results with the parallel switch off and budgets of 1 and 16.
#include "eclipsesupport.h"

#include "astro/solareclipse/occultation.h"
#include "budgetscope.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace ambrix::test {
namespace {

#include "reference/swe_occultations.inc"

using E = EclipseEvent;
using T = OccultationType;
using Date = JulianDay<double, TT>;

struct SweGlobal {
    const char* name;
    int flags;
    double jd[7]; // greatest, begin, end, begin total, end total, begin central, end central
};
const SweGlobal kSweGlobal[] = {SWE_GLOBAL_OCCULTATIONS};

struct SweLocal {
    const char* name;
    int place;
    int flags;
    double jd[5]; // greatest, first, second, third, fourth contact
};
const SweLocal kSweLocal[] = {SWE_LOCAL_OCCULTATIONS};

// The two places of the reference program (longitude east, latitude, height m).
const double kPlaces[2][3] = {{-3.7038, 40.4168, 650.0}, {-77.0369, 38.9072, 20.0}};

constexpr double kDegree = 0.017453292519943295;

double secondsFrom(const Date& a, double jd) { return (a - ttJd(jd)).data() * 86400.0; }

Place occultedOf(const std::string& name) { return name == "Mars" ? Place(NaifIdBody(499)) : Place(starOfSefstars("Spica")); }

// The spans of the reference program.
std::pair<Date, Date> spanOf(const std::string& name)
{
    return name == "Mars" ? std::make_pair(ttJd(2459884.5), ttJd(2459976.5))
                          : std::make_pair(ttJd(2460310.5), ttJd(2460676.5));
}

Observer observerAt(int place)
{
    const PosCelestiodetic<double, Radian, Radian, Km> p(
        PosCelestiodeticRaw<double, Radian, Radian, Km>(kPlaces[place][0] * kDegree, kPlaces[place][1] * kDegree,
                                                        kPlaces[place][2] / 1000.0),
        kWgs84);
    return Observer(groundPlaceOf(p), Frame(TrueOfDate{}));
}

// Swiss Ephemeris's type flags as an Earth-wide type.
T typeOfFlags(int flags)
{
    const bool central = (flags & 1) != 0;
    if ((flags & 4) != 0)
        return central ? T::CentralTotalOccultation : T::NonCentralTotalOccultation;
    if ((flags & 8) != 0)
        return central ? T::CentralAnnularOccultation : T::NonCentralAnnularOccultation;
    return T::NonCentralPartialOccultation;
}

const ScalarQuantity<double, Second> kAccuracy(0.1, Second());

class OccultationDE405 : public SuiteEngine<makeParallelOccultationEngine> {
protected:
    static AppliedModel models() { return occultationModels(*engine, {"Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"}); }
};

TEST_F(OccultationDE405, EarthWideOneToOneWithSwissEphemeris)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const std::string name : {"Mars", "Spica"}) {
        const auto [start, end] = spanOf(name);
        const auto records = engine->getOccultation(start, end, occultedOf(name), Place(NaifIdBody(301)), kWgs84,
                                                    kAccuracy, Frame(TrueOfDate{}), models());
        std::vector<SweGlobal> expected;
        for (const SweGlobal& r : kSweGlobal)
            if (r.name == name)
                expected.push_back(r);
        ASSERT_EQ(records.size(), expected.size()) << name;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const auto& rec = records[k];
            const SweGlobal& swe = expected[k];
            EXPECT_EQ(rec.type, typeOfFlags(swe.flags)) << name << " " << k;
            const auto at = [&](E e) { return rec.events.at(e).first; };
            // Measured: greatest within 2 s, the limb contacts within 24 s
            // (Swiss Ephemeris solves them on its own model of the limb).
            EXPECT_NEAR(secondsFrom(at(E::P1), swe.jd[1]), 0.0, 30.0) << name << " " << k;
            EXPECT_NEAR(secondsFrom(at(E::P4), swe.jd[2]), 0.0, 30.0) << name << " " << k;
            ASSERT_EQ(rec.events.count(E::U1), 1u) << name << " " << k;
            EXPECT_NEAR(secondsFrom(at(E::U1), swe.jd[3]), 0.0, 30.0) << name << " " << k;
            EXPECT_NEAR(secondsFrom(at(E::U4), swe.jd[4]), 0.0, 30.0) << name << " " << k;
            ASSERT_EQ(rec.events.count(E::C1), swe.jd[5] != 0 ? 1u : 0u) << name << " " << k;
            if (swe.jd[5] != 0) {
                EXPECT_NEAR(secondsFrom(at(E::C1), swe.jd[5]), 0.0, 30.0) << name << " " << k;
                EXPECT_NEAR(secondsFrom(at(E::C2), swe.jd[6]), 0.0, 30.0) << name << " " << k;
            }
            EXPECT_NEAR(secondsFrom(at(E::Greatest), swe.jd[0]), 0.0, 30.0) << name << " " << k;
        }
    }
}

TEST_F(OccultationDE405, LocalContactsWithinTenSecondsOfSwissEphemeris)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const std::string name : {"Mars", "Spica"}) {
        for (int place : {0, 1}) {
            const auto [start, end] = spanOf(name);
            const auto records = engine->getOccultation(start, end, occultedOf(name), Place(NaifIdBody(301)),
                                                        observerAt(place), kAccuracy, Frame(TrueOfDate{}), models());
            std::vector<SweLocal> expected;
            for (const SweLocal& r : kSweLocal)
                if (r.name == name && r.place == place)
                    expected.push_back(r);
            ASSERT_EQ(records.size(), expected.size()) << name << " " << place;
            for (std::size_t k = 0; k < records.size(); ++k) {
                const auto& rec = records[k];
                const SweLocal& swe = expected[k];
                const auto at = [&](E e) { return rec.events.at(e).first; };
                // Measured: within 2 s.
                EXPECT_NEAR(secondsFrom(at(E::Greatest), swe.jd[0]), 0.0, 10.0) << name << " " << place << " " << k;
                EXPECT_NEAR(secondsFrom(at(E::P1), swe.jd[1]), 0.0, 10.0) << name << " " << place << " " << k;
                EXPECT_NEAR(secondsFrom(at(E::U1), swe.jd[2]), 0.0, 10.0) << name << " " << place << " " << k;
                EXPECT_NEAR(secondsFrom(at(E::U4), swe.jd[3]), 0.0, 10.0) << name << " " << place << " " << k;
                EXPECT_NEAR(secondsFrom(at(E::P4), swe.jd[4]), 0.0, 10.0) << name << " " << place << " " << k;
                EXPECT_EQ(rec.type, T::ObserverTotalOccultation);
                for (const auto& [code, entry] : rec.events) {
                    const OccultationEventDataLocal& data = entry.second;
                    for (double angle : {data.positionAngle.data(), data.zenithAngle.data(),
                                         data.bodiesElongation.data(), data.occultedBody.solarElongation.data()}) {
                        EXPECT_GE(angle, 0.0);
                        EXPECT_LT(angle, 360.0);
                    }
                    // The Moon's defect is computed: the cusp angle is a number.
                    EXPECT_TRUE(std::isfinite(data.cuspAngle.angle.data())) << int(code);
                    EXPECT_LE(std::abs(data.cuspAngle.angle.data()), 3.141592653589793 / 2 + 1e-12);
                }
            }
        }
    }
}

// A star has no disc: U1 and U4 are P1 and P4, both durations are equal, the
// occulted radius is 0 and the type is never annular.
TEST_F(OccultationDE405, StarHasNoDisc)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto [start, end] = spanOf("Spica");
    const auto records = engine->getOccultation(start, end, occultedOf("Spica"), Place(NaifIdBody(301)), kWgs84,
                                                kAccuracy, Frame(TrueOfDate{}), models());
    ASSERT_EQ(records.size(), 8u);
    for (const auto& rec : records) {
        EXPECT_TRUE(rec.type == T::NonCentralTotalOccultation || rec.type == T::CentralTotalOccultation);
        EXPECT_TRUE(rec.events.at(E::U1).first == rec.events.at(E::P1).first);
        EXPECT_TRUE(rec.events.at(E::U4).first == rec.events.at(E::P4).first);
        EXPECT_EQ(rec.durations.umbral.data(), rec.durations.penumbral.data());
        EXPECT_GT(rec.durations.penumbral.data(), 100.0);
        EXPECT_EQ(rec.physicalData.sourceRadius.data(), 0.0);
        EXPECT_NEAR(rec.physicalData.occultingRadius.data(), 1737.4, 0.1);
        const OccultationEventData& greatest = rec.events.at(E::Greatest).second;
        // A star: magnitude from the catalogue, no phase, elongation from the Sun.
        ASSERT_TRUE(greatest.occultedBody.magnitude.has_value());
        EXPECT_EQ(*greatest.occultedBody.magnitude, 0.97);
        EXPECT_EQ(greatest.occultedBody.illuminatedFraction, 1.0);
        EXPECT_FALSE(greatest.occultedBody.defectIlluminationPositionAngle.has_value());
        EXPECT_GE(greatest.bodiesElongation.data(), 0.0);
        EXPECT_LT(greatest.bodiesElongation.data(), 1.0);
    }
    // The 06-16 occultation is not central: its greatest phase is on the limb.
    EXPECT_EQ(records[0].type, T::NonCentralTotalOccultation);
    EXPECT_EQ(records[0].events.count(E::C1), 0u);
    const auto& limb = records[0].events.at(E::Greatest).second.location;
    EXPECT_TRUE(std::isfinite(limb.cvalue<0>()) && std::isfinite(limb.cvalue<1>()));
    // Mars has its disc: the umbral duration is shorter than the penumbral one.
    const auto [m0, m1] = spanOf("Mars");
    const auto mars = engine->getOccultation(m0, m1, occultedOf("Mars"), Place(NaifIdBody(301)), kWgs84, kAccuracy,
                                             Frame(TrueOfDate{}), models());
    ASSERT_FALSE(mars.empty());
    EXPECT_NEAR(mars[0].physicalData.sourceRadius.data(), 3396.19, 0.01);
    EXPECT_LT(mars[0].durations.umbral.data(), mars[0].durations.penumbral.data());
}

// The lunar eclipses of 2022 as occultations of the Sun by the Earth over
// the Moon (a sphere of 1737.4 km), against Skyfield's discs seen from the
// Moon's centre (reference/make_skyfield_moon_target.py): both found, central
// and total, each contact where the Moon's limb meets the cone of the Earth's
// shadow (measured: within 0.09 s).
const double kSkyfieldMoonTarget[][7] = {
#include "reference/skyfieldmoontarget.inc"
};

TEST_F(OccultationDE405, TheSunBehindTheEarthOverTheMoonAsSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const CelestiodeticFrameProperty<double> moon(1737.4, 0.0, "Moon", NaifIdBody(301));
    const auto records = engine->getOccultation(ttJd(2459580.5), ttJd(2459945.5), Place(NaifIdBody(10)),
                                                Place(NaifIdBody(399)), moon, kAccuracy, Frame(BCRF{}), models());
    ASSERT_EQ(records.size(), std::size(kSkyfieldMoonTarget));
    const E order[] = {E::Greatest, E::P1, E::U1, E::U2, E::U3, E::U4, E::P4};
    double worst = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        // The axis passes 0.25 Earth radii from the Moon's centre, inside its limb.
        EXPECT_EQ(records[k].type, T::CentralTotalOccultation) << k;
        for (std::size_t c = 0; c < std::size(order); ++c) {
            ASSERT_EQ(records[k].events.count(order[c]), 1u) << k << " " << static_cast<int>(order[c]);
            const double seconds = secondsFrom(records[k].events.at(order[c]).first, kSkyfieldMoonTarget[k][c]);
            EXPECT_NEAR(seconds, 0.0, 0.5) << k << " " << static_cast<int>(order[c]);
            worst = std::max(worst, std::abs(seconds));
        }
    }
    RecordProperty("worstSeconds", std::to_string(worst));
}

// Mars "occulting" the Moon on 2022-12-08: the discs overlap, but Mars is
// behind. Over the Earth the distance check drops it; for one observer the
// same check drops it too (the disc test alone reported the Moon occulted by
// Mars).
TEST_F(OccultationDE405, BodiesInTheWrongOrderGiveNothing)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Date start = ttJd(2459921.3), end = ttJd(2459922.1);
    const Place moon(NaifIdBody(301)), mars(NaifIdBody(499));
    const Observer madrid = observerAt(0);
    EXPECT_EQ(engine->getOccultation(start, end, mars, moon, madrid, kAccuracy, Frame(TrueOfDate{}), models()).size(),
              1u);
    EXPECT_TRUE(engine->getOccultation(start, end, moon, mars, kWgs84, kAccuracy, Frame(TrueOfDate{}), models())
                    .empty());
    EXPECT_TRUE(engine->getOccultation(start, end, moon, mars, madrid, kAccuracy, Frame(TrueOfDate{}), models())
                    .empty());
    const OccultationSearch reversed = createOccultationSearch(*engine, moon, mars, kWgs84, Frame(TrueOfDate{}),
                                                               models().selectAirlessModels());
    const Date greatest = ttJd(2459921.740198866);
    const auto [separation, rc, rd] = reversed.computeLocalCircumstancesQuantities(greatest, madrid);
    EXPECT_GE(rc.data() + rd.data(), separation.data());
    EXPECT_FALSE(reversed.isOccultation(greatest, madrid));
    EXPECT_FALSE(reversed.isOccultation(greatest));
}

// The contacts of each kind, dated.
template <class Records>
std::vector<std::map<E, Date>> datesByKind(const Records& records)
{
    std::vector<std::map<E, Date>> out;
    for (const auto& rec : records) {
        std::map<E, Date> kinds;
        for (const auto& [code, entry] : rec.events)
            kinds.emplace(code, entry.first);
        out.push_back(kinds);
    }
    return out;
}

template <class Records>
void expectSameRecords(const Records& found, const Records& reference, const std::string& what)
{
    ASSERT_EQ(found.size(), reference.size()) << what;
    const auto a = datesByKind(found), b = datesByKind(reference);
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(found[k].type, reference[k].type) << what << " " << k;
        ASSERT_EQ(a[k].size(), b[k].size()) << what << " " << k;
        for (const auto& [code, date] : a[k])
            EXPECT_TRUE(date == b[k].at(code)) << what << " " << k << " " << int(code);
        EXPECT_EQ(found[k].durations.umbral.data(), reference[k].durations.umbral.data()) << what << " " << k;
        EXPECT_EQ(found[k].durations.penumbral.data(), reference[k].durations.penumbral.data()) << what << " " << k;
    }
}

// The same occultations, contacts and durations with the parallel switch off
// and with budgets of 1 and 16.
TEST_F(OccultationDE405, SameWithThreadsOrWithout)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_TRUE(engine->getParallelPolicy().has_value());
    const std::unique_ptr<Ambrix> sequential = makeSequentialOccultationEngine();
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    const auto models = [](const Ambrix& e) {
        return occultationModels(e, {"Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"});
    };
    const Date start = ttJd(2460470.5), end = ttJd(2460510.5);
    const Observer washington = observerAt(1);
    const auto global = [&](Ambrix& e) {
        return e.getOccultation(start, end, occultedOf("Spica"), Place(NaifIdBody(301)), kWgs84, kAccuracy,
                                Frame(TrueOfDate{}), models(e));
    };
    const auto local = [&](Ambrix& e) {
        return e.getOccultation(start, end, occultedOf("Spica"), Place(NaifIdBody(301)), washington, kAccuracy,
                                Frame(TrueOfDate{}), models(e));
    };
    const auto globalReference = global(*sequential);
    const auto localReference = local(*sequential);
    ASSERT_EQ(globalReference.size(), 2u);
    ASSERT_EQ(localReference.size(), 1u);
    for (std::int32_t budget : {1, 16}) {
        const ambrix::testing::BudgetScope scope(budget);
        expectSameRecords(global(*engine), globalReference, "global, budget " + std::to_string(budget));
        expectSameRecords(local(*engine), localReference, "local, budget " + std::to_string(budget));
    }
}

// Without threads the contacts come in task order, each kind in date order,
// the greatest phase last; on threads the kinds may interleave but the
// greatest phase stays last and the dates are the same.
TEST_F(OccultationDE405, ContactOrderWithoutThreads)
{
    ASSERT_SHARED_DATA(de405Spk());
    const OccultationSearch search = createOccultationSearch(*engine, occultedOf("Mars"), Place(NaifIdBody(301)),
                                                             kWgs84, Frame(TrueOfDate{}), models().selectAirlessModels());
    const Date greatest = ttJd(kSweGlobal[0].jd[0]);
    std::vector<EclipseContact> sequential;
    {
        const ambrix::testing::BudgetScope scope(1);
        sequential = search.getEvent(greatest, kAccuracy);
    }
    std::vector<E> codes;
    for (const auto& [date, code] : sequential)
        codes.push_back(code);
    EXPECT_EQ(codes, (std::vector<E>{E::P1, E::P4, E::U1, E::U4, E::U2, E::U3, E::C1, E::C2, E::Greatest}));
    const ambrix::testing::BudgetScope scope(16);
    const std::vector<EclipseContact> threaded = search.getEvent(greatest, kAccuracy);
    ASSERT_EQ(threaded.size(), sequential.size());
    EXPECT_EQ(std::get<1>(threaded.back()), E::Greatest);
    std::map<E, Date> a, b;
    for (const auto& [date, code] : sequential)
        a.emplace(code, date);
    for (const auto& [date, code] : threaded)
        b.emplace(code, date);
    for (const auto& [code, date] : a)
        EXPECT_TRUE(date == b.at(code)) << int(code);
}

} // namespace
} // namespace ambrix::test
