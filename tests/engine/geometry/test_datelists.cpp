// Every date-list form of the geometry queries gives, with the parallel switch
// engaged (two blocks of 40 dates on two threads), exactly the results of the
// sequential engine and of the one-date forms; a failure at one date of a
// parallel list reaches the caller.
#include "geometrysupport.h"

#include "base/exceptions.h"

#include "budgetscope.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace ambrix::test {
namespace {

using Dates = std::vector<JulianDay<double, TT>>;

// Runs the list queries on two engines built by makeGeometryEngine, one with a parallel policy and
// one without. The first test turns every result into a plain vector of doubles, compares the two
// engines bit by bit, then compares a sample of dates with the one-date calls. The second makes a
// parallel list fail, once at every date and once at a single date, and expects the error in the
// calling thread.
class DateLists : public SuiteEngines<makeGeometryEngine> {};

// Bitwise equality, NaN included.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The overloads of values bring the different return types to one flat list of doubles, so that a
// single loop can compare every query. Angles keep the radians in which they were asked for.
std::vector<double> values(const std::vector<ScalarQuantity<double, Radian>>& v)
{
    std::vector<double> out;
    for (const auto& q : v)
        out.push_back(q.data());
    return out;
}

// The identity overload lets the cases for plain numbers, such as the illuminated fraction, be
// written like the others.
std::vector<double> values(const std::vector<double>& v) { return v; }

// Gives three numbers per position, so a list of 80 dates becomes 240 doubles. The comparison
// below recovers this width by division.
std::vector<double> values(const std::vector<Pos<double>>& v)
{
    std::vector<double> out;
    for (const Pos<double>& p : v) {
        PosCartesian<double, Km> xyz;
        p.getConvertTo(xyz);
        // The coordinates of one date stay together in the order x, y, z: those of date k start at
        // index 3k.
        out.insert(out.end(), {xyz.x(), xyz.y(), xyz.z()});
    }
    return out;
}

TEST_F(DateLists, IdenticalWithTheSwitchOnAndOff)
{
    ASSERT_SHARED_DATA(lunarPck());
    // These two checks give the comparison its meaning: if both engines had the same policy, the
    // test would compare one path with itself and pass.
    ASSERT_TRUE(parallel->getParallelPolicy().has_value());
    ASSERT_FALSE(sequential->getParallelPolicy().has_value());
    // Declared before the first query and kept in scope to the end of the test, so that the list
    // calls below run under it.
    const testing::BudgetScope budget(2);
    Dates dates;
    for (int k = 0; k < 80; ++k)
        dates.push_back(tt(2454000.0 + 3 * k, 0.125));
    // The union of the models that the cases need. One list serves them all, so a new case that
    // needs another model must add it here.
    const std::vector<std::string> names = {kLightTime, kDeflection, kAberration, kRefraction,
                                            "SubObserverPoint-Center", "SubSolarPoint-Center",
                                            "EquationOfTime-Hughes1989"};
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    // The ground site works in a local horizon frame. The position angles and the parallactic
    // angle below use the same site in the true equatorial frame of date instead.
    const Observer site(Place(ObservatoryCode{"005"}), Frame(LocalCelestiodeticENU{}));
    const Observer trueOfDate(Place(ObservatoryCode{"005"}), Frame(TrueOfDate{}));
    const Ring ring{NaifIdBody(699), "BODY699_RING_A"};
    const Place moon{NaifIdBody(301)}, sun{NaifIdBody(10)};
    // Each case: the list form on an engine, and the one-date form where there is one.
    struct Case {
        const char* name;
        std::function<std::vector<double>(Ambrix&, const AppliedModel&)> list;
        // Left empty by the cases that pass nullptr. It must be tested before the call, since
        // calling an empty std::function throws.
        std::function<std::vector<double>(Ambrix&, const AppliedModel&, const JulianDay<double, TT>&)> single;
    };
    const Case cases[] = {
        {"sub-observer point",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getSubObserverPoint(dates, NaifIdBody(499), site, m)); },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             // The single position is wrapped in a list of one so that it goes through the same
             // conversion, and in the same coordinate order, as the list form.
             return values(std::vector<Pos<double>>{e.getSubObserverPoint(t, NaifIdBody(499), site, m)});
         }},
        {"sub-solar point",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getSubSolarPoint(dates, NaifIdBody(499), site, m)); },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return values(std::vector<Pos<double>>{e.getSubSolarPoint(t, NaifIdBody(499), site, m)});
         }},
        {"orbital longitude",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getPlanetocentricOrbitalLongitudeOfSun(dates, NaifIdBody(499), site, m));
         },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return std::vector<double>{e.getPlanetocentricOrbitalLongitudeOfSun(t, NaifIdBody(499), site, m).data()};
         }},
        {"phase",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getPhase(dates, NaifIdBody(299), site, Radian(), m)); },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return std::vector<double>{e.getPhase(t, NaifIdBody(299), site, Radian(), m).data()};
         }},
        {"illuminated fraction",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getIlluminatedFraction(dates, NaifIdBody(299), site, m)); },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return std::vector<double>{e.getIlluminatedFraction(t, NaifIdBody(299), site, m)};
         }},
        {"apparent radius",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getAppAngularRadius(dates, Place(NaifIdBody(499)), site, Radian(), Axis::Polar, m));
         },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return std::vector<double>{
                 e.getAppAngularRadius(t, Place(NaifIdBody(499)), site, Radian(), Axis::Polar, m).data()};
         }},
        {"ring minor axis",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getAppAngularRadius(dates, ring, site, Radian(), Axis::MinorEllipsis, m));
         },
         nullptr},
        {"north pole",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getNorthPolePositionAngle(dates, NaifIdBody(699), site, Radian(), m));
         },
         nullptr},
        {"sub-solar position angle",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getSubSolarPointPositionAngle(dates, NaifIdBody(499), trueOfDate, Radian(), m));
         },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return std::vector<double>{e.getSubSolarPointPositionAngle(t, NaifIdBody(499), trueOfDate, Radian(), m).data()};
         }},
        {"defect",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getDefectIlluminationPositionAngle(dates, NaifIdBody(499), trueOfDate, Radian(), m));
         },
         nullptr},
        {"centre to terminator",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getAppAngularDistanceFromCenterToTerminator(dates, NaifIdBody(301), site, Radian(), m));
         },
         nullptr},
        {"terminator to dark limb",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getAppAngularDistanceFromTerminatorToDarkLimb(dates, NaifIdBody(301), site, Radian(), m));
         },
         nullptr},
        {"elongation",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getElongation(dates, moon, sun, site, Radian(), m)); },
         [&](Ambrix& e, const AppliedModel& m, const JulianDay<double, TT>& t) {
             return std::vector<double>{e.getElongation(t, moon, sun, site, Radian(), m).data()};
         }},
        {"zenith distance",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getZenithDistance(dates, NaifIdBody(10), site, Radian(), m)); },
         nullptr},
        {"parallactic angle",
         [&](Ambrix& e, const AppliedModel& m) {
             return values(e.getParallacticAngle(dates, NaifIdBody(301), trueOfDate, Radian(), m));
         },
         nullptr},
        {"equation of time",
         [&](Ambrix& e, const AppliedModel& m) { return values(e.getEquationOfTime(dates, site, m)); }, nullptr},
    };
    // Each engine gets the models taken from itself, so that neither run uses the model objects
    // handed out by the other.
    const AppliedModel onParallel = geometryModels(*parallel, names);
    const AppliedModel onSequential = geometryModels(*sequential, names);
    for (const Case& c : cases) {
        const std::vector<double> a = c.list(*parallel, onParallel);
        const std::vector<double> b = c.list(*sequential, onSequential);
        // The sizes must agree before the loop indexes both lists with the same k, hence an
        // assertion that ends the test.
        ASSERT_EQ(a.size(), b.size()) << c.name;
        // Without this, two empty results would count as identical. It also makes the width
        // computed below at least 1.
        ASSERT_GE(a.size(), dates.size()) << c.name;
        // One flag gathers the whole list, so a broken case reports a single failure with its name
        // and not up to 240. The comparison is stricter than ==: it separates 0.0 from -0.0 and
        // accepts a NaN only against the same bit pattern.
        bool identical = true;
        for (std::size_t k = 0; k < a.size(); ++k)
            identical = identical && same(a[k], b[k]);
        EXPECT_TRUE(identical) << c.name;
        if (c.single) {
            // Doubles per date: 80 / 80 = 1 for an angle, 240 / 80 = 3 for a position.
            const std::size_t width = a.size() / dates.size();
            // The step of 13 picks dates 0, 13, 26 and 39 from the first block of 40, and 52, 65
            // and 78 from the second. Index 39 is the last date before the block boundary.
            for (std::size_t k = 0; k < dates.size(); k += 13) {
                const std::vector<double> one = c.single(*parallel, onParallel, dates[k]);
                ASSERT_EQ(one.size(), width) << c.name;
                // Date k starts at k * width: the z of date 13 is element 13 * 3 + 2 = 41.
                for (std::size_t j = 0; j < width; ++j)
                    EXPECT_TRUE(same(one[j], a[k * width + j])) << c.name << " " << k;
            }
        }
    }
}

// An exception that left a worker thread uncaught would end the program, so the failure has to be
// carried over to the caller with its type and kind intact.
TEST_F(DateLists, FailureInAParallelBlockReachesTheCaller)
{
    ASSERT_SHARED_DATA(de405Spk());
    const testing::BudgetScope budget(2);
    Dates dates;
    for (int k = 0; k < 80; ++k)
        dates.push_back(tt(2451545.0 + k, 0.5));
    const AppliedModel models = geometryModels(*parallel, {kLightTime});
    const Observer geocentre(NaifIdBody(399), Frame(BCRF{}));
    try {
        // Body 10 is the Sun, whose phase is refused at every date, so both blocks fail here and
        // the caller must still receive one ordinary RuntimeError.
        parallel->getIlluminatedFraction(dates, NaifIdBody(10), geocentre, models);
        ADD_FAILURE() << "no exception";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::PhaseOfTheSun);
    }
    // A date past the end of the SPK, in the second block.
    dates[70] = tt(2480000.0, 0.5);
    // Index 70 lies in the second block, which holds 40 to 79, while the first block has valid
    // dates. The test asks that an error arrives and does not fix its text.
    EXPECT_NE(errorOf([&] { parallel->getElongation(dates, Place(NaifIdBody(301)), Place(NaifIdBody(10)), geocentre,
                                                     Radian(), models); }),
              "no error");
}

} // namespace
} // namespace ambrix::test
