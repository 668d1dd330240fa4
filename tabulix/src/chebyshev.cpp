#include "chebyshev.h"

namespace tabulix_impl {
namespace {

// Polynomial tables up to the derivative 'derivatives'; the first three entries are
// always set.
struct ChebyshevTables {
    double T[kMaxChebyshevCoefficients];
    double U[kMaxChebyshevCoefficients];
    double V[kMaxChebyshevCoefficients];
    double W[kMaxChebyshevCoefficients];
};

void fillTables(ChebyshevTables& t, double x, int n, int derivatives)
{
    const double twox = x + x;
    t.T[0] = 1.0;
    t.T[1] = x;
    t.T[2] = twox * x - 1.0;
    for (int i = 3; i < n; ++i)
        t.T[i] = t.T[i - 1] * twox - t.T[i - 2];
    if (derivatives < 1)
        return;
    t.U[0] = 0.0;
    t.U[1] = 1.0;
    t.U[2] = 4.0 * x;
    for (int i = 3; i < n; ++i)
        t.U[i] = 2.0 * t.T[i - 1] + twox * t.U[i - 1] - t.U[i - 2];
    if (derivatives < 2)
        return;
    t.V[0] = 0.0;
    t.V[1] = 0.0;
    t.V[2] = 4.0;
    for (int i = 3; i < n; ++i)
        t.V[i] = twox * t.V[i - 1] + 4.0 * t.U[i - 1] - t.V[i - 2];
    if (derivatives < 3)
        return;
    t.W[0] = 0.0;
    t.W[1] = 0.0;
    t.W[2] = 0.0;
    for (int i = 3; i < n; ++i)
        t.W[i] = twox * t.W[i - 1] + 6.0 * t.V[i - 1] - t.W[i - 2];
}

// Sum of P_i a_i from i = n - 1 down to 'lowest'.
double sumSeries(const double* P, const double* a, int n, int lowest)
{
    double sum = 0.0;
    for (int i = n - 1; i >= lowest; --i)
        sum += P[i] * a[i];
    return sum;
}

} // namespace

void interpolChebyshev(StateType& state, const double* coeffs, double x, double scale, int n, int c, int order)
{
    ChebyshevTables t;
    stateSet0(state, order);
    if (c <= 3) {
        fillTables(t, x, n, order);
        const double scale2 = scale * scale;
        const double scale3 = scale * scale * scale;
        for (int j = 0; j < c; ++j) {
            const double* a = coeffs + j * n;
            state.v[0][j] = sumSeries(t.T, a, n, 0);
            if (order >= 1)
                state.v[1][j] = scale * sumSeries(t.U, a, n, 1);
            if (order >= 2)
                state.v[2][j] = scale2 * sumSeries(t.V, a, n, 2);
            if (order >= 3)
                state.v[3][j] = scale3 * sumSeries(t.W, a, n, 3);
        }
    } else {
        fillTables(t, x, n, order > 0 ? order - 1 : 0);
        const double scale2 = scale * scale;
        for (int j = 0; j < 3; ++j) {
            const double* a = coeffs + j * n;
            const double* b = coeffs + (j + 3) * n;
            state.v[0][j] = sumSeries(t.T, a, n, 0);
            if (order >= 1)
                state.v[1][j] = sumSeries(t.T, b, n, 0);
            if (order >= 2)
                state.v[2][j] = scale * sumSeries(t.U, b, n, 1);
            if (order >= 3)
                state.v[3][j] = scale2 * sumSeries(t.V, b, n, 2);
        }
    }
}

} // namespace tabulix_impl
