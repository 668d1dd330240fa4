// An IAU/MPC observatory code: a point on the Earth (body 399) whose geodetic
// position only the observatory-code provider knows. Written
// "ObservatoryCode_" + the code.
#pragma once

#include <ostream>
#include <string>

namespace ambrix {

struct ObservatoryCode {
    std::string code;
};

inline bool operator==(const ObservatoryCode& a, const ObservatoryCode& b) { return a.code == b.code; }

inline std::ostream& operator<<(std::ostream& stream, const ObservatoryCode& observatory)
{
    return stream << "ObservatoryCode_" << observatory.code;
}

} // namespace ambrix
