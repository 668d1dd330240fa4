// The day-phenomena scans of "HeliacalRiseSet-Gadre2008" (heliacaldayscan.h).
#include "phenomena/heliacaldayscan.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ambrix {

namespace heliacal {

namespace {

using Label = HeliacalRiseSetGadre2008::HeliacalRiseSetPhenomena;
using Merged = HeliacalRiseSetGadre2008::MergedEvents;

// The samples of the first probe block: windows of a quarter hour and less
// are asked in one query.
constexpr std::size_t kFirstProbeBlock = 16;

// The minute as a duration: k minutes are k / 1440 day.
ScalarQuantity<double, Minute> minutes(double k) { return ScalarQuantity<double, Minute>(k, Minute()); }

// Whether a probe's answer is the sample at the sunrise or sunset instant
// itself. There the Sun's centre is on the refracted horizon to the
// precision of the rise/set search: its refracted elevation comes out as
// exactly 0 on one side of the root and undefined (the airless elevation,
// half a degree down) on the other, and a criterion may judge the two
// differently (Schaefer's daylight term takes the Sun's horizon air mass at
// an elevation of exactly 0 and none below). A morning rising or an evening
// setting seen at that instant alone is no sighting before sunrise or after
// sunset, and would come and go with the last bits of the sunrise or sunset.
bool atSunInstant(const Time& sample, const Time& sun) { return sample == sun; }

// The target event a scan met last: none yet, a rising or a setting, at date.
struct NearestTarget {
    enum class Kind { None, Rising, Setting } kind = Kind::None;
    Time date;

    void meet(Label label, const Time& at)
    {
        if (label == Label::TargetRising) {
            kind = Kind::Rising;
            date = at;
        } else if (label == Label::TargetSetting) {
            kind = Kind::Setting;
            date = at;
        }
    }
};

// Forwards from the first event: at each sunrise, the morning rising from the
// target's last rising to the sunrise (not the sunrise instant alone), the
// morning setting in the minute before the target's last setting; each the
// first found.
class MorningScan {
public:
    MorningScan(const Merged& merged, const DayProbe& probe) : merged_(merged), probe_(probe) {}

    bool done() const { return (rising_ && setting_) || next_ >= merged_.size(); }

    void step()
    {
        const auto& [date, label] = merged_[next_++];
        nearest_.meet(label, date);
        if (label != Label::SunRising)
            return;
        if (nearest_.kind == NearestTarget::Kind::Rising && !rising_) {
            const auto [k, found] = probe_(nearest_.date, date, true);
            const Time seen = nearest_.date + minutes(k);
            if (found && !atSunInstant(seen, date)) {
                found_.emplace_back(seen, HeliacalPhenomena::MorningRising);
                rising_ = true;
            }
        } else if (nearest_.kind == NearestTarget::Kind::Setting && !setting_) {
            const Time begin = nearest_.date - minutes(1.0);
            const auto [k, found] = probe_(begin, nearest_.date, true);
            if (found) {
                found_.emplace_back(begin + minutes(k), HeliacalPhenomena::MorningSetting);
                setting_ = true;
            }
        }
    }

    const HeliacalEvents& found() const { return found_; }

private:
    const Merged& merged_;
    const DayProbe& probe_;
    std::size_t next_ = 0;
    NearestTarget nearest_;
    bool rising_ = false;
    bool setting_ = false;
    HeliacalEvents found_;
};

// Backwards from the last event: at each sunset, the evening setting from the
// sunset to the target's next setting (not the sunset instant alone), the
// evening rising in the minute after the target's next rising; each the last
// found.
class EveningScan {
public:
    EveningScan(const Merged& merged, const DayProbe& probe) : merged_(merged), probe_(probe), left_(merged.size()) {}

    bool done() const { return (setting_ && rising_) || left_ == 0; }

    void step()
    {
        const auto& [date, label] = merged_[--left_];
        nearest_.meet(label, date);
        if (label != Label::SunSetting)
            return;
        if (nearest_.kind == NearestTarget::Kind::Setting && !setting_) {
            const auto [k, found] = probe_(date, nearest_.date, false);
            const Time seen = date + minutes(k);
            if (found && !atSunInstant(seen, date)) {
                found_.emplace_back(seen, HeliacalPhenomena::EveningSetting);
                setting_ = true;
            }
        } else if (nearest_.kind == NearestTarget::Kind::Rising && !rising_) {
            const auto [k, found] = probe_(nearest_.date, nearest_.date + minutes(1.0), false);
            if (found) {
                found_.emplace_back(nearest_.date + minutes(k), HeliacalPhenomena::EveningRising);
                rising_ = true;
            }
        }
    }

    const HeliacalEvents& found() const { return found_; }

private:
    const Merged& merged_;
    const DayProbe& probe_;
    std::size_t left_;
    NearestTarget nearest_;
    bool setting_ = false;
    bool rising_ = false;
    HeliacalEvents found_;
};

// A list of two entries whose first is strictly later than its second is
// reversed; any other list comes back as it is.
HeliacalEvents orderTwo(HeliacalEvents list)
{
    if (list.size() == 2 && std::get<0>(list[1]) < std::get<0>(list[0]))
        std::swap(list[0], list[1]);
    return list;
}

} // namespace

std::vector<Time> probeWindowSamples(const Time& begin, const Time& end)
{
    std::vector<Time> samples;
    const bool finite = std::isfinite(begin.date1()) && std::isfinite(begin.date2()) && std::isfinite(end.date1()) &&
                        std::isfinite(end.date2());
    if (!finite || end < begin)
        return samples;
    // Each sample from begin (k / 1440 day in one addition), never by
    // accumulation, so sample 1439 is begin + 1439/1440 exactly as added.
    for (std::int32_t k = 0;; ++k) {
        const Time sample = begin + minutes(k);
        if (end < sample)
            break;
        samples.push_back(sample);
    }
    return samples;
}

std::pair<std::int32_t, bool> visibleSampleIndex(const std::vector<bool>& flags, bool first)
{
    const std::int32_t n = static_cast<std::int32_t>(flags.size());
    if (first) {
        for (std::int32_t k = 0; k < n; ++k)
            if (flags[static_cast<std::size_t>(k)])
                return {k, true};
    } else {
        for (std::int32_t k = n - 1; k >= 0; --k)
            if (flags[static_cast<std::size_t>(k)])
                return {k, true};
    }
    return {0, false};
}

std::pair<std::int32_t, bool> probeWindow(const Time& begin, const Time& end, bool first,
                                          const VisibilityList& visible)
{
    const std::vector<Time> samples = probeWindowSamples(begin, end);
    const std::size_t n = samples.size();
    // Blocks in the order of the answer (from begin for the first sample,
    // from end for the last), each twice the one before: the block that holds
    // the answer ends the probe, so the samples beyond it are never asked.
    std::size_t done = 0;
    for (std::size_t size = kFirstProbeBlock; done < n; size *= 2) {
        const std::size_t count = std::min(size, n - done);
        const std::size_t lo = first ? done : n - done - count;
        const std::vector<Time> block(samples.begin() + static_cast<std::ptrdiff_t>(lo),
                                      samples.begin() + static_cast<std::ptrdiff_t>(lo + count));
        const auto [k, found] = visibleSampleIndex(visible(block), first);
        if (found)
            return {static_cast<std::int32_t>(lo) + k, true};
        done += count;
    }
    return {0, false};
}

HeliacalEvents scanDayPhenomena(const Merged& merged, const DayProbe& probe)
{
    MorningScan morning(merged, probe);
    EveningScan evening(merged, probe);
    while (!morning.done() || !evening.done()) {
        if (!morning.done())
            morning.step();
        if (!evening.done())
            evening.step();
    }
    return sortDayPhenomena(&orderTwo, morning.found(), evening.found());
}

} // namespace heliacal

HeliacalEvents sortDayPhenomena(const std::function<HeliacalEvents(HeliacalEvents)>& ordering,
                                const HeliacalEvents& morning, const HeliacalEvents& evening)
{
    const HeliacalEvents m = ordering(morning);
    const HeliacalEvents e = ordering(evening);
    return mergeSecondFirstAtTies(m, e);
}

} // namespace ambrix
