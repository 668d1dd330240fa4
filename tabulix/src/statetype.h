// States of order 0 to 3 (position or three angles, velocity, acceleration, jerk),
// the operations that combine, scale and rotate them, and the 3 x 3 rotation matrices
// of the library (elementary rotations, products, 3-1-3 Euler angles).
// Every operation touches the vectors 0 to the state's order only, so that an order-0
// query never computes nor converts a derivative. Matrices are stored by rows.
#pragma once

namespace tabulix_impl {

struct stateType {
    double v[4][3];  // position, velocity, acceleration, jerk
    int order;       // highest valid derivative, 0 to 3
};

using Matrix3 = double[3][3];

// Operations on an output array PV of 3 x (order + 1) values.
void tabulix_PV_set_0(double* PV, int order);
void tabulix_PV_neg_stateType(double* PV, const stateType& s);           // PV = -s (0 becomes -0)
void tabulix_PV_sub_stateType(double* PV, const stateType& s);           // PV = PV - s
void tabulix_PV_fma_stateType(double* PV, double x, const stateType& s); // PV = s * x + PV
void tabulix_PV_fms_stateType(double* PV, double x, const stateType& s); // PV = PV - s * x

// Operations on a state.
void tabulix_stateType_mul_scale(stateType& s, double x);               // every vector * x
void tabulix_stateType_div_scale(stateType& s, double x);               // every vector / x
void tabulix_stateType_div_time(stateType& s, double x);                // rates / x, x^2, x^3
void tabulix_stateType_rotate_PV(stateType& s, const Matrix3& M);       // v = M v for every vector
// Re-expresses the 3-1-3 angles of s through M; fails (after reporting) when s carries
// derivatives, which are not rotated.
int tabulix_stateType_rotate_eulerangles(stateType& s, const Matrix3& M);
// Prints the state on standard output.
void tabulix_stateType_debug(const stateType& s);

// Elementary rotations R1, R2, R3 of angle theta (radians).
int tabulix_txtfk_creatematrix_axes1(Matrix3& M, double theta);
int tabulix_txtfk_creatematrix_axes2(Matrix3& M, double theta);
int tabulix_txtfk_creatematrix_axes3(Matrix3& M, double theta);
// 1 for axis 1, 2 or 3; 0 (M untouched) otherwise.
int tabulix_txtfk_creatematrix_axesk(Matrix3& M, int axis, double theta);
// C = A x B (C may not alias A or B).
void tabulix_matrix3x3_prod(Matrix3& C, const Matrix3& A, const Matrix3& B);
// M = Rk1(a1) x (Rk2(a2) x Rk3(a3)); 0 when an axis is not 1, 2 or 3.
int tabulix_txtfk_creatematrix_eulerangles(Matrix3& M, const double angles[3], const int axes[3]);
// The angles (a, b, c) with M = R3(a) x R1(b) x R3(c); b in [0, pi]. When sin b = 0
// (b = 0 or pi) a is set to 0 and c carries the whole rotation about the pole.
int tabulix_txtfk_createeulerangles_matrix(double angles[3], const Matrix3& M);

// The operations of every state query, defined here so that they are inlined.
// PV = s.
inline void tabulix_PV_set_stateType(double* PV, const stateType& s)
{
    // Vector by vector (a loop of variable length would become a call of memcpy).
    switch (s.order) {
    case 3:
        PV[9] = s.v[3][0], PV[10] = s.v[3][1], PV[11] = s.v[3][2];
        [[fallthrough]];
    case 2:
        PV[6] = s.v[2][0], PV[7] = s.v[2][1], PV[8] = s.v[2][2];
        [[fallthrough]];
    case 1:
        PV[3] = s.v[1][0], PV[4] = s.v[1][1], PV[5] = s.v[1][2];
        [[fallthrough]];
    default:
        PV[0] = s.v[0][0], PV[1] = s.v[0][1], PV[2] = s.v[0][2];
    }
}

// Every vector 0, the order set.
inline void tabulix_stateType_set_0(stateType& s, int order)
{
    for (auto& vector : s.v)
        for (double& value : vector)
            value = 0.0;
    s.order = order;
}

// s = s + t * x (vector by vector, as tabulix_PV_set_stateType).
inline void tabulix_stateType_fma(stateType& s, double x, const stateType& t)
{
    const auto vector = [&](int k) {
        s.v[k][0] = s.v[k][0] + t.v[k][0] * x;
        s.v[k][1] = s.v[k][1] + t.v[k][1] * x;
        s.v[k][2] = s.v[k][2] + t.v[k][2] * x;
    };
    switch (s.order) {
    case 3:
        vector(3);
        [[fallthrough]];
    case 2:
        vector(2);
        [[fallthrough]];
    case 1:
        vector(1);
        [[fallthrough]];
    default:
        vector(0);
    }
}

// x, x^2, x^3 formed as x * x and x * x * x.
inline void tabulix_time_powers(double x, double powers[4])
{
    powers[0] = 1.0;
    powers[1] = x;
    powers[2] = x * x;
    powers[3] = x * x * x;
}

// Rates * x, x^2, x^3.
inline void tabulix_stateType_mul_time(stateType& s, double x)
{
    double powers[4];
    tabulix_time_powers(x, powers);
    for (int k = s.order; k >= 1; --k)
        for (int i = 0; i < 3; ++i)
            s.v[k][i] *= powers[k];
}

} // namespace tabulix_impl
