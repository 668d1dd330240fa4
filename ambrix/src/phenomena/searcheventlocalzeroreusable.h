// The zero-crossing search that shares evaluations between searches of the
// same function (SearchEventLocalZeroReusable): findSequential over the whole
// span on the calling thread (no skip), with value wrapped either to record
// every evaluated date in a map that is returned, or to answer the dates of a
// given map from it and add the others. Dates are keys compared exactly (both
// parts of the Julian day). Events of successive finds accumulate in call order.
#pragma once

#include "phenomena/searcheventlocalzero.h"

#include <functional>
#include <map>

namespace ambrix {

template <class Float, class Kind, class Value, class Result, class Step, class Time>
class SearchEventLocalZeroReusable : public SearchEventLocalZero<Float, Kind, Value, Result, Step, Time> {
    using Base = SearchEventLocalZero<Float, Kind, Value, Result, Step, Time>;

public:
    using typename Base::Functions;
    using Cache = std::map<Time, Value>;

    using Base::Base;

    // Searches [t0, t1] and returns every (date, value) evaluated.
    template <class U>
    Cache find(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, const Functions& functions)
    {
        Cache cache;
        const std::function<Value(Time)> recording = [&](Time t) {
            const Value v = functions.value(t);
            cache.emplace(t, v);
            return v;
        };
        this->findSequential(kind, t0, t1, step, ScalarQuantity<double, U>(0.0, U()),
                             Functions{recording, functions.convertToResult, functions.convertToFloat,
                                       functions.check});
        return cache;
    }

    // Searches [t0, t1], answering the dates of cache from it and adding the others.
    template <class U>
    void find(Kind kind, Time t0, Time t1, ScalarQuantity<double, U> step, const Functions& functions, Cache& cache)
    {
        const std::function<Value(Time)> lookup = [&](Time t) {
            const auto found = cache.find(t);
            if (found != cache.end())
                return found->second;
            const Value v = functions.value(t);
            cache.emplace(t, v);
            return v;
        };
        this->findSequential(kind, t0, t1, step, ScalarQuantity<double, U>(0.0, U()),
                             Functions{lookup, functions.convertToResult, functions.convertToFloat, functions.check});
    }
};

} // namespace ambrix
