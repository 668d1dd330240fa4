// Static unit tags: empty values whose type fixes their unit identifier.
//
// UnitStatic<e> is a Unit of identifier e set by its default constructor; the
// tags below derive from it and hold nothing else. The template argument of
// DegreeRaw, HMSRaw, HMRaw and HourRaw is the identifier itself:
//   DegreeRaw<7> "Deg" (no range), <8> "Deg360" [0, 360), <9> "Deg180" [-180, 180)
//   HMSRaw<16> "HMS" (no range), <17> "HMS12" [-12, 12), <18> "HMS24" [0, 24)
//   HMRaw<19> "HM" (no range), <20> "HM12" [-12, 12), <21> "HM24" [0, 24)
//   HourRaw<24> "Hour" (no range), <22> "Hour24" [0, 24)
// As angle units an hour is 15 degrees and a second of time 15 seconds of arc.
#pragma once

#include "units/unitbase.h"

namespace ambrix {

template <short E>
class UnitStatic : public Unit {
public:
    static constexpr short id = E;
    constexpr UnitStatic() noexcept : Unit(E) {}
};

class Km : public UnitStatic<1> {};      // kilometre
class AU : public UnitStatic<4> {};      // astronomical unit, 1.495978707e11 m
class TenMm : public UnitStatic<5> {};   // ten megametres, 10000 km
class Radian : public UnitStatic<6> {};

template <short E>
class DegreeRaw : public UnitStatic<E> {
    static_assert(E == 7 || E == 8 || E == 9, "DegreeRaw is Deg (7), Deg360 (8) or Deg180 (9)");
};

class Arcminute : public UnitStatic<10> {};
class Arcsecond : public UnitStatic<11> {};
class DMS360 : public UnitStatic<12> {};
class DM360 : public UnitStatic<13> {};
class DMS180 : public UnitStatic<14> {};
class DM180 : public UnitStatic<15> {};

template <short E>
class HMSRaw : public UnitStatic<E> {
    static_assert(E == 16 || E == 17 || E == 18, "HMSRaw is HMS (16), HMS12 (17) or HMS24 (18)");
};

template <short E>
class HMRaw : public UnitStatic<E> {
    static_assert(E == 19 || E == 20 || E == 21, "HMRaw is HM (19), HM12 (20) or HM24 (21)");
};

template <short E>
class HourRaw : public UnitStatic<E> {
    static_assert(E == 22 || E == 24, "HourRaw is Hour24 (22) or Hour (24)");
};

class Day : public UnitStatic<23> {};    // day of 86400 s
class Minute : public UnitStatic<25> {}; // minute of time
class Second : public UnitStatic<26> {}; // second (of time, as an angle 15 arcseconds)

// Time-scale tags that carry no data (the date types of the time subsystem use them).
class UT1 : public UnitStatic<27> {};
class UTC : public UnitStatic<28> {};
class TAI : public UnitStatic<29> {};
class TT : public UnitStatic<30> {};
class TDB : public UnitStatic<33> {};

// Seconds into days: out = in / 86400. The tags carry no data.
inline void convertUnit(double& out, Day&, const double& in, const Second&) { out = in / 86400.0; }

} // namespace ambrix
