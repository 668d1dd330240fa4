// One cell of a table: the value an output computed for one date, or nothing.
#pragma once

#include "base/pos.h"
#include "timescale/date.h"
#include "units/angle.h"
#include "units/elapsedtime.h"

#include <string>
#include <variant>

namespace ambrix::tablegenerator {

using DiffLonLat = TupleAngleQuantity<double, UnitAngle, UnitAngle, SpecializeDiffLonLat<double, UnitAngle, UnitAngle>>;

// Index order is part of the contract (the writer and the layout switch on it):
// 0 empty, 1 int, 2 date, 3 position, 4 angle, 5 duration, 6 double, 7 long,
// 8 text, 9 differences in longitude and latitude.
using ResultCell = std::variant<std::monostate, int, Date<double>, Pos<double>, Angle<double>, ElapsedTime<double>,
                                double, long, std::string, DiffLonLat>;

} // namespace ambrix::tablegenerator
