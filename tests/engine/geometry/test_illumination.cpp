// Phase, illuminated fraction, apparent radii, position angles and terminator
// distances: the geocentric phase of the Moon, Venus and Mars and the Moon-Sun
// elongation over 2020 against Skyfield's vectors; the north-pole position
// angles of Mars and Saturn against eraPas with the IAU poles of pck00010;
// the ring axes against the ring tilt from Saturn's IAU pole.
#include "geometrysupport.h"

#include "base/exceptions.h"
#include "engine/subsolarpointmodel.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ambrix::test {
namespace {

// One reference date. jd1 and jd2 are the two parts of a TT Julian date; the phases of the Moon,
// Venus and Mars and the Moon-Sun elongation are in radians, and moonDistance is in kilometres.
// The rows are filled by position, so the order of the members must follow the columns of the
// included table.
struct IlluminationRow {
    double jd1, jd2, moon, venus, mars, elongation, moonDistance;
};
// Shared by the first two tests: one reads every row, the other every fifth. Its length is checked
// in the first.
const IlluminationRow kIllumination[] = {
#include "reference/illuminationreference.inc"
};

using Dates = std::vector<JulianDay<double, TT>>;

// The tests share one engine and differ in where their expected values come from: the table above,
// ERFA routines fed with the engine's own positions, or exact values and messages for edge cases.
// Most expected angles are thus rebuilt along a path separate from the query under test.
class Illumination : public SuiteEngine<makeGeometryEngine> {};

// Compares the radian results with the table row by row, then uses one row to tie the degree
// results to the radian ones.
TEST_F(Illumination, PhaseFractionAndElongationOver2020AgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    struct Target {
        int code;
        // A pointer to the column of the table that holds this body's phase, so that one loop
        // serves the three bodies.
        double IlluminationRow::*phase;
    };
    const Target targets[] = {{301, &IlluminationRow::moon}, {299, &IlluminationRow::venus},
                              {499, &IlluminationRow::mars}};
    double worstPhase = 0, worstElongation = 0;
    for (const IlluminationRow& row : kIllumination) {
        const JulianDay<double, TT> t = tt(row.jd1, row.jd2);
        for (const Target& target : targets) {
            // Reads the column chosen by the target from the current row.
            const double expected = row.*target.phase;
            const double phase = engine->getPhase(t, NaifIdBody(target.code), geocentre, Radian(), models).data();
            EXPECT_NEAR(phase, expected, 1 * kMas) << target.code << " " << row.jd1;
            worstPhase = std::max(worstPhase, std::fabs(phase - expected));
            // The lit fraction of the disk is (1 + cos i) / 2 for phase i: 1 at 0 degrees, 0.75 at
            // 60, 0.5 at 90. Its slope is at most 1/2, so the 1 mas allowed on the phase, 4.85e-9
            // rad, is worth at most 2.4e-9 here, just inside the tolerance of 3e-9.
            EXPECT_NEAR(engine->getIlluminatedFraction(t, NaifIdBody(target.code), geocentre, models),
                        (1 + std::cos(expected)) / 2, 3e-9)
                << target.code << " " << row.jd1;
        }
        const double elongation =
            engine->getElongation(t, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre, Radian(), models)
                .data();
        // The elongation is held to the same 1 mas as the phases.
        EXPECT_NEAR(elongation, row.elongation, 1 * kMas) << row.jd1;
        worstElongation = std::max(worstElongation, std::fabs(elongation - row.elongation));
    }
    // Guards against a truncated table, which would make the loop above pass with fewer
    // comparisons. 2020 was a leap year, hence 366 rows.
    EXPECT_EQ(std::size(kIllumination), 366u);
    RecordProperty("worstPhaseMas", formatted(worstPhase / kMas));
    RecordProperty("worstElongationMas", formatted(worstElongation / kMas));

    // The degree forms.
    const JulianDay<double, TT> t = tt(kIllumination[10].jd1, kIllumination[10].jd2);
    // The degree result must equal the radian result times the constant to the last bit, so the
    // comparison is exact. A conversion written otherwise, say a multiplication by 180 followed by
    // a division by pi, could round differently and fail.
    const double rad = engine->getPhase(t, NaifIdBody(499), geocentre, Radian(), models).data();
    EXPECT_EQ(engine->getPhase(t, NaifIdBody(499), geocentre, DegreeRaw<7>(), models).data(),
              rad * 57.29577951308232);
    const double e = engine->getElongation(t, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre, Radian(), models)
                         .data();
    EXPECT_EQ(engine->getElongation(t, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre, DegreeRaw<7>(), models)
                  .data(),
              e * 57.29577951308232);
    // The other degree type must give the same number for this elongation, and stay at or above 0
    // and below 360.
    const double e360 =
        engine->getElongation(t, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre, DegreeRaw<8>(), models)
            .data();
    EXPECT_EQ(e360, e * 57.29577951308232);
    EXPECT_GE(e360, 0.0);
    EXPECT_LT(e360, 360.0);
}

// Rebuilds the Moon's radius from the table's distance and both terminator distances from the
// table's phase, so no expected value here comes from another engine query, apart from the exact
// comparisons between axes and call forms.
TEST_F(Illumination, ApparentRadiusAndTerminatorDistancesOfTheMoon)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    Dates dates;
    // Takes every fifth row, 74 of the 366. The loop below relies on this step to find the row of
    // date k again.
    for (std::size_t k = 0; k < std::size(kIllumination); k += 5)
        dates.push_back(tt(kIllumination[k].jd1, kIllumination[k].jd2));
    const auto radii = engine->getAppAngularRadius(dates, Place(NaifIdBody(301)), geocentre, Radian(),
                                                   Axis::Equatorial, models);
    const auto polar =
        engine->getAppAngularRadius(dates, Place(NaifIdBody(301)), geocentre, Radian(), Axis::Polar, models);
    const auto toTerminator =
        engine->getAppAngularDistanceFromCenterToTerminator(dates, NaifIdBody(301), geocentre, Radian(), models);
    const auto toDarkLimb =
        engine->getAppAngularDistanceFromTerminatorToDarkLimb(dates, NaifIdBody(301), geocentre, Radian(), models);
    ASSERT_EQ(radii.size(), dates.size());
    for (std::size_t k = 0; k < dates.size(); ++k) {
        // Must use the same step as the loop that filled the dates: date 3 is row 15.
        const IlluminationRow& row = kIllumination[5 * k];
        // The angle under which a sphere's radius is seen is asin(R / d), with d measured to the
        // centre. For 1737.4 km at 384400 km this is 0.00452 rad, about 15.5 arcminutes.
        const double r = std::asin(1737.4 / row.moonDistance);
        EXPECT_NEAR(radii[k].data(), r, 1e-12) << row.jd1;
        EXPECT_EQ(polar[k].data(), radii[k].data()); // a sphere in pck00010
        // The one-date form must repeat the list result exactly, not just within a tolerance.
        EXPECT_EQ(engine->getAppAngularRadius(dates[k], Place(NaifIdBody(301)), geocentre, Radian(), Axis::Equatorial,
                                              models)
                      .data(),
                  radii[k].data());
        // With c = cos i, the terminator crosses the disk at r |c| from the centre and lies r (1 -
        // c) from the dark limb. At phase 60 degrees both are 0.5 r; at 120 degrees they are 0.5 r
        // and 1.5 r, since the terminator has passed the centre. The first distance has no sign,
        // hence the absolute value.
        const double c = std::cos(row.moon);
        EXPECT_NEAR(toTerminator[k].data(), r * std::fabs(c), 1e-11) << row.jd1;
        EXPECT_NEAR(toDarkLimb[k].data(), r * (1 - c), 1e-11) << row.jd1;
        // Together they span the disk from the bright limb to the dark one.
        EXPECT_LE(toTerminator[k].data(), r * (1 + 1e-12));
        // The largest value is the full diameter, when the phase reaches 180 degrees and c is -1.
        // The factor 1e-12 leaves room for rounding.
        EXPECT_LE(toDarkLimb[k].data(), 2 * r * (1 + 1e-12));
    }
}

// Covers the Sun as target, the Sun as observer, an observer on the ground, a missing light-time
// model and an empty list.
TEST_F(Illumination, PhaseEdgeCases)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction});
    const JulianDay<double, TT> t = tt(2459000.0, 0.25);
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // Of the Sun: kind 6 from every query built on the phase.
    const std::function<void()> sunCalls[] = {
        [&] { engine->getPhase(t, NaifIdBody(10), geocentre, Radian(), models); },
        [&] { engine->getIlluminatedFraction(t, NaifIdBody(10), geocentre, models); },
        [&] { engine->getPhase(Dates{t}, NaifIdBody(10), geocentre, Radian(), models); },
        [&] { engine->getAppAngularDistanceFromCenterToTerminator(Dates{t}, NaifIdBody(10), geocentre, Radian(), models); },
        [&] { engine->getAppAngularDistanceFromTerminatorToDarkLimb(Dates{t}, NaifIdBody(10), geocentre, Radian(), models); },
    };
    // Each call is tried separately, so that one which does not throw is reported by its index and
    // the rest still run.
    for (std::size_t k = 0; k < std::size(sunCalls); ++k) {
        try {
            sunCalls[k]();
            ADD_FAILURE() << "no exception " << k;
        } catch (const RuntimeError& error) {
            // Both the kind and the text are fixed, since callers may depend on either.
            EXPECT_EQ(error.kind(), RuntimeError::PhaseOfTheSun) << k;
            EXPECT_STREQ(error.what(), "Phase of the Sun is not computable") << k;
        }
    }
    // Seen from the Sun: full phase.
    const Observer sun(NaifIdBody(10), Frame(BCRF{}));
    // Observer and Sun are the same point, so the two directions from Mars coincide. The phase
    // must be exactly 0 and the fraction exactly (1 + 1) / 2 = 1, with no rounding left over.
    EXPECT_EQ(engine->getPhase(t, NaifIdBody(499), sun, Radian(), models).data(), 0.0);
    EXPECT_EQ(engine->getIlluminatedFraction(t, NaifIdBody(499), sun, models), 1.0);
    // A surface observer is moved to its body's centre, whatever its frame.
    const Observer site(Place(ObservatoryCode{"005"}), Frame(LocalCelestiodeticENU{}));
    // The comparison is exact although the site has a horizon frame and the models include
    // refraction: neither may leave a trace in the phase.
    EXPECT_EQ(engine->getPhase(t, NaifIdBody(301), site, Radian(), models).data(),
              engine->getPhase(t, NaifIdBody(301), geocentre, Radian(), models).data());
    // Without a light-time model the phase is geometric at t.
    const AppliedModel geometric = geometryModels(*engine);
    // Venus is seen where it was when the light left it, so the two phases must differ, which
    // shows that the model is used. The difference must also stay below 1e-3 rad, about 0.06
    // degrees.
    const double withLight = engine->getPhase(t, NaifIdBody(299), geocentre, Radian(), geometryModels(*engine, {kLightTime})).data();
    const double without = engine->getPhase(t, NaifIdBody(299), geocentre, Radian(), geometric).data();
    EXPECT_NE(withLight, without);
    EXPECT_NEAR(withLight, without, 1e-3);
    // The target is the Sun, yet an empty list gives an empty result: the refusal is tied to
    // computing a date, not to checking the arguments.
    EXPECT_TRUE(engine->getPhase(Dates{}, NaifIdBody(10), geocentre, Radian(), models).empty());
}

// Where the geometry defines no direction or angle, the queries answer NaN instead of throwing or
// returning a plausible number.
TEST_F(Illumination, DegenerateGeometryGivesNaN)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, "SubObserverPoint-Center", "SubSolarPoint-Center"});
    const JulianDay<double, TT> t = tt(2455000.0, 0.25);
    // An observer at the centre of the target itself.
    const Observer mars(NaifIdBody(499), Frame(BCRF{}));
    // Observer and target coincide in all these cases, so the vector from one to the other has no
    // direction and the distance is zero. The calls are stored as functions and run in the loop
    // below, which names the one that fails.
    const struct {
        const char* name;
        std::function<double()> value;
    } cases[] = {
        {"phase", [&] { return engine->getPhase(t, NaifIdBody(499), mars, Radian(), models).data(); }},
        {"illuminated fraction", [&] { return engine->getIlluminatedFraction(t, NaifIdBody(499), mars, models); }},
        {"elongation",
         [&] { return engine->getElongation(t, Place(NaifIdBody(499)), Place(NaifIdBody(10)), mars, Radian(), models).data(); }},
        {"north pole",
         [&] { return engine->getNorthPolePositionAngle(Dates{t}, NaifIdBody(499), mars, Radian(), models)[0].data(); }},
        {"sub-solar position angle",
         [&] { return engine->getSubSolarPointPositionAngle(t, NaifIdBody(499), mars, Radian(), models).data(); }},
        {"defect",
         [&] { return engine->getDefectIlluminationPositionAngle(Dates{t}, NaifIdBody(499), mars, Radian(), models)[0].data(); }},
        {"apparent radius",
         [&] { return engine->getAppAngularRadius(t, Place(NaifIdBody(499)), mars, Radian(), Axis::Equatorial, models).data(); }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::isnan(c.value())) << c.name;
    // Closer than the radius: asin of more than 1.
    const Observer phobosLike(Place(Pos<double>(PosCartesian<double, Km>(3000.0, 0.0, 0.0), Frame(BodyFixed{})),
                                    NaifIdBody(499)),
                              Frame(BCRF{}));
    // The observer stands 3000 km from the centre of Mars, whose equatorial radius is about 3396
    // km. The ratio is about 1.13, outside the domain of asin, and the NaN has to reach the
    // caller.
    EXPECT_TRUE(std::isnan(
        engine->getAppAngularRadius(t, Place(NaifIdBody(499)), phobosLike, Radian(), Axis::Equatorial, models).data()));
}

// Rebuilds the angle from two directions, the planet as seen from the Earth and its IAU pole, and
// lets eraPas measure one from the other. The frame of the observer decides which north the angle
// is counted from.
TEST_F(Illumination, NorthPolePositionAnglesAgainstEraPas)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration});
    struct Body {
        int code;
        double ra0, ra1, dec0, dec1; // pck00010, degrees and degrees per century
    };
    // These constants enter only the expected value. The engine reads its own from the kernel, so
    // a different kernel would need new numbers here.
    const Body bodies[] = {{499, 317.68143, -0.1061, 52.88650, -0.0609}, {699, 40.589, -0.036, 83.537, -0.004}};
    Dates dates;
    // 159 dates spread over some twenty years, enough for the planets to be seen in many
    // directions.
    for (double jd = 2451545.0; jd < 2459000.0; jd += 47.0)
        dates.push_back(tt(jd, 0.3));
    // The two flags choose how the expected directions are rotated before the angle is taken. With
    // both false, as for BCRF and GCRF, the BCRF axes are used unchanged.
    struct ObserverCase {
        const char* name;
        Observer observer;
        bool trueOfDate;
        bool eclipticJ2000; // measured from the ecliptic pole
    };
    const ObserverCase observers[] = {{"BCRF", Observer(NaifIdBody(399), Frame(BCRF{})), false, false},
                                      {"GCRF", Observer(NaifIdBody(399), Frame(GCRF{})), false, false},
                                      {"TrueOfDate", Observer(NaifIdBody(399), Frame(TrueOfDate{})), true, false},
                                      {"EclipticJ2000", Observer(NaifIdBody(399), Frame(EclipticJ2000{})), false, true}};
    for (const ObserverCase& o : observers) {
        for (const Body& body : bodies) {
            const auto angles = engine->getNorthPolePositionAngle(dates, NaifIdBody(body.code), o.observer, Radian(), models);
            ASSERT_EQ(angles.size(), dates.size());
            double worst = 0;
            for (std::size_t k = 0; k < dates.size(); ++k) {
                // The pole's drift is counted in TDB centuries, so the TT date is converted first,
                // with the TT-TDB model that the engine itself uses.
                const JulianDay<double, TDB> tdb = convertTimeScale(dates[k], TDB(), models.getSafeGeocentricTTmTDB());
                PosCartesian<double, Km> p;
                // The position is asked for in the BCRF whatever the observer's frame, with the
                // same models as the query. The rotation to the frame under test is then left to
                // ERFA.
                engine->getPos(dates[k], Place(NaifIdBody(body.code)), Observer(NaifIdBody(399), Frame(BCRF{})), models, p);
                double ra0, dec0;
                iauPole(body.ra0, body.ra1, body.dec0, body.dec1, tdb, ra0, dec0);
                double pole[3];
                eraS2c(ra0, dec0, pole);
                double dir[3] = {p.x(), p.y(), p.z()};
                // Pole and planet direction must be turned by the same matrix. Turning one alone
                // would change the angle between them and not just the north it is measured from.
                if (o.trueOfDate || o.eclipticJ2000) {
                    double r[3][3];
                    // The true equator of date needs the precession-nutation matrix of each date.
                    // The J2000 ecliptic is fixed, so its matrix is always taken at 2451545.0.
                    if (o.trueOfDate)
                        eraPnm06a(dates[k].date1(), dates[k].date2(), r);
                    else
                        eraEcm06(2451545.0, 0.0, r);
                    // Input and output are the same array, which eraRxp allows because it works
                    // through a temporary vector.
                    eraRxp(r, pole, pole);
                    eraRxp(r, dir, dir);
                }
                double raP, decP, raN, decN;
                eraC2s(dir, &raP, &decP);
                eraC2s(pole, &raN, &decN);
                // eraPas gives the angle at its first point towards its second, so the planet
                // comes first and the pole second. Its result lies between -pi and pi, and eraAnp
                // brings it to 0 up to 2 pi, the range the query uses: -0.5 becomes 5.783.
                const double expected = eraAnp(eraPas(raP, decP, raN, decN));
                const double got = angles[k].data();
                EXPECT_GE(got, 0.0);
                EXPECT_LT(got, 2 * M_PI);
                // Near north the two values may fall on either side of the wrap. With 6.2831
                // against 0.0001 the plain difference is almost 2 pi, while the remainder is about
                // -0.0002.
                const double d = std::remainder(got - expected, 2 * M_PI);
                EXPECT_NEAR(d, 0.0, 1 * kMas) << o.name << " " << body.code << " " << dates[k].date1();
                worst = std::max(worst, std::fabs(d));
            }
            // The name carries frame and body, so that the eight combinations do not overwrite one
            // another.
            RecordProperty(std::string("worstMas_") + o.name + "_" + std::to_string(body.code),
                           formatted(worst / kMas));
        }
    }
}

// Rebuilds the sub-solar angle from the directions of the body and of the Sun, then derives the
// defect angle from it.
TEST_F(Illumination, SubSolarPointAndDefectPositionAngles)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models =
        geometryModels(*engine, {kLightTime, kDeflection, kAberration, kRefraction, "SubSolarPoint-Center"});
    // Refraction is in the models handed to the queries but not in those used for the expected
    // value, so the agreement below also shows that it does not affect these angles.
    const AppliedModel air = models.selectAirlessModels();
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    Dates dates;
    for (double jd = 2451545.0; jd < 2453000.0; jd += 23.0)
        dates.push_back(tt(jd, 0.7));
    // The Moon and Mars are each followed over 64 dates, long enough for the angle to take both
    // signs, which the end of the loop checks.
    for (int code : {301, 499}) {
        const auto angles = engine->getSubSolarPointPositionAngle(dates, NaifIdBody(code), geocentre, Radian(), models);
        const auto defects =
            engine->getDefectIlluminationPositionAngle(dates, NaifIdBody(code), geocentre, Radian(), models);
        ASSERT_EQ(angles.size(), dates.size());
        bool negative = false, positive = false;
        for (std::size_t k = 0; k < dates.size(); ++k) {
            // The Sun seen from the body at the date the model reports, and
            // the body seen by the observer.
            const ResultSubSolarPoint<double> ssp =
                air.getSafeSubSolarPoint().compute(dates[k], NaifIdBody(code), geocentre, *engine, air);
            PosCartesian<double, Km> s, p;
            // The Sun is taken at the date returned by the sub-solar model, while the body is
            // taken at the observer's date. Using one date for both would not reproduce what the
            // model describes.
            engine->getPos(ssp.date, Place(NaifIdBody(10)), Observer(NaifIdBody(code), Frame(BCRF{})), air, s);
            engine->getPos(dates[k], Place(NaifIdBody(code)), geocentre, air, p);
            double raP, decP, raS, decS;
            raDec(p, raP, decP);
            raDec(s, raS, decS);
            // Measured at the body towards the Sun, as seen on the sky. Swapping the pairs would
            // give the angle at the Sun's direction instead.
            const double expected = eraPas(raP, decP, raS, decS);
            const double x = angles[k].data();
            EXPECT_NEAR(std::remainder(x - expected, 2 * M_PI), 0.0, 1 * kMas) << code << " " << dates[k].date1();
            EXPECT_GT(x, -M_PI);
            EXPECT_LE(x, M_PI);
            EXPECT_EQ(engine->getSubSolarPointPositionAngle(dates[k], NaifIdBody(code), geocentre, Radian(), models).data(), x);
            // The defect points away from the sub-solar point, unreduced.
            const double defect = defects[k].data();
            // The defect is opposite the sub-solar point, half a turn away, and the sign of x
            // decides which way the half turn is added. For x = -0.5 it is -3.642, for x = 0.5 it
            // is 3.642, so the result never lies between -pi and pi.
            if (x < 0) {
                negative = true;
                EXPECT_EQ(defect, x - M_PI);
                EXPECT_GT(defect, -2 * M_PI);
                EXPECT_LT(defect, -M_PI);
            } else {
                positive = true;
                EXPECT_EQ(defect, x + M_PI);
                EXPECT_GE(defect, M_PI);
                EXPECT_LE(defect, 2 * M_PI);
            }
        }
        // Makes sure that both branches above were taken for this body. Otherwise one of the two
        // rules could go untested without notice.
        EXPECT_TRUE(negative && positive) << code;
    }
    // The query does not fall back on a default: without a sub-solar model it fails with this
    // text.
    EXPECT_EQ(messageOf<std::runtime_error>([&] {
                  engine->getSubSolarPointPositionAngle(dates[0], NaifIdBody(499), geocentre, Radian(),
                                                        geometryModels(*engine));
              }),
              "A SubSolarPoint model should be provided.");
}

// The minor axis carries a sign: positive when the ring is seen from the north, negative from the
// south. The three dates cover both sides and the passage through the ring plane.
TEST_F(Illumination, RingAxesAgainstTheRingTilt)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, kDeflection, kAberration, "SubObserverPoint-Center"});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const Ring ring{NaifIdBody(699), "BODY699_RING_A"};
    // 2003-01-01 (seen from the south), 2009-09-04 (edge on), 2017-06-01 (from the north).
    const Dates dates = {tt(2452640.0, 0.5), tt(2455078.0, 0.5), tt(2457905.0, 0.5)};
    const auto major = engine->getAppAngularRadius(dates, ring, geocentre, Radian(), Axis::MajorEllipsis, models);
    const auto minor = engine->getAppAngularRadius(dates, ring, geocentre, Radian(), Axis::MinorEllipsis, models);
    const auto saturn =
        engine->getAppAngularRadius(dates, Place(NaifIdBody(699)), geocentre, Radian(), Axis::Equatorial, models);
    ASSERT_EQ(minor.size(), 3u);
    // Radius and ring are both asin(R / d), so in the ratio of their sines the distance drops out
    // and 136775 / 60268 = 2.269 remains, whatever the date.
    for (std::size_t k = 0; k < dates.size(); ++k) {
        // The ring and the planet at the same distance.
        EXPECT_NEAR(std::sin(major[k].data()) / std::sin(saturn[k].data()), 136775.0 / 60268.0, 1e-12);
        // The sine of the ring tilt from the IAU pole: the observer's latitude above the equator.
        const JulianDay<double, TDB> tdb = convertTimeScale(dates[k], TDB(), models.getSafeGeocentricTTmTDB());
        double ra0, dec0, pole[3];
        iauPole(40.589, -0.036, 83.537, -0.004, tdb, ra0, dec0);
        eraS2c(ra0, dec0, pole);
        PosCartesian<double, Km> p;
        // The tilt depends on where the Earth stands as seen from Saturn, so the astrometric
        // direction is used here and not the apparent one that the axes were asked with.
        engine->getPos(dates[k], Place(NaifIdBody(699)), geocentre, models.selectAstrometricModels(), p);
        double v[3] = {p.x(), p.y(), p.z()};
        double u[3], r;
        eraPn(v, &r, u);
        // u points from the Earth to Saturn, and the Earth as seen from Saturn lies along -u. Its
        // product with the pole is the sine of the Earth's latitude above the ring plane, hence
        // the minus sign.
        const double sinTilt = -eraPdp(u, pole);
        EXPECT_NEAR(minor[k].data() / major[k].data(), sinTilt, 1e-6) << k;
    }
    // Checks the sign and size of the opening without the pole formula: beyond 17.5 degrees south
    // on the first date, within about 0.6 degrees of edge on at the second, beyond 17.5 degrees
    // north on the third.
    EXPECT_LT(minor[0].data(), -0.3 * major[0].data());
    EXPECT_LT(std::fabs(minor[1].data()), 0.01 * major[1].data());
    EXPECT_GT(minor[2].data(), 0.3 * major[2].data());
}

// Fixes which arguments are checked even when the list of dates is empty and which fail only once
// a date is computed.
TEST_F(Illumination, ApparentRadiusFailures)
{
    ASSERT_SHARED_DATA(de405Spk());
    const AppliedModel models = geometryModels(*engine, {kLightTime, "SubObserverPoint-Center"});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    const JulianDay<double, TT> t = tt(2451545.0, 0.0);
    // Never given a configuration, so it has no ephemeris provider to ask.
    Ambrix bare;
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // A body's axis, the ring constant and the provider are checked before any date, so their
    // cases use empty lists. A body axis asked of a ring is noticed only while computing, so that
    // case passes one date. A ring constant with too few values gives the same message as one that
    // is absent.
    const Case cases[] = {
        {"body, major axis, empty list",
         [&] { engine->getAppAngularRadius(Dates{}, Place(NaifIdBody(499)), geocentre, Radian(), Axis::MajorEllipsis, models); },
         "Axis of a body should be equatorial or polar"},
        {"body, minor axis, one date",
         [&] { engine->getAppAngularRadius(t, Place(NaifIdBody(499)), geocentre, Radian(), Axis::MinorEllipsis, models); },
         "Axis of a body should be equatorial or polar"},
        {"ring, equatorial axis, one date",
         [&] {
             engine->getAppAngularRadius(Dates{t}, Ring{NaifIdBody(699), "BODY699_RING_A"}, geocentre, Radian(),
                                         Axis::Equatorial, models);
         },
         "Axis of a ring should be the major or minor axis"},
        {"ring constant missing, empty list",
         [&] {
             engine->getAppAngularRadius(Dates{}, Ring{NaifIdBody(699), "BODY699_RING_B"}, geocentre, Radian(),
                                         Axis::MajorEllipsis, models);
         },
         "BODY699_RING_B not found"},
        {"ring constant of one value, empty list",
         [&] {
             engine->getAppAngularRadius(Dates{}, Ring{NaifIdBody(699), "BODY699_RING_SHORT"}, geocentre, Radian(),
                                         Axis::MajorEllipsis, models);
         },
         "BODY699_RING_SHORT not found"},
        {"no provider, empty list",
         [&] { bare.getAppAngularRadius(Dates{}, Place(NaifIdBody(499)), geocentre, Radian(), Axis::Equatorial, models); },
         "No available provider  (DataManager::getProvider)"},
        {"no provider, ring",
         [&] {
             bare.getAppAngularRadius(Dates{}, Ring{NaifIdBody(699), "BODY699_RING_A"}, geocentre, Radian(),
                                      Axis::MajorEllipsis, models);
         },
         "No available provider  (DataManager::getProvider)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.message) << c.name;
    // A ring with a body axis over no date computes nothing and so does not fail.
    EXPECT_TRUE(engine->getAppAngularRadius(Dates{}, Ring{NaifIdBody(699), "BODY699_RING_A"}, geocentre, Radian(),
                                            Axis::Equatorial, models)
                    .empty());
    // A body without radii: the provider's kind 3.
    try {
        // Body 3 is the Earth-Moon barycentre, a point with a position but no radii, so the
        // failure comes from the radius and not from the ephemeris.
        engine->getAppAngularRadius(t, Place(NaifIdBody(3)), geocentre, Radian(), Axis::Equatorial, models);
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::BodyRadiusNotAvailable);
    }
}

} // namespace
} // namespace ambrix::test
