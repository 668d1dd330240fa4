/*
 * Advances a system of differential equations by one step h with the modified midpoint rule and
 * rational extrapolation. Each stage crosses the same step again with more substeps, and the table
 * combines its result with those of earlier stages until two successive estimates agree. y and x
 * are updated in place, h is left as it was, and parameters holds running maxima of |y| that scale
 * the convergence test and keep growing from call to call.
 */
#include "base/odebulirsch1966.h"

#include "base/exceptions.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace ambrix {

namespace {
constexpr int kMaxStages = 16;
constexpr std::size_t kColumns = 7;
constexpr double kConvergence = 1e-14;
} // namespace

template <class T>
void OdeBulirsch1966::integrateFunction(const OdeDerivative<T>& derivative, std::uint64_t n, std::vector<T>& y,
                                        T& x, std::vector<T>& work, T& h, std::vector<T>& parameters)
{
    if (y.size() < n || work.size() < n || parameters.size() < n) {
        throw internalErrorAt("OdeBulirsch1966", "y, the work vector and the running maxima must hold n values each");
    }
    const T H = h;
    // table[i][k - 1]: column k of the extrapolation table of component i.
    std::vector<std::array<T, kColumns>> table(n);
    for (std::array<T, kColumns>& row : table) {
        row.fill(T(0));
    }
    // d[k]: squared ratio of the substep counts of the current stage and of the
    // stage k - 1 stages back (index 0 unused).
    std::array<T, kColumns + 1> d{};
    bool alt = false;
    std::uint64_t M = 1;
    std::uint64_t JR = 2;
    std::uint64_t JS = 3;

    std::vector<T> dz(n);
    // The slope at the start is the same for every stage, so it is computed once; ya keeps the
    // initial values because y is overwritten by each stage's estimate.
    derivative(n, x, y, dz);
    const std::vector<T> ya(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(n));
    std::vector<T> yl(n);
    std::vector<T> ym(n);

    for (int j = 1; j <= kMaxStages; ++j) {
        if (alt) {
            // Stage 4 has M = 4 after M = 3, so d[2] = (4/3)² = 16/9; stage 5 has M = 6 after M =
            // 4, which gives the 2.25 of the other branch.
            d[2] = static_cast<T>(16.0 / 9.0);
            d[4] = static_cast<T>(64.0 / 9.0);
            d[6] = static_cast<T>(256.0 / 9.0);
        } else {
            d[2] = T(2.25);
            d[4] = T(9);
            d[6] = T(36);
        }
        std::size_t L = 0;
        bool convergencePossible = false;
        if (j <= static_cast<int>(kColumns)) {
            L = static_cast<std::size_t>(j);
            // Reaches back to stage 1, where M = 1, so the squared ratio is simply M².
            d[L] = static_cast<T>(M * M);
            convergencePossible = L > 3;
        } else {
            L = kColumns;
            // From stage 8 on the table keeps seven columns, and the last one looks six stages
            // back: (16/2)² = 64.
            d[kColumns] = T(64);
            convergencePossible = true;
        }
        const std::uint64_t m = 2 * M;
        const T g = H / static_cast<T>(m);
        for (std::uint64_t i = 0; i < n; ++i) {
            yl[i] = ya[i];
            // An Euler substep starts the scheme; the loop below then leaps over two substeps at a
            // time from yl, with the slope taken at ym.
            ym[i] = ya[i] + g * dz[i];
        }
        for (std::uint64_t k = 1; k < m; ++k) {
            derivative(n, x + static_cast<T>(k) * g, ym, work);
            for (std::uint64_t i = 0; i < n; ++i) {
                const T u = yl[i] + T(2) * g * work[i];
                yl[i] = ym[i];
                ym[i] = u;
                if (std::abs(u) > parameters[i]) {
                    parameters[i] = std::abs(u);
                }
            }
        }
        derivative(n, x + H, ym, work);
        bool failed = false;
        for (std::uint64_t i = 0; i < n; ++i) {
            // Averages the last two midpoint values with an end-slope correction, which damps the
            // oscillation between odd and even substeps.
            T t = (ym[i] + yl[i] + g * work[i]) / T(2);
            T c = t;
            // v takes the previous stage's entry before it is overwritten, here and again for each
            // later column.
            T v = table[i][0];
            table[i][0] = t;
            for (std::size_t k = 2; k <= L; ++k) {
                const T b1 = d[k] * v;
                const T w = c - v;
                T e = v;
                // A zero denominator, as for a component that stays 0, skips the division and uses
                // the old entry as the correction.
                if (b1 - c != T(0)) {
                    const T B = w / (b1 - c);
                    e = c * B;
                    c = b1 * B;
                }
                v = table[i][k - 1];
                table[i][k - 1] = e;
                t = t + e;
            }
            // y[i] still holds the previous stage's estimate here. The result counts only from
            // stage 4 on, when enough columns exist.
            if (std::abs(y[i] - t) > parameters[i] * static_cast<T>(kConvergence)) {
                failed = true;
            }
            y[i] = t;
        }
        if (convergencePossible && !failed) {
            break;
        }
        // Stages 3 and 5 stored their own M² in these slots (9 and 36); later stages need the
        // constant ratios, such as (6/3)² = 4.
        d[3] = T(4);
        d[5] = T(16);
        alt = !alt;
        // M runs through 1, 2, 3, 4, 6, 8, 12, 16 and so on, doubling every second stage.
        M = JR;
        JR = JS;
        JS = 2 * M;
    }
    x = x + H;
}

template void OdeBulirsch1966::integrateFunction<double>(const OdeDerivative<double>&, std::uint64_t,
                                                         std::vector<double>&, double&, std::vector<double>&,
                                                         double&, std::vector<double>&);
template void OdeBulirsch1966::integrateFunction<long double>(const OdeDerivative<long double>&, std::uint64_t,
                                                              std::vector<long double>&, long double&,
                                                              std::vector<long double>&, long double&,
                                                              std::vector<long double>&);

} // namespace ambrix
