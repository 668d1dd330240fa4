// The interface of the solar-system ephemeris providers: positions of body
// centres at a TDB date, the ephemeris file's TT-TDB series, and whether the
// provider may serve several threads at once. A provider overriding getPos
// brings the long double form back into scope with using PosEphProvider::getPos.
#pragma once

#include "base/naifidbody.h"
#include "base/posforms.h"
#include "data/dataprovider.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <vector>

namespace ambrix {

class Observer;

class PosEphProvider : public DataProvider {
public:
    // Position of the target's centre relative to the centre of the observer's
    // body at the TDB date, in km on BCRF axes.
    virtual PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                            Km unit) = 0;

    // The three Euler angles of the body's orientation at the TDB date, in
    // radians, in the order the ephemeris files give them; the observer must be
    // in BCRF.
    virtual std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB> date, NaifIdBody body,
                                                                         const Observer& observer) = 0;

    // TT-TDB in seconds at the TDB date from the ephemeris file's time-scale series.
    virtual ScalarQuantity<double, Second> getTTmTDB(JulianDay<double, TDB> date) = 0;

    // The long double form: each part of the date rounded to the nearest double
    // (not merged, not renormalised), the double query, each component widened.
    // It computes with double precision only.
    PosCartesian<long double, Km> getPos(JulianDay<long double, TDB> date, NaifIdBody body, const Observer& observer,
                                         Km unit);

    // Whether concurrent calls of the provider are safe.
    virtual bool isThreadSafe() const = 0;

    // Makes the listed bodies available before they are queried; this version
    // has nothing to prepare.
    virtual void guaranteeFetchData(const std::vector<NaifIdBody>& bodies);
};

} // namespace ambrix
