// Fixed-size matrices and vectors: the rotations between frames and the
// directions built on them.
//
// MatrixMN<T, M, N>: M x N values of T in row-major order (element (i, j) is
// row i, column j, both from 0). VectorND<T, N>: N components. Both are plain
// aggregates on the stack; nothing here allocates or fails.
//
// Sums of products start from zero and run over the inner index in increasing
// order with no fused or reordered operations (the build forbids contraction):
// element (i, j) of A * B is ((0 + a_i0 b_0j) + a_i1 b_1j) + a_i2 b_2j for a
// 3-wide inner index, so a -0 entry of an operand comes out +0. Transposition
// exchanges elements and is exact.
#pragma once

#include <array>
#include <cstddef>

namespace ambrix {

template <class T, std::size_t M, std::size_t N>
struct MatrixMN {
    std::array<std::array<T, N>, M> rows{};

    constexpr T& operator()(std::size_t i, std::size_t j) { return rows[i][j]; }
    constexpr const T& operator()(std::size_t i, std::size_t j) const { return rows[i][j]; }
    constexpr std::array<T, N>& operator[](std::size_t i) { return rows[i]; }
    constexpr const std::array<T, N>& operator[](std::size_t i) const { return rows[i]; }

    // Exactly 1 on the diagonal, exactly 0 elsewhere.
    static constexpr MatrixMN identity()
    {
        MatrixMN m{};
        for (std::size_t i = 0; i < M && i < N; ++i)
            m.rows[i][i] = T(1);
        return m;
    }

    friend constexpr bool operator==(const MatrixMN&, const MatrixMN&) = default;
};

template <class T, std::size_t N>
struct VectorND {
    std::array<T, N> values{};

    constexpr T& operator[](std::size_t i) { return values[i]; }
    constexpr const T& operator[](std::size_t i) const { return values[i]; }
    constexpr T& x() requires(N >= 1) { return values[0]; }
    constexpr T& y() requires(N >= 2) { return values[1]; }
    constexpr T& z() requires(N >= 3) { return values[2]; }
    constexpr const T& x() const requires(N >= 1) { return values[0]; }
    constexpr const T& y() const requires(N >= 2) { return values[1]; }
    constexpr const T& z() const requires(N >= 3) { return values[2]; }

    friend constexpr bool operator==(const VectorND&, const VectorND&) = default;
};

// The ordinary row-by-column product (M x N by N x Q gives M x Q).
template <class T, std::size_t M, std::size_t N, std::size_t Q>
constexpr MatrixMN<T, M, Q> operator*(const MatrixMN<T, M, N>& a, const MatrixMN<T, N, Q>& b)
{
    MatrixMN<T, M, Q> c{};
    for (std::size_t i = 0; i < M; ++i)
        for (std::size_t j = 0; j < Q; ++j) {
            T sum = T(0);
            for (std::size_t k = 0; k < N; ++k)
                sum = sum + a.rows[i][k] * b.rows[k][j];
            c.rows[i][j] = sum;
        }
    return c;
}

// The matrix times the column vector.
template <class T, std::size_t M, std::size_t N>
constexpr VectorND<T, M> operator*(const MatrixMN<T, M, N>& a, const VectorND<T, N>& v)
{
    VectorND<T, M> r{};
    for (std::size_t i = 0; i < M; ++i) {
        T sum = T(0);
        for (std::size_t k = 0; k < N; ++k)
            sum = sum + a.rows[i][k] * v.values[k];
        r.values[i] = sum;
    }
    return r;
}

// Rows and columns exchanged.
template <class T, std::size_t M, std::size_t N>
constexpr MatrixMN<T, N, M> transpose(const MatrixMN<T, M, N>& a)
{
    MatrixMN<T, N, M> t{};
    for (std::size_t i = 0; i < M; ++i)
        for (std::size_t j = 0; j < N; ++j)
            t.rows[j][i] = a.rows[i][j];
    return t;
}

// ((0 + a0 b0) + a1 b1) + ...
template <class T, std::size_t N>
constexpr T dot(const VectorND<T, N>& a, const VectorND<T, N>& b)
{
    T sum = T(0);
    for (std::size_t k = 0; k < N; ++k)
        sum = sum + a.values[k] * b.values[k];
    return sum;
}

// a x b.
template <class T>
constexpr VectorND<T, 3> cross(const VectorND<T, 3>& a, const VectorND<T, 3>& b)
{
    return VectorND<T, 3>{{a.values[1] * b.values[2] - a.values[2] * b.values[1],
                           a.values[2] * b.values[0] - a.values[0] * b.values[2],
                           a.values[0] * b.values[1] - a.values[1] * b.values[0]}};
}

// Widened or narrowed element by element.
template <class To, class From, std::size_t M, std::size_t N>
constexpr MatrixMN<To, M, N> convertMatrix(const MatrixMN<From, M, N>& a)
{
    MatrixMN<To, M, N> r{};
    for (std::size_t i = 0; i < M; ++i)
        for (std::size_t j = 0; j < N; ++j)
            r.rows[i][j] = static_cast<To>(a.rows[i][j]);
    return r;
}

} // namespace ambrix
