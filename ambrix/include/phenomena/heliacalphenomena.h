// The kinds of the heliacal events (Ambrix::getHeliacalRiseSet): the first
// and last visibility of a body in the morning and in the evening between two
// of its conjunctions with the Sun.
#pragma once

#include "timescale/julianday.h"

#include <tuple>
#include <vector>

namespace ambrix {

// Printed by the output "HeliacalRiseSet" as "Heliacal-Apparent-Morning-Rising",
// "-Evening-Rising", "-Morning-Setting" and "-Evening-Setting"; the engine has
// no text for them.
enum class HeliacalPhenomena : int { MorningRising = 0, EveningRising = 1, MorningSetting = 2, EveningSetting = 3 };

// One entry per heliacal event: its date (TT) and its kind.
using HeliacalEvents = std::vector<std::tuple<JulianDay<double, TT>, HeliacalPhenomena>>;

} // namespace ambrix
