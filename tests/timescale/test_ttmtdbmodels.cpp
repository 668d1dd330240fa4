// The geocentric TT-TDB models and the TDB-to-TT inversion. Independent truth:
// the short TDB-TT series of the USNO Circular 179 (Kaplan 2005, eq. 2.6),
// written out here.
#include "timescale/converttimescalemodels.h"
#include "timescale/ttmtdbmodels.h"

#include "base/chebyshevsegments.h"
#include "base/observer.h"
#include "data/posephprovider.h"
#include "engine/ambrix.h"
#include "timescale/ttmtdbsegmentstable.h"

#include "../config/confighelpers.h"
#include "posephstub.h"
#include "seriesroad.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ambrix::test {
namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

// TDB - TT in seconds, T in Julian centuries of TT from J2000.0.
double circular179(double jd)
{
    const double T = (jd - 2451545.0) / 36525.0;
    return 0.001657 * std::sin(628.3076 * T + 6.2401) + 0.000022 * std::sin(575.3385 * T + 4.2970) +
           0.000014 * std::sin(1256.6152 * T + 6.1969) + 0.000005 * std::sin(606.9777 * T + 4.0212) +
           0.000005 * std::sin(52.9691 * T + 0.4444) + 0.000002 * std::sin(21.3299 * T + 5.5431) +
           0.000010 * T * std::sin(628.3076 * T + 4.2490);
}

JulianDay<double, TDB> tdb(double jd) { return JulianDay<double, TDB>(jd, 0.0); }

TEST(GeocentricTTmTDBSOFA, IsMinusTheCircular179SeriesFrom1600To2200)
{
    const GeocentricTTmTDB_SOFA model;
    double worst = 0;
    // 1600-01-01 to 2200-01-01 every 7.3 days.
    for (double jd = 2305447.5; jd <= 2524593.5; jd += 7.3) {
        const double value = model.compute(tdb(jd)).data();
        worst = std::max(worst, std::fabs(value + circular179(jd)));
        // TT -> TDB by the inversion, and back, is the identity.
        const JulianDay<double, TT> ttDate(jd, 0.0);
        const JulianDay<double, TDB> converted = convertTimeScale(ttDate, TDB(), model);
        const JulianDay<double, TT> back = convertTimeScale(converted, TT(), model);
        ASSERT_NEAR((back.date1() - ttDate.date1()) + (back.date2() - ttDate.date2()), 0.0, 1e-10 / 86400.0) << jd;
    }
    EXPECT_LT(worst, 15e-6);
    EXPECT_GT(worst, 0.0);
}

// With the evaluation memo switch on the series comes from its Chebyshev
// segments: within 1e-15 s of ERFA's dtdb at 5,000 random TDB dates from 1962
// to 2059; off, ERFA's value bit for bit.
TEST(GeocentricTTmTDBSOFA, SegmentsWithinBoundsOfDtdbAndTheExactRoadBitForBit)
{
    const GeocentricTTmTDB_SOFA model;
    testing::UniformDeviates uniform(0x2545f4914f6cdd1du);
    double worst = 0;
    for (int k = 0; k < 5000; ++k) {
        const double d1 = std::floor(2437665.5 + uniform() * 34339.0), d2 = uniform();
        const double dtdb = eraDtdb(d1, d2, 0.0, 0.0, 0.0, 0.0);
        {
            const testing::SeriesRoadScope exact(false);
            EXPECT_EQ(model.compute(JulianDay<double, TDB>({d1, d2}, TDB())).data(), -dtdb);
        }
        const testing::SeriesRoadScope segments(true);
        worst = std::max(worst, std::fabs(model.compute(JulianDay<double, TDB>({d1, d2}, TDB())).data() + dtdb));
    }
    EXPECT_LT(worst, 1e-15);
    std::printf("TT-TDB segments against dtdb: %.3g s\n", worst);
}

// The segments of 1900-2100 come with the program: each is, bit for bit, the
// segment the run-time build makes from the series (a program built against
// another ERFA or C library than it runs with fails here).
TEST(GeocentricTTmTDBSOFA, PresetSegmentsAreThoseBuiltAtRunTime)
{
    constexpr std::size_t n = ChebyshevSegments<1>::kNodes;
    std::int64_t differing = 0;
    for (std::int64_t i = 0; i < internal::kTTmTDBPresetCount; ++i) {
        const auto built =
            ChebyshevSegments<1>::coefficientsOf(internal::kTTmTDBPresetFirst + i, internal::sofaTDBminusTTSeries);
        for (std::size_t k = 0; k < n; ++k)
            if (std::memcmp(&built[k], &internal::kTTmTDBPresetCoefficients[i * n + k], sizeof(double)) != 0)
                ++differing;
    }
    EXPECT_EQ(differing, 0);
}

// Dates on both sides of each end of the preset (JD 2415019 and 2488075, in
// segments built at run time outside) and far outside it: within the bounds
// of the segments.
TEST(GeocentricTTmTDBSOFA, SegmentsBeyondThePresetWithinBoundsOfDtdb)
{
    const GeocentricTTmTDB_SOFA model;
    const testing::SeriesRoadScope segments(true);
    for (const double jd : {2415018.5, 2415019.0, 2415019.5, 2488074.5, 2488075.0, 2488075.5, 2305447.5, 2561118.5}) {
        for (const double d2 : {0.0, 0.25, 0.999}) {
            const double dtdb = eraDtdb(jd, d2, 0.0, 0.0, 0.0, 0.0);
            EXPECT_LT(std::fabs(model.compute(JulianDay<double, TDB>({jd, d2}, TDB())).data() + dtdb), 1e-15)
                << jd << " " << d2;
        }
    }
}

TEST(GeocentricTTmTDBSOFA, LongDoubleFormWidensTheDoubleValue)
{
    const GeocentricTTmTDB_SOFA model;
    const JulianDay<long double, TDB> wide({2451545.0L, 0.3L}, TDB());
    const JulianDay<double, TDB> narrow({2451545.0, 0.3}, TDB());
    EXPECT_EQ(model.compute(wide).data(), static_cast<long double>(model.compute(narrow).data()));
    EXPECT_TRUE(std::isnan(model.compute(JulianDay<double, TDB>({nan, nan}, TDB())).data()));
}

TEST(TDBToTTInversion, SofaModelSatisfiesItsFixedPoint)
{
    const GeocentricTTmTDB_SOFA model;
    const JulianDay<double, TT> ttDate({2451545.0, 0.0}, TT());
    const double v = model.compute(ttDate).data();
    const JulianDay<double, TT> shifted = ttDate - ScalarQuantity<double, Second>(v, Second());
    EXPECT_NEAR(model.compute(JulianDay<double, TDB>(shifted.data(), TDB())).data(), v, 2.220446049250313e-16);
    const JulianDay<long double, TT> wide({2451545.0L, 0.0L}, TT());
    const long double w = model.compute(wide).data();
    EXPECT_NEAR(static_cast<double>(w), v, 1e-15);
    // NaN parts pass the check and give the model's NaN.
    EXPECT_TRUE(std::isnan(model.compute(JulianDay<double, TT>({nan, nan}, TT())).data()));
    EXPECT_TRUE(std::isnan(static_cast<double>(model.compute(JulianDay<long double, TT>({nan, nan}, TT())).data())));
}

TEST(TDBToTTInversion, ZeroModelAnswersAfterOneEvaluationAlsoForNaN)
{
    const GeocentricTTmTDB_Zero model;
    EXPECT_EQ(model.compute(JulianDay<double, TT>({2451545.0, 0.25}, TT())).data(), 0.0);
    EXPECT_EQ(model.compute(JulianDay<double, TT>({nan, nan}, TT())).data(), 0.0);
    EXPECT_EQ(model.compute(JulianDay<long double, TDB>({nan, nan}, TDB())).data(), 0.0L);
    const JulianDay<double, TT> date({2451545.0, 0.25}, TT());
    const JulianDay<double, TDB> same = convertTimeScale(date, TDB(), model);
    EXPECT_EQ(same.date1(), date.date1());
    EXPECT_EQ(same.date2(), date.date2());
}

// A model whose values are given by a table of evaluation counts.
class ScriptedModel : public GeocentricTTmTDBModelChild<ScriptedModel> {
public:
    explicit ScriptedModel(std::vector<double> values) : values_(std::move(values)) {}
    template <class T>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TDB>&) const
    {
        const double value = values_[std::min(calls, values_.size() - 1)];
        ++calls;
        return ScalarQuantity<T, Second>(static_cast<T>(value), Second());
    }
    mutable std::size_t calls = 0;

private:
    std::vector<double> values_;
};

TEST(TDBToTTInversion, ConvergenceAndFailureAfterElevenEvaluations)
{
    const JulianDay<double, TT> date({2451545.0, 0.5}, TT());
    // Alternating by 1 ms: fails quoting the eleventh value as the last.
    std::vector<double> alternating;
    for (int k = 0; k < 11; ++k)
        alternating.push_back(k % 2 == 0 ? 0.001 : 0.002);
    const ScriptedModel failing(alternating);
    try {
        failing.compute(date);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "include/timescale/ttmtdbmodels (52): no convergence in TT-TDB=f(TT) iterations"
                               "Last value: ( [  1.0000000000000000E-03 , Second ] )"
                               "Previous value: ( [  2.0000000000000000E-03 , Second ] )");
    }
    EXPECT_EQ(failing.calls, 11u);
    // The eleventh value within the tolerance of the tenth is the answer.
    std::vector<double> late = alternating;
    late[10] = late[9];
    const ScriptedModel converging(late);
    EXPECT_EQ(converging.compute(date).data(), late[10]);
    EXPECT_EQ(converging.calls, 11u);
    // Long double: the tolerance is 2^-63 s, so 2^-60 s apart does not converge.
    std::vector<double> fine{0.001};
    for (int k = 1; k < 11; ++k)
        fine.push_back(0.001 + (k % 2 ? std::ldexp(1.0, -60) : 0.0));
    const ScriptedModel wide(fine);
    EXPECT_THROW(wide.compute(JulianDay<long double, TT>({2451545.0L, 0.5L}, TT())), std::logic_error);
    const ScriptedModel narrow(fine);
    EXPECT_EQ(narrow.compute(date).data(), fine[1]);
    EXPECT_EQ(narrow.calls, 2u);
}

TEST(TDBToTTInversion, MalformedDateFailsInTheFirstShift)
{
    const GeocentricTTmTDB_SOFA model;
    EXPECT_THROW(model.compute(JulianDay<double, TT>({2451545.5, 0.0}, TT())), std::logic_error);
    EXPECT_THROW(model.compute(JulianDay<double, TT>({2451545.0, 1.0}, TT())), std::logic_error);
    EXPECT_THROW(convertTimeScale(JulianDay<double, TDB>({2451545.0, 1.5}, TDB()), TT(), model), std::logic_error);
}

// An ephemeris provider whose TT-TDB series is a straight line.
class SeriesProvider : public PosEphProviderStub {
public:
    void loadConfig(ConfigReader&) override {}
    void saveConfig(ConfigWriter&) const override {}
    PosCartesian<double, Km> getPos(JulianDay<double, TDB>, NaifIdBody, const Observer&, Km) override { return {}; }
    ScalarQuantity<double, Second> getTTmTDB(JulianDay<double, TDB> date) override
    {
        return ScalarQuantity<double, Second>(1e-3 * date.date2(), Second());
    }
    bool isThreadSafe() const override { return false; }
    std::array<ScalarQuantity<double, Radian>, 3> getEulerAngles(JulianDay<double, TDB>, NaifIdBody,
                                                                 const Observer&) override
    {
        throw std::logic_error("no orientation in this double");
    }
};

TEST(GeocentricTTmTDBTabulix, AsksTheEphemerisProviderOrFailsNamingIt)
{
    Ambrix engine;
    engine.getDataManager().checkInDataProvider("ephemerisdouble", [] { return std::make_unique<SeriesProvider>(); });
    engine.loadConfig(readerOf({R"({"data": {"ephemerisdouble": {}}, "TimeScale-GeocentricTTmTDB-Tabulixprovider": {}})"}));
    const auto& model = dynamic_cast<const GeocentricTTmTDBModel&>(
        *engine.getModel("TimeScale-GeocentricTTmTDB-Tabulixprovider").get());
    EXPECT_EQ(model.compute(JulianDay<double, TDB>({2451545.0, 0.5}, TDB())).data(), 0.5e-3);
    EXPECT_EQ(model.compute(JulianDay<long double, TDB>({2451545.0L, 0.5L}, TDB())).data(), static_cast<long double>(0.5e-3));

    Ambrix bare;
    bare.loadConfig(readerOf({R"({"data": {}, "TimeScale-GeocentricTTmTDB-Tabulixprovider": {}})"}));
    const auto& missing = dynamic_cast<const GeocentricTTmTDBModel&>(
        *bare.getModel("TimeScale-GeocentricTTmTDB-Tabulixprovider").get());
    const char* message = "No ephemeris is provided : missing 'tabulixprovider'";
    EXPECT_EQ(runtimeErrorOf([&] { missing.compute(JulianDay<double, TDB>({2451545.0, 0.5}, TDB())); }), message);
    EXPECT_EQ(runtimeErrorOf([&] { missing.compute(JulianDay<double, TT>({2451545.0, 0.5}, TT())); }), message);
}

} // namespace
} // namespace ambrix::test
