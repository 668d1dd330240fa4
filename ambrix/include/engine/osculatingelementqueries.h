// The heliocentric osculating elements of a body.
// Members of the engine (engine/ambrix.h: class Ambrix derives from OsculatingElementQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/frame.h"
#include "base/naifidbody.h"

#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
template <class T, class A, class D>
struct KepEltALKHQP;
template <class T, class A, class D, class JD>
struct KepEltSet1;

class OsculatingElementQueries {
public:
    // ---- Heliocentric osculating elements (osculatingelements.cpp) on the
    // ecliptic and equinox of J2000 (engine/osculatingelements.h), from the geometric position and
    // velocity of body relative to the Sun's centre (geometric selection of the
    // models, BCRF axes) at the TT date, rotated into frame with the caller's
    // models; GM = GM(10) + GM(body) from the first ephemeris provider
    // ("BODY<code>_GM not found" when absent). After the position and the
    // velocity, a frame other than EclipticJ2000 fails with std::runtime_error
    // "getOsculatingElements supports only the frame : 'EclipticJ2000' ".
    // Instances: JD = JulianDay<double, TT>, A = Radian, D = Km.
    template <class JD, class A, class D>
    void getOsculatingElements(const JD& date, NaifIdBody body, const Frame& frame, const AppliedModel& models,
                               KepEltALKHQP<typename JD::float_type, A, D>& result);
    // The non-singular elements, then toKepEltAEIOOM, then toKepEltSet1 at the date.
    template <class JD, class A, class D>
    void getOsculatingElements(const JD& date, NaifIdBody body, const Frame& frame, const AppliedModel& models,
                               KepEltSet1<typename JD::float_type, A, D, JD>& result);
    // One set per date, in date order, through transformVector: E is
    // KepEltSet1, KepEltAEIOOM or KepEltAEIOOT (the last two from the
    // non-singular elements through toKepEltAEIOOM, then toKepEltAEIOOT at
    // the date). The first failure ends the list; result is then unchanged.
    template <class JD, class E>
    void getOsculatingElements(const std::vector<JD>& dates, NaifIdBody body, const Frame& frame,
                               const AppliedModel& models, std::vector<E>& result);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
