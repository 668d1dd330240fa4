// "Magnitude-AstronomicalAlmanac-2013": the phase laws of the planets from
// Mercury to Neptune, of Pluto and of the Galilean satellites, for observers on
// the Earth (399), as printed in the Astronomical Almanac 2013:
// V = P(alpha) + 5 log10(Delta r), distances in au, alpha in degrees. Every
// planet law is entered under the planet's code and its system barycentre's
// (Io to Callisto under their own codes only); the Earth's law is in the table
// too. Saturn's is the globe alone, without its rings.
#pragma once

#include "phenomena/magnitude.h"

#include <array>
#include <vector>

namespace ambrix {

namespace magnitude {

// One polynomial law of the table: its codes and coefficients c0 ... c(n-1)
// (unused ones 0 beyond count).
struct AlmanacLaw {
    std::vector<int> codes;
    std::size_t count;
    std::array<double, 4> coefficients;
};

// The polynomial laws, in the order they are entered (Venus has its own law).
const std::vector<AlmanacLaw>& almanac2013Laws();

// Venus: the cubic for 0 <= alpha <= 163.6 (both bounds in), otherwise (alpha
// below 0, above 163.6 or NaN) the linear law 0.98 - 0.0102 alpha.
double venusAlmanac2013(double deltaAu, double rAu, double alphaDeg);

} // namespace magnitude

class MagnitudeAstronomicalAlmanac2013 : public MagnitudeMap {
public:
    ~MagnitudeAstronomicalAlmanac2013() override = default;

protected:
    void fillMap(std::map<int, MagnitudeLaw>& laws) override;
};

} // namespace ambrix
