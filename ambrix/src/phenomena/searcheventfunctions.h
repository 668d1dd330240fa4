// The four callbacks of one event search (SearchEventFunctions): the function
// of time searched, the conversion of a found event into a result element, the
// conversion of a value into the number whose sign and slope are tested, and
// the check of the values at the two ends of one step.
//
// The record holds constant references to std::function objects owned by the
// caller: it owns nothing and must not outlive them. One record is used by
// every thread of a search at once, so each callback must be callable
// concurrently. An empty callback throws std::bad_function_call when called.
//
// check(v, v') for the values at t < t' (the earlier first) answers 0: no event
// in [t, t'); 1: an event between t and t' (a bracket to refine); 2: an event
// exactly at t. The zero-crossing search treats any other code like 0 without
// its grazing test.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>

namespace ambrix {

template <class Float, class Kind, class Value, class Result, class Time>
struct SearchEventFunctions {
    const std::function<Value(Time)>& value;
    const std::function<Result(Time, Kind, Value)>& convertToResult;
    const std::function<Float(Value)>& convertToFloat;
    const std::function<int(Value, Value)>& check;

    // The number held by v in its own unit (no conversion, no range
    // reduction); v itself for a plain number.
    static Float defaultConvertToFloat(Value v)
    {
        if constexpr (std::is_arithmetic_v<Value>)
            return v;
        else
            return v.data();
    }
    // 1 for every pair, equal and NaN values included.
    static int defaultCheck(Value, Value) { return 1; }
    // (t, k, v) unchanged.
    static std::tuple<Time, Kind, Value> defaultConvertToResult(Time t, Kind k, Value v) { return {t, k, v}; }
    // (t, k): the value is dropped.
    static std::tuple<Time, Kind> defaultConvertNoValueToResult(Time t, Kind k, Value) { return {t, k}; }
};

} // namespace ambrix
