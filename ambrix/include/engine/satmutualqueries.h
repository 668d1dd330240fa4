// The mutual events of natural satellites.
// Members of the engine (engine/ambrix.h: class Ambrix derives from SatMutualQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
struct SatMutualPhenomenaDescription;

class SatMutualQueries {
public:
    // ---- Mutual events of natural satellites (defined in astro/satmutual/satmutualphenomenaprediction.cpp).
    // The eclipses and then the occultations of every ordered pair (element 0
    // loses light, element 1 causes the loss) over [t0, t1], sorted by the
    // observer's date of first contact (equal dates in no defined order). With
    // the parallel switch on, two pairs or more and a budget of at least 2,
    // the pairs run on at most getConcurrency() threads at once, taken in list
    // order; the last failure stored is rethrown after every thread has joined
    // and nothing is returned. Otherwise the pairs run in order and the first
    // failure ends the call.
    std::vector<SatMutualPhenomenaDescription>
    getSatMutualPhenomenaPrediction(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                    const std::vector<std::array<NaifIdBody, 2>>& pairs, NaifIdBody planet,
                                    Observer observer, ScalarQuantity<double, Second> precision,
                                    const AppliedModel& models);
    // The normalised flux of one predicted event at each observer's date, in
    // date order (through transformVector). A type other than eclipse and
    // occultation: std::logic_error "Unknown type of phenomena in
    // Ambrix::getSatMutualPhenomenaFlux", before anything is computed.
    std::vector<double> getSatMutualPhenomenaFlux(const std::vector<JulianDay<double, TT>>& dates,
                                                  const SatMutualPhenomenaDescription& description,
                                                  NaifIdBody planet, Observer observer, const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
