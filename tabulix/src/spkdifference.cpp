// SPK segments that do not interpolate between samples: types 1 and 21 (modified
// difference arrays of a variable-step integrator) and type 17 (equinoctial elements
// with secular rates: a precessing conic).
#include "daf.h"
#include "errorreport.h"

#include <cmath>
#include <cstdint>

namespace tabulix_impl {
namespace {

// Work areas of the difference-line evaluation, 1-based (index 0 unused).
constexpr int kWork = kMaxDifferenceLine21 + 4;

// Evaluates one difference line of size D (15 for type 1) at the split time (x0, x1).
// False for a record whose orders do not fit its size.
bool evaluateDifferenceLine(const double* record, int D, double x0, double x1, stateType& state)
{
    // A record spans 4 * D + 11 doubles: the reference epoch, D step sizes, six reference position
    // and velocity values, three columns of D differences, then KQMAX1 and three per-axis orders.
    // For D = 15 the last index read is 70.
    const double TL = record[0];
    const double* G = record;  // G(j) = record[j], j = 1 .. D
    const double* refpos = record + D + 1;  // interleaved: x, vx, y, vy, z, vz
    const double* DT = record + D + 7;      // DT(k, c) = DT[D * (c - 1) + (k - 1)]
    int KQMAX1 = 0, KQ[4] = {};
    if (!storedInt(record[4 * D + 7], 1, D + 2, KQMAX1))
        return false;
    // An axis order may exceed neither D nor KQMAX1 - 1. That keeps the DT reads inside one column
    // and the W reads at or below index KQMAX1. Both checks come before any write to state, so a
    // rejected record leaves it untouched.
    for (int c = 1; c <= 3; ++c)
        if (!storedInt(record[4 * D + 7 + c], 0, KQMAX1 - 1 < D ? KQMAX1 - 1 : D, KQ[c]))
            return false;
    // Subtracting the epoch from the large part first, then adding the small part, keeps digits
    // that x0 + x1 would round away.
    const double delta = (x0 - TL) + x1;
    const int MQ2 = KQMAX1 - 2;
    int KS = KQMAX1 - 1;
    double FC[kWork] = {}, WC[kWork] = {}, W[kWork] = {};
    FC[1] = 1.0;
    double tp = delta;
    for (int j = 1; j <= MQ2; ++j) {
        FC[j + 1] = tp / G[j];
        WC[j] = delta / G[j];
        // tp carries the previous step into the next pass, so FC[j + 1] is (delta + G[j - 1]) /
        // G[j] for j > 1, and delta / G[1] for the first.
        tp = delta + G[j];
    }
    for (int j = 1; j <= KQMAX1; ++j)
        W[j] = 1.0 / j;
    int JX = 0;
    // Each pass updates W up to index KQMAX1 while KS falls and JX grows. With KQMAX1 = 4, the
    // first pass changes W[4], the second W[3] and W[4], ending with KS = 1 and JX = 2. Ascending
    // j matters, because W[j + KS - 1] must already hold this pass's value when j > 1.
    while (KS >= 2) {
        JX = JX + 1;
        for (int j = 1; j <= JX; ++j)
            W[j + KS] = FC[j + 1] * W[j + KS - 1] - WC[j] * W[j + KS];
        KS = KS - 1;
    }
    tabulix_stateType_set_0(state, state.order);
    for (int c = 1; c <= 3; ++c) {
        double S = 0.0;
        for (int j = KQ[c]; j >= 1; --j)
            S += DT[D * (c - 1) + (j - 1)] * W[j + KS];
        // With KQMAX1 = 2 and a single difference d, S is d / 2, which gives the familiar x + v *
        // delta + d * delta * delta / 2.
        state.v[0][c - 1] = (delta * S + refpos[2 * (c - 1) + 1]) * delta + refpos[2 * (c - 1)];
    }
    if (state.order >= 1) {
        // One more pass lowers the weights from double to single integration. It reuses W as the
        // position sum left it, so position must be computed first. For the single difference
        // above, W[1] = 1 gives v + d * delta.
        for (int j = 1; j <= JX; ++j)
            W[j + KS] = FC[j + 1] * W[j + KS - 1] - WC[j] * W[j + KS];
        KS = KS - 1;
        for (int c = 1; c <= 3; ++c) {
            double S = 0.0;
            for (int j = KQ[c]; j >= 1; --j)
                S += DT[D * (c - 1) + (j - 1)] * W[j + KS];
            state.v[1][c - 1] = delta * S + refpos[2 * (c - 1) + 1];
        }
    }
    return true;
}

// Finds the record for the requested time, loads it and evaluates it. Returns 1 on success and 0
// on failure. Orders of 2 and above are refused because the evaluation fills only position and
// velocity.
int differenceLines(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0, double time,
                    stateType& state)
{
    if (state.order >= 2) {
        tabulix_fatalerror(s.type == 1 ? "order>=2 is not supported on segment of type 1"
                                       : "order>=2 is not supported on segment of type 21");
        return 0;
    }
    const double t = secondsFromJ2000(JD0, time);
    const std::int64_t r = findEpochIndex(kernel, s, cache, t);
    if (r < 0)
        return 0;
    const std::int64_t first = s.firstWord + r * s.rsize;
    const double* record;
    if (!tabulix_spk_fastreadword(kernel, s, cache, first, first + s.rsize - 1, record))
        return 0;
    // Both parts go from days to seconds separately to preserve the split: JD0 = 2451545.5 and
    // time = 0.25 become 43200 and 21600.
    if (!evaluateDifferenceLine(record, s.maxdim, 86400.0 * (JD0 - 2451545.0), 86400.0 * time, state)) {
        tabulix_fatalerror("Read a bad record in the segment '%.40s' (type %d) of the ephemeris file '%s' at the "
                           "time %23.16E\n",
                           s.name, s.type, kernel.path.c_str(), JD0 + time);
        return 0;
    }
    return 1;
}

} // namespace

int tabulix_spk_interpol_PV_segment_1(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                      double time, stateType& state)
{
    return differenceLines(kernel, s, cache, JD0, time, state);
}

int tabulix_spk_interpol_PV_segment_21(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                       double time, stateType& state)
{
    return differenceLines(kernel, s, cache, JD0, time, state);
}

// Works from the elements held in the segment alone, so kernel and cache are unused and no record
// is looked up.
int tabulix_spk_interpol_PV_segment_17(DAFKernel&, const SPKSegment& s, SPICEcache*, double JD0, double time,
                                       stateType& state)
{
    if (state.order >= 2) {
        tabulix_fatalerror("order>=2 is not supported on segment of type 17");
        return 0;
    }
    const double* el = s.elements;
    const double e0 = el[0], a = el[1], h = el[2], k = el[3], lambda0 = el[4], p = el[5], q = el[6];
    const double rateP = el[7], n = el[8], rateN = el[9], ra = el[10], dec = el[11];
    const double dt = secondsFromJ2000(JD0, time) - e0;

    // Turns the (h, k) pair by the periapsis angle, leaving H * H + K * K, the squared
    // eccentricity, constant. A quarter turn gives H = k and K = -h. P and Q turn likewise with
    // the node.
    const double H = h * std::cos(rateP * dt) + k * std::sin(rateP * dt);
    const double K = k * std::cos(rateP * dt) - h * std::sin(rateP * dt);
    const double P = p * std::cos(rateN * dt) + q * std::sin(rateN * dt);
    const double Q = q * std::cos(rateN * dt) - p * std::sin(rateN * dt);
    const double D = 1.0 / (1.0 + P * P + Q * Q);
    // f and g are orthogonal unit vectors spanning the orbital plane; P = Q = 0 gives the x and y
    // axes.
    const double f[3] = {(1.0 - P * P + Q * Q) * D, 2.0 * P * Q * D, -2.0 * P * D};
    const double g[3] = {2.0 * P * Q * D, (1.0 + P * P - Q * Q) * D, 2.0 * Q * D};
    // fmod keeps the sign of its first argument, so lambda can be negative, down to just above
    // minus one turn.
    const double lambda = std::fmod(n * dt + lambda0, 2.0 * 3.141592653589793);
    const double F = tabulix_solve_kepler(lambda, H, K);
    // Requires H * H + K * K below 1, an elliptic orbit. A circular one gives beta = 1/2, X1 = a *
    // cF and X1dot = -n * a * sF.
    const double beta = 1.0 / (1.0 + std::sqrt(1.0 - H * H - K * K));
    const double sF = std::sin(F), cF = std::cos(F);
    const double X1 = a * ((1.0 - H * H * beta) * cF + H * K * beta * sF - K);
    const double Y1 = a * ((1.0 - K * K * beta) * sF + H * K * beta * cF - H);
    const double r = a * (1.0 - H * sF - K * cF);
    const double X1dot = (n * a * a / r) * (H * K * beta * cF - (1.0 - H * H * beta) * sF);
    const double Y1dot = (n * a * a / r) * ((1.0 - K * K * beta) * cF - H * K * beta * sF);
    // n includes the periapsis drift, so sc removes that share from the motion along the ellipse
    // and w adds the drift back as an in-plane rotation relative to the node. With both rates
    // zero, VX is just X1dot.
    const double sc = 1.0 - rateP / n;
    const double w = rateP - rateN;
    const double VX = sc * X1dot - w * Y1;
    const double VY = w * X1 + sc * Y1dot;
    double pos[3], vel[3];
    for (int i = 0; i < 3; ++i) {
        pos[i] = X1 * f[i] + Y1 * g[i];
        vel[i] = VX * f[i] + VY * g[i];
    }
    // Adds the velocity from the node's rotation about the z axis of the element frame. It must
    // precede the multiplication by M, while pos and vel are still in that frame.
    vel[0] = vel[0] - rateN * pos[1];
    vel[1] = vel[1] + rateN * pos[0];
    // The columns are the element frame's axes in the output frame, the third being the pole at ra
    // and dec. M does not vary with time, so the same matrix rotates velocity with no extra term.
    const double M[3][3] = {{-std::sin(ra), -std::sin(dec) * std::cos(ra), std::cos(dec) * std::cos(ra)},
                            {std::cos(ra), -std::sin(dec) * std::sin(ra), std::cos(dec) * std::sin(ra)},
                            {0.0, std::cos(dec), std::sin(dec)}};
    tabulix_stateType_set_0(state, state.order);
    for (int i = 0; i < 3; ++i) {
        state.v[0][i] = (M[i][0] * pos[0] + pos[1] * M[i][1]) + pos[2] * M[i][2];
        if (state.order >= 1)
            state.v[1][i] = (M[i][0] * vel[0] + vel[1] * M[i][1]) + vel[2] * M[i][2];
    }
    return 1;
}

} // namespace tabulix_impl
