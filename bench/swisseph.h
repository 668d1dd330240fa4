// Swiss Ephemeris (Debian libswe-dev), a speed peer, on the DE405 file of the
// shared data (ephemeris/lnxp1959p2060.405, the same integration as the SPK).
#pragma once

#if AMBRIX_HAVE_SWE

#include "benchengine.h"

#include <swephexp.h>

namespace ambrix::bench {

// Points this thread's Swiss Ephemeris at the DE405 file (its state is per thread).
inline void useSwissEphemerisDe405()
{
    swe_set_ephe_path(data("ephemeris").c_str());
    char file[] = "lnxp1959p2060.405";
    swe_set_jpl_file(file);
}

} // namespace ambrix::bench

#endif
