// Edge cases of the observer position outputs on real data: directions fixed
// on the Earth (cardinal points, zenith and nadir of a site; hour angles from
// the zero and the local meridian), and catalogue stars accepted by the
// direction outputs and refused by those with a distance.
#include "requestsupport.h"

#include "tablegenerator/output/outputposobserver.h"
#include "tablegenerator/tablegenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

using tablegenerator::ResultCell;
using tablegenerator::VectorResultComputation;

struct SkyfieldStarPlace {
    int hip;
    double raGcrs, decGcrs, raDate, decDate;
};
#include "../../data/reference/star_apparent_skyfield_reference.inc"

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kMas = kDeg / 3600.0 / 1000.0;
const JulianDay<double, TT> kDate({2458849.0, 0.5}, TT());
const double kWest = 1e-6 / kDeg; // degrees

Ambrix& engine()
{
    static std::unique_ptr<Ambrix> shared = makeStarEngine();
    return *shared;
}

// A point fixed on the Earth: (x, y, z) km from its centre in its body-fixed frame.
Place fixedOnEarth(double x, double y, double z)
{
    return Place(Pos<double>(Pos<double>::Cartesian(x, y, z, UnitSignedDistance(Unit::eUnit::Km)), Frame(BodyFixed{})),
                 NaifIdBody(399));
}

// The single cell of one output at kDate.
template <class Form>
Form cellOf(const std::string& element, const Place& target, const Observer& observer)
{
    const tablegenerator::BoundDates bounds{kDate, kDate};
    VectorResultComputation result;
    readOutput(element)->vcomputeobs(engine(), {kDate}, bounds, target, observer, modelsOf(engine()), result);
    EXPECT_EQ(result.columns.size(), 1u);
    return std::get<Form>(std::get<Pos<double>>(result.columns.at(0).cells.at(0)).getPos());
}

double value(const Angle<double>& a) { return std::get<double>(a.getValue()); }

TEST(ObserverOutputEdges, CardinalPointsZenithAndNadirOfASite)
{
    ASSERT_SHARED_DATA(de405Spk());
    // At longitude 0 and latitude 0 east is +y, north +z and up +x of the body-fixed frame.
    const double a = 6378.137, d = 1e4;
    const Observer site(Place(earthPlace(0.0, 0.0, 0.0)), Frame(LocalCelestiodeticENU{}));
    const struct {
        const char* name;
        double x, y, z;
        double az360, azDeg, el; // degrees
    } cases[] = {
        {"north", a, 0, d, 0, 0, 0},          {"east", a, d, 0, 90, 90, 0},
        {"south", a, 0, -d, 180, 180, 0},
        // Due west the sign of a rounded zero decides between 270 and -90: a
        // hair north of west shows the "Deg" azimuth just above -90.
        {"west", a, -d, 1e-6 * d, 270 + kWest, -90 + kWest, 0},
        {"zenith", a + d, 0, 0, NAN, NAN, 90}, {"nadir", a - d, 0, 0, NAN, NAN, -90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Place target = fixedOnEarth(c.x, c.y, c.z);
        const auto in360 = cellOf<Pos<double>::AzEl>(R"({"type": "PosAzEl", "unit": ["Deg360", "Deg"]})", target, site);
        const auto inDeg = cellOf<Pos<double>::AzEl>(R"({"type": "PosAzEl", "unit": ["Deg", "Deg"]})", target, site);
        EXPECT_NEAR(value(in360.getSecondAngle()), c.el, 1e-9 + (c.el == 0 ? 0 : 1e-6));
        if (std::isnan(c.az360))
            continue; // the azimuth of a vertical is the rounding's
        EXPECT_NEAR(std::remainder(value(in360.getFirstAngle()) - c.az360, 360.0), 0.0, 1e-9);
        EXPECT_GE(value(in360.getFirstAngle()), 0.0);
        EXPECT_LT(value(in360.getFirstAngle()), 360.0);
        if (c.azDeg != 0.0)
            EXPECT_NEAR(value(inDeg.getFirstAngle()), c.azDeg, 1e-9);
        else
            EXPECT_NEAR(std::remainder(value(inDeg.getFirstAngle()), 360.0), 0.0, 1e-9);
    }
}

TEST(ObserverOutputEdges, HourAnglesFromTheZeroAndTheLocalMeridian)
{
    ASSERT_SHARED_DATA(de405Spk());
    // Directions of body-fixed longitude lonDeg on the equator, far enough for
    // the site's offset from the centre not to count (6e-9 rad).
    const double far = 1e12;
    const auto towards = [far](double lonDeg) {
        return fixedOnEarth(far * std::cos(lonDeg * kDeg), far * std::sin(lonDeg * kDeg), 0.0);
    };
    const Observer centre(NaifIdBody(399), Frame(BodyFixed{}));
    const auto siteAt = [](double lonDeg) { return Observer(Place(earthPlace(lonDeg, 0.0, 0.0)), Frame(BodyFixed{})); };
    const std::string zero = R"({"type": "PosHaDec", "origin": "ZeroMeridian", "unit": [")";
    const std::string local = R"({"type": "PosHaDec", "origin": "LocalMeridian", "unit": [")";
    const struct {
        const char* name;
        std::string element;
        double targetLon;
        Observer observer;
        double hourAngle; // in the unit of the element
        double tolerance;
    } cases[] = {
        {"+15 deg in HMS24", zero + R"(Hour24", "Rad"]})", 15.0, centre, 23.0, 1e-12},
        {"-15 deg in HMS24", zero + R"(Hour24", "Rad"]})", -15.0, centre, 1.0, 1e-12},
        {"+90 deg in Rad", zero + R"(Rad", "Rad"]})", 90.0, centre, -kPi / 2, 1e-15},
        {"+90 deg, local from longitude 0", local + R"(Rad", "Rad"]})", 90.0, siteAt(0.0), 3 * kPi / 2, 1e-8},
        {"site at 350, zero-meridian 20", local + R"(Deg", "Rad"]})", -20.0, siteAt(350.0), 10.0, 1e-6},
        {"site at 350, zero-meridian 20, hours", local + R"(Hour24", "Rad"]})", -20.0, siteAt(350.0), 2.0 / 3.0,
         1e-7},
        {"site at -30, zero-meridian 10", local + R"(Deg", "Rad"]})", -10.0, siteAt(-30.0), 340.0, 1e-6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto h = cellOf<Pos<double>::HaDec>(c.element, towards(c.targetLon), c.observer);
        EXPECT_NEAR(value(h.getFirstAngle()), c.hourAngle, c.tolerance);
        EXPECT_NEAR(value(h.getSecondAngle()), 0.0, 1e-8);
    }
    // On the polar axis: declination +90 and -90 degrees (the hour angle is
    // that of the rotations' rounding).
    for (const double z : {far, -far}) {
        const auto h = cellOf<Pos<double>::HaDec>(zero + R"(Rad", "Deg"]})", fixedOnEarth(0, 0, z), centre);
        EXPECT_NEAR(value(h.getSecondAngle()), z > 0 ? 90.0 : -90.0, 1e-9);
        EXPECT_LE(std::fabs(value(h.getFirstAngle())), kPi);
    }
    // A NaN direction stays NaN, from either origin (no loop on the turns).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<std::string, Observer>> nanCases = {{zero + R"(Rad", "Rad"]})", centre},
                                                                    {local + R"(HMS24", "DMS180"]})", siteAt(10.0)}};
    for (const auto& [element, observer] : nanCases) {
        SCOPED_TRACE(element);
        const auto h = cellOf<Pos<double>::HaDec>(element, fixedOnEarth(nan, 0, 0), observer);
        EXPECT_TRUE(std::isnan(value(Angle<double>(h.getFirstAngle()).convertTo(Unit::eUnit::Rad))));
        EXPECT_TRUE(std::isnan(value(Angle<double>(h.getSecondAngle()).convertTo(Unit::eUnit::Rad))));
    }
}

TableGenerator::Result starTable(const std::string& stars, const std::string& frame, const std::string& observer,
                                 const std::string& outputs)
{
    ConfigReader reader = readerOfText(
        R"({"defaultModels": ["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
            "TimeScale-UT1mTT-FixedDifference"], "aliasModels": {},
            "setDate": {"value": ["2458849.5"], "unit": "JD", "timescale": "TT"}, "outputFormat": {"date": "JD"},
            "table": {"starid": [)" + stars + R"(], "content": [{"frame": ")" + frame + R"(", "observer": )" + observer +
        R"(, "output": [)" + outputs + "]}]}}");
    return TableGenerator::compute(engine(), reader);
}

TEST(ObserverOutputEdges, CatalogueStarsAsTargets)
{
    ASSERT_SHARED_DATA(hipparcosExcerpt());
    const char* const apparent = R"(["OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA",
        "TimeScale-UT1mTT-FixedDifference", "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
        "Aberration-ProperDirection-Relativity1"])";
    // The apparent directions of the Skyfield reference stars through "PosLonLat".
    double worst = 0.0;
    for (const SkyfieldStarPlace& s : skyfieldStarPlaces) {
        const auto lonLat = starTable("\"HIP-" + std::to_string(s.hip) + "\"", "BCRF", "399",
                                      R"({"type": "PosLonLat", "unit": ["Rad", "Rad"], "models": )" +
                                          std::string(apparent) + "}");
        ASSERT_EQ(lonLat.columns.size(), 2u);
        const auto& cell = std::get<Pos<double>::LonLat>(std::get<Pos<double>>(*lonLat.columns[1].begin()).getPos());
        const double off = eraSeps(value(cell.getFirstAngle()), value(cell.getSecondAngle()), s.raGcrs, s.decGcrs);
        EXPECT_LT(off, 0.1 * kMas) << "HIP " << s.hip;
        worst = std::max(worst, off);
    }
    RecordProperty("worstStarMas", std::to_string(worst / kMas));

    // Hour angle and azimuth of a star from a site: finite, and the same
    // declination as the engine's body-fixed vector.
    const char* const site = R"({"body": 399, "longitude": "2.3371", "latitude": "48.8363", "altitude": "0.067",
        "celestiodeticFrame": "WGS84"})";
    for (const auto& [frame, output] : {std::pair{"BodyFixed", R"({"type": "PosHaDec", "origin": "LocalMeridian"})"},
                                        std::pair{"LocalCelestiodeticENU", R"({"type": "PosAzEl"})"},
                                        std::pair{"LocalCelestiodeticENU", R"({"type": "PosLonLat"})"}}) {
        SCOPED_TRACE(output);
        const auto result = starTable(R"("HIP-677")", frame, site, output);
        ASSERT_EQ(result.columns.size(), 2u);
        const Pos<double>& p = std::get<Pos<double>>(*result.columns[1].begin());
        std::visit(
            [](const auto& form) {
                if constexpr (requires { form.getFirstAngle(); }) {
                    EXPECT_TRUE(std::isfinite(value(Angle<double>(form.getFirstAngle()).convertTo(Unit::eUnit::Rad))));
                    EXPECT_TRUE(std::isfinite(value(Angle<double>(form.getSecondAngle()).convertTo(Unit::eUnit::Rad))));
                } else {
                    ADD_FAILURE() << "not a pair of angles";
                }
            },
            p.getPos());
    }

    // The outputs with a distance refuse a star before computing anything.
    for (const char* type : {"PosLonLatDist", "PosCartesian"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(messageOf([&] {
                      starTable(R"("HIP-677")", "BCRF", "399", R"({"type": ")" + std::string(type) + "\"}");
                  }),
                  "type '" + std::string(type) + "' should be not have a star as target");
    }
    // A star that the catalogue does not hold fails the table.
    EXPECT_NE(messageOf([] { starTable(R"("HIP-99999")", "BCRF", "399", R"({"type": "PosLonLat"})"); }), "");
}


// Units: refused while the keys are read (no default format), or accepted
// there and refused when the column is computed (not a unit, or not of the
// column's kind), or accepted and computed.
TEST(ObserverOutputEdges, UnitsRefusedWhileReadingOrComputing)
{
    ASSERT_SHARED_DATA(de405Spk());
    const Observer centre(NaifIdBody(399), Frame(BCRF{}));
    const Observer fixed(NaifIdBody(399), Frame(BodyFixed{}));
    const std::string angles =
        "Rad, Deg, Deg360, Deg180, Arcmin, Arcsec, DMS360, DMS180, HMS, HMS24, HMS12, HM, HM12, HM24, DM360, DM180, "
        "Hour, Hour24, Second";
    const struct {
        std::string element;
        const Observer* observer;
        std::string reading;   // start of the message while reading, empty when accepted
        std::string computing; // start of the message when computed, empty when computed
    } cases[] = {
        {R"({"type": "PosLonLatDist", "unit": ["Deg", "Deg", "TenMm"]})", &centre, "Unknown unit 'TenMm'. Possible values : ", ""},
        {R"({"type": "PosLonLatDist", "unit": ["Deg", "Deg", "TenMm"], "format": ["%8.3fN", "%8.3fN", "%12.3fN"]})",
         &centre, "", ""},
        {R"({"type": "PosLonLatDist", "unit": ["Deg", "Deg", "AU"]})", &centre, "", ""},
        {R"({"type": "PosLonLatDist", "unit": ["Km", "Deg", "Km"]})", &centre, "", "Unit Km is not in the list " + angles},
        {R"({"type": "PosLonLat", "unit": ["Scalar", "Deg"]})", &centre, "",
         "In Unit::getUnitFromName : Unknown unit 'Scalar'. Possible values : "},
        {R"({"type": "PosLonLat", "unit": ["Deg", "Day"]})", &centre, "", "Unit Day is not in the list " + angles},
        {R"({"type": "PosAzEl", "unit": ["Km", "DMS180"]})", &centre, "", "Unit Km is not in the list " + angles},
        {R"({"type": "PosAzEl", "unit": ["Km", "AU"]})", &centre, "", "Unit AU is not in the list " + angles},
        {R"({"type": "PosHaDec", "origin": "ZeroMeridian", "unit": ["HMS24", "Km"]})", &fixed, "",
         "Unit Km is not in the list " + angles},
        {R"({"type": "PosCartesian", "unit": ["Deg", "Deg", "Deg"]})", &centre, "", "Unit Deg is not in the list Km, AU, TenMm"},
        {R"({"type": "PosCartesian", "unit": ["TenMm", "TenMm", "TenMm"]})", &centre, "Unknown unit 'TenMm'. Possible values : ", ""},
        {R"({"type": "PosCartesian", "unit": ["TenMm", "TenMm", "TenMm"], "format": ["%8.3fN", "%8.3fN", "%8.3fN"]})",
         &centre, "", ""},
    };
    const tablegenerator::BoundDates bounds{kDate, kDate};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        std::shared_ptr<tablegenerator::OutputBase> output;
        const std::string reading = messageOf([&] { output = readOutput(c.element); });
        EXPECT_EQ(reading.substr(0, c.reading.size()), c.reading);
        EXPECT_EQ(reading.empty(), c.reading.empty());
        if (!reading.empty())
            continue;
        // With one date and with none (the sample cell converts the same way).
        for (const std::vector<JulianDay<double, TT>>& dates : {std::vector{kDate}, std::vector<JulianDay<double, TT>>{}}) {
            VectorResultComputation result;
            const std::string computing = messageOf([&] {
                output->vcomputeobs(engine(), dates, bounds, Place(NaifIdBody(499)), *c.observer, modelsOf(engine()),
                                    result);
            });
            EXPECT_EQ(computing.substr(0, c.computing.size()), c.computing) << dates.size();
            EXPECT_EQ(computing.empty(), c.computing.empty()) << dates.size();
            EXPECT_EQ(result.columns.size(), computing.empty() ? 1u : 0u);
        }
    }
    // "TenMm" distances are ten-thousands of kilometres.
    VectorResultComputation km, tenMm;
    readOutput(R"({"type": "PosCartesian"})")
        ->vcomputeobs(engine(), {kDate}, bounds, Place(NaifIdBody(499)), centre, modelsOf(engine()), km);
    readOutput(R"({"type": "PosCartesian", "unit": ["TenMm", "TenMm", "TenMm"], "format": ["%8.3fN", "%8.3fN", "%8.3fN"]})")
        ->vcomputeobs(engine(), {kDate}, bounds, Place(NaifIdBody(499)), centre, modelsOf(engine()), tenMm);
    const auto& a = std::get<Pos<double>::Cartesian>(std::get<Pos<double>>(km.columns.at(0).cells.at(0)).getPos());
    const auto& b = std::get<Pos<double>::Cartesian>(std::get<Pos<double>>(tenMm.columns.at(0).cells.at(0)).getPos());
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(b.vector()[k] * 1e4, a.vector()[k]);
}

} // namespace
} // namespace ambrix::test
