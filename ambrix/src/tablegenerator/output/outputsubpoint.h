// The sub-observer and sub-solar points of the target body, one Pos cell per
// date, in one of three forms (N values):
//   suffix            N  conversion                                   values
//   "Planetocentric"  2  Pos::convertToLonLat                         longitude, latitude
//   "Celestiodetic"   3  Ambrix::convertToCelestiodetic, then Pos's   longitude, geodetic latitude, height
//   "Planetographic"  3  Ambrix::convertToPlanetographic, then Pos's  the same, longitude in the body's sense
// Columns <type>-Longitude ("DMS360", "%3dd %2dm %5.2fs    "), <type>-Latitude
// ("DMS180", "%+4dd %2dm %5.2fs") and, N = 3, <type>-Distance ("Km", empty
// format: computed, printed only when the request gives three formats).
//
// The units are looked up first, then the position function gives the points
// of every date at once (one engine date-list call, BodyFixed frame, km); each
// point is converted in date order; the sample invalid cell is the conversion
// of the Cartesian (0, 0, 0) km in the observer's frame, so an unusable unit
// (the height's must be "Km", "AU" or "TenMm") fails also for an empty date
// list. A failure appends nothing. A star target or no target is refused by
// OutputBase.
#pragma once

#include "base/pos.h"
#include "tablegenerator/outputobserver.h"
#include "units/unitbase.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

template <std::size_t N>
class OutputSubPoint : public OutputObserver {
    static_assert(N == 2 || N == 3, "a sub-point has two or three values");

public:
    using PositionFunction =
        std::function<std::vector<Pos<double>>(Ambrix&, const VectorDates&, NaifIdBody, Observer, AppliedModel)>;
    using ConversionFunction =
        std::function<Pos<double>(Ambrix&, NaifIdBody, const Pos<double>&, std::array<Unit::eUnit, N>)>;

    OutputSubPoint(std::string name, PositionFunction position, ConversionFunction conversion);
    ~OutputSubPoint() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

private:
    PositionFunction position_;
    ConversionFunction conversion_;
};

extern template class OutputSubPoint<2>;
extern template class OutputSubPoint<3>;

} // namespace ambrix::tablegenerator
