// The handle of the library: one open ephemeris. Kind 0 while files are being opened,
// 1 for a VESKAR/DE ephemeris; kind 2 (a set of SPICE kernels) is recognised by the
// open function but refused by this version.
#pragma once

#include "veskar.h"

struct t_tabulixbin {
    int kind = 0;
    tabulix_impl::VeskarData veskar;
};
