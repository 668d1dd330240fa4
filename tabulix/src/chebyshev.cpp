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
    if (derivatives < 1) {
        for (int i = 3; i < n; ++i)
            t.T[i] = t.T[i - 1] * twox - t.T[i - 2];
        return;
    }
    // The recurrences of a polynomial and of its derivative advance together, so that
    // their dependency chains overlap; each value is formed exactly as on its own.
    t.U[0] = 0.0;
    t.U[1] = 1.0;
    t.U[2] = 4.0 * x;
    for (int i = 3; i < n; ++i) {
        t.T[i] = t.T[i - 1] * twox - t.T[i - 2];
        t.U[i] = 2.0 * t.T[i - 1] + twox * t.U[i - 1] - t.U[i - 2];
    }
    if (derivatives < 2)
        return;
    t.V[0] = 0.0;
    t.V[1] = 0.0;
    t.V[2] = 4.0;
    t.W[0] = 0.0;
    t.W[1] = 0.0;
    t.W[2] = 0.0;
    for (int i = 3; i < n; ++i) {
        t.V[i] = twox * t.V[i - 1] + 4.0 * t.U[i - 1] - t.V[i - 2];
        if (derivatives >= 3)
            t.W[i] = twox * t.W[i - 1] + 6.0 * t.V[i - 1] - t.W[i - 2];
    }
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

namespace {

// The derivatives the tables need: c <= 3 differentiates the position series up to
// the order, c > 3 the velocity series up to the order less one.
int tableDerivatives(int c, int order)
{
    return c <= 3 ? order : (order > 0 ? order - 1 : 0);
}

// The state from tables filled for (c, order) at the record's time argument.
void sumTables(stateType& state, const ChebyshevTables& t, const double* coeffs, double scale, int n, int c,
               int order)
{
    tabulix_stateType_set_0(state, order);
    double sums[3];
    if (c <= 3) {
        const double factors[4] = {1.0, scale, scale * scale, scale * scale * scale};
        const double* tables[4] = {t.T, t.U, t.V, t.W};
        int k = 0;
        if (c == 3 && order >= 1) {
            // Position and velocity sums in one pass: six independent chains, each
            // summed in its own order.
            const double *a0 = coeffs, *a1 = coeffs + n, *a2 = coeffs + 2 * n;
            double p0 = 0.0, p1 = 0.0, p2 = 0.0, v0 = 0.0, v1 = 0.0, v2 = 0.0;
            for (int i = n - 1; i >= 1; --i) {
                p0 += t.T[i] * a0[i];
                p1 += t.T[i] * a1[i];
                p2 += t.T[i] * a2[i];
                v0 += t.U[i] * a0[i];
                v1 += t.U[i] * a1[i];
                v2 += t.U[i] * a2[i];
            }
            p0 += t.T[0] * a0[0];
            p1 += t.T[0] * a1[0];
            p2 += t.T[0] * a2[0];
            state.v[0][0] = p0;
            state.v[0][1] = p1;
            state.v[0][2] = p2;
            state.v[1][0] = factors[1] * v0;
            state.v[1][1] = factors[1] * v1;
            state.v[1][2] = factors[1] * v2;
            k = 2;
        }
        for (; k <= order; ++k) {
            sumSeries(tables[k], coeffs, n, c, n, k, sums);
            for (int j = 0; j < c; ++j)
                state.v[k][j] = k == 0 ? sums[j] : factors[k] * sums[j];
        }
    } else {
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

} // namespace

namespace {

// Three position series at order 0 (kVelocity false) or 1: the tables and the sums of
// fillTables and sumTables in one pass, each value formed by the same operations.
template <bool kVelocity>
void positionSeries3(stateType& state, const double* coeffs, double x, double scale, int n)
{
    double T[kMaxChebyshevCoefficients], U[kMaxChebyshevCoefficients];
    tabulix_chebyshev_tables<kVelocity>(x, n, T, U);
    tabulix_stateType_set_0(state, kVelocity ? 1 : 0);
    const double *a0 = coeffs, *a1 = coeffs + n, *a2 = coeffs + 2 * n;
    double p0 = 0.0, p1 = 0.0, p2 = 0.0, v0 = 0.0, v1 = 0.0, v2 = 0.0;
    for (int i = n - 1; i >= 1; --i) {
        p0 += T[i] * a0[i];
        p1 += T[i] * a1[i];
        p2 += T[i] * a2[i];
        if constexpr (kVelocity) {
            v0 += U[i] * a0[i];
            v1 += U[i] * a1[i];
            v2 += U[i] * a2[i];
        }
    }
    state.v[0][0] = p0 + T[0] * a0[0];
    state.v[0][1] = p1 + T[0] * a1[0];
    state.v[0][2] = p2 + T[0] * a2[0];
    if constexpr (kVelocity) {
        state.v[1][0] = scale * v0;
        state.v[1][1] = scale * v1;
        state.v[1][2] = scale * v2;
    }
}

} // namespace

void tabulix_interpol_PV_lowlevel(stateType& state, const double* coeffs, double x, double scale, int n, int c,
                                  int order)
{
    if (c == 3 && order <= 1) {
        if (order == 0)
            positionSeries3<false>(state, coeffs, x, scale, n);
        else
            positionSeries3<true>(state, coeffs, x, scale, n);
        return;
    }
    ChebyshevTables t;
    fillTables(t, x, n, tableDerivatives(c, order));
    sumTables(state, t, coeffs, scale, n, c, order);
}

void tabulix_interpol_PV_lowlevel_pair(stateType& a, const double* coeffsA, stateType& b, const double* coeffsB,
                                       double x, double scale, int n, int c, int order)
{
    ChebyshevTables t;
    fillTables(t, x, n, tableDerivatives(c, order));
    sumTables(a, t, coeffsA, scale, n, c, order);
    sumTables(b, t, coeffsB, scale, n, c, order);
}

void tabulix_interpol_V_lowlevel(stateType& state, const double* coeffs, double x, double scale, int n)
{
    ChebyshevTables t;
    fillTables(t, x, n, 1);
    // The velocity sums of sumTables' one-pass road, each in its own order.
    const double *a0 = coeffs, *a1 = coeffs + n, *a2 = coeffs + 2 * n;
    double v0 = 0.0, v1 = 0.0, v2 = 0.0;
    for (int i = n - 1; i >= 1; --i) {
        v0 += t.U[i] * a0[i];
        v1 += t.U[i] * a1[i];
        v2 += t.U[i] * a2[i];
    }
    state.v[1][0] = scale * v0;
    state.v[1][1] = scale * v1;
    state.v[1][2] = scale * v2;
}

} // namespace tabulix_impl
