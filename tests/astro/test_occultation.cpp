// The occultation search object on given inputs: the Earth-wide and local
// classifications, the cusp angle and the defect of illumination, the
// sampling step of the candidates, the body records (magnitude, defect) and
// the records of the engine entry.
#include "eclipsesupport.h"

#include "astro/solareclipse/occultation.h"
#include "exceptiontext.h"

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

namespace ambrix::test {
namespace {

using E = EclipseEvent;
using T = OccultationType;
using Date = JulianDay<double, TT>;
constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double secondsFrom(const Date& a, const Date& b) { return (a - b).data() * 86400.0; }

std::vector<EclipseContact> contactsOf(const std::vector<E>& events)
{
    std::vector<EclipseContact> contacts;
    double jd = 2460478.2;
    for (E e : events)
        contacts.emplace_back(ttJd(jd += 0.01), e);
    return contacts;
}

// ---- Classification.

struct TypeCase {
    std::vector<E> events;
    std::set<E> annularAt; // the contacts at which the occulted body looks larger
    T expected;
};

TEST(OccultationType, FromContactsAndAnnularity)
{
    const std::set<E> all{E::Greatest, E::U1, E::U4};
    const std::vector<TypeCase> cases{
        {{}, all, T::None},
        {{E::Greatest}, all, T::None},
        {{E::P4, E::U4, E::C2, E::Greatest}, all, T::None},
        {{E::P1, E::P4, E::Greatest}, all, T::NonCentralPartialOccultation},
        {{E::P1, E::P4, E::U1, E::U4, E::Greatest}, {}, T::NonCentralTotalOccultation},
        {{E::P1, E::P4, E::U1, E::U4, E::Greatest}, all, T::NonCentralAnnularOccultation},
        // Annular at some of the instants only: total (no hybrid type).
        {{E::P1, E::P4, E::U1, E::U4, E::Greatest}, {E::Greatest, E::U1}, T::NonCentralTotalOccultation},
        {{E::P1, E::P4, E::U1, E::U4, E::C1, E::C2, E::Greatest}, {}, T::CentralTotalOccultation},
        {{E::P1, E::P4, E::U1, E::U4, E::C1, E::C2, E::Greatest}, all, T::CentralAnnularOccultation},
        {{E::P1, E::P4, E::U1, E::U4, E::C1, E::C2, E::Greatest}, {E::U4}, T::CentralTotalOccultation},
        // U2, U3 and P4 are not looked at; C1 alone makes the type central.
        {{E::C1, E::U1, E::U4, E::Greatest}, {}, T::CentralTotalOccultation},
    };
    for (const TypeCase& c : cases) {
        const auto annular = [&](Date, E e) { return c.annularAt.count(e) != 0; };
        EXPECT_EQ(OccultationSearch::classify(contactsOf(c.events), annular), c.expected) << c.events.size();
    }
}

// A missing U1 or U4 is not tested: the type comes from the instants found
// (the lookup of the missing contact used to end the whole search with
// "map::at").
TEST(OccultationType, MissingInnerContactsAreNotTested)
{
    struct Case {
        std::vector<E> events;
        std::set<E> annularAt;
        T expected;
        std::vector<E> asked;
    };
    const std::vector<Case> cases{
        {{E::P1, E::C1, E::C2, E::Greatest}, {E::Greatest}, T::CentralAnnularOccultation, {E::Greatest}},
        {{E::P1, E::C1, E::C2, E::Greatest}, {}, T::CentralTotalOccultation, {E::Greatest}},
        {{E::U1, E::Greatest}, {E::Greatest, E::U1}, T::NonCentralAnnularOccultation, {E::Greatest, E::U1}},
        {{E::U1, E::U4}, {E::U1, E::U4}, T::NonCentralAnnularOccultation, {E::U1, E::U4}},
        {{E::U1, E::U4, E::Greatest}, {E::U1}, T::NonCentralTotalOccultation, {E::Greatest, E::U1, E::U4}},
    };
    for (const Case& c : cases) {
        std::vector<E> asked;
        const auto annular = [&](Date, E e) {
            asked.push_back(e);
            return c.annularAt.count(e) != 0;
        };
        T type = T::None;
        EXPECT_NO_THROW(type = OccultationSearch::classify(contactsOf(c.events), annular));
        EXPECT_EQ(type, c.expected);
        EXPECT_EQ(asked, c.asked);
    }
}

// The first listed date of a contact is the one tested.
TEST(OccultationType, FirstListedDateOfAContactIsTested)
{
    const std::vector<EclipseContact> contacts{{ttJd(2460478.25), E::U1},
                                               {ttJd(2460478.26), E::U1},
                                               {ttJd(2460478.30), E::Greatest},
                                               {ttJd(2460478.35), E::U4}};
    std::vector<double> asked;
    OccultationSearch::classify(contacts, [&](Date t, E) {
        asked.push_back(t.data()[0] + t.data()[1]);
        return true;
    });
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_NEAR(asked[1], 2460478.25, 1e-9);
}

TEST(OccultationType, Local)
{
    const std::vector<std::pair<std::vector<E>, T>> cases{
        {{}, T::None},
        {{E::Greatest}, T::None},
        {{E::P4, E::U4, E::Greatest}, T::None},
        {{E::P1, E::P4, E::Greatest}, T::ObserverPartialOccultation},
        {{E::U1, E::Greatest}, T::ObserverTotalOccultation},
        {{E::P1, E::U1, E::U4, E::P4, E::Greatest}, T::ObserverTotalOccultation},
    };
    for (const auto& [events, expected] : cases)
        EXPECT_EQ(OccultationSearch::getTypeLocal(contactsOf(events)), expected) << events.size();
}

TEST(OccultationType, Texts)
{
    EXPECT_STREQ(toString(T::None), "None");
    EXPECT_STREQ(toString(T::NonCentralAnnularOccultation), "NonCentralAnnularOccultation");
    EXPECT_STREQ(toString(T::CentralTotalOccultation), "CentralTotalOccultation");
    EXPECT_STREQ(toString(T::ObserverAnnularOccultation), "ObserverAnnularOccultation");
    EXPECT_EQ(static_cast<int>(T::NonCentralAnnularOccultation), 2);
    EXPECT_EQ(static_cast<int>(T::NonCentralTotalOccultation), 3);
}

// ---- Cusp angle and defect of illumination.

OccultationEventBodyData withDefect(std::optional<double> defect)
{
    OccultationEventBodyData body;
    if (defect)
        body.defectIlluminationPositionAngle = ScalarQuantity<double, Radian>(*defect, Radian());
    return body;
}

OccultationSearch::Deg360 deg(double v) { return OccultationSearch::Deg360(v, DegreeRaw<8>()); }

TEST(OccultationCuspAngle, QuarterTurnsFromTheCusps)
{
    struct Case {
        double defect, positionAngle, angle;
        char pole;
    };
    // The dark side towards position angle 90 degrees: the cusps at 0 and 180.
    const std::vector<Case> cases{
        {kPi / 2, 45, kPi / 4, 'N'},   {kPi / 2, 135, kPi / 4, 'S'},   {kPi / 2, 225, -kPi / 4, 'S'},
        {kPi / 2, 315, -kPi / 4, 'N'}, {kPi / 2, 90, kPi / 2, 'N'},    {kPi / 2, 270, -kPi / 2, 'N'},
        // The same by whole turns of the defect and of the position angle.
        {kPi / 2 + 2 * kPi, 45, kPi / 4, 'N'}, {kPi / 2 - 2 * kPi, 405, kPi / 4, 'N'},
        {kPi / 2, -45, -kPi / 4, 'N'},
        // A defect stored past half a turn (p + pi): the dark side at -90.
        {3 * kPi / 2, 270, kPi / 2, 'N'}, {3 * kPi / 2, 45, -kPi / 4, 'N'},
    };
    for (const Case& c : cases) {
        const CuspAngle cusp = OccultationSearch::getCuspAngle(withDefect(c.defect), deg(c.positionAngle));
        EXPECT_NEAR(cusp.angle.data(), c.angle, 1e-12) << c.defect << " " << c.positionAngle;
        EXPECT_EQ(cusp.pole, c.pole) << c.defect << " " << c.positionAngle;
    }
}

// Without a defect (the Sun, a star, an invalid ground point, a failed
// defect) the cusp angle is not a number with the pole 'S', instead of a
// std::bad_optional_access ending the local search.
TEST(OccultationCuspAngle, WithoutDefectNotANumber)
{
    for (const OccultationEventBodyData& body : {withDefect(std::nullopt), withDefect(kNaN)}) {
        CuspAngle cusp;
        EXPECT_NO_THROW(cusp = OccultationSearch::getCuspAngle(body, deg(45)));
        EXPECT_TRUE(std::isnan(cusp.angle.data()));
        EXPECT_EQ(cusp.pole, 'S');
    }
    const CuspAngle cusp = OccultationSearch::getCuspAngle(withDefect(kPi / 2), deg(kNaN));
    EXPECT_TRUE(std::isnan(cusp.angle.data()));
    EXPECT_EQ(cusp.pole, 'S');
}

TEST(OccultationCuspAngle, DefectTurnedAwayFromTheSubSolarPoint)
{
    const auto defect = [](double p) {
        return OccultationSearch::defectOfSubSolarAngle(ScalarQuantity<double, Radian>(p, Radian())).data();
    };
    EXPECT_DOUBLE_EQ(defect(-0.5), -0.5 - kPi);
    EXPECT_DOUBLE_EQ(defect(0.5), 0.5 + kPi);
    EXPECT_DOUBLE_EQ(defect(0.0), kPi);
    EXPECT_DOUBLE_EQ(defect(kPi), 2 * kPi);
}

// ---- On the engine.

using OccultationEngine = SuiteEngine<makeParallelOccultationEngine>;

TEST_F(OccultationEngine, InitialStep)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = occultationModels(*engine);
    struct Case {
        Place occulted, occulting;
        double step;
    };
    const Place spica(StarId(HIPStar{65474}));
    const std::vector<Case> cases{
        {Place(NaifIdBody(499)), Place(NaifIdBody(301)), 3.5},  // the Moon occults a planet
        {Place(NaifIdBody(301)), Place(NaifIdBody(499)), 0.05}, // the Moon occulted
        {Place(NaifIdBody(599)), Place(NaifIdBody(501)), 0.05}, // a satellite other than the Moon occults
        {Place(NaifIdBody(501)), Place(NaifIdBody(599)), 0.05}, // a satellite occulted
        {Place(NaifIdBody(499)), Place(NaifIdBody(299)), 3.5},  // two planets
        {Place(NaifIdBody(10)), Place(NaifIdBody(301)), 3.5},
    };
    for (const Case& c : cases) {
        const OccultationSearch search =
            createOccultationSearch(*engine, c.occulted, c.occulting, kWgs84, Frame(TrueOfDate{}), models);
        EXPECT_EQ(search.getInitialStep().data(), c.step) << c.occulted.toString() << " " << c.occulting.toString();
    }
}

// The magnitude of a body without a magnitude law is absent instead of
// failing the search; with a law it is there, seen from the Earth's centre.
TEST_F(OccultationEngine, MagnitudeAbsentWhenNoModelComputesIt)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Date t = ttJd(2459921.68);
    const Place mars(NaifIdBody(499));
    const Observer ground(groundPlaceOf(PosCelestiodetic<double, Radian, Radian, Km>(
                              PosCelestiodeticRaw<double, Radian, Radian, Km>(-0.0646, 0.7054, 0.0), kWgs84)),
                          Frame(TrueOfDate{}));
    const AppliedModel without = occultationModels(*engine);
    const OccultationSearch bare =
        createOccultationSearch(*engine, mars, Place(NaifIdBody(301)), kWgs84, Frame(TrueOfDate{}), without);
    EXPECT_THROW(engine->getAppMagnitude(t, mars, Observer(NaifIdBody(399), Frame(BCRF{})), without.selectAirlessModels()),
                 std::runtime_error);
    OccultationEventBodyData data;
    EXPECT_NO_THROW(data = bare.getEventBodyData(t, mars, ground));
    EXPECT_FALSE(data.magnitude.has_value());
    // No sub-solar point model: no defect, the rest computed.
    EXPECT_FALSE(data.defectIlluminationPositionAngle.has_value());
    EXPECT_GT(data.illuminatedFraction, 0.99);
    EXPECT_GT(data.solarElongation.data(), 170.0);

    const AppliedModel with = occultationModels(*engine, {"Magnitude-AstronomicalAlmanac-2013", "SubSolarPoint-Center"});
    const OccultationSearch full =
        createOccultationSearch(*engine, mars, Place(NaifIdBody(301)), kWgs84, Frame(TrueOfDate{}), with);
    const OccultationEventBodyData mag = full.getEventBodyData(t, mars, ground);
    ASSERT_TRUE(mag.magnitude.has_value());
    // Mars at opposition on 2022-12-08: -1.9 (published).
    EXPECT_NEAR(*mag.magnitude, -1.9, 0.1);
    ASSERT_TRUE(mag.defectIlluminationPositionAngle.has_value());
    const double d = mag.defectIlluminationPositionAngle->data();
    EXPECT_TRUE((d > -2 * kPi && d < -kPi) || (d >= kPi && d <= 2 * kPi)) << d;

    // The Sun and the Moon: no magnitude; the Moon's defect is computed.
    const OccultationEventBodyData sun = full.getEventBodyData(t, Place(NaifIdBody(10)), ground);
    EXPECT_FALSE(sun.magnitude.has_value());
    EXPECT_EQ(sun.illuminatedFraction, 1.0);
    EXPECT_FALSE(sun.defectIlluminationPositionAngle.has_value());
    EXPECT_EQ(sun.solarElongation.data(), 0.0);
    const OccultationEventBodyData moon = full.getEventBodyData(t, Place(NaifIdBody(301)), ground);
    EXPECT_FALSE(moon.magnitude.has_value());
    EXPECT_TRUE(moon.defectIlluminationPositionAngle.has_value());
    EXPECT_GT(moon.illuminatedFraction, 0.98);
}

TEST_F(OccultationEngine, OccultedPlaceMustBeAStarOrABodyCentre)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = occultationModels(*engine);
    const Place geodetic = groundPlaceOf(PosCelestiodetic<double, Radian, Radian, Km>(
        PosCelestiodeticRaw<double, Radian, Radian, Km>(0.1, 0.7, 0.0), kWgs84));
    const Observer observer(geodetic, Frame(TrueOfDate{}));
    const std::string message = "Occulted objectshould be a center of body or a star";
    // Even a span too short to hold anything fails.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getOccultation(ttJd(2459921.6), ttJd(2459921.61), geodetic, Place(NaifIdBody(301)), kWgs84,
                                         ScalarQuantity<double, Second>(1.0, Second()), Frame(TrueOfDate{}), models);
              }),
              message);
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getOccultation(ttJd(2459921.6), ttJd(2459921.61), geodetic, Place(NaifIdBody(301)),
                                         observer, ScalarQuantity<double, Second>(1.0, Second()),
                                         Frame(TrueOfDate{}), models);
              }),
              message);
    // An observer without a geodetic position.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getOccultation(ttJd(2459921.6), ttJd(2459921.61), Place(NaifIdBody(499)),
                                         Place(NaifIdBody(301)), Observer(NaifIdBody(399), Frame(TrueOfDate{})),
                                         ScalarQuantity<double, Second>(1.0, Second()), Frame(TrueOfDate{}), models);
              }),
              "The observer should have a celestiodetic position");
    // An occulting Moon without an occultation model.
    const AppliedModel noModel(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT}));
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getOccultation(ttJd(2459921.6), ttJd(2459921.61), Place(NaifIdBody(499)),
                                         Place(NaifIdBody(301)), kWgs84, ScalarQuantity<double, Second>(1.0, Second()),
                                         Frame(TrueOfDate{}), noModel);
              }),
              "A Occultation model should be provided.");
}

// The record keeps the first listed entry of a contact.
TEST(OccultationRecord, FirstEntryOfAContactWins)
{
    OccultationEventData first;
    first.ut1mTT = ScalarQuantity<double, Second>(1.0, Second());
    OccultationEventData second;
    second.ut1mTT = ScalarQuantity<double, Second>(2.0, Second());
    OccultationResult<OccultationEventData> result(
        T::NonCentralTotalOccultation,
        {{E::P4, ttJd(2460478.34), first},
         {E::P1, ttJd(2460478.26), first},
         {E::P1, ttJd(2460478.27), second},
         {E::Greatest, ttJd(2460478.30), first}},
        SolarEclipseDurations{}, EclipsePhysicalData{});
    const auto records = internal::occultationRecords(std::vector<OccultationResult<OccultationEventData>>{result});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, T::NonCentralTotalOccultation);
    ASSERT_EQ(records[0].events.size(), 3u);
    EXPECT_EQ(records[0].events.begin()->first, E::P1);
    EXPECT_EQ(records[0].events.at(E::P1).second.ut1mTT.data(), 1.0);
    EXPECT_NEAR(secondsFrom(records[0].events.at(E::P1).first, ttJd(2460478.26)), 0.0, 1e-3);
}

} // namespace
} // namespace ambrix::test
