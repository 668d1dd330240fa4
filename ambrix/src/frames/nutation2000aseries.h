// The IAU 2000A nutation series (and the IAU 2006A nutation built on it)
// evaluated with its fundamental arguments computed once per date and the
// sines and cosines of the whole argument arrays at once: on processors with
// AVX2 and FMA through the C library's vector functions (libmvec), elsewhere
// through the scalar ones, the choice made at run time. The terms are summed
// in the order of ERFA's eraNut00a, so the angles agree with ERFA's to a few
// units in the last place (measured within 5e-19 rad, 1900-2100); the exact
// road keeps calling ERFA itself.
#pragma once

namespace ambrix::internal {

enum class SeriesPath {
    Automatic, // the vector path where the processor has AVX2 and FMA
    Scalar,    // the C library's scalar sin, cos and fmod
    Vector,    // the vector path (the scalar one where !hasVectorSeriesPath())
};

// Whether this build and processor can take SeriesPath::Vector.
bool hasVectorSeriesPath();

// The IAU 2000A nutation in longitude and obliquity (radians) at the TT date
// d1 + d2 (days), as eraNut00a.
void nutation2000A(double d1, double d2, double& dpsi, double& deps, SeriesPath path = SeriesPath::Automatic);

// The IAU 2006A nutation (radians) at the TT date d1 + d2 (days), as
// eraNut06a: the IAU 2000A series with the IAU 2006 adjustments.
void nutation2006A(double d1, double d2, double& dpsi, double& deps, SeriesPath path = SeriesPath::Automatic);

} // namespace ambrix::internal
