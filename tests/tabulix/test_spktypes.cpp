// Every SPK segment type on small segments with an analytic truth, written by the
// test-only DAF writer in both byte orders and read through the public interface, from
// the file and after prefetch:
// - Chebyshev types (2, 3, 14, 20 and the TCB forms 102, 103, 120): a cubic in time,
//   expanded by the test into each record's series; type 20 integrates its velocity
//   series from the stored midpoint position;
// - discrete states (8, 9, 12, 13, 18): states on a cubic, which Lagrange windows of at
//   least 4 states and Hermite windows of at least 2 reproduce with their derivatives;
// - types 5 and 17: Kepler orbits, against the test's own two-body computation;
// - types 1 and 21: difference lines of constant acceleration, exact at delta = 0.
#include "dafwriter.h"
#include "errorcapture.h"
#include "tabulix.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using ambrix::test::TempDir;
using tabulixtest::DafSegment;
using tabulixtest::DafSpec;
using tabulixtest::ErrorCapture;

constexpr double kDay = 86400.0;
constexpr double kT0 = 1.0e8;  // seconds from J2000, the centre of the test segments
constexpr double kPi = 3.141592653589793;
constexpr int kNaifKmSec = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC;

// A cubic per coordinate in s = (t - T0) / day: p = a + b s + c s^2 + d s^3 (km).
struct Cubic {
    double coef[3][4] = {{1000.0, 3000.0, -20.0, 0.5}, {-2500.0, -1200.0, 35.0, -0.8}, {400.0, 800.0, 12.0, 0.3}};

    // The k-th derivative with respect to t (seconds) of coordinate i at t.
    double value(int i, double t, int k) const
    {
        const double s = (t - kT0) / kDay;
        double sum = 0.0;
        for (int j = k; j < 4; ++j) {
            double factor = 1.0;
            for (int m = 0; m < k; ++m)
                factor *= j - m;
            sum += coef[i][j] * factor * std::pow(s, j - k);
        }
        return sum / std::pow(kDay, k);
    }
    // Size of the k-th derivative over |s| <= 12 days, the scale of the tolerances.
    double bound(int k) const
    {
        double b = 0.0;
        for (int i = 0; i < 3; ++i) {
            double sum = 0.0;
            for (int j = k; j < 4; ++j) {
                double factor = 1.0;
                for (int m = 0; m < k; ++m)
                    factor *= j - m;
                sum += std::fabs(coef[i][j]) * factor * std::pow(12.0, j - k);
            }
            b = std::max(b, sum);
        }
        return b / std::pow(kDay, k);
    }
    // Coefficients, in u, of derivative k (per second) over the interval mid + radius u.
    std::vector<double> monomialsInU(int i, double mid, double radius, int k) const
    {
        std::vector<double> out(4, 0.0);
        // p^(k)(t) as a polynomial in s, then s = s0 + r u.
        std::vector<double> ps(4, 0.0);
        for (int j = k; j < 4; ++j) {
            double factor = 1.0;
            for (int m = 0; m < k; ++m)
                factor *= j - m;
            ps[j - k] = coef[i][j] * factor / std::pow(kDay, k);
        }
        const double s0 = (mid - kT0) / kDay, r = radius / kDay;
        const double binomial[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
        for (int j = 0; j < 4; ++j)
            for (int m = 0; m <= j; ++m)
                out[m] += ps[j] * binomial[j][m] * std::pow(s0, j - m) * std::pow(r, m);
        return out;
    }
};

// u^0 = T0, u = T1, u^2 = (T0 + T2) / 2, u^3 = (3 T1 + T3) / 4; n >= 4 coefficients.
std::vector<double> chebyshevOf(const std::vector<double>& q, int n)
{
    std::vector<double> c(static_cast<std::size_t>(n), 0.0);
    c[0] = q[0] + q[2] / 2.0;
    c[1] = q[1] + 3.0 * q[3] / 4.0;
    c[2] = q[2] / 2.0;
    c[3] = q[3] / 4.0;
    return c;
}

const Cubic kCubic;

// Records of one Chebyshev segment over [first, first + count x length].
std::vector<std::vector<double>> chebyshevRecords(double first, double length, int count, int n, bool velocity)
{
    std::vector<std::vector<double>> records;
    for (int r = 0; r < count; ++r) {
        const double mid = first + (r + 0.5) * length, radius = 0.5 * length;
        std::vector<double> record{mid, radius};
        for (int i = 0; i < 3; ++i) {
            const auto c = chebyshevOf(kCubic.monomialsInU(i, mid, radius, 0), n);
            record.insert(record.end(), c.begin(), c.end());
        }
        if (velocity)
            for (int i = 0; i < 3; ++i) {
                const auto c = chebyshevOf(kCubic.monomialsInU(i, mid, radius, 1), n);
                record.insert(record.end(), c.begin(), c.end());
            }
        records.push_back(record);
    }
    return records;
}

// The opened test kernel with both byte orders and both access kinds.
struct Written {
    TempDir dir;
    std::string path;
    t_tabulixbin* handle = nullptr;
    Written(const DafSpec& spec, bool prefetch)
    {
        path = dir.write("test.bsp", tabulixtest::writeDaf(spec).bytes);
        handle = tabulix_open(path.c_str());
        if (handle != nullptr && prefetch)
            tabulix_prefetch(handle);
    }
    ~Written() { tabulix_close(handle); }
};

struct Access {
    bool otherByteOrder;
    bool prefetch;
};

class SegmentTypes : public ::testing::TestWithParam<Access> {
protected:
    // Opens one segment (target 1001 relative to 1000) and compares the states at the
    // dates with truth(i, t, k), order by order, to rel[k] x bound[k].
    void check(DafSegment segment, const std::vector<double>& dates, int maxOrder,
               const std::function<double(int, double, int)>& truth, const double bound[4], const double rel[4])
    {
        segment.target = 1001;
        segment.centre = 1000;
        DafSpec spec;
        spec.otherByteOrder = GetParam().otherByteOrder;
        spec.segments.push_back(segment);
        ErrorCapture capture;
        Written kernel(spec, GetParam().prefetch);
        ASSERT_NE(kernel.handle, nullptr) << capture.take();
        EXPECT_EQ(tabulix_isthreadsafe(kernel.handle), GetParam().prefetch && !GetParam().otherByteOrder ? 1 : 0);
        double worst[4] = {0.0, 0.0, 0.0, 0.0};
        for (double t : dates)
            for (int order = 0; order <= maxOrder; ++order) {
                double PV[12];
                // Dates as a whole day and its fraction, the form that keeps precision.
                const double jd = 2451545.0 + t / kDay;
                const double jd0 = std::floor(jd), fraction = (t - (jd0 - 2451545.0) * kDay) / kDay;
                ASSERT_EQ(tabulix_compute_order(kernel.handle, jd0, fraction, 1001, 1000, kNaifKmSec, order, PV), 1)
                    << capture.take() << " at " << t;
                for (int k = 0; k <= order; ++k)
                    for (int i = 0; i < 3; ++i) {
                        const double error = std::fabs(PV[3 * k + i] - truth(i, t, k));
                        EXPECT_LE(error, rel[k] * bound[k]) << "type " << segment.type << " t " << t << " k " << k;
                        worst[k] = std::max(worst[k], error / bound[k]);
                    }
            }
        // The opposite direction is the negated state.
        double forward[6], backward[6];
        ASSERT_EQ(tabulix_compute_order(kernel.handle, 2451545.0, dates[1] / kDay, 1001, 1000, kNaifKmSec, 1, forward),
                  1);
        ASSERT_EQ(tabulix_compute_order(kernel.handle, 2451545.0, dates[1] / kDay, 1000, 1001, kNaifKmSec, 1, backward),
                  1);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(forward[i], -backward[i]);
        if (maxOrder < 3) {
            double PV[12];
            EXPECT_EQ(tabulix_compute_order(kernel.handle, 2451545.0, dates[0] / kDay, 1001, 1000, kNaifKmSec, 2, PV),
                      0);
            EXPECT_EQ(capture.take(), "order>=2 is not supported on segment of type " + std::to_string(segment.type));
        }
        EXPECT_EQ(capture.count(), 0u);
        std::printf("type %d: largest errors relative to the scale of each derivative %.2g %.2g %.2g %.2g\n",
                    segment.type, worst[0], worst[1], worst[2], worst[3]);
    }

    double bounds[4] = {kCubic.bound(0), kCubic.bound(1), kCubic.bound(2), kCubic.bound(3)};
};

std::vector<double> datesIn(double first, double last, int n)
{
    std::vector<double> dates;
    for (int i = 0; i <= n; ++i)
        dates.push_back(first + (last - first) * i / n);
    return dates;
}

double cubicTruth(int i, double t, int k)
{
    return kCubic.value(i, t, k);
}

// A segment of the given type of ten Chebyshev records of two days from
// kT0 - 10 days, of n coefficients a coordinate, with velocity coefficients or without.
DafSegment chebyshevSeries(int type, int n, bool velocity)
{
    const double first = kT0 - 10 * kDay, length = 2 * kDay;
    DafSegment s;
    s.type = type;
    s.begin = first;
    s.end = first + 10 * length;
    s.words = tabulixtest::chebyshevWords(chebyshevRecords(first, length, 10, n, velocity), first, length);
    return s;
}

TEST_P(SegmentTypes, ChebyshevPositionSeries)
{
    const double rel[4] = {1e-14, 1e-13, 1e-11, 1e-9};
    for (int type : {2, 102}) {
        const DafSegment s = chebyshevSeries(type, 6, false);
        check(s, datesIn(s.begin, s.end, 97), 3, cubicTruth, bounds, rel);
    }
}

TEST_P(SegmentTypes, ChebyshevPositionAndVelocitySeries)
{
    const double rel[4] = {1e-14, 1e-13, 1e-11, 1e-9};
    for (int type : {3, 103}) {
        const DafSegment s = chebyshevSeries(type, 5, true);
        check(s, datesIn(s.begin, s.end, 97), 3, cubicTruth, bounds, rel);
    }
}

// Type 14 packets are type 3 records in a generic segment: 20 packets (epochs kept at
// opening), 95 (more than 90: all epochs read at each evaluation), 250 (a directory of 2
// entries kept at opening) and 9300 (a directory of 92 entries browsed in the file).
TEST_P(SegmentTypes, ChebyshevPacketsOfAGenericSegment)
{
    const double rel[4] = {1e-14, 1e-13, 1e-11, 1e-9};
    for (int count : {20, 95, 250, 9300}) {
        const double length = 20 * kDay / count;
        const double first = kT0 - 10 * kDay;
        const auto packets = chebyshevRecords(first, length, count, 4, true);
        std::vector<double> epochs;
        for (int p = 0; p < count; ++p)
            epochs.push_back(first + p * length);
        DafSegment s;
        s.type = 14;
        s.begin = first;
        s.end = first + count * length;
        s.words = tabulixtest::type14Words(packets, epochs, 4);
        std::vector<double> dates = datesIn(s.begin, s.end, 61);
        // Around the reference epochs at the blocks of 100 and the directory's chunks.
        for (int p : {99, 100, 199, 200, 201, 5000, 9299})
            if (p < count)
                for (double d : {-1.0, 0.0, 1.0})
                    dates.push_back(epochs[static_cast<std::size_t>(p)] + d);
        check(s, dates, 3, cubicTruth, bounds, rel);
    }
}

TEST_P(SegmentTypes, VelocitySeriesIntegratedFromTheMidpoint)
{
    const double rel[4] = {1e-14, 1e-13, 1e-11, 1e-9};
    const double dscale = 149597870.7, tscale = 86400.0;
    for (int type : {20, 120}) {
        const double first = kT0 - 10.25 * kDay, length = 2 * kDay;
        const int d = 5;
        std::vector<std::vector<double>> records;
        for (int r = 0; r < 10; ++r) {
            const double mid = first + (r + 0.5) * length, radius = 0.5 * length;
            std::vector<double> record;
            for (int i = 0; i < 3; ++i) {
                auto c = chebyshevOf(kCubic.monomialsInU(i, mid, radius, 1), d);
                for (double& v : c)
                    v *= tscale / dscale;  // distance units per time unit
                record.insert(record.end(), c.begin(), c.end());
                record.push_back(kCubic.value(i, mid, 0) / dscale);
            }
            records.push_back(record);
        }
        const double jd = 2451545.0 + first / kDay;
        const double initjd = std::floor(jd), initfr = (first - (initjd - 2451545.0) * kDay) / kDay;
        DafSegment s;
        s.type = type;
        s.begin = first;
        s.end = first + 10 * length;
        s.words = tabulixtest::type20Words(records, dscale, tscale, initjd, initfr, length / tscale);
        std::vector<double> dates = datesIn(s.begin, s.end, 97);
        for (int r = 0; r < 10; ++r)
            dates.push_back(first + (r + 0.5) * length);  // the stored midpoint positions
        check(s, dates, 3, cubicTruth, bounds, rel);
    }
}

// States of the cubic (position, velocity) at the epochs; packets of type 18 subtype 0
// add velocity and acceleration.
std::vector<double> cubicStates(const std::vector<double>& epochs, int packetSize)
{
    std::vector<double> states;
    for (double t : epochs) {
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i)
                states.push_back(kCubic.value(i, t, k));
        if (packetSize == 12)
            for (int k = 1; k < 3; ++k)
                for (int i = 0; i < 3; ++i)
                    states.push_back(kCubic.value(i, t, k));
    }
    return states;
}

std::vector<double> unequalEpochs(int n)
{
    std::vector<double> epochs;
    double t = kT0 - 10 * kDay;
    for (int j = 0; j < n; ++j) {
        epochs.push_back(t);
        t += (20 * kDay / n) * (0.6 + 0.8 * std::fmod(j * 0.618033988749895, 1.0));
    }
    return epochs;
}

// Lagrange reproduces positions of a cubic with 4 states and more, its velocities (a
// quadratic) with 3 and more; Hermite a cubic with 2 states and more.
const double kDiscreteRel[4] = {1e-12, 1e-11, 1e-6, 1e-2};

TEST_P(SegmentTypes, EquallySpacedStates)
{
    for (int type : {8, 12})
        for (int window : {2, 4, 7}) {
            if (type == 8 && window < 4)
                continue;
            const int n = 41;
            const double start = kT0 - 10 * kDay, step = 20 * kDay / (n - 1);
            std::vector<double> epochs;
            for (int j = 0; j < n; ++j)
                epochs.push_back(start + j * step);
            DafSegment s;
            s.type = type;
            s.begin = start - 0.5 * step;
            s.end = epochs.back();
            s.words = tabulixtest::equalStepWords(cubicStates(epochs, 6), start, step, window - 1);
            std::vector<double> dates = datesIn(s.begin, s.end, 113);
            dates.push_back(start - 0.5 * step);  // before the first state: the first window
            check(s, dates, 3, cubicTruth, bounds, kDiscreteRel);
        }
}

TEST_P(SegmentTypes, UnequallySpacedStates)
{
    // 100 states: all epochs kept; 101 and 300: directories of 1 and 2 entries; 301: 3.
    for (int type : {9, 13})
        for (int n : {100, 101, 300, 301}) {
            const std::vector<double> epochs = unequalEpochs(n);
            DafSegment s;
            s.type = type;
            s.begin = epochs.front();
            s.end = epochs.back();
            s.words = tabulixtest::unequalStepWords(cubicStates(epochs, 6), epochs, type == 9 ? 5 : 2);
            std::vector<double> dates = datesIn(s.begin, s.end, 89);
            for (int j : {0, 98, 99, 100, 199, 200, 201, 299})
                if (j < n)
                    dates.push_back(epochs[static_cast<std::size_t>(j)]);
            check(s, dates, 3, cubicTruth, bounds, kDiscreteRel);
        }
}

TEST_P(SegmentTypes, StatePackets)
{
    // Windows cut at the ends of the segment; 99 packets keep their epochs, 100 and 250
    // read a directory.
    for (int subtype : {0, 1})
        for (int n : {9, 99, 100, 250}) {
            const int packetSize = subtype == 0 ? 12 : 6;
            const std::vector<double> epochs = unequalEpochs(n);
            DafSegment s;
            s.type = 18;
            s.begin = epochs.front();
            s.end = epochs.back();
            // Lagrange needs 4 states at the cut ends too: windows of 8.
            s.words = tabulixtest::type18Words(cubicStates(epochs, packetSize), epochs, subtype, subtype == 0 ? 3 : 8);
            std::vector<double> dates = datesIn(s.begin, s.end, 89);
            for (int j : {0, 1, 98, 99, 100, 199, 200, 249})
                if (j < n)
                    dates.push_back(epochs[static_cast<std::size_t>(j)]);
            check(s, dates, 3, cubicTruth, bounds, kDiscreteRel);
        }
}

// An elliptic orbit from classical elements, by the test's own Kepler solution.
struct Orbit {
    double GM = 398600.4418;
    double a = 26000.0, e = 0.3, inc = 0.9, node = 1.2, peri = 0.7, M0 = 0.4, t0 = kT0;

    double meanMotion() const { return std::sqrt(GM / (a * a * a)); }
    void state(double t, double out[6]) const
    {
        const double M = M0 + meanMotion() * (t - t0);
        double E = M;
        for (int i = 0; i < 50; ++i)
            E -= (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
        const double b = a * std::sqrt(1.0 - e * e);
        const double xp = a * (std::cos(E) - e), yp = b * std::sin(E);
        const double rate = meanMotion() / (1.0 - e * std::cos(E));
        const double vxp = -a * std::sin(E) * rate, vyp = b * std::cos(E) * rate;
        const double cO = std::cos(node), sO = std::sin(node), ci = std::cos(inc), si = std::sin(inc);
        const double cw = std::cos(peri), sw = std::sin(peri);
        const double P[3] = {cO * cw - sO * sw * ci, sO * cw + cO * sw * ci, sw * si};
        const double Q[3] = {-cO * sw - sO * cw * ci, -sO * sw + cO * cw * ci, cw * si};
        for (int i = 0; i < 3; ++i) {
            out[i] = xp * P[i] + yp * Q[i];
            out[i + 3] = vxp * P[i] + vyp * Q[i];
        }
    }
};

TEST_P(SegmentTypes, TwoBodyStates)
{
    const Orbit orbit;
    const double period = 2.0 * kPi / orbit.meanMotion();
    const double bound[4] = {orbit.a * (1.0 + orbit.e), 5.0, 1.0, 1.0};
    const double rel[4] = {1e-11, 1e-11, 0.0, 0.0};
    for (int n : {1, 2, 30, 150}) {
        std::vector<double> epochs, states;
        for (int j = 0; j < n; ++j) {
            epochs.push_back(kT0 + j * period / 17.0);
            double st[6];
            orbit.state(epochs.back(), st);
            states.insert(states.end(), st, st + 6);
        }
        DafSegment s;
        s.type = 5;
        s.begin = epochs.front() - (n == 1 ? period / 3 : 0.0);
        s.end = n == 1 ? epochs.front() + period / 3 : epochs.back();
        s.words = tabulixtest::type5Words(states, epochs, orbit.GM);
        const auto truth = [&](int i, double t, int k) {
            double st[6];
            orbit.state(t, st);
            return st[3 * k + i];
        };
        std::vector<double> dates = datesIn(s.begin, s.end, 101);
        dates.insert(dates.end(), epochs.begin(), epochs.begin() + std::min(n, 5));
        check(s, dates, 1, truth, bound, rel);
    }
}

TEST_P(SegmentTypes, EquinoctialElements)
{
    // Without precession: the orbit of the classical elements (node, inclination,
    // argument of periapsis), the pole of the reference plane at (-90, 90) degrees
    // making the reference plane the frame's equator.
    Orbit orbit;
    const double n = orbit.meanMotion();
    const double varpi = orbit.peri + orbit.node;
    const double tanHalf = std::tan(orbit.inc / 2.0);
    const double elements[12] = {orbit.t0, orbit.a, orbit.e * std::sin(varpi), orbit.e * std::cos(varpi),
                                 orbit.M0 + varpi, tanHalf * std::sin(orbit.node), tanHalf * std::cos(orbit.node),
                                 0.0, n, 0.0, -kPi / 2.0, kPi / 2.0};
    DafSegment s;
    s.type = 17;
    s.begin = kT0 - 2 * kDay;
    s.end = kT0 + 2 * kDay;
    s.words.assign(elements, elements + 12);
    const auto truth = [&](int i, double t, int k) {
        double st[6];
        orbit.state(t, st);
        return st[3 * k + i];
    };
    const double bound[4] = {orbit.a * (1.0 + orbit.e), 5.0, 1.0, 1.0};
    const double rel[4] = {1e-11, 1e-11, 0.0, 0.0};
    check(s, datesIn(s.begin, s.end, 77), 1, truth, bound, rel);
}

TEST_P(SegmentTypes, PrecessingEquinoctialElements)
{
    // Secular rates of the periapsis and the node: the position is the orbit of the
    // elements advanced to the date; the velocity is the derivative of that position.
    const double ratePeri = 2e-7, rateNode = -1.5e-7;
    const Orbit base;
    const auto orbitAt = [&](double t) {
        Orbit o = base;
        const double dt = t - base.t0;
        const double varpi = base.peri + base.node + ratePeri * dt;
        o.node = base.node + rateNode * dt;
        o.peri = varpi - o.node;
        o.M0 = base.M0 + base.peri + base.node + base.meanMotion() * dt - varpi;
        o.t0 = t;
        return o;
    };
    const double varpi = base.peri + base.node;
    const double tanHalf = std::tan(base.inc / 2.0);
    const double elements[12] = {base.t0, base.a, base.e * std::sin(varpi), base.e * std::cos(varpi),
                                 base.M0 + varpi, tanHalf * std::sin(base.node), tanHalf * std::cos(base.node),
                                 ratePeri, base.meanMotion(), rateNode, -kPi / 2.0, kPi / 2.0};
    DafSegment s;
    s.type = 17;
    s.begin = kT0 - 20 * kDay;
    s.end = kT0 + 20 * kDay;
    s.words.assign(elements, elements + 12);
    const auto truth = [&](int i, double t, int k) {
        double st[6];
        if (k == 0) {
            orbitAt(t).state(t, st);
            return st[i];
        }
        const double h = 0.5;
        double plus[6], minus[6];
        orbitAt(t + h).state(t + h, plus);
        orbitAt(t - h).state(t - h, minus);
        return (plus[i] - minus[i]) / (2.0 * h);
    };
    const double bound[4] = {base.a * (1.0 + base.e), 5.0, 1.0, 1.0};
    const double rel[4] = {1e-10, 1e-8, 0.0, 0.0};
    check(s, datesIn(s.begin, s.end, 77), 1, truth, bound, rel);
}

// Difference lines of constant acceleration: position p0 + v0 dt + a dt^2 / 2 from any
// record (KQMAX1 = 2, one difference); at delta = 0 exactly the reference state.
TEST_P(SegmentTypes, DifferenceLines)
{
    const double p0[3] = {7000.0, -1200.0, 300.0}, v0[3] = {1.5, 7.2, -0.3}, acc[3] = {-8e-3, 1.5e-3, 2e-4};
    const auto truth = [&](int i, double t, int k) {
        const double dt = t - kT0;
        return k == 0 ? p0[i] + v0[i] * dt + 0.5 * acc[i] * dt * dt : v0[i] + acc[i] * dt;
    };
    const double bound[4] = {1e5, 10.0, 1.0, 1.0};
    const double rel[4] = {1e-13, 1e-13, 0.0, 0.0};
    for (int type : {1, 21})
        for (int n : {30, 250}) {
            const int D = type == 1 ? 15 : 20;
            std::vector<std::vector<double>> records;
            std::vector<double> finals;
            for (int r = 0; r < n; ++r) {
                const double TL = kT0 + (r + 1) * 60.0;
                std::vector<double> record(static_cast<std::size_t>(4 * D + 11), 0.0);
                record[0] = TL;
                for (int j = 1; j <= D; ++j)
                    record[static_cast<std::size_t>(j)] = 60.0 * j;
                for (int i = 0; i < 3; ++i) {
                    record[static_cast<std::size_t>(D + 1 + 2 * i)] = truth(i, TL, 0);
                    record[static_cast<std::size_t>(D + 2 + 2 * i)] = truth(i, TL, 1);
                    record[static_cast<std::size_t>(D + 7 + D * i)] = acc[i];
                }
                record[static_cast<std::size_t>(4 * D + 7)] = 2.0;
                for (int c = 1; c <= 3; ++c)
                    record[static_cast<std::size_t>(4 * D + 7 + c)] = 1.0;
                records.push_back(record);
                finals.push_back(TL);
            }
            DafSegment s;
            s.type = type;
            s.begin = kT0;
            s.end = finals.back();
            s.words = tabulixtest::differenceLineWords(records, finals, D);
            std::vector<double> dates = datesIn(s.begin, s.end, 83);
            for (int r : {0, 99, 100, 199, 200})
                if (r < n)
                    dates.push_back(finals[static_cast<std::size_t>(r)]);
            check(s, dates, 1, truth, bound, rel);
        }
}

// A binary PCK: three angles of a frame class id as Chebyshev series (types 2 and 20),
// read as orientation angles in radians through the interface.
TEST_P(SegmentTypes, BinaryPckAngles)
{
    for (int type : {2, 3, 20}) {
        const double first = kT0 - 10 * kDay, length = 2 * kDay;
        DafSegment s;
        s.target = 31006;
        s.type = type;
        s.begin = first;
        s.end = first + 10 * length;
        if (type == 20) {
            std::vector<std::vector<double>> records;
            for (int r = 0; r < 10; ++r) {
                const double mid = first + (r + 0.5) * length, radius = 0.5 * length;
                std::vector<double> record;
                for (int i = 0; i < 3; ++i) {
                    auto c = chebyshevOf(kCubic.monomialsInU(i, mid, radius, 1), 4);
                    record.insert(record.end(), c.begin(), c.end());
                    record.push_back(kCubic.value(i, mid, 0));
                }
                records.push_back(record);
            }
            const double jd = 2451545.0 + first / kDay;
            const double initjd = std::floor(jd), initfr = (first - (initjd - 2451545.0) * kDay) / kDay;
            s.words = tabulixtest::type20Words(records, 1.0, 1.0, initjd, initfr, length);
        } else {
            s.words = tabulixtest::chebyshevWords(chebyshevRecords(first, length, 10, 4, type == 3), first, length);
        }
        DafSpec spec;
        spec.pck = true;
        spec.otherByteOrder = GetParam().otherByteOrder;
        spec.segments.push_back(s);
        ErrorCapture capture;
        TempDir dir;
        const std::string path = dir.write("test.bpc", tabulixtest::writeDaf(spec).bytes);
        t_tabulixbin* handle = tabulix_open(path.c_str());
        ASSERT_NE(handle, nullptr) << capture.take();
        if (GetParam().prefetch) {
            ASSERT_EQ(tabulix_prefetch(handle), 1);
        }
        for (double t : datesIn(s.begin, s.end, 53)) {
            double PV[12];
            ASSERT_EQ(tabulix_orient_order(handle, 2451545.0, t / kDay, 31006,
                                           TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, 3, PV),
                      1)
                << capture.take();
            for (int k = 0; k <= 3; ++k)
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(PV[3 * k + i], kCubic.value(i, t, k), 1e-9 * bounds[k]) << "type " << type;
        }
        double PV[6];
        EXPECT_EQ(tabulix_orient_order(handle, 2451545.0, 0.0, 15, TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, 0, PV), 0);
        EXPECT_EQ(capture.take(), "Orientation for the target object 301 is not available in the ephemeris file.\n");
        EXPECT_EQ(tabulix_orient_order(handle, 2451545.0, kT0 / kDay, 31006, TABULIX_USE_NAIFID | TABULIX_UNIT_SEC, 0,
                                       PV),
                  0);
        EXPECT_EQ(capture.take(), "Units for libration must be in radians\n");
        tabulix_close(handle);
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, SegmentTypes,
                         ::testing::Values(Access{false, false}, Access{false, true}, Access{true, false},
                                           Access{true, true}),
                         [](const ::testing::TestParamInfo<Access>& info) {
                             return std::string(info.param.otherByteOrder ? "OtherByteOrder" : "NativeByteOrder") +
                                    (info.param.prefetch ? "_Prefetched" : "_FromFile");
                         });

} // namespace
