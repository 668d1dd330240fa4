// The rotation between two frames at a date: the 81 ordered pairs in their
// three forms and two precisions against one table of expected cell kinds,
// refusal texts, transposes, chain products, failure precedence, the TDB forms
// and the local east-north-up link.
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"

#include "framesupport.h"
#include "models/orientationbodyearthiau.h"
#include "seriesroad.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace ambrix {
namespace {

using test::appliedWith;
using test::expectMatrixNear;
using test::KnownOrientation;
using test::runtimeErrorOf;
using test::surfacePoint;

// The position in this array is the frame's index throughout the file. The table of kinds, pivotOf
// and the case labels of Fixture::link all rely on it, so a change of order has to be made in all
// of them.
const std::array<Frame, 9> frames = {BCRF{},      GCRF{},          TrueOfDate{},         BodyFixed{},
                                     LocalCelestiodeticENU{}, MeanJ2000{}, EclipticJ2000{}, EclipticMeanOfDate{},
                                     EclipticTrueOfDate{}};

// I identity, L direct link, T transposed link, C chain, R transposed chain
// (the chain of the opposite direction), X refused. Rows: source; columns:
// target; both in the order BCRF, GCRF, TrueOfDate, BodyFixed,
// LocalCelestiodeticENU, MeanJ2000, EclipticJ2000, EclipticMeanOfDate,
// EclipticTrueOfDate.
const char* const kinds[9] = {
    "ILLLCLLLL", // BCRF
    "LILXXXXXX", // GCRF
    "TTICCCCCC", // TrueOfDate
    "TXRILCCCC", // BodyFixed
    "RXRTIRRRR", // LocalCelestiodeticENU
    "TXRRCILCC", // MeanJ2000
    "TXRRCTIXX", // EclipticJ2000
    "TXRRCRXIC", // EclipticMeanOfDate
    "TXRRCRXRI", // EclipticTrueOfDate
};

// The pivot of the chain from row to column (C cells only).
int pivotOf(int from, int to)
{
    // BCRF to LocalCelestiodeticENU goes through BodyFixed, the other chains through BCRF. A chain
    // may contain another one: TrueOfDate to ENU is TrueOfDate to BCRF followed by BCRF to ENU,
    // which itself passes through BodyFixed.
    return (from == 0 && to == 4) ? 3 : 0;
}

std::string refusal(int from, int to)
{
    // The whole message is compared, so the wording and the order of the names, source first, are
    // fixed here.
    return std::string("Ambrix::getCoordinateTransformationMatrixInFrame (ProcessorCTM) can't compute the "
                       "coordinate transformation matrix from ") +
           frames[from].getName() + " to " + frames[to].getName();
}

// Holds what one lookup needs in precision T and offers each matrix twice: get asks the engine,
// link builds the expected value of a direct link from its parts. The order of the members
// matters, because orientation is built from earth and models from orientation.
template <class T>
struct Fixture {
    Ambrix engine;
    std::shared_ptr<OrientationBodyEarthIAU2006A> earth = std::make_shared<OrientationBodyEarthIAU2006A>();
    std::shared_ptr<KnownOrientation> orientation = std::make_shared<KnownOrientation>(earth);
    AppliedModel models = appliedWith(orientation);
    // A place off the equator and off the zero meridian, so that no sine or cosine in the local
    // link is trivially 0 or 1.
    Place place = Place(surfacePoint<T>(T(2.35), T(48.85), T(0.1)));
    JulianDay<T, TT> date = JulianDay<T, TT>({T(2459580), T(0.375)}, TT());

    MatrixMN<T, 3, 3> get(int from, int to)
    {
        // The source frame is an argument of its own, while the target travels as the observer's
        // frame together with the place.
        return engine.getCoordinateTransformationMatrix(date, frames[from], Observer(place, frames[to]), models);
    }

    // The direct link's value from the base functions and the known orientation.
    MatrixMN<T, 3, 3> link(int from, int to)
    {
        const ReferenceFrameBaseFunctions& bf = earth->getEarthFrameBaseFunctions();
        MatrixMN<T, 3, 3> m;
        // The same TT-TDB model that appliedWith puts into the set, so the date matches the
        // engine's to the last bit and the body link can be compared with tolerance 0.
        const JulianDay<T, TDB> tau = convertTimeScale(date, TDB(), GeocentricTTmTDB_SOFA());
        // Both indices are below 9, so from * 10 + to is unique: 34 is BodyFixed to ENU, and 5 is
        // BCRF to MeanJ2000. Only the L cells of the table have a label. BCRF and GCRF share their
        // axes, which is why 2 and 12 give the same matrix.
        switch (from * 10 + to) {
        case 1: case 10: return MatrixMN<T, 3, 3>::identity();
        case 2: case 12: return bf.computeMatrixBPN(date);
        case 3: return KnownOrientation::rotation(tau);
        case 34: return enu();
        case 5: return bf.computeMatrixBCRFMeanJ2000(m);
        case 6: return bf.computeMatrixBCRFEclipticJ2000(m);
        case 7: return bf.computeMatrixBCRFEclipticMeanOfDate(date, m);
        case 8: return bf.computeMatrixBCRFEclipticTrueOfDate(date, m);
        case 56: return bf.computeMatrixMeanJ2000EclipticJ2000(m);
        // Reached when the table marks a cell L that has no expected value here. The failure is
        // recorded and the run goes on with m.
        default: ADD_FAILURE() << "no link " << from << " " << to; return m;
        }
    }

    // Rows east, north, up at the place.
    MatrixMN<T, 3, 3> enu() const
    {
        // Longitude and latitude repeat the numbers given to place above and have to change
        // together with them.
        const T lon = T(2.35) * std::numbers::pi_v<T> / T(180), lat = T(48.85) * std::numbers::pi_v<T> / T(180);
        // Each row is a unit vector written in body-fixed axes, so the product with a body-fixed
        // vector gives its east, north and up parts. East has an exact zero in z, where the engine
        // leaves a tiny residue.
        return MatrixMN<T, 3, 3>{{{{-std::sin(lon), std::cos(lon), T(0)},
                                   {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)},
                                   {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)}}}};
    }
};

// Walks through the 81 cells and checks each as its letter demands, then checks the reverse and
// the tagged form for the supported ones. The checks of T, C and R compare the engine with itself;
// the L cells tie the whole table to independent values.
template <class T>
void checkTable()
{
    Fixture<T> f;
    for (int from = 0; from < 9; ++from)
        for (int to = 0; to < 9; ++to) {
            const std::string what = std::string(frames[from].getName()) + " to " + frames[to].getName();
            const char kind = kinds[from][to];
            if (kind == 'X') {
                EXPECT_EQ(runtimeErrorOf([&] { f.get(from, to); }), refusal(from, to)) << what;
                // No model is consulted for a refused pair.
                EXPECT_EQ(runtimeErrorOf([&] {
                              // The empty set would give a missing-model text if a model were
                              // asked first. Getting the refusal again shows that the pair is
                              // checked before the models.
                              f.engine.getCoordinateTransformationMatrix(
                                  f.date, frames[from], Observer(f.place, frames[to]), AppliedModel());
                          }),
                          refusal(from, to))
                    << what;
                // A refused pair is refused in both directions, so there is no reverse to compare.
                continue;
            }
            const MatrixMN<T, 3, 3> m = f.get(from, to);
            switch (kind) {
            case 'I':
                EXPECT_EQ(m, (MatrixMN<T, 3, 3>::identity())) << what;
                break;
            case 'L':
                // Tolerance 0 demands equality. BodyFixed to ENU, the only direct link from index
                // 3, gets 1e-15 because enu() takes its sines and cosines directly and has an
                // exact zero where the engine does not.
                expectMatrixNear(m, f.link(from, to), from == 3 ? 1e-15 : 0.0, what);
                break;
            case 'T':
                EXPECT_EQ(m, transpose(f.get(to, from))) << what;
                // Checks the table itself: a transposed cell must stand opposite a direct one, as
                // a cell R must stand opposite a C.
                EXPECT_EQ(kinds[to][from], 'L') << what;
                break;
            case 'C': {
                const int pivot = pivotOf(from, to);
                // The matrices act on column vectors, so the first step stands on the right. The
                // comparison is exact, which also fixes how the factors are grouped: another
                // grouping could differ in the last bits.
                EXPECT_EQ(m, f.get(pivot, to) * f.get(from, pivot)) << what;
                break;
            }
            case 'R':
                EXPECT_EQ(m, transpose(f.get(to, from))) << what;
                EXPECT_EQ(kinds[to][from], 'C') << what;
                break;
            default:
                // FAIL returns from the function it stands in, which is possible only because
                // checkTable returns void.
                FAIL() << "bad kind " << kind;
            }
            // Every supported reverse is the exact transpose and undoes it.
            const MatrixMN<T, 3, 3> back = f.get(to, from);
            EXPECT_EQ(back, transpose(m)) << what;
            // The transpose undoes the rotation only if the matrix is orthogonal, so this also
            // limits the rounding errors gathered along a chain.
            expectMatrixNear(back * m, MatrixMN<T, 3, 3>::identity(), 1e-15, what);

            // The form with the source fixed by its tag gives the same matrix.
            const Observer observer(f.place, frames[to]);
            // Turns the run-time frame into its static tag to reach the overload that takes the
            // source as a type. The empty alternative needs a branch to compile, but no frame of
            // the array holds it.
            const MatrixMN<T, 3, 3> tagged = std::visit(
                [&](auto tag) -> MatrixMN<T, 3, 3> {
                    if constexpr (std::is_same_v<decltype(tag), std::monostate>)
                        return {};
                    else
                        return f.engine.getCoordinateTransformationMatrix(f.date, tag, observer, f.models);
                },
                frames[from].getVariant());
            EXPECT_EQ(tagged, m) << what;
        }
}

TEST(CoordinateTransformation, TableOfTheEightyOnePairsInDouble) { checkTable<double>(); }
// The near comparisons cast the difference to double, not the matrices, so the extra digits of
// long double are not lost before the subtraction.
TEST(CoordinateTransformation, TableOfTheEightyOnePairsInLongDouble) { checkTable<long double>(); }

TEST(CoordinateTransformation, CellCountsOfTheTable)
{
    // Guards the table against a mistyped letter. The counts add up to 9 + 16 + 18 + 18 + 20 = 81;
    // the 20 are 11 cells L and 9 cells T, since BCRF and GCRF are a direct link both ways.
    std::map<char, int> counts;
    for (const char* row : kinds)
        for (int j = 0; j < 9; ++j)
            ++counts[row[j]];
    EXPECT_EQ(counts['I'], 9);
    EXPECT_EQ(counts['X'], 16);
    EXPECT_EQ(counts['C'], 18);
    EXPECT_EQ(counts['R'], 18);
    EXPECT_EQ(counts['L'] + counts['T'], 20); // L1 both ways, L2 to L10 and their transposes
}

TEST(CoordinateTransformation, LongDoubleAgreesWithDouble)
{
    // Both fixtures start from the same double literals for the place, and the date is exact in
    // binary. What differs between the results is thus the arithmetic.
    Fixture<double> d;
    Fixture<long double> l;
    for (int from = 0; from < 9; ++from)
        for (int to = 0; to < 9; ++to) {
            if (kinds[from][to] == 'X')
                continue;
            const MatrixMN<double, 3, 3> md = d.get(from, to);
            const MatrixMN<long double, 3, 3> ml = l.get(from, to);
            // The double matrix is widened, because the helper takes one type for both; narrowing
            // the other would hide its digits.
            expectMatrixNear(convertMatrix<long double>(md), ml, 2e-15,
                             std::string(frames[from].getName()) + " to " + frames[to].getName());
        }
}

// ---- failures and their order ----

TEST(CoordinateTransformation, EqualFramesNeedNoModel)
{
    Ambrix engine;
    const JulianDay<double, TT> date({2451545.0, 0.0}, TT());
    for (const Frame& frame : frames) {
        // A body centre has no celestiodetic place, which the identity never asks for.
        const Observer observer(NaifIdBody(301), frame);
        EXPECT_EQ(engine.getCoordinateTransformationMatrix(date, frame, observer, AppliedModel()),
                  (MatrixMN<double, 3, 3>::identity()))
            << frame.getName();
    }
    // The same through the overload that takes the source as a tag.
    EXPECT_EQ(engine.getCoordinateTransformationMatrix(date, GCRF{}, Observer(NaifIdBody(399), GCRF{}),
                                                       AppliedModel()),
              (MatrixMN<double, 3, 3>::identity()));
}

TEST(CoordinateTransformation, EmptyFrames)
{
    Ambrix engine;
    const JulianDay<double, TT> date({2451545.0, 0.0}, TT());
    const AppliedModel none;
    // A default-made Frame holds no frame. The calls put it in the target, in the source and in
    // both; with both empty the first is reported, so the source is checked before the target.
    EXPECT_EQ(runtimeErrorOf([&] {
                  engine.getCoordinateTransformationMatrix(date, BCRF{}, Observer(NaifIdBody(399), Frame()), none);
              }),
              "Second frame not initialized");
    EXPECT_EQ(runtimeErrorOf([&] {
                  engine.getCoordinateTransformationMatrix(date, Frame(), Observer(NaifIdBody(399), BCRF{}), none);
              }),
              "First frame not initialized");
    EXPECT_EQ(runtimeErrorOf([&] {
                  engine.getCoordinateTransformationMatrix(date, Frame(), Observer(NaifIdBody(399), Frame()), none);
              }),
              "First frame not initialized");
}

TEST(CoordinateTransformation, MissingModelsInTheOrderTheFactorsAreEvaluated)
{
    Ambrix engine;
    const JulianDay<double, TT> date({2451545.0, 0.25}, TT());
    // Given to a KnownOrientation, this makes the set complete. A KnownOrientation without it
    // still serves the body link but has no Earth model to offer.
    const auto earth = std::make_shared<OrientationBodyEarthIAU2006A>();
    const std::string noOrientation = "A OrientationBody model should be provided.";
    const std::string noTTmTDB = "A TimeScale-GeocentricTTmTDB model should be provided.";
    const std::string noPlace = "The observer should have a celestiodetic position";
    const Place surface(surfacePoint<double>(10.0, 45.0));
    const Place centre(NaifIdBody(399));

    // The place is held by reference and names one of the two locals above, so these must outlive
    // the array of cases.
    struct Case {
        const char* name;
        Frame from, to;
        const Place& place;
        AppliedModel models;
        std::string message;
    };
    // Most rows lack one thing or more, and the message shows which is asked first.
    // appliedWith(nullptr) still holds TT-TDB and UT1-TT but no orientation; the first flag set to
    // false leaves out TT-TDB. At a centre with the full set only the place is missing, so the row
    // must reach the local link before it fails.
    const Case cases[] = {
        // The identity between BCRF and GCRF still needs the Earth model.
        {"BCRF-GCRF without models", BCRF{}, GCRF{}, surface, AppliedModel(), noOrientation},
        {"GCRF-BCRF, orientation without Earth", GCRF{}, BCRF{}, surface,
         appliedWith(std::make_shared<KnownOrientation>()), noOrientation},
        {"TrueOfDate-BCRF", TrueOfDate{}, BCRF{}, surface, appliedWith(nullptr), noOrientation},
        // The TT-TDB model is asked before the body-orientation model...
        {"BCRF-BodyFixed without any", BCRF{}, BodyFixed{}, surface, AppliedModel(), noTTmTDB},
        {"BCRF-BodyFixed without orientation", BCRF{}, BodyFixed{}, surface, appliedWith(nullptr), noOrientation},
        // ...and the body link before the place.
        {"BCRF-ENU at a centre without TT-TDB", BCRF{}, LocalCelestiodeticENU{}, centre,
         appliedWith(std::make_shared<KnownOrientation>(earth), false), noTTmTDB},
        {"BCRF-ENU at a centre", BCRF{}, LocalCelestiodeticENU{}, centre,
         appliedWith(std::make_shared<KnownOrientation>(earth)), noPlace},
        {"ENU-BCRF at a centre", LocalCelestiodeticENU{}, BCRF{}, centre,
         appliedWith(std::make_shared<KnownOrientation>(earth)), noPlace},
        // Through BCRF the Earth link comes first.
        {"TrueOfDate-ENU at a centre without orientation", TrueOfDate{}, LocalCelestiodeticENU{}, centre,
         appliedWith(nullptr), noOrientation},
        {"TrueOfDate-ENU at a centre", TrueOfDate{}, LocalCelestiodeticENU{}, centre,
         appliedWith(std::make_shared<KnownOrientation>(earth)), noPlace},
        {"ENU-MeanJ2000, Earth model missing", LocalCelestiodeticENU{}, MeanJ2000{}, surface,
         appliedWith(std::make_shared<KnownOrientation>()), noOrientation},
        {"BodyFixed-ENU at a centre", BodyFixed{}, LocalCelestiodeticENU{}, centre, AppliedModel(), noPlace},
        // The Earth links work without a TT-TDB model in the TT forms.
        {"BCRF-TrueOfDate without TT-TDB", BCRF{}, TrueOfDate{}, centre,
         appliedWith(std::make_shared<KnownOrientation>(earth), false, false), "(no error)"},
        {"MeanJ2000-BodyFixed without TT-TDB", MeanJ2000{}, BodyFixed{}, centre,
         appliedWith(std::make_shared<KnownOrientation>(earth), false, false), noTTmTDB},
    };
    // A row that expects "(no error)" passes only if the matrix is computed, as that is what the
    // helper returns when nothing is thrown.
    for (const Case& c : cases)
        EXPECT_EQ(runtimeErrorOf([&] {
                      engine.getCoordinateTransformationMatrix(date, c.from, Observer(c.place, c.to), c.models);
                  }),
                  c.message)
            << c.name;

    // A star has no body.
    EXPECT_THROW(engine.getCoordinateTransformationMatrix(date, BCRF{}, Observer(Place(StarId()), BodyFixed{}),
                                                          appliedWith(std::make_shared<KnownOrientation>(earth))),
                 std::bad_variant_access);
    // A celestiodetic place of the other floating type.
    EXPECT_THROW(engine.getCoordinateTransformationMatrix(
                     date, BodyFixed{}, Observer(Place(surfacePoint<long double>(1, 2)), LocalCelestiodeticENU{}),
                     AppliedModel()),
                 std::bad_variant_access);
}

// ---- dates ----

TEST(CoordinateTransformation, BodyLinkAtTheTDBDateOfTheTTDate)
{
    Fixture<double> f;
    // TT-TDB from ERFA's dtdb at the geocentre, with the TDB date close enough
    // for the series (its derivative is below 1e-7).
    const double dtdb = eraDtdb(f.date.date1(), f.date.date2(), 0.0, 0.0, 0.0, 0.0);
    // eraDtdb gives TDB-TT in seconds, hence the division by 86400. The small correction goes into
    // the second part of the date, where it keeps its digits; added to the large day number it
    // would mostly be lost.
    const JulianDay<double, TDB> tau({f.date.date1(), f.date.date2() + dtdb / 86400.0}, TDB());
    // The known orientation turns by 1e-4 rad a day, so 1 ms between TT and TDB makes about
    // 1.2e-12 rad. A tolerance of 1e-15 therefore notices a date left in TT.
    expectMatrixNear(f.get(0, 3), KnownOrientation::rotation(tau), 1e-15, "BCRF-BodyFixed");

    // The TDB forms give the same matrices to rounding.
    const Observer observer(f.place, BodyFixed{});
    // Source and target are both template arguments here. The observer supplies the body and, as a
    // check below shows, its own frame plays no part.
    const MatrixMN<double, 3, 3> tdbForm = f.engine.getCoordinateTransformationMatrix<JulianDay<double, TDB>, BCRF, BodyFixed>(
        tau, observer, f.models);
    expectMatrixNear(tdbForm, f.get(0, 3), 1e-15, "form 3");
    EXPECT_EQ((f.engine.getCoordinateTransformationMatrix<JulianDay<double, TDB>, BodyFixed, BCRF>(tau, observer,
                                                                                                    f.models)),
              transpose(tdbForm));
    // Form 3 ignores the observer's frame.
    EXPECT_EQ((f.engine.getCoordinateTransformationMatrix<JulianDay<double, TDB>, BCRF, BodyFixed>(
                  tau, Observer(f.place, TrueOfDate{}), f.models)),
              tdbForm);
    const JulianDay<long double, TDB> tauL({static_cast<long double>(tau.date1()), static_cast<long double>(tau.date2())},
                                           TDB());
    expectMatrixNear(convertMatrix<long double>(tdbForm),
                     f.engine.getCoordinateTransformationMatrix<JulianDay<long double, TDB>, BCRF, BodyFixed>(
                         tauL, observer, f.models),
                     1e-15, "form 3 long double");

    // The row of BCRF has no refused cell, so the loop needs no test for X. The TDB date goes into
    // links that depend on TT as well, and must give the matrices of the TT form.
    for (int to = 1; to < 9; ++to) {
        const MatrixMN<double, 3, 3> tt = f.get(0, to);
        const MatrixMN<double, 3, 3> tdb =
            f.engine.getCoordinateTransformationMatrix(tau, BCRF{}, Observer(f.place, frames[to]), f.models);
        expectMatrixNear(tdb, tt, 1e-15, std::string("TDB form to ") + frames[to].getName());
    }
}

TEST(CoordinateTransformation, ZeroTTmTDBTakesTheTTDate)
{
    Fixture<double> f;
    // With TT-TDB at zero both dates have the same numbers, so tau simply takes over the two parts
    // of the TT date. No rounding comes in, and the matrices must be equal.
    const AppliedModel zero(std::vector<Model>{Model(std::make_shared<GeocentricTTmTDB_Zero>()), Model(f.orientation)});
    const JulianDay<double, TDB> tau(f.date.data(), TDB());
    EXPECT_EQ(f.engine.getCoordinateTransformationMatrix(f.date, BCRF{}, Observer(f.place, BodyFixed{}), zero),
              KnownOrientation::rotation(tau));
}

// ---- relations between the Earth frames ----

TEST(CoordinateTransformation, EquinoxOfDateMovesByTheNutationInLongitude)
{
    Fixture<double> f;
    // The chain runs through BCRF, where the parts common to both ecliptic frames cancel to
    // rounding.
    const MatrixMN<double, 3, 3> m = f.get(7, 8);
    double dpsi, deps;
    // dpsi shifts the equinox along the ecliptic and is all that remains between the two frames.
    // deps tilts the equator and not the ecliptic, so it is computed but not used.
    eraNut06a(f.date.date1(), f.date.date2(), &dpsi, &deps);
    expectMatrixNear(m, matrixRz(dpsi), 1e-15, "EclipticMeanOfDate to EclipticTrueOfDate");
}

TEST(CoordinateTransformation, MeanEclipticOfDateAtJ2000UnderIAU2000)
{
    Ambrix engine;
    const auto earth = std::make_shared<OrientationBodyEarthIAU2000A>();
    const AppliedModel models = appliedWith(std::make_shared<KnownOrientation>(earth));
    const JulianDay<double, TT> j2000({2451545.0, 0.0}, TT());
    // The Earth's centre will do as a place, since neither frame depends on where the observer
    // stands.
    const Observer observer(NaifIdBody(399), EclipticMeanOfDate{});
    const MatrixMN<double, 3, 3> chain = engine.getCoordinateTransformationMatrix(j2000, MeanJ2000{}, observer, models);
    // At J2000 no precession has built up yet, so all that is left is the tilt from equator to
    // ecliptic: one rotation about x by the obliquity 84381.448 arcseconds, converted to radians
    // by the second factor.
    expectMatrixNear(chain, matrixRx(-84381.448 * 4.84813681109536e-6), 3e-16, "MeanJ2000 to EclipticMeanOfDate");
}

// On the exact road and on the segments (BPN within 3e-16 of pnm06a).
class CoordinateTransformationRoad : public testing::SeriesRoadTest {};
AMBRIX_SERIES_ROAD_SUITE(CoordinateTransformationRoad);

TEST_P(CoordinateTransformationRoad, GCRFAndBCRFShareTheirAxes)
{
    Fixture<double> f;
    // Exact equality, because both sources lead to the same BPN matrix for the date; the next line
    // asks the same of the transposes.
    EXPECT_EQ(f.get(1, 2), f.get(0, 2));
    EXPECT_EQ(f.get(2, 1), f.get(2, 0));
    double rbpn[3][3];
    eraPnm06a(f.date.date1(), f.date.date2(), rbpn);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_SERIES_EQ(f.get(0, 2)(i, j), rbpn[i][j], 3e-16);
}

// ---- the local east-north-up link ----

TEST(LocalFrame, EquatorAndPoles)
{
    Ambrix engine;
    const JulianDay<double, TT> date({2451545.0, 0.0}, TT());
    // Needs no models: the link from BodyFixed to ENU depends on the place alone, so the empty set
    // must be enough.
    auto enu = [&](double lon, double lat, double height = 0.0) {
        return engine.getCoordinateTransformationMatrix(
            date, BodyFixed{}, Observer(Place(surfacePoint<double>(lon, lat, height)), LocalCelestiodeticENU{}),
            AppliedModel());
    };
    // The double nearest to pi/2 is not pi/2 itself, so its cosine is this small number and not
    // zero.
    const double c = 6.123233995736766e-17;
    const MatrixMN<double, 3, 3> m = enu(0, 0);
    // At longitude and latitude 0 east is the body's +y, north its +z and up its +x, which gives
    // the three rows.
    expectMatrixNear(m, MatrixMN<double, 3, 3>{{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}}, 2e-16, "equator");
    EXPECT_NE(m(0, 0), 0.0); // the residues of cos(pi/2) stay
    EXPECT_NEAR(m(0, 2), -c, 1e-30);
    // East-z is about -6.1e-17 cos(phi) at other latitudes too.
    const MatrixMN<double, 3, 3> m30 = enu(0, 30);
    EXPECT_NEAR(m30(0, 2), -c * std::cos(std::numbers::pi / 6), 1e-31);

    // At a pole the direction of east follows from the longitude alone. With longitude 0 at the
    // north pole, east is +y and north is -x; at the south pole north is +x and up is -z.
    for (double lon : {0.0, 40.0, -135.0}) {
        const double l = lon * std::numbers::pi / 180;
        const MatrixMN<double, 3, 3> north = enu(lon, 90);
        const MatrixMN<double, 3, 3> expected{{{{-std::sin(l), std::cos(l), 0}, {-std::cos(l), -std::sin(l), 0},
                                                {0, 0, 1}}}};
        expectMatrixNear(north, expected, 3e-16, "north pole");
        const MatrixMN<double, 3, 3> south = enu(lon, -90);
        const MatrixMN<double, 3, 3> expectedSouth{{{{-std::sin(l), std::cos(l), 0}, {std::cos(l), std::sin(l), 0},
                                                     {0, 0, -1}}}};
        expectMatrixNear(south, expectedSouth, 3e-16, "south pole");
    }
    // The height plays no part.
    EXPECT_EQ(enu(12.5, -33.0, 0.0), enu(12.5, -33.0, 4.2));

    // Long double: pi/2 of long double, residues about 1e-20.
    const MatrixMN<long double, 3, 3> ml = engine.getCoordinateTransformationMatrix(
        JulianDay<long double, TT>({2451545.0L, 0.0L}, TT()), BodyFixed{},
        Observer(Place(surfacePoint<long double>(0, 0)), LocalCelestiodeticENU{}), AppliedModel());
    // The residue of the double computation, about 6e-17, would exceed this tolerance, so the
    // angles must not pass through double on the way.
    EXPECT_NEAR(static_cast<double>(ml(0, 2)), 0.0, 1e-19);
    EXPECT_NEAR(static_cast<double>(ml(2, 0)), 1.0, 1e-19);
}

} // namespace
} // namespace ambrix
