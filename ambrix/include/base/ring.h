// A planetary ring, target of the apparent-radius query: the planet that
// carries it and the name of a two-value ephemeris constant whose second
// value is the ring's radius in km (the first value is not used).
#pragma once

#include "base/naifidbody.h"

#include <string>

namespace ambrix {

struct Ring {
    NaifIdBody body;
    std::string name;
};

} // namespace ambrix
