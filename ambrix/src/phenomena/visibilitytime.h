// The visibility criterion "Visibility-Time": on the day that begins at the
// date, the target is visible when, a delay after the Sun's upper limb sets
// or the same delay before it rises, the Sun is below the horizon and the
// target above it (airless elevations against exactly 0). Days on which the
// Sun or the target neither rises nor sets are decided from the rise/set
// status alone. The static forms take the search accuracy and the delay as
// arguments, without a configured model.
#pragma once

#include "phenomena/visibility.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <map>
#include <string>
#include <vector>

namespace ambrix {

class VisibilityInputs;

class VisibilityTime : public Visibility {
public:
    // "accuracy" (minutes), "delayCriterion" (object of numbers, minutes,
    // keyed by Place::toStringId, taken whole from the last layer holding it)
    // and "default" (minutes); each delay is checked with checkDelay and the
    // model is left unchanged when one is refused.
    void loadConfig(ConfigReader& reader) override;

    // The largest delay either way, minutes: one day. A longer delay would
    // test the sky of another day than the one that begins at the date, and
    // one of about 1e300 minutes no longer gives a finite check date.
    static constexpr double maxDelayMinutes = 1440.0;
    // Refuses a delay that is not a number of minutes in [-1440, 1440]:
    // std::runtime_error "The value of " + parameter + " should be a number of
    // minutes from -1440 to 1440: " + the value (shortest form, e.g. -1e+300).
    static void checkDelay(double minutes, const std::string& parameter);
    // The three keys as stored.
    void saveConfig(ConfigWriter& writer) const override;

    // The static one-date form with the accuracy in seconds and the target's delay.
    bool isVisible(JulianDay<double, TT> date, const Place& target, Observer observer, Ambrix& engine,
                   const AppliedModel& models) const override;

    // Observer check ("Ambrix::isVisible"); the rise/set records of the Sun
    // (upper limb) and of the target (centre) over [date, date + 1 day] with
    // the models as given; then: Sun always above, not visible; target always
    // below, not visible; Sun always below, visible; target always above,
    // visible; otherwise the check dates (a single setting + delay, a single
    // rising - delay; none: not visible), one passing when the airless Sun
    // latitude is < 0 and the target's > 0. A malformed date fails the date check.
    static bool isVisible(JulianDay<double, TT> date, Place target, Observer observer,
                          ScalarQuantity<double, Second> accuracy, ScalarQuantity<double, Minute> delay, Ambrix& engine,
                          const AppliedModel& models);
    // The one-date form for every date, one flag per date in list order (in
    // blocks on threads as the engine's visibility query runs them).
    static std::vector<bool> isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target,
                                       Observer observer, ScalarQuantity<double, Second> accuracy,
                                       ScalarQuantity<double, Minute> delay, Ambrix& engine,
                                       const AppliedModel& models);
    static bool decide(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                       ScalarQuantity<double, Second> accuracy, ScalarQuantity<double, Minute> delay,
                       VisibilityInputs& inputs, const AppliedModel& models);

    // The delay of the target, minutes: its member of "delayCriterion", else "default".
    double delayOf(const Place& target) const;

private:
    double accuracy_ = 0;
    std::map<std::string, double> delays_;
    double default_ = 0;
};

} // namespace ambrix
