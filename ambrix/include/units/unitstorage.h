// Storage of a value in a unit: UnitStorage<T, U>::value_type.
//
// A static plain unit stores T; DMS360, DMS180 and HMSRaw<e> store an
// AngleXMSRaw and DM360, DM180 and HMRaw<e> an AngleXMRaw, whatever T is. A
// run-time angle or duration unit stores std::variant<T, AngleXMRaw, AngleXMSRaw>
// (index 0 a number, 1 a two-part value, 2 a three-part value), the alternative
// following the current unit; a run-time distance stores T.
#pragma once

#include "units/unittags.h"

#include <cstddef>
#include <type_traits>
#include <variant>

namespace ambrix {

class AngleXMSRaw;
class AngleXMRaw;
class UnitAngle;
class UnitElapsedTime;
class UnitSignedDistance;

// Storing a value of a plain unit changes nothing.
template <class T>
struct UnitStorageGeneric {
    using value_type = T;
    static const value_type& normalize(const value_type& value) { return value; }
};

template <class T, class U>
struct UnitStorage : UnitStorageGeneric<T> {};

template <class T> struct UnitStorage<T, DMS360> : UnitStorageGeneric<AngleXMSRaw> {};
template <class T> struct UnitStorage<T, DMS180> : UnitStorageGeneric<AngleXMSRaw> {};
template <class T, short E> struct UnitStorage<T, HMSRaw<E>> : UnitStorageGeneric<AngleXMSRaw> {};
template <class T> struct UnitStorage<T, DM360> : UnitStorageGeneric<AngleXMRaw> {};
template <class T> struct UnitStorage<T, DM180> : UnitStorageGeneric<AngleXMRaw> {};
template <class T, short E> struct UnitStorage<T, HMRaw<E>> : UnitStorageGeneric<AngleXMRaw> {};

template <class T>
struct UnitStorage<T, UnitAngle> : UnitStorageGeneric<std::variant<T, AngleXMRaw, AngleXMSRaw>> {};
template <class T>
struct UnitStorage<T, UnitElapsedTime> : UnitStorageGeneric<std::variant<T, AngleXMRaw, AngleXMSRaw>> {};

// Variant index of the storage kind of a static unit tag: 0 number, 1 AngleXMRaw, 2 AngleXMSRaw.
template <class U>
constexpr std::size_t storageIndex()
{
    using V = typename UnitStorage<double, U>::value_type;
    if constexpr (std::is_same_v<V, AngleXMRaw>)
        return 1;
    else if constexpr (std::is_same_v<V, AngleXMSRaw>)
        return 2;
    else
        return 0;
}

} // namespace ambrix
