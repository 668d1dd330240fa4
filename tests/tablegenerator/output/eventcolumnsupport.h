// The helpers of the event-column tests: daily TT dates, an output computed
// on its own in TT, the cells read back, the reference events of a span.
#pragma once

#include "../../phenomena/extremumsupport.h"
#include "requestsupport.h"

#include "tablegenerator/outputbase.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace ambrix::test {

inline double jd(const JulianDay<double, TT>& t) { return static_cast<double>(t); }

// count daily TT dates from the Julian day first.
inline tablegenerator::VectorDates dailyDates(double first, int count)
{
    tablegenerator::VectorDates dates;
    for (int i = 0; i < count; ++i)
        dates.push_back(ttDay(std::floor(first) + i, first - std::floor(first)));
    return dates;
}

// An output read from its element, in TT.
inline std::shared_ptr<tablegenerator::OutputBase> outputOf(const std::string& element)
{
    auto output = readOutput(element);
    output->setTimeScale("TT");
    return output;
}

// The output computed on its own for a target and an observer, searched from
// the first to the last date.
inline tablegenerator::VectorResultComputation run(Ambrix& engine, const std::string& element,
                                                   const tablegenerator::VectorDates& dates, Place target,
                                                   const Observer& observer, const AppliedModel& models)
{
    tablegenerator::VectorResultComputation result;
    outputOf(element)->vcomputeobs(engine, dates, tablegenerator::BoundDates{dates.front(), dates.back()}, target,
                                   observer, models, result);
    return result;
}

inline JulianDay<double, TT> dateOf(const tablegenerator::ResultCell& cell)
{
    return std::get<JulianDay<double, TT>>(std::get<Date<double>>(cell).template cvalue<0>());
}

// The reference events (with whole and fraction members) from t0 to t1.
template <class Event>
std::vector<Event> within(const std::vector<Event>& all, double t0, double t1)
{
    std::vector<Event> kept;
    for (const Event& e : all)
        if (e.whole + e.fraction >= t0 && e.whole + e.fraction <= t1)
            kept.push_back(e);
    return kept;
}

} // namespace ambrix::test
