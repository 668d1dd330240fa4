// SPK segments of discrete states: types 8 and 12 (equally spaced states, Lagrange and
// Hermite), 9 and 13 (unequally spaced states, Lagrange and Hermite), 18 (state
// packets, Hermite or Lagrange) and 5 (two-body propagation of the neighbouring states,
// blended). Also the Kepler-equation solver shared with type 17.
#include "daf.h"
#include "errorreport.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace tabulix_impl {
namespace {

// Used for the blending weight of two propagated states in type 5 segments.
constexpr double kPi = 3.141592653589793;

// Horner evaluation of a Newton form c_0 + (t - X_0)(c_1 + (t - X_1)(...)) and of its
// first three derivatives, with t - X_j formed as (x0 - X_j) + x1.
struct NewtonValue {
    double p, p1, p2, p3;
};

// Works from the innermost coefficient outwards, so n must be at least 1 and X[n - 1] is not read.
// With c = {1, 2, 3}, X = {0, 1, ...} and t = 2, p goes 3, 5, 11 while p1 goes 0, 3, 11 and p2
// ends at 6.
NewtonValue evaluateNewton(const double* c, const double* X, int n, double x0, double x1)
{
    NewtonValue v{c[n - 1], 0.0, 0.0, 0.0};
    for (int j = n - 2; j >= 0; --j) {
        // Taking the difference of the large terms first keeps the digits of a small x1, which
        // would be lost if x0 + x1 were rounded beforehand.
        const double d = (x0 - X[j]) + x1;
        // Each derivative needs the lower ones from the previous step, so the order must stay p3,
        // p2, p1, p. The factors 3 and 2 come from differentiating the product d * q repeatedly.
        v.p3 = 3.0 * v.p2 + d * v.p3;
        v.p2 = 2.0 * v.p1 + d * v.p2;
        v.p1 = v.p + d * v.p1;
        v.p = c[j] + d * v.p;
    }
    return v;
}

// Newton divided differences of y at the abscissae X, in place.
void tabulix_spk_interpol_Lagrange_an(double* c, const double* X, int n)
{
    // Runs j downwards so that c[j - 1] still holds the difference of the previous order. The
    // abscissae must be distinct. X = {0, 1, 2} with y = {0, 1, 4} becomes {0, 1, 1}, that is t +
    // t(t - 1) = t^2.
    for (int m = 1; m < n; ++m)
        for (int j = n - 1; j >= m; --j)
            c[j] = (c[j] - c[j - 1]) / (X[j] - X[j - m]);
}

// Window of W states around index c, moved to lie inside 0 .. N - 1.
void windowAround(std::int64_t c, int W, std::int64_t N, std::int64_t& first, std::int64_t& last)
{
    if (W % 2 == 1) {
        first = c - (W - 1) / 2;
        last = c + (W - 1) / 2;
    } else {
        first = c - W / 2;
        last = c + W / 2 - 1;
    }
    // The window is shifted, not shortened, so it keeps W states; this needs W <= N. With N = 10
    // and W = 3, c = -1 gives -2 .. 0 and then 0 .. 2, while c = 10 gives 9 .. 11 and then 7 .. 9.
    if (first < 0) {
        first = 0;
        last = W - 1;
    }
    if (last >= N) {
        last = N - 1;
        first = N - W;
    }
}

// The epochs first .. last of a segment, copied into X (the next read may reuse the
// cache they were read through).
int copyEpochs(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, std::int64_t first, std::int64_t last,
               double* X)
{
    const int n = static_cast<int>(last - first + 1);
    // With allEpochs set, the directory holds one epoch for each state, indexed by state number,
    // and nothing is read from the file.
    if (s.allEpochs) {
        for (int j = 0; j < n; ++j)
            X[j] = s.directory[static_cast<std::size_t>(first + j)];
        return 1;
    }
    const double* epochs;
    if (!tabulix_spk_fastreadword(kernel, s, cache, s.epochWord + first, s.epochWord + last, epochs))
        return 0;
    for (int j = 0; j < n; ++j)
        X[j] = epochs[j];
    return 1;
}

void interpolate(bool hermite, int W, const double* records, int stride, const double* X, double x0, double x1,
                 stateType& state)
{
    if (hermite)
        tabulix_spk_interpol_Hermite(W, records, stride, X, x0, x1, state);
    else
        tabulix_spk_interpol_Lagrange(W, records, stride, X, x0, x1, state);
}

// Index from a quotient of times, kept within -1 .. limit so that windows never overflow.
std::int64_t boundedIndex(double quotient, std::int64_t limit)
{
    // The negated comparison also catches NaN. Both bounds are tested before the conversion
    // because converting a double outside the range of the integer type is undefined. A quotient
    // of -0.5 passes and truncates to 0.
    if (!(quotient > -1.0))
        return -1;
    if (!(quotient < static_cast<double>(limit)))
        return limit;
    return static_cast<std::int64_t>(std::trunc(quotient));
}

} // namespace

// Fits one polynomial of degree W - 1 per component, with W between 1 and kMaxLagrangeWindow. The
// velocity comes from its own fit of the stored velocities, not from differentiating the position,
// whereas acceleration and jerk are the second and third derivatives of the position polynomial.
void tabulix_spk_interpol_Lagrange(int W, const double* records, int stride, const double* X, double x0, double x1,
                                   stateType& state)
{
    double c[kMaxLagrangeWindow];
    tabulix_stateType_set_0(state, state.order);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < W; ++j)
            c[j] = records[j * stride + i];
        tabulix_spk_interpol_Lagrange_an(c, X, W);
        const NewtonValue v = evaluateNewton(c, X, W, x0, x1);
        state.v[0][i] = v.p;
        if (state.order >= 1) {
            // Reuses c for the velocity column; the position results are already saved in v, which
            // the higher orders still need below.
            for (int j = 0; j < W; ++j)
                c[j] = records[j * stride + i + 3];
            tabulix_spk_interpol_Lagrange_an(c, X, W);
            state.v[1][i] = evaluateNewton(c, X, W, x0, x1).p;
        }
        if (state.order >= 2)
            state.v[2][i] = v.p2;
        if (state.order >= 3)
            state.v[3][i] = v.p3;
    }
}

// Fits one polynomial of degree 2W - 1 per component that matches the W positions and the W
// velocities. Velocity, acceleration and jerk are all derivatives of that one polynomial, so they
// are consistent with the position. W may not exceed kMaxHermiteWindow.
void tabulix_spk_interpol_Hermite(int W, const double* records, int stride, const double* X, double x0, double x1,
                                  stateType& state)
{
    const int n = 2 * W;
    double Z[2 * kMaxHermiteWindow];
    double c[2 * kMaxHermiteWindow];
    for (int j = 0; j < W; ++j)
        Z[2 * j] = Z[2 * j + 1] = X[j];
    tabulix_stateType_set_0(state, state.order);
    for (int i = 0; i < 3; ++i) {
        // First differences: the stored velocity at a doubled abscissa, the difference
        // quotient of the positions between two abscissae.
        for (int j = 0; j < W; ++j)
            c[2 * j] = c[2 * j + 1] = records[j * stride + i];
        // Odd k pairs an abscissa with its own copy, where the quotient would be 0 / 0, so the
        // stored velocity takes its place. Running downwards keeps c[k - 1] a position until it
        // has been used.
        for (int k = n - 1; k >= 1; --k)
            c[k] = k % 2 == 1 ? records[(k / 2) * stride + i + 3] : (c[k] - c[k - 1]) / (Z[k] - Z[k - 1]);
        // An abscissa occurs just twice in Z, so from order 2 on the divisor is nonzero for
        // distinct X. For positions 0, 1 and velocities 0, 3 at X = 0, 1, c is {0, 0, 1, 3} before
        // this loop and {0, 0, 1, 1} after it, which is t^3.
        for (int m = 2; m < n; ++m)
            for (int k = n - 1; k >= m; --k)
                c[k] = (c[k] - c[k - 1]) / (Z[k] - Z[k - m]);
        const NewtonValue v = evaluateNewton(c, Z, n, x0, x1);
        state.v[0][i] = v.p;
        if (state.order >= 1)
            state.v[1][i] = v.p1;
        if (state.order >= 2)
            state.v[2][i] = v.p2;
        if (state.order >= 3)
            state.v[3][i] = v.p3;
    }
}

// Serves both equally spaced types: the state index follows from a division, without a search
// through epochs. For a step of 60 s, x = 130 s gives c = 2; a window of 3 is then the states 1 ..
// 3, read as the 18 words from firstWord + 6.
int tabulix_spk_interpol_PV_segment_12(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                       double time, stateType& state)
{
    const double x = 86400.0 * ((JD0 - 2451545.0) + time) - s.start;
    const std::int64_t c = boundedIndex(x / s.step, s.count);
    std::int64_t first, last;
    windowAround(c, s.window, s.count, first, last);
    double X[kMaxLagrangeWindow];
    // The abscissae count from the first state of the window, which is why the time passed to
    // interpolate has first * step taken off: 130 - 60 = 70 in the example above.
    for (int j = 0; j < s.window; ++j)
        X[j] = j * s.step;
    const double* records;
    if (!tabulix_spk_fastreadword(kernel, s, cache, s.firstWord + 6 * first, s.firstWord + 6 * last + 5, records))
        return 0;
    interpolate(s.type == 12, s.window, records, 6, X, x - static_cast<double>(first) * s.step, 0.0, state);
    return 1;
}

// Serves both unequally spaced types. The central state is found by searching the epochs, and a
// negative index means that the search failed.
int tabulix_spk_interpol_PV_segment_13(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                       double time, stateType& state)
{
    const double t = secondsFromJ2000(JD0, time);
    const std::int64_t c = findEpochIndex(kernel, s, cache, t);
    if (c < 0)
        return 0;
    std::int64_t first, last;
    windowAround(c, s.window, s.count, first, last);
    double X[kMaxLagrangeWindow];
    // The epochs must be copied out before the states are read through the same cache; records is
    // then used at once, with no read in between.
    if (!copyEpochs(kernel, s, cache, first, last, X))
        return 0;
    const double* records;
    if (!tabulix_spk_fastreadword(kernel, s, cache, s.firstWord + 6 * first, s.firstWord + 6 * last + 5, records))
        return 0;
    // The two parts of the date are passed separately, in seconds, so that evaluateNewton can take
    // each epoch off the large part before adding the small one.
    interpolate(s.type == 13, s.window, records, 6, X, 86400.0 * (JD0 - 2451545.0), 86400.0 * time, state);
    return 1;
}

int tabulix_spk_interpol_PV_segment_18(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                       double time, stateType& state)
{
    const double t = secondsFromJ2000(JD0, time);
    const std::int64_t c = findEpochIndex(kernel, s, cache, t);
    if (c < 0)
        return 0;
    const int W = s.window;
    std::int64_t first, last;
    if (W % 2 == 1) {
        first = c - (W - 1) / 2;
        last = c + (W - 1) / 2;
    } else {
        first = c - W / 2;
        last = c + W / 2 - 1;
    }
    // The window is cut at the ends of the segment.
    if (first < 0)
        first = 0;
    if (last >= s.count)
        last = s.count - 1;
    const int n = static_cast<int>(last - first + 1);
    double X[kMaxLagrangeWindow];
    if (!copyEpochs(kernel, s, cache, first, last, X))
        return 0;
    const double* packets;
    // The packet size is both the length of a record in the file and the stride given to the
    // interpolation.
    const int P = s.packetSize;
    if (!tabulix_spk_fastreadword(kernel, s, cache, s.firstWord + P * first, s.firstWord + P * last + P - 1, packets))
        return 0;
    interpolate(s.subtype == 0, n, packets, P, X, 86400.0 * (JD0 - 2451545.0), 86400.0 * time, state);
    return 1;
}

// Newton iteration on F - k sin F + h cos F = lambda, started at lambda; h = 0 and k = e give the
// classical Kepler equation. The derivative in the divisor stays positive while h^2 + k^2 < 1. For
// lambda = 1 and k = 0.1 the first step adds about 0.08895. After 15 steps the last iterate is
// returned even if the test below was not met.
double tabulix_solve_kepler(double lambda, double h, double k)
{
    double F = lambda;
    for (int step = 0; step < 15; ++step) {
        const double dF = -(F - (k * std::sin(F) - h * std::cos(F)) - lambda) / (1.0 - (h * std::sin(F) + k * std::cos(F)));
        F = F + dF;
        if (2.6645352591003756e-16 * std::fabs(F) > std::fabs(dF))
            break;
    }
    return F;
}

namespace {

// Propagates the state (R, V) by dt in the two-body field GM; false for a state whose
// orbit is not an ellipse (the method's square roots are then undefined).
bool tabulix_propagateTwoBody(const double* state, double dt, double GM, double* out)
{
    const double* R = state;
    const double* V = state + 3;
    const double r = std::sqrt(R[0] * R[0] + R[1] * R[1] + R[2] * R[2]);
    const double v2 = V[0] * V[0] + V[1] * V[1] + V[2] * V[2];
    // This is 2 / r - v^2 / GM, the inverse of the semi-major axis, positive only on an ellipse.
    // The tests are negated so that NaN fails too, and r = 0 is refused with them.
    const double alpha = -(v2 - 2.0 * GM / r) / GM;
    if (!(alpha > 0.0) || !std::isfinite(alpha) || !(r > 0.0))
        return false;
    const double sigma = R[0] * V[0] + R[1] * V[1] + R[2] * V[2];
    // y and x are e sin E0 and e cos E0, from which both the eccentricity and the starting
    // eccentric anomaly follow. On a circular orbit both are 0 and atan2 gives E0 = 0, which does
    // no harm because only the difference E - E0 is used.
    const double y = sigma / std::sqrt(GM / alpha);
    const double x = 1.0 - r * alpha;
    const double e = std::sqrt(y * y + x * x);
    const double E0 = std::atan2(y, x);
    // E0 - y is the mean anomaly at the epoch of the state, and the square root is the mean
    // motion.
    const double E = tabulix_solve_kepler(E0 - y + std::sqrt(GM * alpha * alpha * alpha) * dt, 0.0, e);
    const double dE = E - E0;
    const double q = 1.0 / (GM * alpha);
    const double a1 = (1.0 - std::cos(dE)) * q;
    const double a2 = std::sin(dE) * std::sqrt(q);
    const double r1 = GM * a1 + r * std::cos(dE) + sigma * a2;
    // The new state is a combination of the old position and velocity. With GM = r = v = 1 and V
    // perpendicular to R, f = gdot = cos dt and g = -fdot = sin dt.
    const double f = 1.0 - GM * a1 / r;
    const double g = sigma * a1 + r * a2;
    const double fdot = -GM * a2 / (r1 * r);
    const double gdot = 1.0 - GM * a1 / r1;
    for (int i = 0; i < 3; ++i) {
        out[i] = f * R[i] + g * V[i];
        out[i + 3] = fdot * R[i] + gdot * V[i];
    }
    return true;
}

void reportNotElliptic(const DAFKernel& kernel, const SPKSegment& s, double epoch)
{
    tabulix_fatalerror("The state at the epoch %23.16E of the segment '%.40s' (type 5) of the ephemeris file '%s' is "
                       "not on an elliptic orbit: it can't be propagated\n",
                       epoch, s.name, kernel.path.c_str());
}

} // namespace

int tabulix_spk_interpol_PV_segment_5(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                      double time, stateType& state)
{
    if (state.order >= 2) {
        tabulix_fatalerror("order>=2 is not supported on segment of type 5");
        return 0;
    }
    const double x0 = 86400.0 * (JD0 - 2451545.0), x1 = 86400.0 * time;
    const double t = x0 + x1;
    const std::int64_t c = findEpochIndex(kernel, s, cache, t);
    if (c < 0)
        return 0;
    // A single state is propagated alone.
    const std::int64_t i1 = s.count == 1 ? 0 : (c == 0 ? 0 : c - 1);
    const std::int64_t i2 = s.count == 1 ? 0 : i1 + 1;
    double e[2];
    if (!copyEpochs(kernel, s, cache, i1, i2, e))
        return 0;
    const double* states;
    if (!tabulix_spk_fastreadword(kernel, s, cache, s.firstWord + 6 * i1, s.firstWord + 6 * i2 + 5, states))
        return 0;
    double S1[6], S2[6];
    if (!tabulix_propagateTwoBody(states, t - e[0], s.gm, S1)) {
        reportNotElliptic(kernel, s, e[0]);
        return 0;
    }
    tabulix_stateType_set_0(state, state.order);
    if (s.count == 1) {
        for (int i = 0; i < 3; ++i) {
            state.v[0][i] = S1[i];
            if (state.order >= 1)
                state.v[1][i] = S1[i + 3];
        }
        return 1;
    }
    if (!tabulix_propagateTwoBody(states + 6, t - e[1], s.gm, S2)) {
        reportNotElliptic(kernel, s, e[1]);
        return 0;
    }
    const double tau = kPi * (t - e[0]) / (e[1] - e[0]);
    // The weight of the first state falls smoothly from 1 at e[0] to 0 at e[1]; a third of the way
    // along, tau = pi / 3 and w = 0.75. The two epochs must differ.
    const double w = 0.5 + 0.5 * std::cos(tau);
    for (int i = 0; i < 3; ++i) {
        state.v[0][i] = S2[i] * (1.0 - w) + S1[i] * w;
        // The first term is the derivative of the weight itself, (S1 - S2) dw/dt; without it the
        // velocity would not be the derivative of the blended position.
        if (state.order >= 1)
            state.v[1][i] = (S1[i] - S2[i]) * (-kPi / 2.0) * std::sin(tau) / (e[1] - e[0]) + S1[i + 3] * w +
                            S2[i + 3] * (1.0 - w);
    }
    return 1;
}

} // namespace tabulix_impl
