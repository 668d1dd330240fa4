// States of order 0 to 3 (position or three angles, velocity, acceleration, jerk),
// the operations that combine, scale and rotate them, and the 3 x 3 rotation matrices
// of the library (elementary rotations, products, 3-1-3 Euler angles).
// Every operation touches the vectors 0 to the state's order only, so that an order-0
// query never computes nor converts a derivative. Matrices are stored by rows.
#pragma once

namespace tabulix_impl {

struct StateType {
    double v[4][3];  // position, velocity, acceleration, jerk
    int order;       // highest valid derivative, 0 to 3
};

using Matrix3 = double[3][3];

// Operations on an output array PV of 3 x (order + 1) values.
void pvSet0(double* PV, int order);
void pvSetState(double* PV, const StateType& s);
void pvNegState(double* PV, const StateType& s);           // PV = -s (0 becomes -0)
void pvSubState(double* PV, const StateType& s);           // PV = PV - s
void pvFmaState(double* PV, double x, const StateType& s); // PV = s * x + PV
void pvFmsState(double* PV, double x, const StateType& s); // PV = PV - s * x

// Operations on a state.
void stateSet0(StateType& s, int order);
void stateFma(StateType& s, double x, const StateType& t); // s = s + t * x
void stateMulScale(StateType& s, double x);                // every vector * x
void stateDivScale(StateType& s, double x);                // every vector / x
void stateMulTime(StateType& s, double x);                 // rates * x, x^2, x^3
void stateDivTime(StateType& s, double x);                 // rates / x, x^2, x^3
void stateRotatePV(StateType& s, const Matrix3& M);        // v = M v for every vector
// Re-expresses the 3-1-3 angles of s through M; fails (after reporting) when s carries
// derivatives, which are not rotated.
int stateRotateEulerAngles(StateType& s, const Matrix3& M);
// Prints the state on standard output.
void stateDebug(const StateType& s);

// Elementary rotations R1, R2, R3 of angle theta (radians).
int createMatrixAxes1(Matrix3& M, double theta);
int createMatrixAxes2(Matrix3& M, double theta);
int createMatrixAxes3(Matrix3& M, double theta);
// 1 for axis 1, 2 or 3; 0 (M untouched) otherwise.
int createMatrixAxesK(Matrix3& M, int axis, double theta);
// C = A x B (C may not alias A or B).
void matrix3x3Prod(Matrix3& C, const Matrix3& A, const Matrix3& B);
// M = Rk1(a1) x (Rk2(a2) x Rk3(a3)); 0 when an axis is not 1, 2 or 3.
int createMatrixEulerAngles(Matrix3& M, const double angles[3], const int axes[3]);
// The angles (a, b, c) with M = R3(a) x R1(b) x R3(c); b in [0, pi]. When sin b = 0
// (b = 0 or pi) a is set to 0 and c carries the whole rotation about the pole.
int createEulerAnglesMatrix(double angles[3], const Matrix3& M);

} // namespace tabulix_impl
