// Tests of results that come from the slowly varying series (Earth
// orientation, nutation, TT-TDB) run on both roads: with the evaluation memo
// switch off (the exact road: the series themselves, bit for bit) and on (the
// Chebyshev segments of base/chebyshevsegments.h, within a stated bound).
#pragma once

#include "base/evaluationmemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace ambrix::testing {

// The switch at the given state for the lifetime of the object.
class SeriesRoadScope {
public:
    explicit SeriesRoadScope(bool segments) : before_(isEvaluationMemoEnabled())
    {
        setEvaluationMemoEnabled(segments);
    }
    SeriesRoadScope(const SeriesRoadScope&) = delete;
    SeriesRoadScope& operator=(const SeriesRoadScope&) = delete;
    ~SeriesRoadScope() { setEvaluationMemoEnabled(before_); }

private:
    bool before_;
};

// A fixture whose parameter is the road: false the exact road, true the segments.
class SeriesRoadTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { setEvaluationMemoEnabled(GetParam()); }
    void TearDown() override { setEvaluationMemoEnabled(before_); }
    static bool onSegments() { return isEvaluationMemoEnabled(); }

private:
    bool before_ = isEvaluationMemoEnabled();
};

// Reproducible uniform deviates in [0, 1) (xorshift64), for random dates.
class UniformDeviates {
public:
    explicit UniformDeviates(std::uint64_t seed) : state_(seed) {}
    double operator()()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state_;
};

inline std::string seriesRoadName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "Segments" : "Exact";
}

// a equal to b on the exact road, within bound of it on the segments' road.
template <class T>
::testing::AssertionResult seriesEqual(const char* ea, const char* eb, const char*, T a, T b, double bound)
{
    const bool segments = isEvaluationMemoEnabled();
    if (segments ? !(std::fabs(static_cast<double>(a - b)) > bound) : a == b)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << ea << " = " << static_cast<double>(a) << " and " << eb << " = " << static_cast<double>(b)
            << " differ by " << static_cast<double>(a - b);
    if (segments)
        failure << " (segments, bound " << bound << ")";
    else
        failure << " (exact road)";
    return failure;
}

} // namespace ambrix::testing

#define EXPECT_SERIES_EQ(a, b, bound) EXPECT_PRED_FORMAT3(::ambrix::testing::seriesEqual, a, b, bound)

#define AMBRIX_SERIES_ROAD_SUITE(Fixture)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Road, Fixture, ::testing::Values(false, true), ::ambrix::testing::seriesRoadName)
