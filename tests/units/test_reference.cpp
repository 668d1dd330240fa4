// The decimal conversions against reference values computed apart in exact
// rational arithmetic (tests/units/reference/make_reference.py), and the constants
// of the conversions against their correctly rounded values.
#include "units/angle.h"
#include "units/angleconstants.h"

#include "longdoublenear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ambrix {
namespace {

using E = Unit::eUnit;

// One row of the table included below. The source unit decides which members count: a plain number
// uses first alone, a two-part value uses whole and first, a three-part value uses whole, first
// and second.
struct ReferenceConversion {
    E source;
    int whole;      // sexagesimal sources
    double first;   // the number, or the minutes
    double second;  // the seconds of a three-part value
    E target;
    long double expected;
    // It scales the tolerance, because a wrapped result can lie near 0 while its rounding error is
    // that of the large value before the wrap.
    double magnitude; // |value in the target measure| before any reduction
};

#include "reference/reference_values.inc"

bool isThreePart(E u) { return u == E::DMS360 || u == E::DMS180 || u == E::HMS || u == E::HMS24 || u == E::HMS12; }
bool isTwoPart(E u) { return u == E::DM360 || u == E::DM180 || u == E::HM || u == E::HM12 || u == E::HM24; }

template <class T>
typename Angle<T>::value_type sourceValue(const ReferenceConversion& r)
{
    if (isThreePart(r.source))
        return AngleXMSRaw(r.whole, static_cast<int>(r.first), r.second);
    if (isTwoPart(r.source))
        return AngleXMRaw(r.whole, r.first);
    // The index names the plain number alternative outright. Since first is a double, the long
    // double run starts from that same value widened, not from a closer decimal.
    return typename Angle<T>::value_type(std::in_place_index<0>, static_cast<T>(r.first));
}

template <class T>
void checkReference()
{
    const long double eps = std::numeric_limits<T>::epsilon();
    for (const auto& r : referenceConversions) {
        const Angle<T> angle(sourceValue<T>(r), UnitAngle(r.source));
        // std::get<0> throws std::bad_variant_access on a sexagesimal result, so a target in the
        // table has to be a plain number unit.
        const long double got = std::get<0>(angle.convertTo(r.target).getValue());
        // The added 360 leaves a bound of 8 * eps * 360, about 6.4e-13 for double, when the
        // magnitude is 0.
        const long double tolerance = 8 * eps * (r.magnitude + 360);
        EXPECT_NEAR_LD(got, r.expected, tolerance) << Unit::getUnitFromId(r.source) << " " << r.whole << " "
                                                   << r.first << " " << r.second << " -> "
                                                   << Unit::getUnitFromId(r.target);
    }
}

TEST(ReferenceValues, DoubleConversions) { checkReference<double>(); }
TEST(ReferenceValues, LongDoubleConversions) { checkReference<long double>(); }

// The comparison is exact on purpose: a constant that is one unit in the last place off fails
// here, where the tolerance of checkReference could hide it.
TEST(ReferenceValues, ConstantsAreTheRoundedRatiosOfPiOfTheType)
{
    using D = AngleConstants<double>;
    using RD = ReferenceDoubleConstants;
    EXPECT_EQ(D::pi, RD::pi);
    EXPECT_EQ(D::piOver180, RD::piOver180);
    EXPECT_EQ(D::d180OverPi, RD::d180OverPi);
    EXPECT_EQ(D::piOver10800, RD::piOver10800);
    EXPECT_EQ(D::d10800OverPi, RD::d10800OverPi);
    EXPECT_EQ(D::piOver648000, RD::piOver648000);
    EXPECT_EQ(D::d648000OverPi, RD::d648000OverPi);
    using L = AngleConstants<long double>;
    using RL = ReferenceLongDoubleConstants;
    EXPECT_EQ(L::pi, RL::pi);
    EXPECT_EQ(L::piOver180, RL::piOver180);
    EXPECT_EQ(L::d180OverPi, RL::d180OverPi);
    EXPECT_EQ(L::piOver10800, RL::piOver10800);
    EXPECT_EQ(L::d10800OverPi, RL::d10800OverPi);
    EXPECT_EQ(L::piOver648000, RL::piOver648000);
    EXPECT_EQ(L::d648000OverPi, RL::d648000OverPi);
}

} // namespace
} // namespace ambrix
