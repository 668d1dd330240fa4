// The closed formulas of the mutual events: the disc overlap, the ring model
// of the shadow (checked against an integration over the disc), the
// sub-types, the impact factor, the occultation flux and the merging of the
// candidates of one event.
#include "mutualfixture.h"

#include "astro/satmutual/mutualeclipsesearch.h"
#include "astro/satmutual/mutualoccultationsearch.h"

#include <gtest/gtest.h>

#include <vector>

namespace ambrix::test {
namespace {

using namespace mutualfixture;

using Sub = SatMutualPhenomenaSubType;

// The cases cover each way two discs can lie, including the limits where one regime passes into
// the next, since a wrong comparison there would send the lens formula outside its range.
TEST(MutualDiscOverlap, UncoveredFractionOfTheTargetDisc)
{
    // Separation of the centres, radius of the occulting disc, radius of the target disc, and the
    // expected uncovered share of the target. With radii 0.5 and 1 the smaller disc inside hides
    // 0.25 of the area, so 0.75 remains.
    struct Case {
        double s, ro, rt, k2;
    };
    const Case cases[] = {
        {2.0, 1.0, 1.0, 1.0},                 // touching from outside
        {0.1, 0.5, 1.0, 0.75},                // occulting disc inside the target
        {0.5, 0.5, 1.0, 0.75},                // touching from inside
        {0.1, 2.0, 1.0, 0.0},                 // target inside the occulting disc
        {0.0, 1.0, 1.0, 0.0},                 // equal discs coinciding
        {1.2, 0.5, 1.0, 0.9458561246471089},  // a lens
        {3.0, 1.0, 1.0, 1.0},                 // apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.s << " " << c.ro << " " << c.rt);
        EXPECT_NEAR(MutualPhenomenaSearch::computeK2(c.s, c.ro, c.rt), c.k2, 1e-15);
        // The two functions must stay complementary: a change to one without the other breaks this
        // sum even where the tabulated value still holds.
        EXPECT_NEAR(MutualPhenomenaSearch::computeK2(c.s, c.ro, c.rt) +
                        MutualPhenomenaSearch::getObscuredSurface(c.s, c.ro, c.rt),
                    1.0, 1e-15);
    }
}

// The darkness of the ring model at distance r from the shadow axis.
double ringDarkness(double r, double l1, double l2, Sub subType)
{
    // A penumbral event has no umbra or rings here: the whole penumbra has the darkness of the
    // outermost ring, and l2 is ignored.
    if (subType == Sub::Penumbral)
        return r < l1 ? 1.0 / 11.0 : 0.0;
    // Testing the umbra and the outside first leaves l2 <= r < l1 for the ring step, so the ring
    // width it divides by is positive.
    if (r < l2)
        return 1.0;
    if (r >= l1)
        return 0.0;
    // Ten rings of equal width, numbered outwards from 1, with darkness falling from 10/11 to
    // 1/11. For l1 = 1.6, l2 = 0.6 and r = 0.95 the width is 0.1, k = 4 and the darkness 7/11.
    const int k = static_cast<int>((r - l2) / ((l1 - l2) / 10)) + 1;
    return (11.0 - k) / 11.0;
}

// The drop by a midpoint sum over the unit disc of the eclipsed satellite.
double integratedDrop(double m, double l1, double l2, Sub subType)
{
    // Grid cells per axis over the square enclosing the unit disc. Darkness jumps at ring edges
    // and the limb is cut in steps, so the sum is good only to the 2e-4 the test allows, not to
    // rounding.
    const int n = 1200;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = -1 + (i + 0.5) * 2.0 / n;
            const double y = -1 + (j + 0.5) * 2.0 / n;
            if (x * x + y * y >= 1)
                continue;
            // The shadow axis crosses the plane at (m, 0), with the satellite's disc centred on
            // the origin. By symmetry only the distance m matters, not its direction.
            sum += ringDarkness(std::hypot(x - m, y), l1, l2, subType);
        }
    // Each cell has area 4 / n^2; dividing by pi, the area of the unit disc, turns the sum into a
    // mean darkness, which is the drop.
    return sum * (4.0 / (n * n)) / kPi;
}

TEST(MutualEclipseRingModel, DropAgainstAnIntegrationOverTheDisc)
{
    // Lengths are in radii of the eclipsed satellite: m is the distance of its centre from the
    // shadow axis, l1 and l2 the penumbral and umbral radii. The shadow misses the disc from m =
    // l1 + 1 on, hence the rows at 3.5 and 3.6 for l1 = 2.5.
    struct Case {
        double m, l1, l2;
        Sub subType;
        double exact; // NaN: by integration
    };
    // NaN compares unequal even to itself, so the loop has to recognise this marker with
    // std::isnan.
    const double nan = std::nan("");
    const Case cases[] = {
        {0.2, 2.5, 1.5, Sub::Total, 1.0},           // the umbra covers the whole disc
        {3.6, 2.5, 0.5, Sub::Partial, 0.0},         // shadow far from the disc
        {3.5, 2.5, 0.5, Sub::Total, 0.0},           // touching from outside
        {3.6, 2.5, 0.5, Sub::Penumbral, 0.0},
        {0.3, 2.0, 0.4, Sub::Penumbral, 1.0 / 11},  // penumbra over the whole disc
        {0.8, 1.6, 0.6, Sub::Partial, nan},
        {0.3, 1.2, 0.5, Sub::Annular, nan},
        {1.4, 1.1, 0.3, Sub::Partial, nan},
        {0.9, 1.5, 0.2, Sub::Penumbral, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.m << " " << c.l1 << " " << c.l2);
        const double drop = MutualEclipseSearch::dropOfShadow(c.m, c.l1, c.l2, c.subType);
        if (std::isnan(c.exact))
            EXPECT_NEAR(drop, integratedDrop(c.m, c.l1, c.l2, c.subType), 2e-4);
        else
            EXPECT_NEAR(drop, c.exact, 1e-15);
    }
}

TEST(MutualSubTypes, EclipseAndOccultationTables)
{
    // With an umbral contact, m below |l2 - 1| means one disc lies inside the other: total if the
    // umbra is the larger (0.2 < 0.3 for l2 = 1.3), annular if the smaller (0.3 < 0.5 for l2 =
    // 0.5). Equality already counts as partial.
    struct Case {
        bool umbral;
        double m, l2;
        Sub expected;
    };
    const Case eclipses[] = {
        {false, 0.0, 1.3, Sub::Penumbral}, // no U1 contact, whatever the geometry
        {true, 0.2, 1.3, Sub::Total},
        {true, 0.3, 0.5, Sub::Annular},
        {true, 0.6, 0.5, Sub::Partial},
        {true, 0.5, 0.5, Sub::Partial},    // m exactly |l2 - 1|
        {true, 0.1, -0.2, Sub::Annular},   // antumbra: a dark disc of radius |l2|
    };
    for (const Case& c : eclipses)
        EXPECT_EQ(MutualEclipseSearch::subTypeOfShadow(c.umbral, c.m, c.l2), c.expected) << c.m << " " << c.l2;

    // The same rule for apparent discs: s below the difference of the radii is total or annular
    // according to which disc is larger, otherwise partial.
    struct Disc {
        double s, rhoOcculting, rhoOcculted;
        Sub expected;
    };
    const Disc occultations[] = {
        {0.5, 2.0, 1.0, Sub::Total},
        {0.2, 0.5, 1.0, Sub::Annular},
        {1.0, 2.0, 1.0, Sub::Partial}, // s exactly |rho_o - rho_t|
        {1.8, 1.0, 1.0, Sub::Partial},
    };
    for (const Disc& c : occultations)
        EXPECT_EQ(MutualPhenomenaSearch::subTypeOfDiscs(c.s, c.rhoOcculting, c.rhoOcculted), c.expected) << c.s;
}

TEST(MutualImpactFactor, ClosestApproachOfTheChord)
{
    // The arguments are the x and y of the chord's two ends; the result is its least distance from
    // the origin.
    EXPECT_NEAR(MutualPhenomenaSearch::impactOfChord(0.7, -1.2, -0.7, 1.2), 0.0, 1e-7); // central
    EXPECT_NEAR(MutualPhenomenaSearch::impactOfChord(-0.8, 0.6, 0.8, 0.6), 0.6, 1e-15);
    // Both ends coincide, so the chord has no direction to project on; the distance of the point
    // itself is expected.
    EXPECT_NEAR(MutualPhenomenaSearch::impactOfChord(1.0, 0.0, 1.0, 0.0), 1.0, 1e-15); // grazing
}

// The models are taken from the engine, so it must be built first. Both albedos are set to 0.5 so
// that flux ratios depend on the disc sizes alone.
class MutualSearchObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = makeMutualFixtureEngine(0.0, false, {{"BODY501_ALBEDO", 0.5}, {"BODY502_ALBEDO", 0.5}});
        models = std::make_unique<AppliedModel>(mutualFixtureModels(*engine));
    }
    std::unique_ptr<Ambrix> engine;
    std::unique_ptr<AppliedModel> models;
};

TEST_F(MutualSearchObjects, OccultationFluxOfEqualAlbedos)
{
    const MutualOccultationSearch search(*engine, NaifIdBody(kPlanet), NaifIdBody(kInner), NaifIdBody(kOuter),
                                         fixtureObserver(), ScalarQuantity<double, Second>(1.0, Second()), *models);
    // Equal discs of equal albedo give half the light each, so only the occulted half scales with
    // k2: 0.25 gives 0.625.
    for (const double k2 : {0.0, 0.25, 0.6, 1.0})
        EXPECT_NEAR(search.getNormalizedFlux(1e-5, 1e-5, k2), (k2 + 1) / 2, 1e-15) << k2;
    // Wholly hidden behind a disc twice as large: 1 / (1 + 1/4).
    EXPECT_NEAR(search.getNormalizedFlux(2e-5, 1e-5, 0.0), 0.8, 1e-15);
    EXPECT_NEAR(search.getDropNormalizedFlux(2e-5, 1e-5, 0.0), 0.2, 1e-15);
    // Compared exactly: an uncovered disc must give a drop of zero, with no rounding residue.
    EXPECT_EQ(search.getDropNormalizedFlux(2e-5, 1e-5, 1.0), 0.0);
}

// The tag travels in impactFactor, so that after merging the test can tell which candidate's
// greatest phase was kept.
SatMutualPhenomenaDescription candidate(double beginJd, double endJd, double drop, int tag)
{
    SatMutualPhenomenaDescription d;
    d.type = SatMutualPhenomenaType::Eclipse;
    d.eclipsedBody = NaifIdBody(kOuter);
    d.eclipsingBody = NaifIdBody(kInner);
    d.begin.date = ttOf(beginJd);
    d.end.date = ttOf(endJd);
    d.greatest.date = ttOf((beginJd + endJd) / 2);
    d.dropNormalizedFlux = drop;
    d.impactFactor = tag;
    return d;
}

TEST_F(MutualSearchObjects, MergingTheCandidatesOfOneEvent)
{
    const MutualEclipseSearch search(*engine, NaifIdBody(kPlanet), NaifIdBody(kOuter), NaifIdBody(kInner),
                                     fixtureObserver(), ScalarQuantity<double, Second>(1.0, Second()), *models);
    // One second in days, the same as the precision given to the search; the cases place contacts
    // one or two of these apart.
    const double s = 1.0 / 86400;
    const double b = kT0, e = kT0 + 0.1;
    struct Case {
        const char* name;
        std::vector<SatMutualPhenomenaDescription> input;
        std::vector<int> counts; // countLocalGreatest of each kept description
        std::vector<int> tags;   // the candidate whose greatest phase each keeps
    };
    // The roles are swapped and the drop is the largest, so a merge that ignored the bodies would
    // keep tag 9 and show up at once.
    SatMutualPhenomenaDescription other = candidate(b + 0.5 * s, e, 0.5, 9);
    other.eclipsingBody = NaifIdBody(kOuter);
    other.eclipsedBody = NaifIdBody(kInner);
    // Merging is expected between neighbours in the list only: the first and last candidates of
    // the "another pair" case share both dates yet stay apart. Both begin and end must agree, and
    // with equal drops the first candidate is kept, as in "three merge".
    const Case cases[] = {
        {"two 1 s apart merge, larger drop wins", {candidate(b, e, 0.2, 1), candidate(b + s, e + s, 0.3, 2)}, {2}, {2}},
        {"two 2 s apart stay two", {candidate(b, e, 0.2, 1), candidate(b + 2 * s, e, 0.3, 2)}, {1, 1}, {1, 2}},
        {"three merge", {candidate(b, e, 0.2, 1), candidate(b, e, 0.2, 2), candidate(b + s, e, 0.2, 3)}, {3}, {1}},
        {"end dates too far", {candidate(b, e, 0.2, 1), candidate(b, e + 2 * s, 0.3, 2)}, {1, 1}, {1, 2}},
        {"separated by another pair", {candidate(b, e, 0.2, 1), other, candidate(b, e, 0.3, 2)}, {1, 1, 1}, {1, 9, 2}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mergeDuplicate changes the vector in place, while the case is const.
        std::vector<SatMutualPhenomenaDescription> v = c.input;
        search.mergeDuplicate(v);
        // A fatal check, because the loop below indexes counts and tags by the size of v.
        ASSERT_EQ(v.size(), c.counts.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].countLocalGreatest, c.counts[i]);
            EXPECT_EQ(static_cast<int>(v[i].impactFactor), c.tags[i]);
        }
    }
}

TEST(MutualDisplayTexts, TypesAndSubTypes)
{
    EXPECT_EQ(satMutualPhenomenaTypeText(SatMutualPhenomenaType::Eclipse), "Eclipse");
    EXPECT_EQ(satMutualPhenomenaTypeText(SatMutualPhenomenaType::Occultation), "Occultation");
    EXPECT_EQ(satMutualPhenomenaSubTypeText(Sub::Penumbral), "Penumbral");
    EXPECT_EQ(satMutualPhenomenaSubTypeText(Sub::Partial), "Partial");
    EXPECT_EQ(satMutualPhenomenaSubTypeText(Sub::Total), "Total");
    EXPECT_EQ(satMutualPhenomenaSubTypeText(Sub::Annular), "Annular");
}

} // namespace
} // namespace ambrix::test
