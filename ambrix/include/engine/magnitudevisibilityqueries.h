// The apparent magnitude of a place and its visibility under the applied criterion.
// Members of the engine (engine/ambrix.h: class Ambrix derives from MagnitudeVisibilityQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "timescale/julianday.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class MagnitudeVisibilityQueries {
public:
    // ---- Apparent magnitude (phenomena/appmagnitude.cpp). JD is JulianDay<double, TT>.

    // A star identifier: its catalogue magnitude (getSafeStarMagnitudeData);
    // star data: the magnitude it holds; any other place: the magnitude models
    // of the set, tried from the last listed to the first, the first whose
    // isValid accepts the place's body and the observer computing. None
    // throws RuntimeError kind 5 "No magnitude model could compute the
    // apparent magnitude for target = <place> observer = <observer>".
    template <class JD>
    double getAppMagnitude(JD date, const Place& place, Observer observer, const AppliedModel& models);
    // The one-date form per date, in date order, through transformVector.
    template <class JD>
    std::vector<double> getAppMagnitude(const std::vector<JD>& dates, const Place& place, Observer observer,
                                        const AppliedModel& models);

    // ---- Visibility (phenomena/ambrixvisibility.cpp): the applied visibility
    // criterion (getSafeVisibility: "A Visibility model should be provided.").

    // The criterion's answer for the target seen by a copy of the observer at
    // the TT date; its failures pass through.
    bool isVisible(JulianDay<double, TT> date, const Place& target, Observer observer, const AppliedModel& models);
    // One flag per date in list order (true: visible). With the parallel
    // switch on, a budget e >= 2 and n / e >= 30, the dates run in e blocks on
    // threads; a failure is rethrown after every block has ended and the
    // budget is restored. An empty list asks for no model.
    std::vector<bool> isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target, Observer observer,
                                const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
