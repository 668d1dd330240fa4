// The Earth orientation models with the C04 Earth orientation parameters
// against ERFA: the terrestrial matrix with pole and offsets, each flag alone,
// dates outside the table, the body check, configuration, the memoised values
// against those of a thread with empty memos; and the azimuth and
// elevation of a fixed BCRF direction for a place given by its MPC code
// through BCRF to LocalCelestiodeticENU against ERFA's hd2ae.
#include "models/orientationbodyearthiau.h"

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/observatorycodeprovider.h"
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"
#include "framesupport.h"
#include "readerof.h"
#include "seriesroad.h"
#include "shareddata.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace ambrix {
namespace {

using test::readerOf;
using test::savedConfigOf;

using test::c04Row;
using test::DateCase;
using test::runtimeErrorOf;

// Radians in one arcsecond, pi / 648000. The rows give the pole and offsets in arcseconds while
// ERFA and the models work in radians, so each comparison multiplies by this first.
constexpr double arcsec = 4.84813681109536e-6;

std::string dataPath(const std::string& relative) { return std::string(AMBRIX_SHARED_DATA_DIR) + "/" + relative; }

// An engine holding the C04 EOP and the MPC excerpt, the three Earth models
// with both corrections, and the time models.
std::string engineConfig(const char* flags)
{
    // The flags text is pasted in unchanged as the whole configuration of each of the three Earth
    // models, so it must be a complete JSON object such as {"polarMotion": true}. The UT1mTT value
    // must agree with test::UT1mTTConstant, from which the ERFA side takes its UT1 dates; changing
    // one alone turns the Earth by a different angle on the two sides.
    return R"({"data": {"eopprovider": {"fileSolution": ")" + dataPath("eop/eopc04_IAU2000.62-now") +
           R"(", "filePrediction": "", "interpolationPoints": 4, "interpolationMethod": "Lagrange"},
                        "observatorycodeprovider": {"file": ")" +
           dataPath("observatories/mpc_obscodes_excerpt.json") + R"(", "format": "MPCjson"}},
               "OrientationBody-Earth-IAU2000A": )" + flags + R"(,
               "OrientationBody-Earth-IAU2000B": )" + flags + R"(,
               "OrientationBody-Earth-IAU2006A": )" + flags + R"(,
               "TimeScale-GeocentricTTmTDB-SOFA": {},
               "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184}})";
}

// One engine is loaded per test suite and shared by its tests, so the data files are not read
// again for each test. The pointer is static and EarthModelsRoad inherits it; this works because
// GoogleTest runs one suite to its end, with its teardown, before it sets up the next. Tests that
// need other flags build an engine of their own and leave this one as it is.
class EarthModels : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        engine = new Ambrix();
        engine->loadConfig(readerOf(engineConfig(R"({"polarMotion": true, "celestialPoleOffset": true})")));
    }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }

    // Joins the orientation model under test with the two time models it needs: a TDB date goes to
    // TT for the pole and the offsets, then to UT1 for the Earth rotation angle. The names must be
    // keys of the configuration loaded in SetUpTestSuite.
    static AppliedModel applied(const std::string& earthModel)
    {
        return AppliedModel(engine->getModels(
            {earthModel, "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
    }

    static inline Ambrix* engine = nullptr;
};

// One Earth model and its ERFA counterpart. The is2006 flag chooses both the way the pole is found
// and the series for s in erfaTerrestrial.
struct Variant {
    const char* model;
    bool is2006;
    void (*pnm)(double, double, double[3][3]);
};
// The order matters: later tests take variants[0] as IAU 2000A and variants[2] as IAU 2006A.
const Variant variants[] = {
    {"OrientationBody-Earth-IAU2000A", false, eraPnm00a},
    {"OrientationBody-Earth-IAU2000B", false, eraPnm00b},
    {"OrientationBody-Earth-IAU2006A", true, eraPnm06a},
};

// c2tcio(c2ixys(X + dX, Y + dY, s), era00, pom00(xp, yp, sp00)), all in arcseconds in, radians used.
void erfaTerrestrial(const Variant& v, double tt1, double tt2, double ut1, double ut2, double x, double y, double dX,
                     double dY, double rc2t[3][3])
{
    double X, Y;
    // The 2006 pole comes straight from the X, Y series. The 2000 models have no such call here,
    // so their bias-precession-nutation matrix is formed first and the pole read from its bottom
    // row.
    if (v.is2006) {
        eraXy06(tt1, tt2, &X, &Y);
    } else {
        double rbpn[3][3];
        v.pnm(tt1, tt2, rbpn);
        eraBpn2xy(rbpn, &X, &Y);
    }
    // The offsets must be added before s is computed, because s depends on X and Y: the ERFA
    // routines evaluate a series for s + XY/2 and then take XY/2 away. Adding them later would
    // pair the corrected pole with the s of the uncorrected one.
    X += dX * arcsec;
    Y += dY * arcsec;
    const double s = v.is2006 ? eraS06(tt1, tt2, X, Y) : eraS00(tt1, tt2, X, Y);
    double rc2i[3][3], rpom[3][3];
    eraC2ixys(X, Y, s, rc2i);
    // The pole coordinates go in as radians together with the small angle s' from eraSp00. With x
    // and y zero this matrix is still not quite the identity, because s' remains.
    eraPom00(x * arcsec, y * arcsec, eraSp00(tt1, tt2), rpom);
    // ERFA applies the celestial matrix first, then the rotation by the Earth rotation angle, then
    // polar motion. The first depends on TT and the angle on UT1, hence the two pairs of dates.
    eraC2tcio(rc2i, eraEra00(ut1, ut2), rpom, rc2t);
}

// Tests pick rows by position as well as looping over them: rows[1] in the table-edge test and
// rows[2] in the one without corrections. A new row is best added at the end.
const DateCase rows[] = {
    c04Row("C04 1989-05-19", 1989, 5, 19, -0.3283945, 0.154695, 0.456220, 0.000053, -0.000543),
    c04Row("C04 2003-01-26", 2003, 1, 26, -0.3045163, -0.136860, 0.247191, -0.000056, 0.000082),
    c04Row("C04 2016-10-04", 2016, 10, 4, -0.2827870, 0.229599, 0.326157, 0.000148, 0.000071),
};

// The TDB date of a row's TT date (SOFA model).
JulianDay<double, TDB> tdbOf(const DateCase& c)
{
    return convertTimeScale(JulianDay<double, TT>({c.tt1, c.tt2}, TT()), TDB(), GeocentricTTmTDB_SOFA());
}

// The TT and UT1 dates at which the model works from that TDB date (back to TT,
// then UT1 = TT - 69.184 s): ERFA gets the same two-part dates, because its
// ERA alone moves by 1.4e-14 rad for two units in the last place of a date.
struct ModelDates {
    double tt1, tt2, ut1, ut2;
};
ModelDates modelDates(const DateCase& c)
{
    // The TDB date is taken back to TT rather than using c.tt1 and c.tt2 directly, since the round
    // trip may change the last bits. UT1 then lies 69.184 / 86400, about 0.0008007 day, before TT.
    const JulianDay<double, TT> t = convertTimeScale(tdbOf(c), TT(), GeocentricTTmTDB_SOFA());
    const JulianDay<double, UT1> u = convertTimeScale(t, UT1(), test::UT1mTTConstant());
    return {t.date1(), t.date2(), u.date1(), u.date2()};
}

TEST_F(EarthModels, TerrestrialMatrixWithC04PoleAndOffsets)
{
    for (const Variant& v : variants)
        for (const DateCase& c : rows) {
            const AppliedModel models = applied(v.model);
            const OrientationBody& model = models.getSafeOrientationBody();
            const MatrixMN<double, 3, 3> m =
                model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tdbOf(c), 399, *engine, models);
            // The reference is computed at the dates the model itself reaches, so that the 1e-14
            // bound measures the matrices and not the rounding of the time conversions.
            const ModelDates d = modelDates(c);
            double rc2t[3][3];
            erfaTerrestrial(v, d.tt1, d.tt2, d.ut1, d.ut2, c.x, c.y, c.dX, c.dY, rc2t);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(m(i, j), rc2t[i][j], 1e-14) << v.model << " " << c.name;
            // The inverse of a rotation is its transpose, and here the two directions must agree
            // exactly, not just within a tolerance.
            EXPECT_EQ(model.computeCoordinateTransformationMatrix(BodyFixed{}, BCRF{}, tdbOf(c), 399, *engine, models),
                      transpose(m));

            // The long double date is built from the two double parts, so both precisions are
            // asked for the same instant and differ only in their arithmetic.
            const JulianDay<long double, TDB> tauL({tdbOf(c).date1(), tdbOf(c).date2()}, TDB());
            const MatrixMN<long double, 3, 3> ml =
                model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tauL, 399, *engine, models);
            // The double ERA carries up to 1.4e-14 rad of rounding.
            test::expectMatrixNear(ml, convertMatrix<long double>(m), 2e-14, v.model);

            // The CIP carries the offsets.
            const OrientationBodyEarth& earth = models.getSafeOrientationBodyEarth();
            // Lower case is the pole with the C04 offsets, upper case the plain pole of the base
            // functions. Their difference should be the offset alone. X is of the order of 1e-3,
            // where neighbouring doubles lie about 2e-19 apart, so the subtraction cannot give the
            // offset back more closely than that bound.
            double x, y, X, Y;
            earth.computeCIP(JulianDay<double, TT>({c.tt1, c.tt2}, TT()), x, y);
            earth.getEarthFrameBaseFunctions().computeCIP(JulianDay<double, TT>({c.tt1, c.tt2}, TT()), X, Y);
            EXPECT_NEAR(x - X, c.dX * arcsec, 2e-19) << c.name;
            EXPECT_NEAR(y - Y, c.dY * arcsec, 2e-19) << c.name;
        }
}

TEST_F(EarthModels, OutsideTheTableThePlainModel)
{
    const AppliedModel models = applied("OrientationBody-Earth-IAU2006A");
    // The tests call computeEOP on the concrete 2006A type. A cast to a reference throws
    // std::bad_cast if the engine handed out another model, so a wrong type cannot go unnoticed.
    const OrientationBodyEarthIAU2006A& earth =
        dynamic_cast<const OrientationBodyEarthIAU2006A&>(models.getSafeOrientationBody());
    for (double jd : {2415020.0, 2469808.0}) { // 1900 and 2050, outside 1962-2022
        ScalarQuantity<double, Radian> xp, yp, dX, dY;
        // A date beyond the table is not an error: all four values must come back as exact zeros,
        // which leaves the plain model.
        earth.computeEOP(JulianDay<double, TT>({jd, 0.0}, TT()), xp, yp, dX, dY);
        EXPECT_EQ(xp.data(), 0.0);
        EXPECT_EQ(yp.data(), 0.0);
        EXPECT_EQ(dX.data(), 0.0);
        EXPECT_EQ(dY.data(), 0.0);
    }
    // At a row date the row's values.
    const DateCase& c = rows[1];
    ScalarQuantity<double, Radian> xp, yp, dX, dY;
    earth.computeEOP(JulianDay<double, TT>({c.tt1, c.tt2}, TT()), xp, yp, dX, dY);
    // At a table date the interpolation should return the tabulated value up to rounding. A pole
    // coordinate of 0.25 arcsec is about 1.2e-6 rad, so 1e-18 leaves room for rounding only.
    EXPECT_NEAR(xp.data(), c.x * arcsec, 1e-18);
    EXPECT_NEAR(yp.data(), c.y * arcsec, 1e-18);
    EXPECT_NEAR(dX.data(), c.dX * arcsec, 1e-18);
    EXPECT_NEAR(dY.data(), c.dY * arcsec, 1e-18);
}

// What the thread's memos give equals what a thread with empty memos computes:
// TDB dates a few units in the last place apart (several of them sharing their
// TT date, and so one matrix), the pole values and the CIP at their TT dates,
// asked in turn of two engines whose Earth models differ in their corrections.
TEST_F(EarthModels, MemoisedValuesEqualThoseOfAThreadWithEmptyMemos)
{
    // The same model type and the same dates as the shared engine, but without polar motion. A
    // memo that looked at the date alone would hand one engine's pole or matrix to the other.
    Ambrix offsetsOnly;
    offsetsOnly.loadConfig(readerOf(engineConfig(R"({"polarMotion": false, "celestialPoleOffset": true})")));
    const AppliedModel both = applied("OrientationBody-Earth-IAU2006A");
    const AppliedModel offsets(offsetsOnly.getModels(
        {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
    struct Values {
        MatrixMN<double, 3, 3> matrix;
        double xp, yp, dX, dY, x, y;
    };
    // The matrix is asked first, so the pole values and the CIP that follow are requested at a TT
    // date the thread has just worked on. That TT comes from the same time model the matrix uses,
    // which is what gives the memos a chance to answer.
    const auto valuesAt = [](Ambrix& e, const AppliedModel& models, const JulianDay<double, TDB>& tdb) {
        Values v{};
        const OrientationBodyEarthIAU2006A& earth =
            dynamic_cast<const OrientationBodyEarthIAU2006A&>(models.getSafeOrientationBody());
        v.matrix = earth.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tdb, 399, e, models);
        const JulianDay<double, TT> tt = convertTimeScale(tdb, TT(), models.getSafeGeocentricTTmTDB());
        ScalarQuantity<double, Radian> xp, yp, dX, dY;
        earth.computeEOP(tt, xp, yp, dX, dY);
        v.xp = xp.data(), v.yp = yp.data(), v.dX = dX.data(), v.dY = dY.data();
        earth.computeCIP(tt, v.x, v.y);
        return v;
    };
    // Equality is exact on purpose: a remembered value must be the very bits a new computation
    // gives. Packing the six numbers in an array compares them in one assertion.
    const auto expectSame = [](const Values& a, const Values& b, const std::string& what) {
        EXPECT_EQ(a.matrix, b.matrix) << what;
        const std::array<double, 6> va{a.xp, a.yp, a.dX, a.dY, a.x, a.y};
        const std::array<double, 6> vb{b.xp, b.yp, b.dX, b.dY, b.x, b.y};
        EXPECT_EQ(va, vb) << what;
    };
    int sharedTT = 0;
    for (const DateCase& c : rows) {
        const JulianDay<double, TDB> first = tdbOf(c);
        const JulianDay<double, TT> firstTT = convertTimeScale(first, TT(), GeocentricTTmTDB_SOFA());
        double date2 = first.date2();
        // Each pass moves the second part of the date by one unit in the last place towards 1.0; k
        // = 0 is the unmoved date. Six such neighbours are close enough for some to round to one
        // TT date.
        for (int k = 0; k < 6; ++k, date2 = std::nextafter(date2, 1.0)) {
            const JulianDay<double, TDB> tdb({first.date1(), date2}, TDB());
            // The unmoved date is left out of the count, since it would match itself trivially.
            if (k > 0 && convertTimeScale(tdb, TT(), GeocentricTTmTDB_SOFA()).data() == firstTT.data())
                ++sharedTT;
            // The two engines alternate at every date, so each request follows one made of the
            // other engine at the same or a neighbouring date.
            for (int e = 0; e < 2; ++e) {
                Ambrix& engineOf = e == 0 ? *engine : offsetsOnly;
                const AppliedModel& models = e == 0 ? both : offsets;
                const Values memoised = valuesAt(engineOf, models, tdb);
                Values fresh{};
                // A new thread begins with its own empty thread-local memos. The join comes before
                // fresh is read, which also keeps the variables captured by reference alive while
                // the thread runs.
                std::thread([&] { fresh = valuesAt(engineOf, models, tdb); }).join();
                expectSame(memoised, fresh, std::string(c.name) + " +" + std::to_string(k) + " ulp, engine " + std::to_string(e));
            }
        }
    }
    // Without this check the test could pass without ever having tried the case of two TDB dates
    // that share one TT date.
    EXPECT_GT(sharedTT, 0) << "no TDB dates of one TT date were tried";
}

// On the exact road (the CIP bit for bit xy06 without offsets) and on the
// segments (within 3e-16 rad of it).
class EarthModelsRoad : public EarthModels, public ::testing::WithParamInterface<bool> {
protected:
    // The scope object is made before the test body and destroyed after it, so the chosen road
    // lasts for one test. The shared engine is loaded earlier, in SetUpTestSuite, outside any such
    // scope.
    void SetUp() override { road = std::make_unique<testing::SeriesRoadScope>(GetParam()); }
    void TearDown() override { road.reset(); }
    std::unique_ptr<testing::SeriesRoadScope> road;
};
AMBRIX_SERIES_ROAD_SUITE(EarthModelsRoad);

TEST_P(EarthModelsRoad, EachCorrectionAlone)
{
    // A true parameter means the segments, which may differ from the series by 3e-16 rad; false
    // means the exact road, where no difference at all is allowed.
    const double bound = GetParam() ? 3e-16 : 0.0;
    for (const char* flags : {R"({"polarMotion": true})", R"({"celestialPoleOffset": true})"}) {
        Ambrix alone;
        alone.loadConfig(readerOf(engineConfig(flags)));
        const AppliedModel models(alone.getModels(
            {"OrientationBody-Earth-IAU2006A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
        // The search is case-sensitive: "polar" occurs in polarMotion but not in
        // celestialPoleOffset, which has only "Pole".
        const bool pole = std::string(flags).find("polar") != std::string::npos;
        const Variant& v = variants[2];
        for (const DateCase& c : rows) {
            const MatrixMN<double, 3, 3> m = models.getSafeOrientationBody().computeCoordinateTransformationMatrix(
                BCRF{}, BodyFixed{}, tdbOf(c), 399, alone, models);
            const ModelDates d = modelDates(c);
            double rc2t[3][3];
            // The correction that is switched off enters the reference as zero. A model that
            // applied both, or the wrong one, would miss the 1e-14 bound by far.
            erfaTerrestrial(v, d.tt1, d.tt2, d.ut1, d.ut2, pole ? c.x : 0.0, pole ? c.y : 0.0, pole ? 0.0 : c.dX,
                            pole ? 0.0 : c.dY, rc2t);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    EXPECT_NEAR(m(i, j), rc2t[i][j], 1e-14) << flags << " " << c.name;
            double x, y, X, Y;
            const JulianDay<double, TT> t({c.tt1, c.tt2}, TT());
            models.getSafeOrientationBodyEarth().computeCIP(t, x, y);
            eraXy06(c.tt1, c.tt2, &X, &Y);
            // The comparison with pole tests both directions. With polar motion alone the CIP must
            // stay within the bound of the plain series, since polar motion does not move it. With
            // the offsets alone it must leave the bound in at least one coordinate: 0.0001 arcsec
            // is about 4.8e-10 rad, over a million times 3e-16.
            EXPECT_EQ(std::fabs(x - X) <= bound && std::fabs(y - Y) <= bound, pole) << flags;
        }
    }
}

TEST(EarthModel, WithoutCorrectionsNoEopProviderIsNeeded)
{
    Ambrix engine;
    // The data section is empty and neither flag is given, so both the loading and the matrix must
    // manage without Earth orientation data.
    engine.loadConfig(readerOf(R"({"data": {}, "OrientationBody-Earth-IAU2000A": {},
                                   "TimeScale-GeocentricTTmTDB-SOFA": {},
                                   "TimeScale-UT1mTT-FixedDifference": {"UT1mTT": -69.184}})"));
    const AppliedModel models(engine.getModels(
        {"OrientationBody-Earth-IAU2000A", "TimeScale-GeocentricTTmTDB-SOFA", "TimeScale-UT1mTT-FixedDifference"}));
    const DateCase& c = rows[2];
    const MatrixMN<double, 3, 3> m = models.getSafeOrientationBody().computeCoordinateTransformationMatrix(
        BCRF{}, BodyFixed{}, tdbOf(c), 399, engine, models);
    const ModelDates d = modelDates(c);
    double rc2t[3][3];
    erfaTerrestrial(variants[0], d.tt1, d.tt2, d.ut1, d.ut2, 0, 0, 0, 0, rc2t);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m(i, j), rc2t[i][j], 1e-14);
}

TEST(EarthModel, Refusals)
{
    // A correction without an EOP provider.
    for (const char* flags : {R"({"polarMotion": true})", R"({"celestialPoleOffset": true})"}) {
        Ambrix engine;
        // The error has to come from loadConfig itself, not from the first matrix asked for later.
        // The text is compared in full, including its two spaces.
        EXPECT_EQ(runtimeErrorOf([&] {
                      engine.loadConfig(readerOf(std::string(R"({"data": {}, "OrientationBody-Earth-IAU2006A": )") +
                                                 flags + "}"));
                  }),
                  "No available provider  (DataManager::getProvider)")
            << flags;
    }
    // Another body than the Earth, whatever the models.
    Ambrix engine;
    OrientationBodyEarthIAU2006A model;
    const AppliedModel models = test::appliedWith(nullptr);
    const JulianDay<double, TDB> tau({2451545.0, 0.0}, TDB());
    // The codes are NAIF numbers: 301 is the Moon, 10 the Sun and 399 the Earth.
    EXPECT_EQ(runtimeErrorOf([&] { model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tau, 301, engine, models); }),
              "OrientationBody-Earth-IAU... should be associated only to the body 399");
    // The AppliedModel is empty here, yet the complaint is about the body, so the body must be
    // checked before the time models are looked up.
    EXPECT_EQ(runtimeErrorOf([&] { model.computeCoordinateTransformationMatrix(BodyFixed{}, BCRF{}, tau, 10, engine, AppliedModel()); }),
              "OrientationBody-Earth-IAU... should be associated only to the body 399");
    // The time models are asked in turn.
    EXPECT_EQ(runtimeErrorOf([&] { model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tau, 399, engine, AppliedModel()); }),
              "A TimeScale-GeocentricTTmTDB model should be provided.");
    EXPECT_EQ(runtimeErrorOf([&] {
                  model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tau, 399, engine,
                                                              test::appliedWith(nullptr, true, false));
              }),
              "A TimeScale-UT1mTT model should be provided.");
    EXPECT_EQ(model.getOrientationBodyEarth(), &model);
}

// Each model hands out the base functions of its own family (the frame
// transformations reach them through the model): their pole is ERFA's of that
// family, which differ among themselves by milliarcseconds.
TEST(EarthModel, BaseFunctionsOfItsOwnFamily)
{
    // A date about 22 years after J2000.
    const double tt1 = 2451545.0, tt2 = 8123.25;
    // Adapts an ERFA matrix routine to the signature of the 2006 lambda below, so expectPole can
    // treat both alike. The inner lambda copies pnm because it outlives this call.
    const auto pnmPole = [](void (*pnm)(double, double, double[3][3])) {
        return [pnm](double d1, double d2, double& x, double& y) {
            double rbpn[3][3];
            pnm(d1, d2, rbpn);
            eraBpn2xy(rbpn, &x, &y);
        };
    };
    const auto expectPole = [&](const OrientationBodyEarth& model, const auto& erfaPole, const char* name) {
        double x = 0, y = 0, ex = 0, ey = 0;
        model.getEarthFrameBaseFunctions().computeCIP(JulianDay<double, TT>({tt1, tt2}, TT()), x, y);
        erfaPole(tt1, tt2, ex, ey);
        // One milliarcsecond is about 4.8e-9 rad, millions of times this bound, so base functions
        // of the wrong family cannot pass.
        EXPECT_NEAR(x, ex, 1e-15) << name;
        EXPECT_NEAR(y, ey, 1e-15) << name;
    };
    expectPole(OrientationBodyEarthIAU2000A(), pnmPole(eraPnm00a), "IAU 2000A");
    expectPole(OrientationBodyEarthIAU2000B(), pnmPole(eraPnm00b), "IAU 2000B");
    expectPole(OrientationBodyEarthIAU2006A(), [](double d1, double d2, double& x, double& y) { eraXy06(d1, d2, &x, &y); },
               "IAU 2006A");
}

TEST(EarthModel, Configuration)
{
    struct Case {
        const char* json;
        bool polarMotion, celestialPoleOffset;
    };
    const Case cases[] = {
        {"{}", false, false},
        {R"({"polarMotion": true})", true, false},
        {R"({"celestialPoleOffset": true})", false, true},
        {R"({"polarMotion": true, "celestialPoleOffset": true})", true, true},
    };
    for (const Case& c : cases) {
        OrientationBodyEarthIAU2000B model;
        ConfigReader reader = readerOf(c.json);
        model.loadConfig(reader);
        EXPECT_EQ(model.getConfigData().polarMotion, c.polarMotion) << c.json;
        EXPECT_EQ(model.getConfigData().celestialPoleOffset, c.celestialPoleOffset) << c.json;
        // Saving and reading back must preserve both flags, including those the input left out and
        // that took their default of false.
        ConfigReader back = savedConfigOf(model);
        // Both start as the opposite of the expected value, so the check fails if the read leaves
        // them untouched.
        bool pm = !c.polarMotion, cpo = !c.celestialPoleOffset;
        back.get("polarMotion", pm, "celestialPoleOffset", cpo);
        EXPECT_EQ(pm, c.polarMotion);
        EXPECT_EQ(cpo, c.celestialPoleOffset);
    }
    OrientationBodyEarthIAU2000B model;
    // A number is not taken as a boolean, even 1, and the message names the key and the value at
    // fault.
    ConfigReader bad = readerOf(R"({"polarMotion": 1})");
    EXPECT_EQ(runtimeErrorOf([&] { model.loadConfig(bad); }),
              "invalid type in the Json (should be: bool)\n key = polarMotion, value = 1\n");
}

// ---- azimuth and elevation at an observatory ----

TEST_F(EarthModels, AzimuthElevationAtAnObservatoryAgainstErfa)
{
    const ObservatoryCodeProvider& codes = engine->getDataManager().getProvider<ObservatoryCodeProvider>();
    // A unit vector: 0.1296 + 0.2304 + 0.64 = 1. It is fixed in BCRF, so only the Earth's
    // orientation and the place change the angles.
    const VectorND<double, 3> direction{{0.36, -0.48, 0.8}};
    for (const char* code : {"000", "005", "010"})
        for (const DateCase& c : rows) {
            const AppliedModel models = applied("OrientationBody-Earth-IAU2006A");
            const Observer observer(ObservatoryCode{code}, LocalCelestiodeticENU{});
            const JulianDay<double, TT> t({c.tt1, c.tt2}, TT());
            const MatrixMN<double, 3, 3> m = engine->getCoordinateTransformationMatrix(t, BCRF{}, observer, models);
            const VectorND<double, 3> enu = m * direction;
            // The components are east, north and up, so atan2(east, north) counts azimuth from
            // north through east. It returns negative angles for the western half: a direction due
            // west gives -90 degrees, which the step below turns into 270, the range eraHd2ae
            // uses.
            double az = std::atan2(enu.x(), enu.y());
            if (az < 0)
                az += 2 * M_PI;
            // Using the horizontal length with atan2 keeps the precision near the zenith, where an
            // arcsine of the up component would lose digits.
            const double el = std::atan2(enu.z(), std::hypot(enu.x(), enu.y()));

            // ERFA: the terrestrial direction, its hour angle and declination at
            // the observatory's geodetic longitude, then hd2ae at its geodetic latitude.
            double rc2t[3][3], p[3] = {direction.x(), direction.y(), direction.z()}, q[3];
            // UT1 is formed here by adding the constant to the second part of TT, without the TDB
            // round trip of modelDates. The last-bit differences this leaves are far below the
            // 1e-12 bound used here.
            erfaTerrestrial(variants[2], c.tt1, c.tt2, c.tt1, c.tt2 + test::UT1mTTConstant::seconds / 86400.0, c.x,
                            c.y, c.dX, c.dY, rc2t);
            eraRxp(rc2t, p, q);
            double lonT, dec;
            eraC2s(q, &lonT, &dec);
            // The place comes from the same provider the engine holds, so both sides start from
            // the same coordinates and the test compares the frames and angles, not the catalogue.
            const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance> place = codes.getPosition<double>(code);
            const double lon = std::get<0>(place.getLongitude().getValue());
            const double lat = std::get<0>(place.getLatitude().getValue());
            double erfaAz, erfaEl;
            // Hour angle counts westwards, so it is the place's east longitude minus that of the
            // direction. For a place at 10 degrees and a direction at 40 it is -30 degrees: the
            // direction is still east of the meridian. No reduction to one turn is needed, since
            // only its sine and cosine matter.
            eraHd2ae(lon - lonT, dec, lat, &erfaAz, &erfaEl);
            // The remainder folds the difference into half a turn either way, so azimuths just on
            // either side of north, such as 1e-13 and 2 pi - 1e-13, count as close.
            EXPECT_NEAR(std::remainder(az - erfaAz, 2 * M_PI), 0.0, 1e-12) << code << " " << c.name;
            EXPECT_NEAR(el - erfaEl, 0.0, 1e-12) << code << " " << c.name;
        }
}

} // namespace
} // namespace ambrix
