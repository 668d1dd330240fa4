// The engine, models and Skyfield references of the extremum and node
// tests: the event engine with the Galilean satellites and the
// equation-of-time and refraction models,
// and the one-to-one comparison of found events with a reference list.
#pragma once

#include "eventenginesupport.h"
#include "phenomena/extremumphenomena.h"
#include "phenomena/nodephenomena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ambrix::test {

inline std::unique_ptr<Ambrix> makeExtremumEngine(bool parallel)
{
    return makeEngine(parallel, kApparentCorrections + kOrientationCollection + R"(,
        "Refraction-Bennett-G": {"maxIteration": 10, "tolerance": 1},
        "EquationOfTime-Hughes1989": {})",
                      {}, {sharedDataPath("ephemeris/jup_galilean_1959_2060.bsp")});
}

inline AppliedModel namedModels(const Ambrix& engine, const std::vector<std::string>& names)
{
    return AppliedModel(engine.getModels(names));
}

// TT-TDB and light time only: Skyfield's astrometric observe().
inline AppliedModel lightTimeModels(const Ambrix& engine)
{
    return namedModels(engine, {"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton"});
}

// The apparent models with a refraction model, for the searches that drop it.
inline AppliedModel refractedModels(const Ambrix& engine)
{
    return namedModels(engine, {"OrientationBody-Collection", kTTmTDB, kUT1mTT, "Aberration-LightTime-Newton",
                                "Aberration-LightDeflection-Relativity1", "Aberration-ProperDirection-Relativity1",
                                "Refraction-Bennett-G"});
}

struct ReferenceExtremum {
    double whole, fraction;
    int kind;
    double value;
};

inline const ScalarQuantity<double, Second> kPrecision(0.1, Second());

struct Agreement {
    double seconds = 0, value = 0;
};

// Events and reference one to one in date order, kinds equal, dates within
// seconds and values within valueTolerance (wrap: values compared modulo wrap
// when positive); returns the worst differences.
template <class Events>
Agreement expectOneToOne(const Events& found, const std::vector<ReferenceExtremum>& reference, double seconds,
                         double valueTolerance, double valueScale = 1.0, double wrap = 0.0)
{
    Agreement worst;
    EXPECT_EQ(found.size(), reference.size());
    const std::size_t n = std::min(found.size(), reference.size());
    for (std::size_t i = 0; i < n; ++i) {
        const ReferenceExtremum& r = reference[i];
        EXPECT_EQ(static_cast<int>(std::get<1>(found[i])), r.kind) << i;
        const double dt = secondsBetween(std::get<0>(found[i]), ttDay(r.whole, r.fraction));
        double dv = std::get<2>(found[i]).data() * valueScale - r.value;
        if (wrap > 0)
            dv = std::remainder(dv, wrap);
        EXPECT_LT(std::abs(dt), seconds) << i << " at " << r.whole;
        EXPECT_LT(std::abs(dv), valueTolerance) << i << " at " << r.whole;
        worst.seconds = std::max(worst.seconds, std::abs(dt));
        worst.value = std::max(worst.value, std::abs(dv));
    }
    return worst;
}

} // namespace ambrix::test
