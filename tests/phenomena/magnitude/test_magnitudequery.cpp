// The apparent-magnitude query: the choice among the applied magnitude
// models, stars, its failures, the family's evaluation and the date-list form.
#include "base/exceptions.h"
#include "budgetscope.h"
#include "data/starnamedata.h"
#include "base/starposdata.h"
#include "magnitudesupport.h"
#include "phenomena/magnitudeliu2023.h"
#include "phenomena/magnitudemallama2018.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace ambrix::test {
namespace {

using JD = JulianDay<double, TT>;

// Fixture that sends named magnitude models through the engine's query. A test gives a list of
// names; models puts the light-time model in front and resolves the list on the parallel engine,
// and magnitude runs the query at one fixed date. The suite also holds a sequential engine, for
// which a test must build its own model set because models is bound to the parallel one.
class MagnitudeQuery : public SuiteEngines<&makeMagnitudeEngine> {
protected:
    // Takes the names by value, as it inserts the light-time model at the front. The order of the
    // others is kept, which matters because the last valid magnitude model is the one that
    // computes.
    static AppliedModel models(std::vector<std::string> names)
    {
        names.insert(names.begin(), {kLightTime});
        return magnitudeModels(*parallel, std::move(names));
    }
    // The observer defaults to the Earth's centre in GCRF.
    static double magnitude(const std::vector<std::string>& names, const Place& place,
                            const Observer& observer = Observer(NaifIdBody(399), Frame(GCRF{})))
    {
        return parallel->getAppMagnitude(kDate, place, observer, models(names));
    }
    // JD 2460000.25 TT, split into a whole and a fractional part.
    static inline const JD kDate = tt(2460000.0, 0.25);
};

// Stricter than ==: it tells 0.0 from -0.0, and takes two NaNs with the same bits as equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The two Moon models must differ at this date, or the later equalities could not tell which one
// answered; hence the ASSERT_NE first. Both orders are tried, so that a fixed preference for one
// model would fail.
TEST_F(MagnitudeQuery, TheLastListedValidModelComputes)
{
    const double allen = magnitude({kAllen}, NaifIdBody(301));
    const double liu = magnitude({kLiu}, NaifIdBody(301));
    ASSERT_NE(allen, liu);
    EXPECT_EQ(magnitude({kAllen, kLiu}, NaifIdBody(301)), liu);
    EXPECT_EQ(magnitude({kLiu, kAllen}, NaifIdBody(301)), allen);
    // The Almanac model does not take the Moon: the earlier Allen model does.
    EXPECT_EQ(magnitude({kAllen, kAlmanac}, NaifIdBody(301)), allen);
}

// The test model answers 42 for an observer on Mars and refuses one on the Earth. In the last line
// the roles are reversed: Allen's law is listed last but does not take an observer on Mars, so the
// query goes back to the test model.
TEST_F(MagnitudeQuery, ALastModelRefusingTheObserverHandsOver)
{
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    const Observer mars(NaifIdBody(499), Frame(BCRF{}));
    EXPECT_EQ(magnitude({kAllen, "Magnitude-Test-Mars"}, NaifIdBody(301), earth), magnitude({kAllen}, NaifIdBody(301), earth));
    EXPECT_EQ(magnitude({kAllen, "Magnitude-Test-Mars"}, NaifIdBody(301), mars), 42);
    EXPECT_EQ(magnitude({"Magnitude-Test-Mars", kAllen}, NaifIdBody(301), mars), 42);
}

TEST_F(MagnitudeQuery, NoValidModelIsKindFive)
{
    // An empty list, which leaves just the light-time model, and a list of planetary models that
    // refuse the Moon must end in the same error.
    for (const std::vector<std::string>& names : {std::vector<std::string>{}, {kAlmanac, kMallama}}) {
        try {
            magnitude(names, NaifIdBody(301));
            // Reached when the query returns a value; without it a missing exception would pass.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.kind(), 5);
            EXPECT_STREQ(e.what(), "No magnitude model could compute the apparent magnitude for target = "
                                   "NAIFID_301 observer = [NAIFID_399,GCRF]");
        }
    }
}

// The star's data carry the magnitude, so an empty model set is enough. The list form is asked
// from another observer and must give the same value for each of its 40 dates.
TEST_F(MagnitudeQuery, StarDataAnswersItsMagnitudeWithoutModel)
{
    StarPosData star;
    star.magnitude = 3.25;
    EXPECT_EQ(parallel->getAppMagnitude(kDate, Place(star), Observer(NaifIdBody(399), Frame(GCRF{})),
                                        AppliedModel()),
              3.25);
    const std::vector<double> many = parallel->getAppMagnitude(std::vector<JD>(40, kDate), Place(star),
                                                               Observer(NaifIdBody(499), Frame(BCRF{})),
                                                               AppliedModel());
    EXPECT_EQ(many, std::vector<double>(40, 3.25));
}

// Here the star is an identifier and the magnitude comes from the engine's catalogue, so the test
// builds an engine with star data in place of the fixture's. Date and observer change between the
// two queries while the value must not.
TEST(MagnitudeOfStars, CatalogueMagnitudeWithoutModel)
{
    const auto engine = makeStarEngine();
    const StarId star = StarPosData::decodeStar("HIP-677");
    const double catalogue = engine->getSafeStarMagnitudeData(star).magnitude;
    // The comparisons below need a real number, as a NaN would never equal itself.
    ASSERT_TRUE(std::isfinite(catalogue));
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    EXPECT_EQ(engine->getAppMagnitude(JD({2451545.0, 0}, TT()), Place(star), earth, AppliedModel()), catalogue);
    EXPECT_EQ(engine->getAppMagnitude(std::vector<JD>(3, JD({2460000.0, 0.5}, TT())), Place(star),
                                      Observer(NaifIdBody(499), Frame(BCRF{})), AppliedModel()),
              std::vector<double>(3, catalogue));
    try {
        engine->getAppMagnitude(JD({2451545.0, 0}, TT()), Place(StarPosData::decodeStar("HIP-99999")), earth,
                                AppliedModel());
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        // A star without data fails with kind 2, distinct from kind 5 for a lack of a valid model.
        EXPECT_EQ(e.kind(), 2);
    }
}

// The test model accepts the Sun as target, so the query passes the choice of model and fails in
// the phase angle. The second half takes away what the positions need and expects their error
// instead, which fixes the order of the steps.
TEST_F(MagnitudeQuery, TheSunFailsAfterBothPositions)
{
    try {
        magnitude({"Magnitude-Test-Sun"}, NaifIdBody(10));
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.kind(), 6);
        EXPECT_STREQ(e.what(), "Phase of the Sun is not computable");
    }
    // Without TT-TDB model the first position fails before the phase.
    const AppliedModel noTime(parallel->getModels({"Magnitude-Test-Sun"}));
    EXPECT_EQ(errorOf([&] {
                  parallel->getAppMagnitude(kDate, Place(NaifIdBody(10)), Observer(NaifIdBody(399), Frame(GCRF{})),
                                            noTime);
              }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
}

// An observer frame fixed to the rotating Earth is replaced by the true-of-date frame for this
// query, so the results must be equal exactly and not just closely.
TEST_F(MagnitudeQuery, FrameAttachedToTheEarthGivesTheTrueOfDateValue)
{
    const auto paris = earthPlace<double>(2.3372, 48.8363, 0.067);
    for (const char* name : {kAlmanac, kMallama}) {
        // Each model gets a target that it takes: Saturn for Mallama, Mars for the Almanac. strcmp
        // compares the text of the names, not their addresses.
        const int target = std::strcmp(name, kMallama) == 0 ? 699 : 499;
        const double trueOfDate = magnitude({name}, NaifIdBody(target), Observer(Place(paris), Frame(TrueOfDate{})));
        EXPECT_EQ(magnitude({name}, NaifIdBody(target), Observer(Place(paris), Frame(LocalCelestiodeticENU{}))),
                  trueOfDate)
            << name;
        EXPECT_EQ(magnitude({name}, NaifIdBody(target), Observer(Place(paris), Frame(BodyFixed{}))), trueOfDate)
            << name;
    }
}

// Three ways must agree bit for bit: the list on the parallel engine, the list on the sequential
// engine and one query for each date. The 240 dates lie 37 days apart and so cover about 24 years
// of geometry.
TEST_F(MagnitudeQuery, DateListEqualsTheOneDateFormWithAndWithoutThreads)
{
    testing::BudgetScope budget(4);
    std::vector<JD> dates;
    for (int k = 0; k < 240; ++k)
        dates.push_back(tt(2440000.0 + 37 * k, 0.125));
    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    const struct {
        std::vector<std::string> names;
        int target;
    } cases[] = {{{kAlmanac}, 299}, {{kAlmanac, kMallama}, 699}, {{kLiu}, 301}, {{kAllen}, 301}};
    for (const auto& c : cases) {
        const AppliedModel set = models(c.names);
        const std::vector<double> threaded = parallel->getAppMagnitude(dates, Place(NaifIdBody(c.target)), earth, set);
        // The member is written this->sequential because the local result has the same name. Its
        // model set is built from its own engine, with the light-time model put in front as
        // models() does.
        const std::vector<double> sequential =
            this->sequential->getAppMagnitude(dates, Place(NaifIdBody(c.target)), earth,
                                              magnitudeModels(*this->sequential, [&] {
                                                  std::vector<std::string> names = c.names;
                                                  names.insert(names.begin(), kLightTime);
                                                  return names;
                                              }()));
        ASSERT_EQ(threaded.size(), dates.size());
        for (std::size_t k = 0; k < dates.size(); ++k) {
            const double one = parallel->getAppMagnitude(dates[k], Place(NaifIdBody(c.target)), earth, set);
            EXPECT_TRUE(sameBits(threaded[k], one)) << c.target << " at " << k;
            EXPECT_TRUE(sameBits(sequential[k], one)) << c.target << " at " << k;
        }
    }
    // No dates give an empty result, not an error.
    EXPECT_TRUE(parallel->getAppMagnitude(std::vector<JD>{}, Place(NaifIdBody(301)), earth, models({kLiu})).empty());
}

TEST_F(MagnitudeQuery, FamilyEvaluationAtTheSunAndValidity)
{
    // An observer at the Sun's centre: alpha = 0 and r = Delta.
    const AppliedModel set = models({kAlmanac});
    const Magnitude& almanac = magnitudeModel(*parallel, kAlmanac);
    const Observer sun(NaifIdBody(10), Frame(BCRF{}));
    // The pair comes back as Delta, then r, both in kilometres, so toAu is needed before a law is
    // applied.
    const auto [delta, r] = MagnitudeMap::computeDistances(kDate, 499, sun, *parallel, set);
    EXPECT_EQ(delta.data(), r.data());
    EXPECT_EQ(MagnitudeMap::computePhase(kDate, 499, sun, *parallel, set).data(), 0);
    // With r = Delta the distance term 5 log10(r Delta) becomes 10 log10(Delta), and at alpha = 0
    // just the constant -1.52 of the law for Mars remains.
    EXPECT_NEAR(almanac.computeApparent(kDate, 499, sun, *parallel, set),
                -1.52 + 10 * std::log10(magnitude::toAu(delta.data())), 1e-12);

    const Observer earth(NaifIdBody(399), Frame(GCRF{}));
    // The rows cover barycentre codes (2, 5 and 6 are taken, 3 is not the Moon), satellites (504
    // is taken, 505 is not), a target that is also the observer, and Allen's law refusing an
    // observer on Mars.
    const struct {
        const char* model;
        int target;
        int observer;
        bool valid;
    } cases[] = {
        {kAlmanac, 5, 399, true},    {kAlmanac, 505, 399, false}, {kAlmanac, 301, 399, false},
        {kAlmanac, 2, 399, true},    {kAlmanac, 499, 499, false}, {kAlmanac, 504, 399, true},
        {kMallama, 6, 399, true},    {kMallama, 599, 399, false}, {kLiu, 301, 399, true},
        {kLiu, 301, 301, false},     {kAllen, 3, 399, false},     {kAllen, 301, 499, false},
        {kTabulix, 599, 399, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(magnitudeModel(*parallel, c.model).isValid(c.target, Observer(NaifIdBody(c.observer), Frame(BCRF{}))),
                  c.valid)
            << c.model << " " << c.target << " from " << c.observer;
    // An observatory code is on the Earth.
    EXPECT_TRUE(almanac.isValid(499, Observer(ObservatoryCode{"500"}, Frame(GCRF{}))));
}

} // namespace
} // namespace ambrix::test

#include "tablegenerator/tablegenerator.h"

namespace ambrix::test {
namespace {

// The same model list serves the three targets, so the column must make the same choice of model
// as the query. Expected dates are rebuilt by hand from the configured start and step,
// independently of the generator.
TEST_F(MagnitudeQuery, MagnitudeColumnEqualsTheDateListQuery)
{
    const std::string names = R"(["OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "SubObserverPoint-Center",
        "SubSolarPoint-Center", "Magnitude-AstronomicalAlmanac-2013", "Magnitude-Mallama-2018", "Magnitude-Liu-2023"])";
    for (int target : {299, 699, 301}) {
        ConfigReader reader = readerOfText(R"({"defaultModels": [], "aliasModels": {},
            "startDate": {"value": "2024-01-01T00:00:00", "unit": "Iso8601", "timescale": "TT"},
            "step": {"value": 9.5, "unit": "Day"}, "countStep": 60,
            "outputFormat": {"date": "JD", "formatDate": ""},
            "table": {"id": [)" + std::to_string(target) + R"(], "content": [{"frame": "GCRF", "observer": 399,
                "output": [{"type": "Magnitude", "models": )" + names + "}]}]}}");
        const TableGenerator::Result result = TableGenerator::compute(*parallel, reader);
        ASSERT_FALSE(result.columns.empty());
        // The magnitude is the last column, after those the generator puts before it.
        const auto& cells = result.columns.back();
        ASSERT_EQ(cells.size(), 60u);
        std::vector<JD> dates;
        // The start, 2024-01-01 00:00 TT, is JD 2460310.5. The whole days of 9.5 k go to the first
        // part and the rest to the fraction.
        for (int k = 0; k < 60; ++k)
            dates.push_back(tt(2460310.0 + std::floor(9.5 * k), 0.5 + (9.5 * k - std::floor(9.5 * k))));
        // For odd k the fraction reaches 1 and is carried over: k = 1 gives 2460319 + 1.0, which
        // becomes 2460320 + 0.0.
        for (JD& date : dates)
            if (date.date2() >= 1)
                date = tt(date.date1() + 1, date.date2() - 1);
        const std::vector<double> expected =
            parallel->getAppMagnitude(dates, Place(NaifIdBody(target)), Observer(NaifIdBody(399), Frame(GCRF{})),
                                      models({kAlmanac, kMallama, kLiu}));
        // Half a unit of the second decimal admits a cell rounded to two decimals; the 1e-12
        // covers values right on the edge.
        for (int k = 0; k < 60; ++k)
            EXPECT_NEAR(std::get<double>(cells[k]), expected[k], 0.005 + 1e-12) << target << " row " << k;
    }
}

} // namespace
} // namespace ambrix::test

namespace ambrix::test {
namespace {

// Converts the point to a longitude and latitude direction in degrees; component 1 is the
// latitude, after the longitude at 0.
double latitudeDeg(const Pos<double>& point)
{
    PosDirLonLat<double, DegreeRaw<7>, DegreeRaw<7>, SpecializePosLonLat> direction;
    point.getConvertTo(direction);
    return direction.cvalue<1>();
}

// Saturn's magnitude composed from the engine's own queries: the distances,
// the phase angle and the latitudes of the two sub-points.
double composedSaturn(Ambrix& engine, JD date, const Observer& observer, const AppliedModel& set)
{
    // Distances and sub-points are asked in the true-of-date frame when the observer's frame is
    // attached to a body, whereas the phase angle below gets the observer unchanged. The
    // bit-for-bit comparison depends on keeping this split.
    const Observer working =
        observer.getFrame().isAttachedBody() ? Observer(observer.getPlace(), Frame(TrueOfDate{})) : observer;
    const auto [delta, r] = MagnitudeMap::computeDistances(date, NaifIdBody(699), working, engine, set);
    const double alpha = MagnitudeMap::computePhase(date, NaifIdBody(699), observer, engine, set).data();
    const double phiObserver = latitudeDeg(engine.getSubObserverPoint(date, NaifIdBody(699), working, set));
    const double phiSun = latitudeDeg(engine.getSubSolarPoint(date, NaifIdBody(699), working, set));
    // The law takes r before Delta, the reverse of the pair above. It throws for a tilt above 27
    // or a phase above 6.5 degrees, so the observers must stay near the Earth.
    return magnitude::saturnMallama2018(magnitude::toAu(r.data()), magnitude::toAu(delta.data()), alpha, phiObserver,
                                        phiSun);
}

} // namespace

// Saturn's magnitude shares the light time and the ellipsoid among the
// phase angle and the sub-points: it stays the composed queries' value, bit
// for bit, with and without deflection and aberration, from the Earth's
// centre (the shared road) and from a place on the Earth (the queries'
// road).
TEST_F(MagnitudeQuery, SaturnEqualsTheComposedQueriesBitForBit)
{
    const auto paris = earthPlace<double>(2.3372, 48.8363, 0.067);
    const Observer observers[] = {Observer(NaifIdBody(399), Frame(GCRF{})), Observer(NaifIdBody(399), Frame(BCRF{})),
                                  Observer(Place(paris), Frame(TrueOfDate{}))};
    // The second set adds deflection and aberration ahead of the magnitude models. Mallama's model
    // stands last in both, so it is the one that computes Saturn.
    const std::vector<std::string> sets[] = {{kAlmanac, kMallama}, {kDeflection, kAberration, kAlmanac, kMallama}};
    for (const std::vector<std::string>& names : sets) {
        const AppliedModel set = models(names);
        for (std::size_t o = 0; o < std::size(observers); ++o)
            for (int k = 0; k < 400; ++k) {
                // 400 dates 45 days apart span about 49 years, more than one orbit of Saturn, so
                // the rings are seen from both faces and nearly edge-on. The fraction steps
                // through eight times of day, up to 0.8828125, and its values are exact in binary.
                const JD date = tt(2437000.0 + 45 * k, 0.0625 + 0.1171875 * (k % 8));
                const double found = parallel->getAppMagnitude(date, Place(NaifIdBody(699)), observers[o], set);
                EXPECT_TRUE(sameBits(found, composedSaturn(*parallel, date, observers[o], set)))
                    << names.size() << " models, observer " << o << " at " << k;
            }
    }
}

} // namespace ambrix::test
