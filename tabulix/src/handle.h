// The handle of the library: kind 0 while files are being opened, 1 for a VESKAR/DE
// ephemeris, 2 for a set of SPICE kernels.
#pragma once

#include "spice.h"
#include "veskar.h"

struct t_tabulixbin {
    int kind = 0;
    tabulix_impl::VeskarData veskar;
    tabulix_impl::SPICEkernelset spice;
};
