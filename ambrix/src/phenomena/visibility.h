// The family base of the visibility-criterion models ("Visibility-..."), and
// the date-list loop that the visibility queries share.
//
// A criterion decides whether a target (a body or a star) can be seen by an
// observer at one TT date. Criteria hold only their configuration, read once
// while the engine is configured; isVisible keeps nothing between calls, so one
// instance answers for many dates on several threads at once.
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "config/modelbase.h"
#include "engine/ambrix.h"
#include "timescale/julianday.h"

#include <cmath>
#include <vector>

namespace ambrix {

class AppliedModel;

class Visibility : public ModelBase {
public:
    ~Visibility() override = 0;

    // Whether target can be seen by observer (the caller's own copy, in the
    // frame it was given) at the TT date, with the applied models of the
    // computation; bad input is reported only by throwing.
    virtual bool isVisible(JulianDay<double, TT> date, const Place& target, Observer observer, Ambrix& engine,
                           const AppliedModel& models) const = 0;
};

inline Visibility::~Visibility() = default;

namespace visibility {

// Degrees brought into [-180, 180) by whole turns; NaN and infinities unchanged.
inline double reduceDeg180(double degrees)
{
    if (std::isfinite(degrees)) {
        while (degrees < -180)
            degrees += 360;
        while (degrees >= 180)
            degrees -= 360;
    }
    return degrees;
}

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// decide(date) for every date, one flag per date in list order. With the
// engine's parallel switch on, a budget e >= 2 and n / e >= 30 the dates run
// in e contiguous blocks, one thread each (transformException); otherwise in
// order on the calling thread. A failure is rethrown once every block has
// ended and the budget is restored; no partial result is returned.
template <class Decide>
std::vector<bool> answerDates(const Ambrix& engine, const std::vector<JulianDay<double, TT>>& dates, Decide decide)
{
    // One int per date: blocks never share a word, as packed flags would.
    const std::vector<int> answers =
        engine.transformVector(dates, [&decide](const JulianDay<double, TT>& date) { return decide(date) ? 1 : 0; });
    std::vector<bool> flags(answers.size());
    for (std::size_t k = 0; k < answers.size(); ++k)
        flags[k] = answers[k] != 0;
    return flags;
}

} // namespace visibility

} // namespace ambrix
