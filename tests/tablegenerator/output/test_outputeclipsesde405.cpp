// The eclipse columns on DE405 against Astronomy Engine: the Earth-wide
// solar eclipses, the lunar eclipses and the solar eclipses seen from Paris of
// 1960-2059 with their kinds, greatest phases and contacts, from its searches
// run at test time (tests/support/astronomyengine.h); the local eclipses of
// 2024-2026 at Dallas and London with their contacts and the occultations of
// Mars against committed references (tests/astro/reference/, each naming the
// command that made it); the visibility of 2024-04-08 from Dallas and from
// Paris.
#include "../../astro/eclipsesupport.h"
#include "astronomyengine.h"
#include "requestsupport.h"

#include "tablegenerator/output/outputlunareclipse.h"
#include "tablegenerator/output/outputoccultation.h"
#include "tablegenerator/output/outputsolareclipse.h"
#include "tablegenerator/output/outputvisibilitysolareclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using namespace ambrix::tablegenerator;

struct AeLocal {
    int place;
    int kind; // 0 partial, 1 annular, 2 total
    double obscuration;
    double jd[5]; // P1, U1, greatest, U4, P4 (TT; 0 absent)
    double altitude;
};
const AeLocal kAeLocal[]{
#include "../../astro/reference/astronomy_engine_local.inc"
};

#include "../../astro/reference/swe_occultations.inc"
struct SweGlobal {
    const char* name;
    int flags;
    double jd[7]; // greatest, begin, end, begin total, end total, begin central, end central
};
const SweGlobal kSweGlobal[] = {SWE_GLOBAL_OCCULTATIONS};

constexpr double k2024 = 2460310.5, k2027 = 2461406.5;
constexpr double k1960 = 2436934.5, k2060 = 2473459.5;

// Astronomy Engine calls the non-central total and annular eclipses partial,
// and a hybrid eclipse may be found total or annular near the border.
bool sameSolarKind(int aeKind, const std::string& type)
{
    const auto has = [&type](const char* word) { return type.find(word) != std::string::npos; };
    switch (aeKind) {
    case 0:
        return has("NonCentral");
    case 1:
        return has("Annular") || has("Hybrid");
    case 2:
        return has("Total") || has("Hybrid");
    default:
        return has("Central") && !has("NonCentral");
    }
}

std::unique_ptr<Ambrix> makeEngine()
{
    auto engine = std::make_unique<Ambrix>();
    engine->loadConfig(readerOfText("{" + dataSection(true) + R"(,
        "OrientationBody-Earth-IAU2006A": {"polarMotion": false, "celestialPoleOffset": false},
        "TimeScale-GeocentricTTmTDB-SOFA": {},
        "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184},
        "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
        "RiseSet-SearchZero": {})" + kEclipseCorrections + "}"));
    return engine;
}

class EclipseColumnsDE405 : public SuiteEngine<makeEngine> {
protected:
    AppliedModel models() const
    {
        return AppliedModel(engine->getModels({"OrientationBody-Collection", kTTmTDB, kUT1mTT,
                                               "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                               "Aberration-ProperDirection-Relativity1",
                                               "SolarEclipse-VRTA2021-CenterOfMass", "Occultation-VRTA2021-CenterOfMass",
                                               "RiseSet-SearchZero",
                                               "Refraction-Nautical"}));
    }
    // Monthly rows of the span, a day before it.
    static VectorDates rows(double first, double end)
    {
        VectorDates dates;
        for (double jd = first - 1; jd < end; jd += 30)
            dates.push_back(ttJd(jd));
        return dates;
    }
    VectorResultComputation run(const std::string& element, int target, const Observer& observer,
                                double first = k2024, double end = k2027) const
    {
        const auto output = readOutput(element);
        output->setTimeScale("TT");
        VectorResultComputation result;
        output->vcomputeobs(*engine, rows(first, end), {ttJd(first), ttJd(end)}, Place(NaifIdBody(target)), observer,
                            models(), result);
        return result;
    }
};

double jdOf(const ResultCell& cell)
{
    return static_cast<double>(std::get<JulianDay<double, TT>>(std::get<Date<double>>(cell).template cvalue<0>()));
}

std::string jdUnits(int dates)
{
    std::string text = R"("String", "Scalar")";
    for (int k = 0; k < dates; ++k)
        text += R"(, "JD")";
    return "[" + text + "]";
}

Observer placeAt(double lonDeg, double latDeg)
{
    return Observer(Place(earthPlace<double>(lonDeg, latDeg, 0.0)), Frame(TrueOfDate{}));
}

TEST_F(EclipseColumnsDE405, EarthWideSolarEclipsesOfTheKindsAndPeaksOfAstronomyEngine)
{
    ASSERT_SHARED_DATA(de405Spk());
    NumberRows expected; // peak, kind (0 partial, 1 annular, 2 total, 3 hybrid)
    ASSERT_TRUE(astronomyEngineEclipses("solar", 1960, 2059, 2, expected));
    ASSERT_EQ(expected.size(), 222u);
    const VectorResultComputation result = run(R"({"type": "SolarEclipse", "unit": )" + jdUnits(7) + "}", 10,
                                               Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})), k1960, k2060);
    ASSERT_EQ(result.columns.size(), 9u);
    ASSERT_EQ(result.columns[0].cells.size(), expected.size());
    const VectorDates dates = rows(k1960, k2060);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const double peak = expected[k][0];
        const std::string type = std::get<std::string>(result.columns[0].cells.cell(k));
        EXPECT_TRUE(sameSolarKind(static_cast<int>(expected[k][1]), type)) << type << " " << peak;
        EXPECT_LT(std::abs(jdOf(result.columns[5].cells.cell(k)) - peak) * 86400, 15.0) << peak;
        // Filed under the month before the greatest phase.
        const std::uint64_t index = result.columns[0].dateIndexes->at(k);
        EXPECT_LT(static_cast<double>(dates.at(index)), peak);
        EXPECT_GE(static_cast<double>(dates.at(index)) + 30, peak);
    }
}

TEST_F(EclipseColumnsDE405, LocalSolarEclipsesAtDallasAndLondon)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Places 5 (Dallas) and 9 (London) of tests/astro/reference/local_eclipse_places.json.
    struct Case {
        int place;
        double lon, lat;
        const char* type;
    };
    for (const Case& c : {Case{5, -96.797, 32.7767, "ObserverTotalEclipse"}, Case{9, -0.1276, 51.5072, "ObserverPartialEclipse"}}) {
        std::vector<AeLocal> expected;
        for (const AeLocal& e : kAeLocal)
            if (e.place == c.place && e.jd[2] >= k2024)
                expected.push_back(e);
        ASSERT_FALSE(expected.empty());
        const VectorResultComputation result =
            run(R"({"type": "SolarEclipse", "unit": )" + jdUnits(7) + "}", 10, placeAt(c.lon, c.lat));
        // The eclipses of 2024-2026 seen from the place: the first is that of the reference.
        ASSERT_GE(result.columns[0].cells.size(), 1u);
        EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(0)), c.type);
        // P1, U1, greatest, U4, P4 in the columns 2, 3, 5, 7, 8; U2 and U3 never for one place.
        const int columns[] = {2, 3, 5, 7, 8};
        for (int j = 0; j < 5; ++j) {
            const double jd = jdOf(result.columns[columns[j]].cells.cell(0));
            if (expected[0].jd[j] == 0)
                EXPECT_TRUE(std::isnan(jd)) << j;
            else
                EXPECT_LT(std::abs(jd - expected[0].jd[j]) * 86400, 60.0) << c.place << " contact " << j;
        }
        EXPECT_TRUE(std::isnan(jdOf(result.columns[4].cells.cell(0))));
        EXPECT_TRUE(std::isnan(jdOf(result.columns[6].cells.cell(0))));
    }
}

// The 40 solar eclipses of 1960-2059 seen from Paris: one to one, same kind,
// first contact, greatest and last contact within 60 s.
TEST_F(EclipseColumnsDE405, TheFortyLocalEclipsesAtParis)
{
    ASSERT_SHARED_DATA(de405Spk());
    NumberRows expected; // first contact, peak, last contact, kind (0 partial, 1 annular, 2 total)
    ASSERT_TRUE(astronomyEngineEclipses("paris", 1960, 2059, 4, expected));
    ASSERT_EQ(expected.size(), 40u);
    const VectorResultComputation result =
        run(R"({"type": "SolarEclipse", "unit": )" + jdUnits(7) + "}", 10, placeAt(2.3522, 48.8566), k1960, k2060);
    ASSERT_EQ(result.columns[0].cells.size(), expected.size());
    const char* kinds[] = {"ObserverPartialEclipse", "ObserverAnnularEclipse", "ObserverTotalEclipse"};
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const double first = expected[k][0], peak = expected[k][1], last = expected[k][2];
        EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(k)), kinds[static_cast<int>(expected[k][3])])
            << peak;
        EXPECT_NEAR((jdOf(result.columns[2].cells.cell(k)) - first) * 86400, 0, 60) << peak;
        EXPECT_NEAR((jdOf(result.columns[5].cells.cell(k)) - peak) * 86400, 0, 60) << peak;
        EXPECT_NEAR((jdOf(result.columns[8].cells.cell(k)) - last) * 86400, 0, 60) << peak;
    }
}

TEST_F(EclipseColumnsDE405, LunarEclipsesOfTheKindsAndPeaksOfAstronomyEngine)
{
    ASSERT_SHARED_DATA(de405Spk());
    NumberRows expected; // peak, kind (1 penumbral, 2 partial, 3 total), three semi-durations
    ASSERT_TRUE(astronomyEngineEclipses("lunar", 1960, 2059, 5, expected));
    ASSERT_EQ(expected.size(), 227u);
    std::string units = R"(["String", "Scalar", "Deg", "Deg", "Minute", "Minute", "Minute")";
    for (int k = 0; k < 7; ++k)
        units += R"(, "JD", "Integer")";
    units += R"(, "Integer"])";
    const VectorResultComputation result =
        run(R"({"type": "LunarEclipse", "unit": )" + units + "}", 301, placeAt(2.35, 48.86), k1960, k2060);
    ASSERT_EQ(result.columns.size(), 22u);
    ASSERT_EQ(result.columns[0].cells.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // Astronomy Engine's kinds (a total penumbral eclipse is penumbral); 1988-03-03 and
        // 2042-09-29 are partial for it, penumbral here.
        const double peak = expected[k][0];
        const std::string type = std::get<std::string>(result.columns[0].cells.cell(k));
        const int kind = type == "TotalEclipse" ? 3 : type == "PartialEclipse" ? 2 : 1;
        const bool border = std::fabs(peak - 2447224.0) < 1 || std::fabs(peak - 2467157.0) < 1;
        EXPECT_EQ(kind, border ? 1 : static_cast<int>(expected[k][1])) << type << " " << peak;
        EXPECT_LT(std::abs(jdOf(result.columns[13].cells.cell(k)) - peak) * 86400, 60.0) << peak;
        // A contact seen makes the eclipse visible.
        int seen = 0;
        for (int c = 0; c < 7; ++c)
            seen = std::max(seen, std::get<int>(result.columns[8 + 2 * c].cells.cell(k)));
        if (seen == 1) {
            EXPECT_EQ(std::get<int>(result.columns[21].cells.cell(k)), 1) << peak;
        }
    }
}

// The Earth-wide occultations of Mars by the Moon of 2022-12 to 2023-01 as
// Swiss Ephemeris finds them (reference/swe_occultations.c): central and
// total, greatest phase, P1 and P4 within 30 s.
TEST_F(EclipseColumnsDE405, OccultationsOfMarsAgainstSwissEphemeris)
{
    ASSERT_SHARED_DATA(de405Spk());
    std::vector<SweGlobal> expected;
    for (const SweGlobal& r : kSweGlobal)
        if (std::string(r.name) == "Mars")
            expected.push_back(r);
    ASSERT_EQ(expected.size(), 3u);
    std::string units = R"(["String")";
    for (int k = 0; k < 7; ++k)
        units += R"(, "JD")";
    units += "]";
    const VectorResultComputation result =
        run(R"({"type": "Occultation", "occulting": "301", "produceGeoJsonLines": false, "unit": )" + units + "}", 499,
            Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})), 2459884.5, 2459976.5);
    ASSERT_EQ(result.columns.size(), 8u);
    ASSERT_EQ(result.columns[0].cells.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(std::get<std::string>(result.columns[0].cells.cell(k)), "CentralTotalOccultation") << k;
        EXPECT_NEAR((jdOf(result.columns[4].cells.cell(k)) - expected[k].jd[0]) * 86400, 0, 30) << k;
        EXPECT_NEAR((jdOf(result.columns[1].cells.cell(k)) - expected[k].jd[1]) * 86400, 0, 30) << k;
        EXPECT_NEAR((jdOf(result.columns[7].cells.cell(k)) - expected[k].jd[2]) * 86400, 0, 30) << k;
    }
}

TEST_F(EclipseColumnsDE405, TheEclipseOf2024April8IsSeenFromDallasNotFromParis)
{
    ASSERT_SHARED_DATA(de405Spk());
    struct Case {
        const char* lon;
        const char* lat;
        int code;
    };
    for (const Case& c : {Case{"-96.797", "32.7767", 1}, Case{"2.35", "48.86", 0}}) {
        const auto output = readOutput(R"({"type": "VisibilitySolarEclipse", "unit": ["JD", "Integer"],
            "locations": [{"body": 399, "longitude": ")" + std::string(c.lon) + R"(", "latitude": ")" + c.lat +
                                       R"(", "altitude": "0", "celestiodeticFrame": "WGS84"}]})");
        output->setTimeScale("TT");
        VectorResultComputation result;
        const VectorDates dates = {ttJd(2460400.5), ttJd(2460410.5)};
        output->vcomputeobs(*engine, dates, {ttJd(2460400.5), ttJd(2460410.5)}, NaifIdBody(10),
                            Observer(Place(NaifIdBody(399)), Frame(TrueOfDate{})), models(), result);
        ASSERT_EQ(result.columns.size(), 2u);
        ASSERT_EQ(result.columns[1].cells.size(), 1u);
        EXPECT_EQ(std::get<int>(result.columns[1].cells.cell(0)), c.code) << c.lon;
        EXPECT_EQ(result.datesOfEvents.size(), 1u);
    }
}

} // namespace
} // namespace ambrix::test
