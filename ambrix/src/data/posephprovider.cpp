/*
 * Answers a long double request through the double getPos, so the coordinates are widened but
 * carry only double precision.
 */
#include "data/posephprovider.h"

namespace ambrix {

PosCartesian<long double, Km> PosEphProvider::getPos(JulianDay<long double, TDB> date, NaifIdBody body,
                                                    const Observer& observer, Km unit)
{
    // Each part is rounded separately, which keeps more of the date than one summed double.
    const JulianDay<double, TDB> rounded({static_cast<double>(date.date1()), static_cast<double>(date.date2())},
                                         TDB());
    const std::array<double, 3> xyz = getPos(rounded, body, observer, unit).cvalue<0>();
    return PosCartesian<long double, Km>(xyz[0], xyz[1], xyz[2], unit);
}

void PosEphProvider::guaranteeFetchData(const std::vector<NaifIdBody>&) {}

} // namespace ambrix
