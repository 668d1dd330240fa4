// The kind of a position residual (observed minus computed): the plain
// difference in longitude, or that difference times the cosine of the
// computed latitude. Both give the plain difference in latitude.
#pragma once

#include <cstdint>

namespace ambrix {

enum class Residual : std::int32_t { Longitude = 0, LongitudeCosLatitude = 1 };

} // namespace ambrix
