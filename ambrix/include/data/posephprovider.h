// The interface of the solar-system ephemeris providers: named constants, the
// speed of light, body radii and gravitational parameters, positions and
// velocities of body centres and orientation angles at a TDB date, the
// ephemeris file's TT-TDB series, whether the provider may serve several
// threads at once, and the preparation of the bodies a computation will need.
// A provider overriding getPos brings the long double form back into scope
// with using PosEphProvider::getPos.
#pragma once

#include "base/axis.h"
#include "base/naifidbody.h"
#include "base/posforms.h"
#include "base/velcartesian.h"
#include "data/dataprovider.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ambrix {

class Observer;

// A speed in kilometres per second (the speed of light of an ephemeris).
struct SpeedKmPerSecond {
    double value = 0.0;
    double data() const { return value; }
};

class PosEphProvider : public DataProvider {
public:
    // The first value of the named constant; an absent constant throws
    // std::runtime_error "<name> not found".
    virtual double getConstantAsDouble(const std::string& name) = 0;
    // The first two (three) values of the named constant; a constant with fewer
    // values, or none, throws "<name> not found".
    virtual void getConstantAsArray(const std::string& name, std::array<double, 2>& values) = 0;
    virtual void getConstantAsArray(const std::string& name, std::array<double, 3>& values) = 0;
    // Every named constant with all its values, by name.
    virtual std::map<std::string, std::vector<double>> getConstantsAsVector() = 0;
    // The speed of light in km/s.
    virtual SpeedKmPerSecond getSpeedOfLight() = 0;
    // One radius (Equatorial or Polar) and the three radii of the body, in km.
    virtual ScalarQuantity<double, Km> getBodyRadius(const NaifIdBody& body, Axis axis) = 0;
    virtual std::array<ScalarQuantity<double, Km>, 3> getBodyRadii(const NaifIdBody& body) = 0;
    // The body's gravitational parameter in the file's own unit.
    virtual double getBodyGM(const NaifIdBody& body) = 0;

    // The identity of the provider's present constants for the evaluation
    // memos (base/evaluationmemo.h): a fresh one whenever the constants may
    // change (a file set opened or closed), never given out again; 0 (the
    // default): constants read from the provider are not to be kept.
    virtual std::uint64_t getConstantsMemoId() const { return 0; }

    // Position of the target's centre relative to the centre of the observer's
    // body at the TDB date, in km on BCRF axes.
    virtual PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, NaifIdBody body, const Observer& observer,
                                            Km unit) = 0;
    // Velocity of the target's centre relative to the centre of the observer's
    // body at the TDB date, in km/s on BCRF axes.
    virtual VelCartesian<double, Km, Second> getVel(JulianDay<double, TDB> date, NaifIdBody body,
                                                    const Observer& observer, Km unit, Second time) = 0;
    // The identity of the provider's present positions for the evaluation
    // memos: a fresh one whenever getPos may answer otherwise (a file set
    // opened or closed, the planet-centre table rebuilt), never given out
    // again; 0 (the default): positions are not to be kept.
    virtual std::uint64_t getPositionsMemoId() const { return 0; }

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
