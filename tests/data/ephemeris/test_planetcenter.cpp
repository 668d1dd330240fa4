// Planet centres derived from system barycentres: the span rules, the
// fallback, the gravitational parameters, the evaluations through the
// provider's own queries, the Earth rebuilt from the Earth-Moon barycentre and
// the Moon on the DE405 SPK, and refused self-referring configurations.
#include "ephemerissupport.h"

#include "base/exceptions.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace ambrix::test {
namespace {

// A provider whose GMs come from a table (the DE binary holds none) and which
// logs every position query it receives as (target, observer body).
class LoggingProvider : public TabulixProvider {
public:
    using TabulixProvider::getPos;
    // Looked up first. A body that is not in the table goes on to the library, whose refusal, such
    // as "BODY8_GM not found", several tests expect.
    std::map<int, double> gm;
    // Holds the queries in the order they arrive, including those an entry makes while it derives
    // a centre. The log therefore shows which path an evaluation took.
    std::vector<std::pair<int, int>> log;

    double getBodyGM(const NaifIdBody& body) override
    {
        const auto it = gm.find(body.getCode());
        if (it == gm.end())
            return TabulixProvider::getBodyGM(body);
        return it->second;
    }
    // Entries evaluate through the provider they are given, so their inner queries come back to
    // this override.
    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody target, const Observer& observer,
                                    Km unit) override
    {
        // Logged before the call, so that a query which then throws is still recorded.
        log.emplace_back(target.getCode(), observer.getPlace().getNaifIdBody().getCode());
        return TabulixProvider::getPos(date, target, observer, unit);
    }
};

// The table must be filled before loadConfig, because the entries read their GMs while the
// configuration is loaded.
std::unique_ptr<LoggingProvider> loggingProvider(const std::vector<std::string>& files, const std::string& centers,
                                                 std::map<int, double> gm)
{
    auto provider = std::make_unique<LoggingProvider>();
    provider->gm = std::move(gm);
    ConfigReader reader = readerOfText(providerConfig(files, false, centers));
    provider->loadConfig(reader);
    // Each test starts from an empty log, whatever loading may have asked.
    provider->log.clear();
    return provider;
}

using Vec = std::array<double, 3>;

// Plain component-wise subtraction, so that exact comparisons with the provider's own difference
// can hold.
Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

double distance(const Vec& a, const Vec& b)
{
    const Vec d = minus(a, b);
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The DE405 binary (lnxp1999p2001.405, JD 2451536.5 to 2451920.5): its Earth
// record (399) spans the file; its first satellite's too.

TEST(PlanetCenterSpans, AnEntryForAPlanetWithRecordsAppliesOutsideTheirSpanOnly)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    // The fallback flag must not change when the entry applies, only how it then answers.
    for (const bool fallback : {false, true}) {
        SCOPED_TRACE(fallback);
        const std::string centers = R"([{"planet": 399, "barycenter": 3, "satellites": [301], "fallbackBarycenter": )" +
                                    std::string(fallback ? "true" : "false") + "}]";
        // Only the ratio of the two GMs matters in a derivation, so they need no real unit here.
        auto provider = loggingProvider({de405Excerpt()}, centers, {{399, 81.30056}, {301, 1.0}});
        const TabulixPlanetCenter& entry = provider->getPlanetCenters().at(399);
        EXPECT_FALSE(entry.isSatelliteSpan());
        // Julian date 2451536.5 is held as the pair 2451536.0 and 0.5.
        EXPECT_EQ(entry.getStart(), tdb(2451536.0, 0.5));
        EXPECT_EQ(entry.getEnd(), tdb(2451920.0, 0.5));
        // Both ends belong to the span. A null result means that the planet's own record answers.
        for (const auto& date : {tdb(2451536.0, 0.5), tdb(2451700.0, 0.3), tdb(2451920.0, 0.5)})
            EXPECT_EQ(provider->findPlanetCenter(399, date), nullptr) << date;
        // Just before the start, just after the end, and far outside.
        for (const auto& date : {tdb(2451536.0, 0.4999), tdb(2451920.0, 0.5000001), tdb(2440000.0, 0.0)})
            EXPECT_EQ(provider->findPlanetCenter(399, date), &entry) << date;
        // When the span is the planet's own, the result is the configured flag, even at a date
        // inside the span.
        EXPECT_EQ(entry.isFallbackRequired(tdb(2451700.0, 0.3)), fallback);

        // Outside the span the entry answers: with the fallback through the
        // barycentre alone, otherwise through the satellite first.
        provider->log.clear();
        // The file holds nothing for this date, so the first inner query throws. The log thus ends
        // after two entries: the request itself and the first step of the chosen path.
        EXPECT_THROW(provider->getPos(tdb(2440000.0, 0.0), 399, at(0), Km()), std::runtime_error);
        const std::vector<std::pair<int, int>> fallbackLog = {{399, 0}, {3, 0}};
        // Deriving starts with the satellite seen from the barycentre, here 301 from 3; the
        // barycentre from the observer would come only afterwards.
        const std::vector<std::pair<int, int>> deriveLog = {{399, 0}, {301, 3}};
        EXPECT_EQ(provider->log, fallback ? fallbackLog : deriveLog);
    }
}

TEST(PlanetCenterSpans, AnEntryFromItsFirstSatellitesSpanAndFromNoRecords)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    // 599 has no record; its first "satellite" 301 has (the binary's Moon).
    auto provider = loggingProvider(
        {de405Excerpt()},
        R"([{"planet": 599, "barycenter": 5, "satellites": [301, 10], "fallbackBarycenter": true},
            {"planet": 699, "barycenter": 6, "satellites": [], "fallbackBarycenter": true},
            {"planet": 799, "barycenter": 7, "satellites": [], "fallbackBarycenter": false},
            {"planet": 899, "barycenter": 8, "satellites": []}])",
        {{599, 1000.0}, {301, 3.0}, {10, 2.0}, {799, 5.0}});
    const TabulixPlanetCenter& jupiter = provider->getPlanetCenters().at(599);
    // Without a record of the planet, the span is taken from the first satellite. It then decides
    // between deriving and falling back, not whether the entry applies.
    EXPECT_TRUE(jupiter.isSatelliteSpan());
    EXPECT_EQ(jupiter.getStart(), tdb(2451536.0, 0.5));
    EXPECT_EQ(jupiter.getEnd(), tdb(2451920.0, 0.5));
    const TabulixPlanetCenter& saturn = provider->getPlanetCenters().at(699);
    EXPECT_FALSE(saturn.isSatelliteSpan());
    // With neither a record nor a satellite the span is empty: it starts at the largest int and
    // ends at the smallest, so no date lies inside.
    EXPECT_EQ(saturn.getStart(), tdb(2147483647.0, 0.0));
    EXPECT_EQ(saturn.getEnd(), tdb(-2147483648.0, 0.0));
    // Both entries apply at each of these dates, inside and outside the satellite's span, since
    // there is no planet record to prefer.
    for (const auto& date : {tdb(2451536.0, 0.5), tdb(2451700.0, 0.3), tdb(2440000.0, 0.0)}) {
        EXPECT_EQ(provider->findPlanetCenter(599, date), &jupiter);
        EXPECT_EQ(provider->findPlanetCenter(699, date), &saturn);
    }
    // Inside the satellite's span the centre is derived although the fallback is configured; just
    // before its start the fallback takes over.
    EXPECT_FALSE(jupiter.isFallbackRequired(tdb(2451700.0, 0.3)));
    EXPECT_TRUE(jupiter.isFallbackRequired(tdb(2451536.0, 0.4)));
    // The empty span contains no date, so with the flag set this entry uses its barycentre.
    EXPECT_TRUE(saturn.isFallbackRequired(tdb(2451700.0, 0.3)));

    // Inside the satellite's span: the derived centre, from raw library states.
    const RawHandle raw({de405Excerpt()});
    const JulianDay<double, TDB> date = tdb(2451700.0, 0.3);
    // The satellites are taken from the barycentre 5, and the barycentre from the observer 399, as
    // the entry does.
    const auto moon = raw.state(date.date1(), date.date2(), 301, 5, 38, 0);
    const auto sun = raw.state(date.date1(), date.date2(), 10, 5, 38, 0);
    const auto bary = raw.state(date.date1(), date.date2(), 5, 399, 38, 0);
    Vec expected;
    // Weighted by GM, planet and satellites balance about their barycentre, so the planet lies at
    // minus the sum of GM times satellite position, divided by its own GM. With GMs 1000, 3 and 2
    // that is -(3 moon + 2 sun) / 1000, plus the barycentre from the observer. The terms are
    // subtracted one by one in the configured order, because the result is compared exactly.
    for (int i = 0; i < 3; ++i) {
        double s = 0.0;
        s = s - 3.0 * moon[i];
        s = s - 2.0 * sun[i];
        expected[i] = s / 1000.0 + bary[i];
    }
    provider->log.clear();
    EXPECT_EQ(provider->getPos(date, 599, at(399), Km()).vector(), expected);
    // The request, then the satellites in their configured order, then the barycentre.
    EXPECT_EQ(provider->log, (std::vector<std::pair<int, int>>{{599, 399}, {301, 5}, {10, 5}, {5, 399}}));

    // With the fallback: the barycentre itself, no satellite asked.
    const Vec six = provider->getPos(date, 6, at(399), Km()).vector();
    provider->log.clear();
    // 699 has no GM in the table, which does not matter on this path.
    EXPECT_EQ(provider->getPos(date, 699, at(399), Km()).vector(), six);
    EXPECT_EQ(provider->log, (std::vector<std::pair<int, int>>{{699, 399}, {6, 399}}));
    // No satellite and no fallback: the barycentre again (S = 0), given the planet's GM.
    EXPECT_EQ(provider->getPos(date, 799, at(399), Km()).vector(), provider->getPos(date, 7, at(399), Km()).vector());
    // No GM of the planet nor of its barycentre: the entry cannot derive.
    try {
        // This entry leaves out "fallbackBarycenter", which then counts as false, so the centre
        // has to be derived and a GM is needed.
        provider->getPos(date, 899, at(399), Km());
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeError& e) {
        // The kind is checked along with the text, so a caller can tell this failure apart without
        // parsing the message.
        EXPECT_EQ(e.kind(), RuntimeError::PlanetCenterNotAvailable);
        EXPECT_STREQ(e.what(), "Center of the Planet 899 is not available :BODY8_GM not found");
    }
}

TEST(PlanetCenterGM, ReadingTheParameters)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    // The GM table has gaps on purpose: 599 lacks its own value, 602 and 702 are missing, and 703
    // is present behind the gap at 702.
    auto provider = loggingProvider(
        {de405Excerpt()},
        R"([{"planet": 599, "barycenter": 5, "satellites": [501, 502]},
            {"planet": 599, "barycenter": 6, "satellites": []},
            {"planet": 699, "barycenter": 6, "satellites": [601, 602], "fallbackBarycenter": true},
            {"planet": 799, "barycenter": 7, "satellites": [701, 702, 703]}])",
        {{5, 100.0}, {501, 3.0}, {502, 4.0}, {699, 50.0}, {601, 1.0}, {799, 9.0}, {701, 1.0}, {703, 1.0}});
    // The planet's GM absent: the barycentre's minus the satellites'.
    const TabulixPlanetCenter& jupiter = provider->getPlanetCenters().at(599);
    EXPECT_EQ(jupiter.getBarycenter(), NaifIdBody(5)); // the first entry for a planet wins
    // 100 for the barycentre minus 3 and 4 for the satellites leaves 93.
    EXPECT_EQ(jupiter.getPlanetGM(), 93.0);
    EXPECT_EQ(jupiter.getSatellitesGM(), (std::vector<double>{3.0, 4.0}));
    EXPECT_FALSE(jupiter.getGMError());
    // A satellite without GM stops the reading; configuration still succeeds.
    const TabulixPlanetCenter& saturn = provider->getPlanetCenters().at(699);
    EXPECT_EQ(saturn.getSatellitesGM(), (std::vector<double>{1.0}));
    // The error is kept in the entry and raised only by a query that needs to derive.
    EXPECT_EQ(saturn.getGMError(), std::optional<std::string>("BODY602_GM not found"));
    const TabulixPlanetCenter& uranus = provider->getPlanetCenters().at(799);
    // Reading stops at 702, so the list holds the value of 701 alone, although 703 has one too.
    EXPECT_EQ(uranus.getSatellitesGM(), (std::vector<double>{1.0}));
    // The planet's own GM is there all the same; it is the satellite's that blocks the derivation.
    EXPECT_EQ(uranus.getPlanetGM(), 9.0);
    EXPECT_EQ(uranus.getGMError(), std::optional<std::string>("BODY702_GM not found"));
    // The fallback needs no GM; deriving does.
    const JulianDay<double, TDB> date = tdb(2451700.0, 0.3);
    // This entry carries a GM error too, yet it answers, because the fallback path needs no GM.
    EXPECT_EQ(provider->getPos(date, 699, at(0), Km()).vector(), provider->getPos(date, 6, at(0), Km()).vector());
    EXPECT_EQ(messageOf<RuntimeError>([&] { provider->getPos(date, 799, at(0), Km()); }),
              "Center of the Planet 799 is not available :BODY702_GM not found");
    // The same refusal is raised when the planet is the observer, and for velocities.
    EXPECT_EQ(messageOf<RuntimeError>([&] { provider->getVel(date, 10, at(799), Km(), Second()); }),
              "Center of the Planet 799 is not available :BODY702_GM not found");
}

TEST(PlanetCenterQueries, DerivedTargetsAndObservers)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    auto provider = loggingProvider({de405Excerpt()},
                                    R"([{"planet": 599, "barycenter": 5, "satellites": [301]}])",
                                    {{599, 1000.0}, {301, 3.0}});
    const JulianDay<double, TDB> date = tdb(2451600.0, 0.7);
    // The entry is asked directly, with the provider passed in for its inner queries. This gives
    // the term that the provider must subtract for a derived observer.
    const Vec jupiterFromSsb = provider->getPlanetCenters().at(599).getPos(date, at(0), Km(), *provider).vector();
    const Vec sunFromSsb = provider->getPos(date, 10, at(0), Km()).vector();
    // Observer derived, target not: the target for the barycentric observer minus the entry.
    EXPECT_EQ(provider->getPos(date, 10, at(599), Km()).vector(), minus(sunFromSsb, jupiterFromSsb));
    // Both derived: zero.
    EXPECT_EQ(provider->getPos(date, 599, at(599), Km()).vector(), (Vec{0.0, 0.0, 0.0}));
    // Velocities follow the same rules.
    const VelCartesian<double, Km, Second> v = provider->getVel(date, 10, at(599), Km(), Second());
    const VelCartesian<double, Km, Second> vs = provider->getVel(date, 10, at(0), Km(), Second());
    // The velocity taken from the entry itself serves as the expected subtrahend, like the
    // position above.
    const VelCartesian<double, Km, Second> vj =
        provider->getPlanetCenters().at(599).getVel(date, at(0), Km(), Second(), *provider);
    // The expected value is formed as the Sun from 0 minus the planet from 0; in any other order
    // of operations the last bits could differ.
    EXPECT_EQ(v.vector(), (vs - vj).vector());
    // A wrong frame is refused after the table was asked.
    EXPECT_EQ(messageOf<std::runtime_error>(
                  [&] { provider->getPos(date, 599, Observer(NaifIdBody(0), Frame(MeanJ2000())), Km()); }),
              "Observer must be in the BCRF");
}

TEST(PlanetCenterConfiguration, SelfReferringEntriesAreRefusedNamingThePlanet)
{
    ASSERT_SHARED_DATA(de405Excerpt());
    struct Case {
        const char* centers;
        const char* planet;
    };
    // The cases are a planet that is its own barycentre, the planet 0, a planet among its own
    // satellites, and a loop over two entries: 599 leans on 699, which names 599 as a satellite.
    // For the loop the message names 599, not 699.
    const Case cases[] = {
        {R"([{"planet": 599, "barycenter": 599, "satellites": []}])", "599"},
        {R"([{"planet": 0, "barycenter": 5, "satellites": []}])", "0"},
        {R"([{"planet": 599, "barycenter": 5, "satellites": [501, 599]}])", "599"},
        {R"([{"planet": 599, "barycenter": 699, "satellites": []}, {"planet": 699, "barycenter": 6, "satellites": [599]}])",
         "599"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centers);
        // The refusal comes while the configuration is loaded, before any query could run into the
        // loop.
        const std::string message =
            messageOf<std::runtime_error>([&] { makeProvider(providerConfig({de405Excerpt()}, false, c.centers)); });
        EXPECT_EQ(message, std::string("The center of the planet ") + c.planet +
                               " is derived from itself (planetcenter: barycenter or satellites)");
    }
    // A chain without a loop is accepted.
    EXPECT_NO_THROW(makeProvider(providerConfig(
        {de405Excerpt()}, false,
        R"([{"planet": 599, "barycenter": 699, "satellites": []}, {"planet": 699, "barycenter": 6, "satellites": []}])")));
    // Missing keys and wrong types.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  // The message must start with this text, hence position 0; for the wrong type
                  // below it is enough that the text occurs somewhere.
                  makeProvider(providerConfig({de405Excerpt()}, false, R"([{"barycenter": 5, "satellites": []}])"));
              }).find("ConfigReader::get(): missing key 'planet'"),
              0u);
    EXPECT_NE(messageOf<std::runtime_error>(
                  [&] { makeProvider(providerConfig({de405Excerpt()}, false, R"([599])")); })
                  .find("json object"),
              std::string::npos);
}

// The Done-when check on the kernel set: an Earth entry evaluated directly
// rebuilds the SPK's own Earth from the Earth-Moon barycentre and the Moon with
// the authored kernel's GMs.
TEST(PlanetCenterKernelSet, TheEarthFromTheBarycentreAndTheMoonMatchesTheSpk)
{
    ASSERT_SHARED_DATA(de405Spk());
    // The SPK has no records of 599 to 999 nor of 501 to 504, so these entries answer with their
    // barycentres. The Earth entry has no fallback.
    auto provider = makeProvider(providerConfig(
        {de405Spk(), pck00010(), authoredConstants()}, true,
        R"([{"planet": 399, "barycenter": 3, "satellites": [301]},
            {"planet": 599, "barycenter": 5, "satellites": [501, 502, 503, 504], "fallbackBarycenter": true},
            {"planet": 699, "barycenter": 6, "satellites": [], "fallbackBarycenter": true},
            {"planet": 799, "barycenter": 7, "satellites": [], "fallbackBarycenter": true},
            {"planet": 899, "barycenter": 8, "satellites": [], "fallbackBarycenter": true},
            {"planet": 999, "barycenter": 9, "satellites": [], "fallbackBarycenter": true}])"));
    // The entry is evaluated directly, because inside the SPK's span the provider's own queries
    // use the Earth's record and would never reach it.
    const TabulixPlanetCenter& earth = provider->getPlanetCenters().at(399);
    // The GMs must come through exactly as the kernel gives them, since the derived centre depends
    // on their ratio.
    EXPECT_EQ(earth.getPlanetGM(), 3.9860043289693922E+05);
    EXPECT_EQ(earth.getSatellitesGM(), std::vector<double>{4.9028005821477636E+03});
    double worst = 0.0;
    double worstVelocity = 0.0;
    for (int k = 0; k <= 400; ++k) {
        // Whole days spread evenly over the span. The last, at k = 400, is the floor of kDe405Last
        // - 1, so a fraction below 1 added to it stays before the end.
        const double whole = std::floor(kDe405First + (kDe405Last - kDe405First - 1.0) * k / 400.0);
        // The fractions vary the time of day: k = 1 gives 0.31 and k = 4 gives 0.24, from 1.24.
        // The first date takes 0.5.
        const JulianDay<double, TDB> date = tdb(whole, k == 0 ? 0.5 : std::fmod(0.31 * k, 1.0));
        // Confirms that the queries for 399 below read the SPK's own record, so that the two sides
        // of the comparison are independent.
        EXPECT_EQ(provider->findPlanetCenter(399, date), nullptr);
        for (const int centre : {0, 10}) {
            const Vec derived = earth.getPos(date, at(centre), Km(), *provider).vector();
            const Vec own = provider->getPos(date, 399, at(centre), Km()).vector();
            // Only the largest error over all dates and both centres is kept and judged after the
            // loop. The rebuilt Earth comes from sums and a division, so it is compared within a
            // limit, not bit for bit.
            worst = std::max(worst, distance(derived, own));
            const Vec dv = earth.getVel(date, at(centre), Km(), Second(), *provider).vector();
            const Vec ov = provider->getVel(date, 399, at(centre), Km(), Second()).vector();
            worstVelocity = std::max(worstVelocity, distance(dv, ov));
        }
        // 599 to 999 with the fallback answer their barycentres.
        for (const int planet : {599, 699, 799, 899, 999}) {
            // The provider must find an entry here, or the queries below would ask the SPK for a
            // planet it does not hold.
            ASSERT_NE(provider->findPlanetCenter(planet, date), nullptr);
            // Integer division turns the planet's code into that of its barycentre: 599 / 100 is
            // 5.
            EXPECT_EQ(provider->getPos(date, planet, at(399), Km()).vector(),
                      provider->getPos(date, planet / 100, at(399), Km()).vector());
            // Here the planet is the observer, which covers the other side of the fallback.
            EXPECT_EQ(provider->getVel(date, 10, at(planet), Km(), Second()).vector(),
                      provider->getVel(date, 10, at(planet / 100), Km(), Second()).vector());
        }
    }
    EXPECT_LT(worst, 1e-6) << "km";          // 1 mm
    EXPECT_LT(worstVelocity, 1e-9) << "km/s"; // 1 micrometre per second
    // The factors turn kilometres into millimetres (1e6) and km/s into micrometres per second
    // (1e9).
    std::cout << "Earth rebuilt from 3 and 301: worst " << worst * 1e6 << " mm, " << worstVelocity * 1e9
              << " um/s\n";
}

} // namespace
} // namespace ambrix::test
