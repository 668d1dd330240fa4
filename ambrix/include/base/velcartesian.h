// A Cartesian velocity: three components of T in the static distance unit D per
// static time unit S (every use is km/s). The units are fixed by the type and
// not stored with the values.
#pragma once

#include <array>

namespace ambrix {

template <class T, class D, class S>
class VelCartesian {
public:
    VelCartesian() = default;
    VelCartesian(T vx, T vy, T vz) : v_{vx, vy, vz} {}

    std::array<T, 3>& vector() { return v_; }
    const std::array<T, 3>& vector() const { return v_; }
    T& vx() { return v_[0]; }
    T& vy() { return v_[1]; }
    T& vz() { return v_[2]; }
    const T& vx() const { return v_[0]; }
    const T& vy() const { return v_[1]; }
    const T& vz() const { return v_[2]; }

private:
    std::array<T, 3> v_{};
};

template <class T, class D, class S>
VelCartesian<T, D, S> operator+(const VelCartesian<T, D, S>& a, const VelCartesian<T, D, S>& b)
{
    return VelCartesian<T, D, S>(a.vx() + b.vx(), a.vy() + b.vy(), a.vz() + b.vz());
}

template <class T, class D, class S>
VelCartesian<T, D, S> operator-(const VelCartesian<T, D, S>& a, const VelCartesian<T, D, S>& b)
{
    return VelCartesian<T, D, S>(a.vx() - b.vx(), a.vy() - b.vy(), a.vz() - b.vz());
}

} // namespace ambrix
