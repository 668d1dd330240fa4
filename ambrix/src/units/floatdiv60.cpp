/*
 * Splits a number of sixtieths into a rest and an int carry, by floor division with the carry
 * clamped to the int limits.
 */
#include "units/floatdiv60.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace ambrix {

std::tuple<double, int> floatDiv60(double x)
{
    const double quotient = std::floor(x / 60);
    // Saturated conversion: a plain cast of an out-of-range double is undefined.
    int carry = 0;
    if (quotient >= static_cast<double>(INT_MAX))
        carry = INT_MAX;
    else if (quotient <= static_cast<double>(INT_MIN))
        carry = INT_MIN;
    else if (quotient == quotient)
        carry = static_cast<int>(quotient);
    // The product is formed in 64 bits because carry * 60 can overflow int. For x = -90 the carry
    // is -2 and the rest 30.
    double rest = x - static_cast<double>(static_cast<std::int64_t>(carry) * 60);
    if (rest >= 60) {
        rest = rest - 60;
        if (carry < INT_MAX)
            ++carry;
    } else if (rest <= -60) {
        rest = rest + 60;
        if (carry > INT_MIN)
            --carry;
    }
    return {rest, carry};
}

} // namespace ambrix
