// SPK and binary PCK segments of Chebyshev records: types 2 and 3 (fixed intervals,
// position or position and velocity series; 102 and 103 in TCB), type 14 (position and
// velocity series of unequal intervals in a generic segment) and type 20 (velocity
// series and the position at the midpoint of each record; 120 in TCB).
#include "chebyshev.h"
#include "daf.h"
#include "errorreport.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace tabulix_impl {
namespace {

// A record index from a quotient of times, truncated toward zero; values outside the
// range of int become INT_MIN or INT_MAX so that they are refused as records.
int truncatedIndex(double quotient)
{
    if (!(quotient > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (!(quotient < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(std::trunc(quotient));
}

void reportRecord(int type, double t, double begin, double length, int n, int r)
{
    tabulix_fatalerror("Computation of record is not valid for segment of type %d. Looking for time %23.16E. "
                       "Beginning time in segment : %23.16E\nTime slice in the segment : %23.16E\n. Number of "
                       "records: %d\n Coumputed record : %d\n",
                       type, t, begin, length, n, r);
}

// Chebyshev polynomials T_0 .. T_n at u and their first two derivatives.
struct Polynomials {
    double T[kMaxChebyshevCoefficients + 1];
    double U[kMaxChebyshevCoefficients + 1];
    double V[kMaxChebyshevCoefficients + 1];
};

void fillPolynomials(Polynomials& p, double u, int n, int derivatives)
{
    const double twou = u + u;
    p.T[0] = 1.0;
    p.T[1] = u;
    for (int i = 2; i <= n; ++i)
        p.T[i] = twou * p.T[i - 1] - p.T[i - 2];
    if (derivatives < 1)
        return;
    p.U[0] = 0.0;
    p.U[1] = 1.0;
    for (int i = 2; i <= n; ++i)
        p.U[i] = 2.0 * p.T[i - 1] + twou * p.U[i - 1] - p.U[i - 2];
    if (derivatives < 2)
        return;
    p.V[0] = 0.0;
    p.V[1] = 0.0;
    for (int i = 2; i <= n; ++i)
        p.V[i] = 4.0 * p.U[i - 1] + twou * p.V[i - 1] - p.V[i - 2];
}

// The index of the reference epoch that is the last one not after t (0 before the first).
int tabulix_spk_find_reference_epochs(double t, const double* epochs, int m)
{
    if (t >= epochs[m - 1])
        return m - 1;
    for (int i = 1; i < m; ++i)
        if (t < epochs[i])
            return i - 1;
    return m - 1;
}

// Words of a type 14 segment at an offset from its first word.
std::int64_t metaWord(const SPKSegment& s, int offset)
{
    return s.firstWord + offset;
}

// The packet index of t from a directory of m entries (every 100th reference epoch),
// of which 'skipped' entries come before this part; -1 after a failed read.
int tabulix_spk_find_directory_epoch(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double t,
                                     const double* directory, int m, int skipped)
{
    int k = 0;
    while (k < m && !(t < directory[k]))
        ++k;
    const int references = s.meta[7];
    long long first = (static_cast<long long>(skipped) + k) * 100 - 1;
    if (first < 0)
        first = 0;
    if (first > references - 1)
        first = references - 1;
    const int count = references - first < 100 ? static_cast<int>(references - first) : 100;
    const double* epochs;
    if (!tabulix_spk_fastreadword(kernel, s, cache, metaWord(s, s.meta[6]) + first,
                                  metaWord(s, s.meta[6]) + first + count - 1, epochs))
        return -1;
    return static_cast<int>(first) + tabulix_spk_find_reference_epochs(t, epochs, count);
}

int tabulix_spk_browse_directory_epoch(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double t)
{
    const int references = s.meta[7];
    const int entries = s.meta[4];
    if (entries == 0) {
        const double* epochs;
        if (!tabulix_spk_fastreadword(kernel, s, cache, metaWord(s, s.meta[6]), metaWord(s, s.meta[6]) + references - 1,
                                      epochs))
            return -1;
        return tabulix_spk_find_reference_epochs(t, epochs, references);
    }
    int current = 0, remaining = entries, skipped = 0;
    double chunk[500];
    int length;
    for (;;) {
        length = remaining < 500 ? remaining : 500;
        const double* words;
        if (!tabulix_spk_fastreadword(kernel, s, cache, metaWord(s, s.meta[3]) + current,
                                      metaWord(s, s.meta[3]) + current + length - 1, words))
            return -1;
        // The next read reuses the cache: the chunk is kept apart.
        for (int i = 0; i < length; ++i)
            chunk[i] = words[i];
        if (t <= chunk[length - 1] || length == remaining || length < 2)
            break;
        current += length - 1;
        skipped += length - 1;
        remaining -= length - 1;
    }
    return tabulix_spk_find_directory_epoch(kernel, s, cache, t, chunk, length, skipped);
}

} // namespace

namespace {

// The normalised time u of a record (mid point, radius, coefficients) at x0 + x1
// seconds from J2000, and d u / d t.
[[gnu::always_inline]] inline void chebyshevArgument(const double* record, double x0, double x1, double& u,
                                                     double& scale)
{
    // Whole seconds are combined exactly, fractions apart (as doubles: no conversion of
    // an out-of-range value to an integer type).
    const double i0 = tabulix_truncated(x0), f0 = x0 - i0;
    const double i1 = tabulix_truncated(x1), f1 = x1 - i1;
    const double mid = record[0], radius = record[1];
    const double start = mid - radius;
    const double width = 2.0 * radius;
    const double is = tabulix_truncated(start), fs = start - is;
    const double a = (i0 + i1 - is) / width;
    const double b = (f0 + f1 - fs) / width;
    u = (a + b) * 2.0 - 1.0;
    scale = 2.0 / width;
}

// recordIndex_2 by the division (near a record boundary, or a date outside).
int recordIndexByDivision_2(const SPKSegment& s, double t)
{
    int r = truncatedIndex((t - s.init) / s.intlen);
    if (r == s.count && t <= r * s.intlen + s.init)
        r = s.count - 1;
    if (r < 0 || r >= s.count) {
        reportRecord(2, t, s.init, s.intlen, s.count, r);
        return -1;
    }
    return r;
}

// The index of the record of a type 2 or 3 segment for t seconds from J2000; -1 after
// a reported date outside the segment.
[[gnu::always_inline]] inline int recordIndex_2(const SPKSegment& s, double t)
{
    // The index from the reciprocal of the record length is taken where t lies inside
    // the record by a margin far above the rounding of the quotient: there the division
    // gives the same index. Elsewhere (near a record boundary) the division decides.
    const double q = (t - s.init) * s.perRecord;
    if (q >= 0.0 && q < static_cast<double>(s.count) && s.intlen > 0.0) {
        const int guess = static_cast<int>(q);
        const double d = t - s.init;
        const double low = guess * s.intlen;
        const double margin = 1e-12 * (s.count * s.intlen);
        if (d >= low + margin && d <= (low + s.intlen) - margin)
            return guess;
    }
    return recordIndexByDivision_2(s, t);
}

// Reports a record of a type 2 or 3 segment whose time span is not usable.
void reportBadRecord_2(const DAFKernel& kernel, const SPKSegment& s, double JD0, double time)
{
    tabulix_fatalerror("Read a bad record in the segment '%.40s' (type %d) of the ephemeris file '%s' at the "
                       "time %23.16E\n",
                       s.name, s.type, kernel.path.c_str(), JD0 + time);
}

// Checks a record of a type 2 or 3 segment; 0 after a reported failure.
[[gnu::always_inline]] inline int checkRecord_2(const DAFKernel& kernel, const SPKSegment& s, const double* record,
                                                double JD0, double time)
{
    // A record whose time span is not usable would scale the series by infinity.
    if (!(record[1] > 0.0) || !std::isfinite(record[0]) || !std::isfinite(record[1])) {
        reportBadRecord_2(kernel, s, JD0, time);
        return 0;
    }
    return 1;
}

// Record r of a type 2 or 3 segment, unchecked; 0 after a reported failure.
int locateRecord_2(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, int r, const double*& record)
{
    const std::int64_t first = s.firstWord + static_cast<std::int64_t>(r) * s.rsize;
    return fastReadWords(kernel, s, cache, first, first + s.rsize - 1, record);
}

// Record r of a type 2 or 3 segment, checked; 0 after a reported failure.
[[gnu::always_inline]] inline int readRecord_2(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, int r,
                                               double JD0, double time, const double*& record)
{
    const std::int64_t first = s.firstWord + static_cast<std::int64_t>(r) * s.rsize;
    return fastReadWords(kernel, s, cache, first, first + s.rsize - 1, record) &&
           checkRecord_2(kernel, s, record, JD0, time);
}

// The record of a type 2 or 3 segment for the date, checked; 0 after a reported failure.
[[gnu::always_inline]] inline int record_2(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                           double time, const double*& record)
{
    const int r = recordIndex_2(s, secondsFromJ2000(JD0, time));
    return r >= 0 && readRecord_2(kernel, s, cache, r, JD0, time, record);
}

// The records of two type 2 or 3 segments for the date, checked (the second's
// index is the first's when both segments' records span the same intervals);
// 0 after a reported failure.
[[gnu::always_inline]] inline int recordPair_2(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA,
                                               DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB,
                                               double JD0, double time, const double*& recordA,
                                               const double*& recordB)
{
    const double t = secondsFromJ2000(JD0, time);
    const int rA = recordIndex_2(sA, t);
    if (rA < 0 || !readRecord_2(kernelA, sA, cacheA, rA, JD0, time, recordA))
        return 0;
    const bool sameRecords = sB.init == sA.init && sB.intlen == sA.intlen && sB.count == sA.count;
    const int rB = sameRecords ? rA : recordIndex_2(sB, t);
    return rB >= 0 && readRecord_2(kernelB, sB, cacheB, rB, JD0, time, recordB);
}

} // namespace

namespace {

[[gnu::always_inline]] inline void evaluateRecord(int n, int components, const double* record, double x0, double x1,
                                                  stateType& state)
{
    double u, scale;
    chebyshevArgument(record, x0, x1, u, scale);
    tabulix_interpol_PV_lowlevel(state, record + 2, u, scale, n, components, state.order);
}

} // namespace

void tabulix_spk_interpol_Chebychev(int n, int components, const double* record, double x0, double x1,
                                    stateType& state)
{
    evaluateRecord(n, components, record, x0, x1, state);
}

int tabulix_spk_interpol_PV_segment_2(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                      double time, stateType& state)
{
    const double* record;
    if (!record_2(kernel, s, cache, JD0, time, record))
        return 0;
    evaluateRecord(s.coefficients, s.components, record, 86400.0 * (JD0 - 2451545.0), 86400.0 * time, state);
    return 1;
}

int tabulix_spk_interpol_PV_segment_2_pair(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA,
                                           DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB, double JD0,
                                           double time, stateType& stateA, stateType& stateB)
{
    const double x0 = 86400.0 * (JD0 - 2451545.0), x1 = 86400.0 * time;
    const double t = secondsFromJ2000(JD0, time);
    const double *recordA, *recordB;
    const int rA = recordIndex_2(sA, t);
    if (rA < 0 || !locateRecord_2(kernelA, sA, cacheA, rA, recordA) || !checkRecord_2(kernelA, sA, recordA, JD0, time))
        return 0;
    // A read cache shared by the two segments would lose the first record.
    if (cacheA != nullptr && cacheA == cacheB) {
        tabulix_spk_interpol_Chebychev(sA.coefficients, sA.components, recordA, x0, x1, stateA);
        return tabulix_spk_check_state(kernelA, sA, JD0, time, stateA) &&
               tabulix_spk_interpol_PV_segment(kernelB, sB, cacheB, JD0, time, stateB);
    }
    // Segments of the same records in time share the index and, records of the same
    // span, the time argument.
    const bool sameRecords = sB.init == sA.init && sB.intlen == sA.intlen && sB.count == sA.count;
    const int rB = sameRecords ? rA : recordIndex_2(sB, t);
    if (rB < 0 || !locateRecord_2(kernelB, sB, cacheB, rB, recordB) || !checkRecord_2(kernelB, sB, recordB, JD0, time))
        return 0;
    double uA, scaleA, uB, scaleB;
    chebyshevArgument(recordA, x0, x1, uA, scaleA);
    if (recordB[0] == recordA[0] && recordB[1] == recordA[1]) {
        uB = uA;
        scaleB = scaleA;
    } else {
        chebyshevArgument(recordB, x0, x1, uB, scaleB);
    }
    if (uA == uB && scaleA == scaleB && sA.coefficients == sB.coefficients && sA.components == sB.components &&
        stateA.order == stateB.order) {
        tabulix_interpol_PV_lowlevel_pair(stateA, recordA + 2, stateB, recordB + 2, uA, scaleA, sA.coefficients,
                                          sA.components, stateA.order);
    } else {
        tabulix_interpol_PV_lowlevel(stateA, recordA + 2, uA, scaleA, sA.coefficients, sA.components, stateA.order);
        tabulix_interpol_PV_lowlevel(stateB, recordB + 2, uB, scaleB, sB.coefficients, sB.components, stateB.order);
    }
    // The states are checked value by value (and reported) only when one is not finite.
    double finite = 0.0;
    for (int k = 0; k <= stateA.order; ++k)
        for (int i = 0; i < 3; ++i)
            finite += stateA.v[k][i] * 0.0 + stateB.v[k][i] * 0.0;
    if (finite == 0.0)
        return 1;
    return tabulix_spk_check_state(kernelA, sA, JD0, time, stateA) &&
           tabulix_spk_check_state(kernelB, sB, JD0, time, stateB);
}

namespace {

// The sums of the two records of a chain (three position components each, order 0 or
// 1) at the time arguments uA and uB and scales (kApart false: one argument and scale,
// uA and scaleA, shared by both), combined as factorA A + factorB B. Each value is
// formed by the operations of tabulix_interpol_PV_lowlevel (of
// tabulix_interpol_PV_lowlevel_pair when shared) followed by the state's zero,
// factorA and factorB terms; the partial states are checked for finite values as
// tabulix_spk_check_state does. 0 when a partial value is not finite (nothing
// reported: the caller reports).
template <bool kVelocity, bool kApart>
int sumChain2(const double* a, const double* b, int n, double uA, double scaleA, double uB, double scaleB,
              double factorA, double factorB, stateType& state, stateType& partA, stateType& partB)
{
    double TA[kMaxChebyshevCoefficients], UA[kMaxChebyshevCoefficients];
    double TB[kApart ? kMaxChebyshevCoefficients : 1], UB[kApart ? kMaxChebyshevCoefficients : 1];
    tabulix_chebyshev_tables<kVelocity>(uA, n, TA, UA);
    if constexpr (kApart)
        tabulix_chebyshev_tables<kVelocity>(uB, n, TB, UB);
    const double* tB = kApart ? TB : TA;
    const double* vB = kApart ? UB : UA;
    if constexpr (!kApart)
        scaleB = scaleA;
    // The twelve sums, each in its own order (the position sums end with degree 0).
    const double *a0 = a, *a1 = a + n, *a2 = a + 2 * n;
    const double *b0 = b, *b1 = b + n, *b2 = b + 2 * n;
    double pa0 = 0.0, pa1 = 0.0, pa2 = 0.0, pb0 = 0.0, pb1 = 0.0, pb2 = 0.0;
    double va0 = 0.0, va1 = 0.0, va2 = 0.0, vb0 = 0.0, vb1 = 0.0, vb2 = 0.0;
    for (int i = n - 1; i >= 1; --i) {
        pa0 += TA[i] * a0[i];
        pa1 += TA[i] * a1[i];
        pa2 += TA[i] * a2[i];
        pb0 += tB[i] * b0[i];
        pb1 += tB[i] * b1[i];
        pb2 += tB[i] * b2[i];
        if constexpr (kVelocity) {
            va0 += UA[i] * a0[i];
            va1 += UA[i] * a1[i];
            va2 += UA[i] * a2[i];
            vb0 += vB[i] * b0[i];
            vb1 += vB[i] * b1[i];
            vb2 += vB[i] * b2[i];
        }
    }
    pa0 += TA[0] * a0[0];
    pa1 += TA[0] * a1[0];
    pa2 += TA[0] * a2[0];
    pb0 += tB[0] * b0[0];
    pb1 += tB[0] * b1[0];
    pb2 += tB[0] * b2[0];
    double check = pa0 * 0.0 + pa1 * 0.0 + pa2 * 0.0 + pb0 * 0.0 + pb1 * 0.0 + pb2 * 0.0;
    partA.v[0][0] = pa0, partA.v[0][1] = pa1, partA.v[0][2] = pa2;
    partB.v[0][0] = pb0, partB.v[0][1] = pb1, partB.v[0][2] = pb2;
    state.v[0][0] = (0.0 + pa0 * factorA) + pb0 * factorB;
    state.v[0][1] = (0.0 + pa1 * factorA) + pb1 * factorB;
    state.v[0][2] = (0.0 + pa2 * factorA) + pb2 * factorB;
    if constexpr (kVelocity) {
        va0 = scaleA * va0;
        va1 = scaleA * va1;
        va2 = scaleA * va2;
        vb0 = scaleB * vb0;
        vb1 = scaleB * vb1;
        vb2 = scaleB * vb2;
        check += va0 * 0.0 + va1 * 0.0 + va2 * 0.0 + vb0 * 0.0 + vb1 * 0.0 + vb2 * 0.0;
        partA.v[1][0] = va0, partA.v[1][1] = va1, partA.v[1][2] = va2;
        partB.v[1][0] = vb0, partB.v[1][1] = vb1, partB.v[1][2] = vb2;
        state.v[1][0] = (0.0 + va0 * factorA) + vb0 * factorB;
        state.v[1][1] = (0.0 + va1 * factorA) + vb1 * factorB;
        state.v[1][2] = (0.0 + va2 * factorA) + vb2 * factorB;
    }
    return check == 0.0;
}

// The velocities of two records of three position series of n coefficients each at
// the time arguments uA and uB and scales (kApart false: uA and scaleA shared), each
// formed by the operations of tabulix_interpol_V_lowlevel.
template <bool kApart>
void velocityPair(const double* a, const double* b, int n, double uA, double scaleA, double uB, double scaleB,
                  stateType& partA, stateType& partB)
{
    double TA[kMaxChebyshevCoefficients], UA[kMaxChebyshevCoefficients];
    double TB[kApart ? kMaxChebyshevCoefficients : 1], UB[kApart ? kMaxChebyshevCoefficients : 1];
    tabulix_chebyshev_tables<true>(uA, n, TA, UA);
    if constexpr (kApart)
        tabulix_chebyshev_tables<true>(uB, n, TB, UB);
    const double* vB = kApart ? UB : UA;
    if constexpr (!kApart)
        scaleB = scaleA;
    const double *a0 = a, *a1 = a + n, *a2 = a + 2 * n;
    const double *b0 = b, *b1 = b + n, *b2 = b + 2 * n;
    double va0 = 0.0, va1 = 0.0, va2 = 0.0, vb0 = 0.0, vb1 = 0.0, vb2 = 0.0;
    for (int i = n - 1; i >= 1; --i) {
        va0 += UA[i] * a0[i];
        va1 += UA[i] * a1[i];
        va2 += UA[i] * a2[i];
        vb0 += vB[i] * b0[i];
        vb1 += vB[i] * b1[i];
        vb2 += vB[i] * b2[i];
    }
    partA.v[1][0] = scaleA * va0, partA.v[1][1] = scaleA * va1, partA.v[1][2] = scaleA * va2;
    partB.v[1][0] = scaleB * vb0, partB.v[1][1] = scaleB * vb1, partB.v[1][2] = scaleB * vb2;
}

} // namespace

int tabulix_spk_interpol_PV_chain_2(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA, double factorA,
                                    DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB, double factorB,
                                    double JD0, double time, stateType& state, stateType& partA,
                                    stateType& partB)
{
    const int order = state.order;
    partA.order = order;
    partB.order = order;
    // The common case in one pass: position series of three components of the same
    // length, no read cache shared by the two, records of the same span.
    if (order <= 1 && sA.components == 3 && sB.components == 3 && sA.coefficients == sB.coefficients &&
        (cacheA == nullptr || cacheA != cacheB)) {
        const double x0 = 86400.0 * (JD0 - 2451545.0), x1 = 86400.0 * time;
        const double *recordA, *recordB;
        if (!recordPair_2(kernelA, sA, cacheA, kernelB, sB, cacheB, JD0, time, recordA, recordB))
            return 0;
        const int n = sA.coefficients;
        double uA, scaleA;
        chebyshevArgument(recordA, x0, x1, uA, scaleA);
        if (recordB[0] == recordA[0] && recordB[1] == recordA[1]) {
            if (order == 0 ? sumChain2<false, false>(recordA + 2, recordB + 2, n, uA, scaleA, uA, scaleA, factorA,
                                                     factorB, state, partA, partB)
                           : sumChain2<true, false>(recordA + 2, recordB + 2, n, uA, scaleA, uA, scaleA, factorA,
                                                    factorB, state, partA, partB))
                return 1;
        } else {
            // Records of other spans (the Earth's from the Earth-Moon barycentre beside
            // the barycentre's): each series at its own time argument, from the records
            // found above, as the general road below evaluates them.
            double uB, scaleB;
            chebyshevArgument(recordB, x0, x1, uB, scaleB);
            if (order == 0 ? sumChain2<false, true>(recordA + 2, recordB + 2, n, uA, scaleA, uB, scaleB, factorA,
                                                    factorB, state, partA, partB)
                           : sumChain2<true, true>(recordA + 2, recordB + 2, n, uA, scaleA, uB, scaleB, factorA,
                                                   factorB, state, partA, partB))
                return 1;
        }
        // A value that is not finite: the general road below, which reports it.
    }
    if (!tabulix_spk_interpol_PV_segment_2_pair(kernelA, sA, cacheA, kernelB, sB, cacheB, JD0, time, partA, partB))
        return 0;
    tabulix_stateType_set_0(state, order);
    tabulix_stateType_fma(state, factorA, partA);
    tabulix_stateType_fma(state, factorB, partB);
    return 1;
}

int tabulix_spk_velocity_chain_2(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA, double factorA,
                                 DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB, double factorB,
                                 double JD0, double time, stateType& state, stateType& partA, stateType& partB)
{
    if (state.order != 1 || sA.components != 3 || sB.components != 3 || (cacheA != nullptr && cacheA == cacheB))
        return -1;
    // The records the positions were read from (found and checked then).
    const double x0 = 86400.0 * (JD0 - 2451545.0), x1 = 86400.0 * time;
    const double *recordA, *recordB;
    if (!recordPair_2(kernelA, sA, cacheA, kernelB, sB, cacheB, JD0, time, recordA, recordB))
        return 0;
    double uA, scaleA, uB, scaleB;
    chebyshevArgument(recordA, x0, x1, uA, scaleA);
    chebyshevArgument(recordB, x0, x1, uB, scaleB);
    if (sA.coefficients != sB.coefficients) {
        tabulix_interpol_V_lowlevel(partA, recordA + 2, uA, scaleA, sA.coefficients);
        tabulix_interpol_V_lowlevel(partB, recordB + 2, uB, scaleB, sB.coefficients);
    } else if (recordB[0] == recordA[0] && recordB[1] == recordA[1]) {
        // Records of the same span: one time argument, one set of tables.
        velocityPair<false>(recordA + 2, recordB + 2, sA.coefficients, uA, scaleA, uA, scaleA, partA, partB);
    } else {
        velocityPair<true>(recordA + 2, recordB + 2, sA.coefficients, uA, scaleA, uB, scaleB, partA, partB);
    }
    double finite = 0.0;
    for (int i = 0; i < 3; ++i)
        finite += partA.v[1][i] * 0.0 + partB.v[1][i] * 0.0;
    if (finite != 0.0)
        return -1;
    partA.order = 1;
    partB.order = 1;
    tabulix_stateType_set_0(state, 1);
    tabulix_stateType_fma(state, factorA, partA);
    tabulix_stateType_fma(state, factorB, partB);
    return 1;
}

int tabulix_spk_readsegment_header_14(DAFKernel& kernel, SPKSegment& s)
{
    double last;
    if (!tabulix_spk_readword(kernel.file, kernel.path.c_str(), s.lastWord, s.lastWord, &last) ||
        !tabulix_bff_convert_array_double(&last, 1, kernel.mode))
        return 0;
    int items = 0;
    if (!storedInt(last, INT_MIN / 2, INT_MAX / 2, items) || items < 15 || items > 17) {
        tabulix_fatalerror("Unsupported old format for the SPK segment type 14 (meta data item size= %d)", items);
        return 0;
    }
    const std::int64_t size = s.lastWord - s.firstWord + 1;
    if (size < items + 1) {
        reportBadSegment(kernel, s, "its meta data do not fit into its word range");
        return 0;
    }
    double words[17];
    if (!tabulix_spk_readword(kernel.file, kernel.path.c_str(), s.lastWord - items + 1, s.lastWord, words) ||
        !tabulix_bff_convert_array_double(words, static_cast<std::size_t>(items), kernel.mode))
        return 0;
    s.metaCount = items;
    for (int i = 0; i < items; ++i)
        if (!storedInt(words[i], 0, 1 << 30, s.meta[i + 1])) {
            reportBadSegment(kernel, s, "a meta data item is not a count or an offset");
            return 0;
        }
    // The data part ends before the meta data.
    const std::int64_t data = size - items;
    const auto fits = [&](std::int64_t offset, std::int64_t words) { return words >= 0 && offset + words <= data; };
    const int references = s.meta[7], entries = s.meta[4], packets = s.meta[12];
    const int packetSize = s.meta[15], packetOffset = s.meta[16];
    if (!fits(s.meta[1], 1) || references < 1 || !fits(s.meta[6], references) || !fits(s.meta[3], entries) ||
        packets < references) {
        reportBadSegment(kernel, s, "its constants, reference epochs or directory do not fit into its word range");
        return 0;
    }
    double constant;
    if (!tabulix_spk_readword(kernel.file, kernel.path.c_str(), metaWord(s, s.meta[1]), metaWord(s, s.meta[1]),
                              &constant) ||
        !tabulix_bff_convert_array_double(&constant, 1, kernel.mode))
        return 0;
    if (!storedInt(constant, 1, kMaxChebyshevCoefficients, s.coefficients)) {
        reportBadSegment(kernel, s, "its number of Chebyshev coefficients is not valid");
        return 0;
    }
    s.components = 6;
    const std::int64_t stride = static_cast<std::int64_t>(packetOffset) + packetSize;
    if (packetSize < 2 + 6 * s.coefficients ||
        !fits(static_cast<std::int64_t>(s.meta[11]) + packetOffset + stride * (packets - 1), packetSize)) {
        reportBadSegment(kernel, s, "its packets do not fit into its word range");
        return 0;
    }
    s.count = packets;
    const auto preload = [&](int offset, int count) {
        if (!tabulix_spk_allocate_directory(count, s.fastEpochs))
            return 0;
        if (!tabulix_spk_readword(kernel.file, kernel.path.c_str(), metaWord(s, offset),
                                  metaWord(s, offset) + count - 1, s.fastEpochs.data()))
            return 0;
        return tabulix_bff_convert_array_double(s.fastEpochs.data(), static_cast<std::size_t>(count), kernel.mode);
    };
    if (references <= kSizeFastEpochs) {
        s.fastAreEpochs = true;
        return preload(s.meta[6], references);
    }
    if (entries > 0 && entries <= kSizeFastEpochs) {
        s.fastAreEpochs = false;
        return preload(s.meta[3], entries);
    }
    return 1;
}

int tabulix_spk_interpol_PV_segment_14(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                       double time, stateType& state)
{
    const double t = secondsFromJ2000(JD0, time);
    int p;
    if (s.fastAreEpochs && !s.fastEpochs.empty())
        p = tabulix_spk_find_reference_epochs(t, s.fastEpochs.data(), static_cast<int>(s.fastEpochs.size()));
    else if (!s.fastEpochs.empty())
        p = tabulix_spk_find_directory_epoch(kernel, s, cache, t, s.fastEpochs.data(),
                                             static_cast<int>(s.fastEpochs.size()), 0);
    else
        p = tabulix_spk_browse_directory_epoch(kernel, s, cache, t);
    if (p < 0)
        return 0;
    const int packetSize = s.meta[15], packetOffset = s.meta[16];
    const std::int64_t first = metaWord(s, s.meta[11]) + packetOffset +
                               (static_cast<std::int64_t>(packetOffset) + packetSize) * p;
    const double* packet;
    if (!tabulix_spk_fastreadword(kernel, s, cache, first, first + packetSize - 1, packet))
        return 0;
    if (!(packet[1] > 0.0) || !std::isfinite(packet[0]) || !std::isfinite(packet[1])) {
        tabulix_fatalerror("Read a bad record in the segment '%.40s' (type %d) of the ephemeris file '%s' at the "
                           "time %23.16E\n",
                           s.name, s.type, kernel.path.c_str(), JD0 + time);
        return 0;
    }
    tabulix_spk_interpol_Chebychev(s.coefficients, 6, packet, 86400.0 * (JD0 - 2451545.0), 86400.0 * time, state);
    return 1;
}

namespace {

void tabulix_spk_interpol_PV_segment_20_an(const SPKSegment& s, const double* record, int r, double JD0,
                                           double time, stateType& state)
{
    const int d = s.coefficients;
    const double I0 = std::trunc(JD0), F0 = JD0 - I0;
    const double I1 = std::trunc(time), F1 = time - I1;
    const double A = s.initjd * 86400.0 + r * s.intlen;
    const double B = s.initfr * 86400.0;
    const double alpha = (I1 * 86400.0 + (I0 * 86400.0 - A)) / s.intlen;
    const double beta = (F1 * 86400.0 + (F0 * 86400.0 - B)) / s.intlen;
    const double u = 2.0 * (alpha + beta) - 1.0;
    const int order = state.order;
    Polynomials p;
    fillPolynomials(p, u, d, order >= 2 ? order - 1 : 0);
    // Integrals of T_k from the midpoint (u = 0) to u.
    double W[kMaxChebyshevCoefficients];
    W[0] = u;
    if (d > 1)
        W[1] = (p.T[0] + p.T[2]) / 4.0;
    for (int k = 2; k < d; ++k)
        W[k] = (p.T[k + 1] / (k + 1) - p.T[k - 1] / (k - 1)) / 2.0;
    double sign = -1.0;
    int j = 1;
    for (int k = 3; k < d; k += 2, ++j) {
        W[k] += sign * (1.0 / (4.0 * j) + 1.0 / (4.0 * (j + 1)));
        sign = -sign;
    }
    const double halfInterval = 0.5 * s.intlen;
    tabulix_stateType_set_0(state, order);
    for (int i = 0; i < 3; ++i) {
        const double* c = record + i * (d + 1);
        double integral = 0.0;
        for (int k = d - 1; k >= 0; --k)
            integral += W[k] * c[k];
        state.v[0][i] = (c[d] + integral * halfInterval / s.tscale) * s.dscale;
        if (order >= 1) {
            double sum = 0.0;
            for (int k = d - 1; k >= 0; --k)
                sum += p.T[k] * c[k];
            state.v[1][i] = sum * s.dscale / s.tscale;
        }
        if (order >= 2) {
            double sum = 0.0;
            for (int k = d - 1; k >= 1; --k)
                sum += p.U[k] * c[k];
            state.v[2][i] = (s.dscale / s.tscale) / halfInterval * sum;
        }
        if (order >= 3) {
            double sum = 0.0;
            for (int k = d - 1; k >= 2; --k)
                sum += p.V[k] * c[k];
            state.v[3][i] = (s.dscale / s.tscale) / (halfInterval * halfInterval) * sum;
        }
    }
}

} // namespace

int tabulix_spk_interpol_PV_segment_20(DAFKernel& kernel, const SPKSegment& s, SPICEcache* cache, double JD0,
                                       double time, stateType& state)
{
    const double t = ((time - s.initfr) + (JD0 - s.initjd)) * 86400.0;
    int r = truncatedIndex(t / s.intlen);
    if (r == s.count && t <= r * s.intlen)
        r = s.count - 1;
    if (r < 0 || r >= s.count) {
        reportRecord(20, t, s.initjd + s.initfr, s.intlen, s.count, r);
        return 0;
    }
    const std::int64_t first = s.firstWord + static_cast<std::int64_t>(r) * s.rsize;
    const double* record;
    if (!tabulix_spk_fastreadword(kernel, s, cache, first, first + s.rsize - 1, record))
        return 0;
    tabulix_spk_interpol_PV_segment_20_an(s, record, r, JD0, time, state);
    return 1;
}

} // namespace tabulix_impl
