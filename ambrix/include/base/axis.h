// The axes of a body's figure: a body has an equatorial and a polar radius, a
// ring the major and minor axes of its ellipse.
#pragma once

namespace ambrix {

enum class Axis : int {
    Equatorial = 0,
    Polar = 1,
    MajorEllipsis = 2,
    MinorEllipsis = 3,
};

} // namespace ambrix
