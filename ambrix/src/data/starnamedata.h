// The name record and the magnitude record of a catalogue star.
//
// StarNameData: the proper name (or, for the double-star catalogue, its
// designation text), the Bayer designation in Latin form (three-letter Greek
// abbreviation and component, "tet1") and with the Greek letter ("θ1"), the
// constellation abbreviation, the Flamsteed number (filled when there is no
// Bayer letter) and the star's identifier; empty texts where the catalogue
// gives nothing.
// Text form: name "(" bayerLatin "," constellation "," bayerGreek ","
// flamsteed "," starId ")" (the constellation before the Greek form).
//
// StarMagnitudeData: the apparent magnitude (mag) a catalogue gives.
#pragma once

#include "base/starid.h"

#include <ostream>
#include <string>

namespace ambrix {

struct StarNameData {
    std::string name;
    std::string bayerLatin;
    std::string bayerGreek;
    std::string constellation;
    std::string flamsteed;
    StarId starId;
};

struct StarMagnitudeData {
    double magnitude = 0;
};

std::ostream& operator<<(std::ostream& stream, const StarNameData& star);

} // namespace ambrix
