// Carry of a floating number of sixtieths (seconds into minutes, minutes into
// whole units), shared by the three-part and two-part sexagesimal values.
#pragma once

#include <tuple>

namespace ambrix {

// Splits x into (rest, carry) with carry = floor(x / 60) and rest = x - 60 carry,
// rest in [0, 60); a rest that rounding pushes to +-60 is folded into the carry
// (x = -1e-20 gives (0, 0)). -0 and negative x whose x / 60 underflows to zero
// come back unchanged as the rest with carry 0. The carry saturates at the int
// limits for magnitudes beyond about 1.3e11 (outside what the values serve).
std::tuple<double, int> floatDiv60(double x);

} // namespace ambrix
