// The visibility criterion "Visibility-Time" (phenomena/visibilitytime.h).
#include "phenomena/visibilitytime.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "phenomena/visibilityinputs.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace {

// The shortest text that reads back as the value.
std::string numberText(double value)
{
    char text[32];
    // The shortest form of a double fits easily in 32 characters, so the error code is not
    // examined. std::to_chars writes no terminating zero, so the end pointer bounds the string.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

} // namespace

void VisibilityTime::checkDelay(double minutes, const std::string& parameter)
{
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // infinities; exactly -1440 and 1440 pass.
    if (!(std::fabs(minutes) <= maxDelayMinutes))
        throw std::runtime_error("The value of " + parameter + " should be a number of minutes from -1440 to 1440: " +
                                 numberText(minutes));
}

void VisibilityTime::loadConfig(ConfigReader& reader)
{
    double accuracy = 0, fallback = 0;
    std::map<std::string, double> delays;
    reader.get("accuracy", accuracy, "delayCriterion", delays, "default", fallback);
    // The map is walked in key order, so the first refused key is the one named in the message,
    // and the default is checked last. The members are assigned only after all checks.
    for (const auto& [target, delay] : delays)
        checkDelay(delay, "'delayCriterion' '" + target + "' of 'Visibility-Time'");
    checkDelay(fallback, "'default' of 'Visibility-Time'");
    accuracy_ = accuracy;
    delays_ = std::move(delays);
    default_ = fallback;
}

void VisibilityTime::saveConfig(ConfigWriter& writer) const
{
    writer.set("accuracy", accuracy_, "delayCriterion", delays_, "default", default_);
}

double VisibilityTime::delayOf(const Place& target) const
{
    // The key must equal the target's string id exactly.
    const auto found = delays_.find(target.toStringId());
    return found == delays_.end() ? default_ : found->second;
}

bool VisibilityTime::isVisible(JulianDay<double, TT> date, const Place& target, Observer observer, Ambrix& engine,
                               const AppliedModel& models) const
{
    // The configured accuracy is in minutes and the search wants seconds, so 0.5 becomes 30; the
    // delay stays in minutes.
    return isVisible(date, target, std::move(observer), ScalarQuantity<double, Second>(accuracy_ * 60, Second()),
                     ScalarQuantity<double, Minute>(delayOf(target), Minute()), engine, models);
}

bool VisibilityTime::isVisible(JulianDay<double, TT> date, Place target, Observer observer,
                               ScalarQuantity<double, Second> accuracy, ScalarQuantity<double, Minute> delay,
                               Ambrix& engine, const AppliedModel& models)
{
    EngineVisibilityInputs inputs(engine);
    return decide(date, target, observer, accuracy, delay, inputs, models);
}

std::vector<bool> VisibilityTime::isVisible(const std::vector<JulianDay<double, TT>>& dates, Place target,
                                            Observer observer, ScalarQuantity<double, Second> accuracy,
                                            ScalarQuantity<double, Minute> delay, Ambrix& engine,
                                            const AppliedModel& models)
{
    // Each date builds its own inputs inside the lambda, because the dates may be answered on
    // several threads.
    return visibility::answerDates(engine, dates, [&](JulianDay<double, TT> date) {
        EngineVisibilityInputs inputs(engine);
        return decide(date, target, observer, accuracy, delay, inputs, models);
    });
}

// Settles the days without a rising or setting first, then tests the sky at up to two moments near
// sunset and sunrise.
bool VisibilityTime::decide(JulianDay<double, TT> date, const Place& target, const Observer& observer,
                            ScalarQuantity<double, Second> accuracy, ScalarQuantity<double, Minute> delay,
                            VisibilityInputs& inputs, const AppliedModel& models)
{
    Ambrix::checkTerrestrialObserverLocalFrame(observer, "Ambrix::isVisible");
    const JulianDay<double, TT> end = date + ScalarQuantity<double, Day>(1.0, Day());
    const Place sun(NaifIdBody(10));
    const RiseSetStatus<JulianDay<double, TT>> sunDay =
        inputs.riseSetDay(date, end, sun, observer, RiseSetDisk::UpperLimb, accuracy, models);
    const RiseSetStatus<JulianDay<double, TT>> targetDay =
        inputs.riseSetDay(date, end, target, observer, RiseSetDisk::Center, accuracy, models);
    const RiseSetElevation horizon = RiseSetElevation::Horizon;
    // The order of these four tests matters. A Sun that never sets outweighs a target that is
    // always up, and a target that never rises must be ruled out before a Sun that never rises
    // answers true.
    if (sunDay.isAlwaysAbove(horizon))
        return false;
    if (targetDay.isAlwaysBelow(horizon))
        return false;
    if (sunDay.isAlwaysBelow(horizon))
        return true;
    if (targetDay.isAlwaysAbove(horizon))
        return true;

    // Only a single setting or a single rising yields a check; none or several of a kind add
    // nothing. With a delay of 30 minutes, a sunset at 18:00 is checked at 18:30 and a sunrise at
    // 06:00 at 05:30.
    std::vector<JulianDay<double, TT>> checks;
    const auto& events = sunDay.getEvents();
    if (sunDay.count(RiseSetPhenomena::Setting) == 1)
        checks.push_back(std::get<0>(events.at(RiseSetPhenomena::Setting).front()) + delay);
    if (sunDay.count(RiseSetPhenomena::Rising) == 1)
        checks.push_back(std::get<0>(events.at(RiseSetPhenomena::Rising).front()) - delay);
    AppliedModel scratch;
    const AppliedModel& airless = models.airlessModels(scratch);
    bool visible = false;
    // One passing check is enough. The Sun is tested again because a negative delay moves the
    // check to the daylight side of the event. Both comparisons are strict, so an elevation of
    // exactly 0 or NaN fails.
    for (const JulianDay<double, TT>& check : checks) {
        const double targetElevation = inputs.longitudeLatitude(check, target, observer, airless).second;
        const double sunElevation = inputs.longitudeLatitude(check, sun, observer, airless).second;
        if (sunElevation < 0 && targetElevation > 0)
            visible = true;
    }
    return visible;
}

} // namespace ambrix
