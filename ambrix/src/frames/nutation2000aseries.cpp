#include "frames/nutation2000aseries.h"

#include "frames/nutation2000aterms.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>

#if defined(AMBRIX_HAVE_LIBMVEC) && defined(__x86_64__)
#include <immintrin.h>
#define AMBRIX_VECTOR_SERIES 1
// glibc's libmvec: 4-wide AVX2 sine and cosine (at most 4 ulp).
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_sin(__m256d);
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_cos(__m256d);
#endif

namespace ambrix::internal {

namespace {

constexpr std::size_t kLuniSolar = std::size(kNutation2000ALuniSolar);
constexpr std::size_t kPlanetary = std::size(kNutation2000APlanetary);
// Both argument arrays in one, padded to a multiple of 4.
constexpr std::size_t kArguments = (kLuniSolar + kPlanetary + 3) / 4 * 4;

using Arguments = std::array<double, kArguments>;

// The terms' multipliers as doubles, one array per fundamental argument, so
// that the arguments of all terms are built a column at a time.
struct Multipliers {
    std::array<std::array<double, kLuniSolar>, 5> luniSolar;
    std::array<std::array<double, kPlanetary>, 13> planetary;
};

const Multipliers& multipliers()
{
    static const Multipliers m = [] {
        Multipliers out{};
        for (std::size_t i = 0; i < kLuniSolar; ++i)
            for (std::size_t k = 0; k < 5; ++k)
                out.luniSolar[k][i] = static_cast<double>(kNutation2000ALuniSolar[i].n[k]);
        for (std::size_t i = 0; i < kPlanetary; ++i)
            for (std::size_t k = 0; k < 13; ++k)
                out.planetary[k][i] = static_cast<double>(kNutation2000APlanetary[i].n[k]);
        return out;
    }();
    return m;
}

// The fundamental arguments at t (Julian centuries of TT from J2000).
struct Fundamentals {
    double luniSolar[5];
    double planetary[13];
};

Fundamentals fundamentalsOf(double t)
{
    return {
        {
            // IERS 2003; the Sun's mean anomaly and the Moon's elongation as
            // MHB2000 gives them.
            eraFal03(t),
            std::fmod(1287104.79305 + t * (129596581.0481 + t * (-0.5532 + t * (0.000136 + t * (-0.00001149)))),
                      ERFA_TURNAS) * ERFA_DAS2R,
            eraFaf03(t),
            std::fmod(1072260.70369 + t * (1602961601.2090 + t * (-6.3706 + t * (0.006593 + t * (-0.00003169)))),
                      ERFA_TURNAS) * ERFA_DAS2R,
            eraFaom03(t),
        },
        {
            // The Moon's, linear in t, as MHB2000; the planets' longitudes of
            // IERS 2003, Neptune's as MHB2000; the general precession.
            std::fmod(2.35555598 + 8328.6914269554 * t, ERFA_D2PI),
            std::fmod(1.627905234 + 8433.466158131 * t, ERFA_D2PI),
            std::fmod(5.198466741 + 7771.3771468121 * t, ERFA_D2PI),
            std::fmod(2.18243920 - 33.757045 * t, ERFA_D2PI),
            eraFame03(t),
            eraFave03(t),
            eraFae03(t),
            eraFama03(t),
            eraFaju03(t),
            eraFasa03(t),
            eraFaur03(t),
            std::fmod(5.321159000 + 3.8127774000 * t, ERFA_D2PI),
            eraFapa03(t),
        },
    };
}

// The arguments of a group of terms, each the multipliers' sum over the
// fundamental arguments in ERFA's order (left to right), not yet reduced to
// one turn. Element by element the same operations whatever the vector width.
template <std::size_t Columns, std::size_t Terms>
inline __attribute__((always_inline)) void combineColumns(const std::array<std::array<double, Terms>, Columns>& n,
                                                          const double (&fundamentals)[Columns], double* __restrict out)
{
    double f[Columns];
    std::copy(std::begin(fundamentals), std::end(fundamentals), f);
    for (std::size_t i = 0; i < Terms; ++i) {
        double a = n[0][i] * f[0];
#pragma GCC unroll 16
        for (std::size_t k = 1; k < Columns; ++k)
            a = a + n[k][i] * f[k];
        out[i] = a;
    }
}

// The arguments of every term: the luni-solar ones, then the planetary ones.
inline __attribute__((always_inline)) void combine(const Fundamentals& f, Arguments& arg)
{
    const Multipliers& m = multipliers();
    combineColumns(m.luniSolar, f.luniSolar, arg.data());
    combineColumns(m.planetary, f.planetary, arg.data() + kLuniSolar);
    for (std::size_t i = kLuniSolar + kPlanetary; i < kArguments; ++i)
        arg[i] = 0.0;
}

// The arguments' sines and cosines, reduced to one turn by fmod.
void sinCosScalar(const Fundamentals& f, Arguments& arg, Arguments& s, Arguments& c)
{
    combine(f, arg);
    for (std::size_t i = 0; i < kArguments; ++i) {
        const double a = std::fmod(arg[i], ERFA_D2PI);
        s[i] = std::sin(a);
        c[i] = std::cos(a);
    }
}

#if AMBRIX_VECTOR_SERIES
// The same four at a time. The remainder x - trunc(x / 2pi) 2pi is exact in
// one fused multiply-add, as fmod's is.
__attribute__((target("avx2,fma"))) void sinCosVector(const Fundamentals& f, Arguments& arg, Arguments& s,
                                                       Arguments& c)
{
    combine(f, arg);
    const __m256d turn = _mm256_set1_pd(ERFA_D2PI);
    for (std::size_t i = 0; i < kArguments; i += 4) {
        const __m256d x = _mm256_loadu_pd(&arg[i]);
        const __m256d q = _mm256_round_pd(_mm256_div_pd(x, turn), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d a = _mm256_fnmadd_pd(q, turn, x);
        _mm256_storeu_pd(&s[i], _ZGVdN4v_sin(a));
        _mm256_storeu_pd(&c[i], _ZGVdN4v_cos(a));
    }
}
#endif

[[maybe_unused]] bool vectorPathOf(SeriesPath path)
{
    if (path == SeriesPath::Scalar)
        return false;
    return hasVectorSeriesPath();
}

} // namespace

bool hasVectorSeriesPath()
{
#if AMBRIX_VECTOR_SERIES
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}

void nutation2000A(double d1, double d2, double& dpsi, double& deps, [[maybe_unused]] SeriesPath path)
{
    const double t = ((d1 - ERFA_DJ00) + d2) / ERFA_DJC;
    const Fundamentals f = fundamentalsOf(t);
    Arguments arg, s, c;
#if AMBRIX_VECTOR_SERIES
    if (vectorPathOf(path))
        sinCosVector(f, arg, s, c);
    else
#endif
        sinCosScalar(f, arg, s, c);

    // The sums from the smallest terms up, as eraNut00a's.
    double dp = 0.0, de = 0.0;
    for (std::size_t i = kLuniSolar; i-- > 0;) {
        const Nutation2000ALuniSolarTerm& k = kNutation2000ALuniSolar[i];
        dp += (k.sp + k.spt * t) * s[i] + k.cp * c[i];
        de += (k.ce + k.cet * t) * c[i] + k.se * s[i];
    }
    constexpr double u2r = ERFA_DAS2R / 1e7; // 0.1 microarcsecond
    const double dpsiLuniSolar = dp * u2r, depsLuniSolar = de * u2r;
    dp = 0.0;
    de = 0.0;
    for (std::size_t i = kPlanetary; i-- > 0;) {
        const Nutation2000APlanetaryTerm& k = kNutation2000APlanetary[i];
        const double si = s[kLuniSolar + i], ci = c[kLuniSolar + i];
        dp += k.sp * si + k.cp * ci;
        de += k.se * si + k.ce * ci;
    }
    dpsi = dpsiLuniSolar + dp * u2r;
    deps = depsLuniSolar + de * u2r;
}

void nutation2006A(double d1, double d2, double& dpsi, double& deps, SeriesPath path)
{
    const double t = ((d1 - ERFA_DJ00) + d2) / ERFA_DJC;
    // The IAU 2006 factor for J2's secular change, and the precession
    // adjustment of the IAU 2000 amplitudes.
    const double fj2 = -2.7774e-6 * t;
    double dp, de;
    nutation2000A(d1, d2, dp, de, path);
    dpsi = dp + dp * (0.4697e-6 + fj2);
    deps = de + de * fj2;
}

} // namespace ambrix::internal
