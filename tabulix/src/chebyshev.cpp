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

// Sums of P_i a_(j, i) for the components j = 0 to c - 1 (component j's coefficients
// at a + j * stride), each from i = n - 1 down to 'lowest'. The components are summed in
// one loop so that their independent additions overlap; each keeps its own order.
void sumSeries(const double* P, const double* a, int stride, int c, int n, int lowest, double* sums)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0;
    const double* a0 = a;
    const double* a1 = a + stride;
    const double* a2 = a + 2 * stride;
    if (c == 3) {
        for (int i = n - 1; i >= lowest; --i) {
            s0 += P[i] * a0[i];
            s1 += P[i] * a1[i];
            s2 += P[i] * a2[i];
        }
    } else if (c == 2) {
        for (int i = n - 1; i >= lowest; --i) {
            s0 += P[i] * a0[i];
            s1 += P[i] * a1[i];
        }
    } else {
        for (int i = n - 1; i >= lowest; --i)
            s0 += P[i] * a0[i];
    }
    sums[0] = s0;
    sums[1] = s1;
    sums[2] = s2;
}

} // namespace

void tabulix_interpol_PV_lowlevel(stateType& state, const double* coeffs, double x, double scale, int n, int c,
                                  int order)
{
    ChebyshevTables t;
    tabulix_stateType_set_0(state, order);
    double sums[3];
    if (c <= 3) {
        fillTables(t, x, n, order);
        const double factors[4] = {1.0, scale, scale * scale, scale * scale * scale};
        const double* tables[4] = {t.T, t.U, t.V, t.W};
        for (int k = 0; k <= order; ++k) {
            sumSeries(tables[k], coeffs, n, c, n, k, sums);
            for (int j = 0; j < c; ++j)
                state.v[k][j] = k == 0 ? sums[j] : factors[k] * sums[j];
        }
    } else {
        fillTables(t, x, n, order > 0 ? order - 1 : 0);
        const double factors[3] = {1.0, scale, scale * scale};
        const double* tables[3] = {t.T, t.U, t.V};
        sumSeries(t.T, coeffs, n, 3, n, 0, sums);
        for (int j = 0; j < 3; ++j)
            state.v[0][j] = sums[j];
        for (int k = 1; k <= order; ++k) {
            sumSeries(tables[k - 1], coeffs + 3 * n, n, 3, n, k - 1, sums);
            for (int j = 0; j < 3; ++j)
                state.v[k][j] = k == 1 ? sums[j] : factors[k - 1] * sums[j];
        }
    }
}

} // namespace tabulix_impl
