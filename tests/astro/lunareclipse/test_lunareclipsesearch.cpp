// The lunar-eclipse search on DE405: the shadow quantities against Skyfield;
// the eclipses of 1960-2059 against Swiss Ephemeris (swe_lun_eclipse_when on
// lnxp1959p2060.405), Astronomy Engine (its search run at test time,
// astronomyengine.h) and Skyfield's eclipselib; three
// eclipses' contacts, magnitudes, position angles and zenith points against
// the roots recomputed from Skyfield's positions; the records' fields; the
// frame without a rotation into BodyFixed; the threads.
#include "astro/eclipseshortcuts.h"
#include "astro/lunareclipsesteps.h"
#include "base/evaluationmemo.h"

#include "../../phenomena/eventenginesupport.h"
#include "astronomyengine.h"
#include "budgetscope.h"
#include "exceptiontext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {
namespace {

using E = LunarEclipseEvent;
using T = LunarEclipseType;
using Time = JulianDay<double, TT>;

struct ShadowRow {
    double whole, fraction, axisApparent, axisAstrometric, moonRadius, sunRadius, moonParallax, sunParallax;
};
const ShadowRow kShadow[] = {
#include "reference/skyfield_shadowquantities.inc"
};
struct SweRow {
    double greatest;
    int kind;
    double p1, u1, u2, u3, u4, p2;
};
const SweRow kSwe[] = {
#include "reference/swisseph_lunareclipses.inc"
};
struct SkyfieldEclipseRow {
    double greatest;
    int kind;
};
const SkyfieldEclipseRow kSkyfieldEclipses[] = {
#include "reference/skyfield_lunareclipses.inc"
};
struct ContactRow {
    int eclipse, kind;
    double whole, fraction, positionAngle, zenithLon, zenithLat;
};
const ContactRow kContacts[] = {
#include "reference/skyfield_contacts.inc"
};

// A figure for RecordProperty, three significant digits.
std::string figure(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

double jdOf(const Time& t) { return t.date1() + t.date2(); }

// The kinds of the Swiss Ephemeris and Astronomy Engine lists: total
// penumbral eclipses are penumbral there.
int peerKind(T type) { return type == T::TotalPenumbral ? 1 : static_cast<int>(type); }

std::map<E, Time> byKind(const std::vector<LunarEclipseContact>& contacts)
{
    std::map<E, Time> dates;
    for (const auto& [kind, date, data] : contacts)
        dates.emplace(kind, date);
    return dates;
}

class LunarEclipseSearch : public SuiteEngines<makeEventEngine> {
protected:
    static void SetUpTestSuite()
    {
        SuiteEngines<makeEventEngine>::SetUpTestSuite();
        const AppliedModel models = eventModels(*parallel);
        century = new std::vector<LunarEclipseRecord>(parallel->searchLunarEclipse(
            k1960, k2060, ScalarQuantity<double, Second>(1.0, Second()), Frame(BCRF{}), models));
    }
    static void TearDownTestSuite()
    {
        delete century;
        century = nullptr;
        SuiteEngines<makeEventEngine>::TearDownTestSuite();
    }
    static inline std::vector<LunarEclipseRecord>* century = nullptr;

    // The eclipse of the century whose greatest phase is within a day of jd.
    static const LunarEclipseRecord& eclipseNear(double jd)
    {
        for (const LunarEclipseRecord& e : *century) {
            const auto& contacts = std::get<1>(e);
            if (std::fabs(jdOf(std::get<1>(contacts.back())) - jd) < 1)
                return e;
        }
        throw std::runtime_error("no eclipse near " + std::to_string(jd));
    }
};

TEST_F(LunarEclipseSearch, ShadowQuantitiesAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*parallel);
    double worst = 0;
    for (const ShadowRow& row : kShadow) {
        const OccurenceQuantities q =
            internal::computeOccurenceQuantities(*parallel, ttDay(row.whole, row.fraction), Frame(BCRF{}), models);
        const double k = internal::kMoonParallaxEnlargement;
        const struct {
            const char* name;
            double value, expected;
        } fields[] = {
            {"axisDistance", q.axisDistance.data(), row.axisApparent},
            {"moonRadius", q.moonRadius.data(), row.moonRadius},
            {"sunRadius", q.sunRadius.data(), row.sunRadius},
            {"enlargedMoonParallax", q.enlargedMoonParallax.data(), k * row.moonParallax},
            {"sunParallax", q.sunParallax.data(), row.sunParallax},
            {"umbraRadius", q.umbraRadius.data(), k * row.moonParallax + row.sunParallax - row.sunRadius},
            {"penumbraRadius", q.penumbraRadius.data(), k * row.moonParallax + row.sunParallax + row.sunRadius},
        };
        for (const auto& f : fields) {
            EXPECT_NEAR(f.value, f.expected, 1e-9) << f.name << " " << row.whole + row.fraction;
            worst = std::max(worst, std::fabs(f.value - f.expected));
        }
        // The quantities are those of the engine's radius and parallax queries, bit for bit.
        const Time t = ttDay(row.whole, row.fraction);
        const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
        EXPECT_EQ(q.moonRadius.data(),
                  parallel->getAppAngularRadius(t, Place(NaifIdBody(301)), geocentre, Radian(), Axis::Equatorial, models)
                      .data());
        EXPECT_EQ(q.sunRadius.data(),
                  parallel->getAppAngularRadius(t, Place(NaifIdBody(10)), geocentre, Radian(), Axis::Equatorial, models)
                      .data());
        EXPECT_EQ(q.sunParallax.data(),
                  parallel->getEquatorialHorizontalParallax(t, Place(NaifIdBody(10)), Radian(), models).data());
        EXPECT_EQ(q.enlargedMoonParallax.data(),
                  k * parallel->getEquatorialHorizontalParallax(t, Place(NaifIdBody(301)), Radian(), models).data());
        // The parallax entry is the Earth's radius seen from the body.
        EXPECT_NEAR(parallel->getEquatorialHorizontalParallax(ttDay(row.whole, row.fraction), Place(NaifIdBody(301)),
                                                              Radian(), models)
                        .data(),
                    row.moonParallax, 1e-9);
    }
    RecordProperty("worstRad", figure(worst));
}

TEST_F(LunarEclipseSearch, MemoGivesTheQuantitiesOfEachDateBitForBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*parallel);
    const internal::LunarShadowSetting setting(*parallel, Frame(TrueOfDate{}), models);
    internal::OccurenceMemo memo(setting);
    const auto bits = [](const OccurenceQuantities& q) {
        return std::vector<double>{q.axisDistance.data(), q.moonRadius.data(),   q.sunRadius.data(),
                                   q.enlargedMoonParallax.data(), q.sunParallax.data(), q.umbraRadius.data(),
                                   q.penumbraRadius.data()};
    };
    // New dates, a date asked again, and a date differing in its last bit.
    const Time tg = ttDay(2458327.0, 0.35);
    const Time next = ttDay(2458327.0, std::nextafter(0.35, 1.0));
    for (const Time& date : {tg, ttDay(2458327.0, 0.25), tg, next, ttDay(2458327.0, 0.25)})
        EXPECT_EQ(bits(memo.at(date)), bits(internal::computeOccurenceQuantities(setting, date)))
            << date.date1() << " " << date.date2();
}

// The shadow quantities of one date ask the provider for the positions of
// four light-time solutions (the Moon and the Sun from the Earth, the Earth
// from the Moon and from the Sun), some of them in several solutions, through
// the thread's table of the provider's answers: with the memos' rings off,
// every position asked where it is used, the quantities and positions come
// out the same bits, over the contact windows of a total, a partial and a
// penumbral eclipse (every 7 minutes) in two frames, each date asked again
// right after itself and after the date before it.
TEST_F(LunarEclipseSearch, ShadowQuantitiesBitIdenticalWithTheMemoRingsOnAndOff)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*sequential);
    struct RingSwitch {
        explicit RingSwitch(bool on) : before(isEvaluationMemoRingsEnabled()) { setEvaluationMemoRingsEnabled(on); }
        ~RingSwitch() { setEvaluationMemoRingsEnabled(before); }
        bool before;
    };
    std::vector<Time> dates;
    for (const double jd : {2458327.35, 2458681.4, 2458859.3}) {
        const Time tg = std::get<1>(std::get<1>(eclipseNear(jd)).back());
        for (int k = -36; k <= 36; ++k) {
            const Time t = tg + ScalarQuantity<double, Day>(k * 7.0 / 1440.0, Day());
            const Time before = t - ScalarQuantity<double, Day>(7.0 / 1440.0, Day());
            dates.insert(dates.end(), {t, t, before, t});
        }
    }
    const auto road = [&](Frame frame) {
        const internal::LunarShadowSetting setting(*sequential, frame, models.selectAirlessModels());
        std::vector<double> out;
        for (const Time& date : dates) {
            internal::OccurencePositions p;
            const OccurenceQuantities q = internal::computeOccurenceQuantities(setting, date, p);
            out.insert(out.end(), {q.axisDistance.data(), q.moonRadius.data(), q.sunRadius.data(),
                                   q.enlargedMoonParallax.data(), q.sunParallax.data(), p.moon.x(), p.moon.y(),
                                   p.moon.z(), p.sun.x(), p.sun.y(), p.sun.z()});
        }
        return out;
    };
    for (const Frame frame : {Frame(BCRF{}), Frame(TrueOfDate{})}) {
        std::vector<double> off;
        {
            const RingSwitch rings(false);
            off = road(frame);
        }
        const std::vector<double> on = road(frame);
        ASSERT_EQ(on.size(), off.size());
        std::size_t differ = 0;
        for (std::size_t k = 0; k < on.size(); ++k)
            differ += std::bit_cast<std::uint64_t>(on[k]) != std::bit_cast<std::uint64_t>(off[k]);
        EXPECT_EQ(differ, 0u) << "of " << on.size();
    }
}

TEST_F(LunarEclipseSearch, CenturyAgainstSwissEphemeris)
{
    ASSERT_SHARED_DATA(de405Spk());
    ASSERT_EQ(century->size(), std::size(kSwe));
    int partial = 0, total = 0, totalPenumbral = 0;
    double worstGreatest = 0;
    std::map<E, double> worstContact;
    for (std::size_t i = 0; i < century->size(); ++i) {
        const auto& [type, contacts, characteristics, durations] = (*century)[i];
        const SweRow& swe = kSwe[i];
        const std::string what = std::to_string(swe.greatest);
        EXPECT_EQ(peerKind(type), swe.kind) << what;
        partial += type == T::Partial;
        total += type == T::Total;
        totalPenumbral += type == T::TotalPenumbral;
        const auto dates = byKind(contacts);
        const double greatest = jdOf(dates.at(E::Greatest));
        EXPECT_NEAR(86400 * (greatest - swe.greatest), 0, 10) << what;
        worstGreatest = std::max(worstGreatest, std::fabs(86400 * (greatest - swe.greatest)));
        const struct {
            E kind;
            double swe, seconds;
        } checks[] = {{E::U1, swe.u1, 20}, {E::U4, swe.u4, 20}, {E::U2, swe.u2, 60},
                      {E::U3, swe.u3, 60}, {E::P1, swe.p1, 75}, {E::P2, swe.p2, 75}};
        for (const auto& c : checks) {
            const auto found = dates.find(c.kind);
            EXPECT_EQ(found != dates.end(), c.swe != 0) << what << " kind " << static_cast<int>(c.kind);
            if (found != dates.end() && c.swe != 0) {
                const double seconds = 86400 * (jdOf(found->second) - c.swe);
                EXPECT_NEAR(seconds, 0, c.seconds) << what << " kind " << static_cast<int>(c.kind);
                worstContact[c.kind] = std::max(worstContact[c.kind], std::fabs(seconds));
            }
        }
    }
    EXPECT_EQ(partial, 55);
    EXPECT_EQ(total, 88);
    RecordProperty("totalPenumbral", totalPenumbral);
    RecordProperty("worstGreatestSeconds", figure(worstGreatest));
    for (const auto& [kind, seconds] : worstContact)
        RecordProperty("worstSecondsOfKind" + std::to_string(static_cast<int>(kind)), figure(seconds));
}

TEST_F(LunarEclipseSearch, CenturyAgainstAstronomyEngineAndSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    NumberRows astronomyEngine; // peak, kind (1 penumbral, 2 partial, 3 total), three semi-durations
    ASSERT_TRUE(astronomyEngineEclipses("lunar", 1960, 2059, 5, astronomyEngine));
    ASSERT_EQ(century->size(), astronomyEngine.size());
    double worstAstronomyEngine = 0, worstSkyfield = 0;
    for (std::size_t i = 0; i < century->size(); ++i) {
        const T type = std::get<0>((*century)[i]);
        const double greatest = jdOf(std::get<1>(std::get<1>((*century)[i]).back()));
        const double aePeak = astronomyEngine[i][0];
        const int aeKind = static_cast<int>(astronomyEngine[i][1]);
        EXPECT_NEAR(86400 * (greatest - aePeak), 0, 20) << aePeak;
        worstAstronomyEngine = std::max(worstAstronomyEngine, std::fabs(86400 * (greatest - aePeak)));
        // 1988-03-03 and 2042-09-29 are partial for Astronomy Engine.
        const bool differs = std::fabs(aePeak - 2447224.0) < 1 || std::fabs(aePeak - 2467157.0) < 1;
        if (differs) {
            EXPECT_EQ(peerKind(type), 1) << aePeak;
            EXPECT_EQ(aeKind, 2);
        } else {
            EXPECT_EQ(peerKind(type), aeKind) << aePeak;
        }
    }
    // Skyfield's 2% rule adds 2016-08-18 and 2042-10-28; every other eclipse is ours.
    std::size_t j = 0;
    int extra = 0;
    for (const SkyfieldEclipseRow& row : kSkyfieldEclipses) {
        if (j < century->size() && std::fabs(jdOf(std::get<1>(std::get<1>((*century)[j]).back())) - row.greatest) < 0.5) {
            const double seconds = 86400 * (jdOf(std::get<1>(std::get<1>((*century)[j]).back())) - row.greatest);
            EXPECT_NEAR(seconds, 0, 5) << row.greatest;
            worstSkyfield = std::max(worstSkyfield, std::fabs(seconds));
            ++j;
        } else {
            ++extra;
            EXPECT_TRUE(std::fabs(row.greatest - 2457619.0) < 1 || std::fabs(row.greatest - 2467186.0) < 1)
                << row.greatest;
        }
    }
    EXPECT_EQ(j, century->size());
    EXPECT_EQ(extra, 2);
    RecordProperty("worstAstronomyEngineSeconds", figure(worstAstronomyEngine));
    RecordProperty("worstSkyfieldSeconds", figure(worstSkyfield));
}

TEST_F(LunarEclipseSearch, ContactsAgainstRootsFromSkyfieldPositions)
{
    ASSERT_SHARED_DATA(de405Spk());
    const double greatests[] = {2458327.35, 2459537.88, 2458859.29};
    const T types[] = {T::Total, T::Partial, T::Penumbral};
    double worstSeconds = 0, worstAngle = 0, worstZenith = 0;
    const internal::LunarShadowSetting setting(*parallel, Frame(BCRF{}), eventModels(*parallel).selectAirlessModels());
    for (int index = 0; index < 3; ++index) {
        const auto& [type, contacts, characteristics, durations] = eclipseNear(greatests[index]);
        EXPECT_EQ(type, types[index]) << index;
        std::map<E, const LunarEclipseContact*> found;
        for (const LunarEclipseContact& c : contacts)
            found.emplace(std::get<0>(c), &c);
        std::map<E, double> reference;
        for (const ContactRow& row : kContacts) {
            if (row.eclipse != index)
                continue;
            if (row.kind == 7) {
                EXPECT_NEAR(characteristics.magnitude, row.positionAngle, 1e-6) << index;
                continue;
            }
            const E kind = static_cast<E>(row.kind);
            reference[kind] = row.whole + row.fraction;
            ASSERT_EQ(found.count(kind), 1u) << index << " " << row.kind;
            const auto& [k, date, data] = *found.at(kind);
            const double seconds = 86400 * ((date.date1() - row.whole) + (date.date2() - row.fraction));
            EXPECT_NEAR(seconds, 0, 1) << index << " " << row.kind;
            worstSeconds = std::max(worstSeconds, std::fabs(seconds));
            // The position angle turns about 30" and the zenith point moves up
            // to 460 m per second: both are compared at the reference's date.
            OccurenceQuantities q;
            const LunarEclipseEventData atReference =
                internal::computeLunarEclipseEventData(setting, ttDay(row.whole, row.fraction), kind, q);
            double dp = std::fabs(atReference.positionAngle.data() - row.positionAngle);
            dp = std::min(dp, 360 - dp);
            EXPECT_LT(dp * 3600, 1.0) << index << " " << row.kind;
            worstAngle = std::max(worstAngle, dp * 3600);
            const double dLon = std::remainder(atReference.zenith.cvalue<0>() - row.zenithLon, 2 * M_PI);
            const double dLat = atReference.zenith.cvalue<1>() - row.zenithLat;
            const double metres = 6378137.0 * std::hypot(dLon * std::cos(row.zenithLat), dLat);
            EXPECT_LT(metres, 30) << index << " " << row.kind;
            // The record at the found date is the same computation.
            OccurenceQuantities qFound;
            const LunarEclipseEventData atFound = internal::computeLunarEclipseEventData(setting, date, kind, qFound);
            EXPECT_EQ(atFound.positionAngle.data(), data.positionAngle.data());
            EXPECT_EQ(atFound.zenith.cvalue<1>(), data.zenith.cvalue<1>());
            worstZenith = std::max(worstZenith, metres);
        }
        const auto minutes = [&](E from, E to) { return (reference.at(to) - reference.at(from)) * 1440; };
        EXPECT_NEAR(durations.at(LunarEclipsePhase::Penumbral).data(), minutes(E::P1, E::P2), 2.0 / 60) << index;
        if (type != T::Penumbral) {
            EXPECT_NEAR(durations.at(LunarEclipsePhase::Partial).data(), minutes(E::U1, E::U4), 2.0 / 60) << index;
        }
        if (type == T::Total) {
            EXPECT_NEAR(durations.at(LunarEclipsePhase::Total).data(), minutes(E::U2, E::U3), 2.0 / 60) << index;
        }
    }
    RecordProperty("worstContactSeconds", figure(worstSeconds));
    RecordProperty("worstPositionAngleArcsec", figure(worstAngle));
    RecordProperty("worstZenithMetres", figure(worstZenith));
}

TEST_F(LunarEclipseSearch, RecordFields)
{
    ASSERT_SHARED_DATA(de405Spk());
    for (const LunarEclipseRecord& e : *century) {
        const auto& [type, contacts, characteristics, durations] = e;
        ASSERT_FALSE(contacts.empty());
        EXPECT_EQ(std::get<0>(contacts.back()), E::Greatest);
        for (const auto& [kind, date, data] : contacts) {
            const double p = data.positionAngle.data();
            EXPECT_GE(p, 0.0);
            EXPECT_LT(p, 360.0);
            EXPECT_EQ(data.sun.bodyFixedDirection.cvalue<0>(), 0.0);
            EXPECT_EQ(data.sun.bodyFixedDirection.cvalue<1>(), 0.0);
            EXPECT_EQ(data.zenith.cvalue<2>(), 0.0);
            EXPECT_EQ(std::string(data.zenith.ellipsoid.getName()), "WGS84");
            EXPECT_EQ(data.ut1mTT.data(), kUT1mTTSeconds);
            EXPECT_EQ(data.umbraRadius.data(),
                      data.moon.parallax.data() + data.sun.parallax.data() - data.sun.radius.data());
            // The zenith longitude is the Moon's Earth-fixed longitude.
            EXPECT_NEAR(std::remainder(data.zenith.cvalue<0>() - data.moon.bodyFixedDirection.cvalue<0>(), 2 * M_PI), 0,
                        1e-12);
        }
        const double m = characteristics.magnitude;
        switch (type) {
        case T::Total:
            EXPECT_GT(m, 1.0);
            ASSERT_EQ(durations.size(), 3u);
            EXPECT_LT(durations.at(LunarEclipsePhase::Total).data(), durations.at(LunarEclipsePhase::Partial).data());
            EXPECT_LT(durations.at(LunarEclipsePhase::Partial).data(), durations.at(LunarEclipsePhase::Penumbral).data());
            break;
        case T::Partial:
            EXPECT_GT(m, 0.0);
            EXPECT_LE(m, 1.0);
            ASSERT_EQ(durations.size(), 2u);
            EXPECT_LT(durations.at(LunarEclipsePhase::Partial).data(), durations.at(LunarEclipsePhase::Penumbral).data());
            break;
        case T::Penumbral:
        case T::TotalPenumbral:
            EXPECT_GT(m, 0.0);
            ASSERT_EQ(durations.size(), 1u);
            EXPECT_GT(durations.at(LunarEclipsePhase::Penumbral).data(), 0.0);
            break;
        }
    }
}

TEST_F(LunarEclipseSearch, GcrfHasNoRotationIntoBodyFixed)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*parallel);
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  parallel->searchLunarEclipse(ttDay(2458320.0, 0.5), ttDay(2458335.0, 0.5),
                                               ScalarQuantity<double, Second>(1.0, Second()), Frame(GCRF{}), models);
              }),
              "Ambrix::getCoordinateTransformationMatrixInFrame (ProcessorCTM) can't compute the coordinate "
              "transformation matrix from GCRF to BodyFixed");
    // A span without an eclipse gives nothing, whatever the frame.
    EXPECT_TRUE(parallel->searchLunarEclipse(ttDay(2458340.0, 0.5), ttDay(2458350.0, 0.5),
                                             ScalarQuantity<double, Second>(1.0, Second()), Frame(GCRF{}), models)
                    .empty());
}

TEST_F(LunarEclipseSearch, ContactsEqualByKindWithAndWithoutThreads)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*parallel);
    const Time tg = std::get<1>(std::get<1>(eclipseNear(2458327.35)).back());
    const auto search = [&](Ambrix& engine) {
        std::map<E, Time> dates;
        const auto found = engine.getLunarEclipseEvent(tg, T::Total, ScalarQuantity<double, Second>(1.0, Second()),
                                                       Frame(BCRF{}), models);
        EXPECT_EQ(std::get<1>(found.back()), E::Greatest);
        EXPECT_EQ(found.size(), 7u);
        for (const auto& [date, kind] : found)
            dates.emplace(kind, date);
        return dates;
    };
    const auto reference = search(*sequential);
    for (const int budget : {1, 2, 16}) {
        testing::BudgetScope scope(budget);
        const auto found = search(*parallel);
        ASSERT_EQ(found.size(), reference.size());
        for (const auto& [kind, date] : reference)
            EXPECT_TRUE(found.at(kind) == date) << budget << " " << static_cast<int>(kind);
        EXPECT_EQ(execution::getConcurrency(), budget);
    }
}

// Every number of the eclipses, contacts in list order (sorted by kind and
// date when sorted is set, for the order of threads).
std::vector<std::uint64_t> bitsOf(std::vector<LunarEclipseRecord> eclipses, bool sorted)
{
    std::vector<std::uint64_t> bits;
    const auto put = [&](double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); };
    const auto putBody = [&](const LunarEclipseEventBodyData& b) {
        put(b.direction.cvalue<0>());
        put(b.direction.cvalue<1>());
        put(b.bodyFixedDirection.cvalue<0>());
        put(b.bodyFixedDirection.cvalue<1>());
        put(b.radius.data());
        put(b.parallax.data());
    };
    for (auto& [type, contacts, characteristics, durations] : eclipses) {
        if (sorted)
            std::sort(contacts.begin(), contacts.end(), [](const auto& a, const auto& b) {
                return std::get<0>(a) != std::get<0>(b) ? std::get<0>(a) < std::get<0>(b) : std::get<1>(a) < std::get<1>(b);
            });
        bits.push_back(static_cast<std::uint64_t>(type));
        put(characteristics.magnitude);
        for (const auto& [phase, minutes] : durations) {
            bits.push_back(static_cast<std::uint64_t>(phase));
            put(minutes.data());
        }
        for (const auto& [kind, date, data] : contacts) {
            bits.push_back(static_cast<std::uint64_t>(kind));
            put(date.date1());
            put(date.date2());
            putBody(data.sun);
            putBody(data.moon);
            put(data.umbraRadius.data());
            put(data.penumbraRadius.data());
            put(data.axisDistance.data());
            put(data.positionAngle.data());
            put(data.zenith.cvalue<0>());
            put(data.zenith.cvalue<1>());
            put(data.ut1mTT.data());
        }
    }
    return bits;
}

// Restores the eclipse searches' shortcuts when a test ends.
struct ShortcutsScope {
    explicit ShortcutsScope(bool on) { internal::setEclipseSearchShortcuts(on); }
    ~ShortcutsScope() { internal::setEclipseSearchShortcuts(true); }
};

// The clearances of the contact functions from the geometric quantities are
// lower bounds of the functions' absolute values: sampled every 3 minutes
// over the contact windows of eclipses of every type, in two frames, the
// geometric functions differ from the apparent ones by under 0.02 degree
// (the margin is 0.025), and a date whose quantities the memo holds gives
// none.
TEST_F(LunarEclipseSearch, GeometricClearancesBoundTheContactFunctions)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = eventModels(*parallel);
    double worst = -1;
    for (const Frame frame : {Frame(BCRF{}), Frame(TrueOfDate{})}) {
        const internal::LunarShadowSetting setting(*parallel, frame, models.selectAirlessModels());
        // 2018-07-27 total, 2019-07-16 partial, 2020-01-10 penumbral.
        for (const double jd : {2458327.35, 2458681.4, 2458859.3}) {
            const LunarEclipseRecord& eclipse = eclipseNear(jd);
            const Time tg = std::get<1>(std::get<1>(eclipse).back());
            internal::OccurenceMemo memo(setting);
            for (int k = -80; k <= 80; ++k) {
                const Time t = tg + ScalarQuantity<double, Day>(k * 3.0 / 1440.0, Day());
                double clearances[3];
                for (int f = 0; f < 3; ++f)
                    clearances[f] = memo.clearance(static_cast<internal::LunarContactFunction>(f), t);
                const OccurenceQuantities q = memo.at(t);
                for (int f = 0; f < 3; ++f) {
                    const auto function = static_cast<internal::LunarContactFunction>(f);
                    const double value = std::fabs(internal::evaluateContactFunction(function, q).data());
                    const double shift = clearances[f] + internal::kLunarGeometricContactMargin - value;
                    EXPECT_LT(shift, 0.02 / 57.29577951308232) << jd << " " << k << " " << f;
                    worst = std::max(worst, shift);
                    EXPECT_TRUE(std::isnan(memo.clearance(function, t))) << jd << " " << k;
                }
            }
        }
    }
    RecordProperty("worstShiftRad", figure(worst));
}

// The candidates dropped before their refinement, the quantities of a date
// shared by the contact functions of one eclipse and the contact steps
// passed over by the rate bound change nothing: the eclipses of 1960-2059
// are those of the search without them, bit for bit, in list order on one
// thread and in any order on threads.
TEST_F(LunarEclipseSearch, ShortcutsChangeNoBit)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto search = [](Ambrix& engine) {
        return engine.searchLunarEclipse(k1960, k2060, ScalarQuantity<double, Second>(1.0, Second()), Frame(BCRF{}),
                                         eventModels(engine));
    };
    std::vector<LunarEclipseRecord> without;
    {
        const ShortcutsScope off(false);
        without = search(*sequential);
    }
    ASSERT_EQ(without.size(), std::size(kSwe));
    EXPECT_TRUE(bitsOf(search(*sequential), false) == bitsOf(without, false));
    const testing::BudgetScope scope(16);
    EXPECT_TRUE(bitsOf(search(*parallel), true) == bitsOf(without, true));
}

// The eclipses of 1960-2059 on threads (the grid and its proven steps, then
// the candidates nearest the axis first, each taking its exact samples, its
// eclipse made where it was refined) are those of one thread, bit for bit and
// in list order, at budgets 1, 2, 3 and the machine's; the candidates too.
// The same over 20 days about the total eclipse of 2000 January 21, a grid of
// one block with more threads than blocks, the idle ones waiting for it.
TEST_F(LunarEclipseSearch, CenturyIsTheSameBitForBitAtEveryBudget)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::pair<JulianDay<double, TT>, JulianDay<double, TT>> spans[] = {
        {k1960, k2060}, {ttDay(2451555.0, 0.0), ttDay(2451575.0, 0.0)}};
    for (const auto& span : spans) {
        const JulianDay<double, TT> t0 = span.first, t1 = span.second;
        const auto search = [t0, t1](Ambrix& engine) {
            return engine.searchLunarEclipse(t0, t1, ScalarQuantity<double, Second>(1.0, Second()), Frame(BCRF{}),
                                             eventModels(engine));
        };
        const auto candidates = [t0, t1](Ambrix& engine) {
            std::vector<std::uint64_t> bits;
            for (const auto& [t, elongation] : internal::findLunarEclipseCandidates(
                     engine, t0, t1, ScalarQuantity<double, Second>(1.0, Second()),
                     eventModels(engine).selectAirlessModels(), internal::LunarCandidateRoad::Screened))
                for (const double v : {t.date1(), t.date2(), elongation})
                    bits.push_back(std::bit_cast<std::uint64_t>(v));
            return bits;
        };
        const auto reference = bitsOf(search(*sequential), false);
        const auto referenceCandidates = candidates(*sequential);
        ASSERT_FALSE(reference.empty()) << t0.date1();
        const std::int32_t machine = execution::getConcurrency();
        for (const std::int32_t budget : {1, 2, 3, machine}) {
            const testing::BudgetScope scope(budget);
            EXPECT_TRUE(bitsOf(search(*parallel), false) == reference) << budget << " " << t0.date1();
            EXPECT_TRUE(candidates(*parallel) == referenceCandidates) << budget << " " << t0.date1();
            EXPECT_EQ(execution::getConcurrency(), budget);
        }
    }
}

// The screened candidates of 1960-2059 (the grid and the comparisons on the
// geometric elongation where it decides them): each is a maximum of the
// search that drops the hopeless brackets, date and elongation bit for bit,
// and none of that search's maxima within 2 degrees of the shadow axis is
// missing, nor one of the exact search's without the drops.
TEST_F(LunarEclipseSearch, ScreenedCandidatesAreTheMaximaNearTheAxis)
{
    ASSERT_SHARED_DATA(de405Spk());
    using Road = internal::LunarCandidateRoad;
    const AppliedModel airless = eventModels(*sequential).selectAirlessModels();
    const ScalarQuantity<double, Second> accuracy(1.0, Second());
    const auto candidates = [&](Road road) {
        return internal::findLunarEclipseCandidates(*sequential, k1960, k2060, accuracy, airless, road);
    };
    const auto exact = candidates(Road::Exact);
    const auto dropping = candidates(Road::Dropping);
    const auto screened = candidates(Road::Screened);
    using Bits = std::array<std::uint64_t, 3>;
    const auto bitsOf = [](const std::pair<Time, double>& c) {
        return Bits{std::bit_cast<std::uint64_t>(c.first.date1()), std::bit_cast<std::uint64_t>(c.first.date2()),
                    std::bit_cast<std::uint64_t>(c.second)};
    };
    std::set<Bits> all, kept;
    for (const auto& c : dropping)
        all.insert(bitsOf(c));
    for (const auto& c : screened) {
        kept.insert(bitsOf(c));
        EXPECT_EQ(all.count(bitsOf(c)), 1u) << jdOf(c.first);
    }
    EXPECT_TRUE(std::is_sorted(screened.begin(), screened.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
    constexpr double kReach = 178.0;
    const auto nearOnes = [&](const std::vector<std::pair<Time, double>>& list) {
        std::size_t near = 0;
        for (const auto& c : list)
            if (c.second > kReach) {
                ++near;
                EXPECT_EQ(kept.count(bitsOf(c)), 1u) << jdOf(c.first);
            }
        return near;
    };
    const std::size_t near = nearOnes(dropping);
    EXPECT_EQ(nearOnes(exact), near);
    EXPECT_GE(near, std::size(kSwe));
    std::cout << "screened lunar candidates: " << screened.size() << " of " << dropping.size() << " kept by the drops, "
              << exact.size() << " maxima in all, " << near << " within 2 degrees of the axis\n";
}

} // namespace
} // namespace ambrix::test
