// Distances between "Km", "AU" and "TenMm": the documented values, every pair
// against a __float128 oracle, and the exact failure texts.
#include "base/distanceunit.h"

#include "throwtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace ambrix {
namespace {

using test::throwsWithText;
using E = Unit::eUnit;

// EXPECT_EQ allows no tolerance here, so changing the order or number of the multiplications and
// divisions in the conversion can break these lines by one last-place rounding. The TenMm cases
// fix that unit at 10000 km: 1.5 of them give 15000 km.
TEST(Distances, DocumentedValues)
{
    const UnitSignedDistance au(E::AU), km(E::Km), tenMm(E::TenMm);
    EXPECT_EQ(convertDistanceUnit(1.0, au, E::Km), 1.495978707e11 / 1000);
    EXPECT_EQ(convertDistanceUnit(1.0, au, E::TenMm), 1.495978707e11 / 1000 / 10000);
    EXPECT_EQ(convertDistanceUnit(1.5, au, E::Km), 224396806.05);
    EXPECT_EQ(convertDistanceUnit(2.0, au, E::Km), 299195741.4);
    EXPECT_EQ(convertDistanceUnit(10000.0, km, E::TenMm), 1.0);
    EXPECT_EQ(convertDistanceUnit(1.5, tenMm, E::Km), 15000.0);
    EXPECT_EQ(convertDistanceUnit(0.5, tenMm, E::Km), 5000.0);
    EXPECT_EQ(convertDistanceUnit(1.495978707e8, km, E::AU), 1.0);
    // Source and target are the same unit, so the number must come back unchanged, sign included.
    EXPECT_EQ(convertDistanceUnit(-3.25, au, E::AU), -3.25);
    EXPECT_EQ(convertDistanceUnit(-3.25L, tenMm, E::TenMm), -3.25L);
    // The L suffix matters: 149597870.7 has no exact binary form, so a factor rounded to double on
    // the way would miss the long double literal.
    EXPECT_EQ(convertDistanceUnit(1.0L, au, E::Km), 149597870.7L);
    EXPECT_TRUE(std::isnan(convertDistanceUnit(std::numeric_limits<double>::quiet_NaN(), km, E::AU)));
    double out = 0;
    // The type of this object selects the target unit, and the result arrives through the first
    // argument.
    Km target;
    convertUnit(out, target, 2.0, au);
    EXPECT_EQ(out, 299195741.4);
}

using Q = __float128;

// Metres in one unit. All three are whole numbers that a double holds exactly, so the oracle
// starts without a rounding error of its own.
Q metresPer(E unit)
{
    switch (unit) {
    case E::Km: return 1000;
    case E::AU: return Q(149597870700.0);
    default: return 10000000; // TenMm
    }
}

// Converts 500 random values between all nine ordered pairs of units, in the precision of T, and
// bounds the relative error against the same quotient formed in __float128.
template <class T>
void checkAgainstOracle()
{
    const E units[] = {E::Km, E::AU, E::TenMm};
    // The seed is fixed, so a failure can be repeated.
    std::mt19937_64 rng(20261221);
    std::uniform_real_distribution<double> exponent(-10, 12);
    const Q eps = std::numeric_limits<T>::epsilon();
    int count = 0;
    for (int i = 0; i < 500; ++i) {
        // The sign alternates and the magnitude runs from 1e-10 to 1e12. It is never zero, which
        // the division by want below relies on.
        const T v = static_cast<T>((i % 2 ? -1 : 1) * std::pow(10.0, exponent(rng)));
        for (const E from : units) {
            for (const E to : units) {
                const T got = convertDistanceUnit(v, UnitSignedDistance(from), to);
                const Q want = Q(v) * metresPer(from) / metresPer(to);
                const Q diff = Q(got) - want;
                // at most four roundings
                EXPECT_LE(double((diff < 0 ? -diff : diff) / (want < 0 ? -want : want)), double(4 * eps))
                    << int(from) << " -> " << int(to) << " of " << double(v);
                ++count;
            }
        }
    }
    // 500 values times 3 sources times 3 targets; a unit dropped from the list shows up here.
    EXPECT_EQ(count, 4500);
}

TEST(Distances, EveryPairAgainstTheOracleDouble) { checkAgainstOracle<double>(); }
TEST(Distances, EveryPairAgainstTheOracleLongDouble) { checkAgainstOracle<long double>(); }

// The wording depends on the target. For AU and TenMm a bad source gives one common text with its
// id and name, while for Km the text differs for a unit outside the list, an invalid id and an
// unset unit.
TEST(Distances, Failures)
{
    const std::string list = "Km, AU, TenMm";
    // A default-constructed unit carries the id 36, which the messages below print, and it has no
    // name to show after "unit:".
    const UnitSignedDistance unset;
    const UnitSignedDistance rad(E::Rad);
    const UnitSignedDistance invalid(static_cast<E>(43));
    const UnitSignedDistance km(E::Km);
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { convertDistanceUnit(1.0, unset, E::TenMm); },
        "Unsupported runtime Unit (UnitSignedDistance -> TenMm) : sid:36 unit:"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { convertDistanceUnit(1.0, rad, E::AU); },
        "Unsupported runtime Unit (UnitSignedDistance -> AU) : sid:6 unit:Rad"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>(
        [&] { convertDistanceUnit(1.0L, invalid, E::TenMm); },
        "Unsupported runtime Unit (UnitSignedDistance -> TenMm) : sid:43 unit:"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { convertDistanceUnit(1.0, rad, E::Km); },
                                                   "Unit Rad is not in the list " + list));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { convertDistanceUnit(1.0, invalid, E::Km); },
                                                   "Invalid unit identifier  43"));
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { convertDistanceUnit(1.0, unset, E::Km); },
                                                   "In Unit::getUnitFromId : Unknown unit '36'"));
    // the target is dispatched first
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { convertDistanceUnit(1.0, km, E::Rad); },
                                                   "Unit Rad is not in the list " + list));
    // Both sides are bad here. The text names the target's 0 and not the source's 36, which pins
    // the order of the checks.
    EXPECT_TRUE(throwsWithText<std::runtime_error>([&] { convertDistanceUnit(1.0, unset, static_cast<E>(0)); },
                                                   "Invalid unit identifier  0"));
    // into kilometres, the output is written only on success
    double out = 7;
    Km target;
    EXPECT_THROW(convertUnit(out, target, 1.0, rad), std::runtime_error);
    EXPECT_EQ(out, 7);
}

} // namespace
} // namespace ambrix
