// The kernel set of a handle of kind 2: the kernel list, prefetch and thread safety, the
// library's body numbering in NAIF codes, state and orientation requests and their unit
// conversion, and the built-in frames.
#include "errorreport.h"
#include "spice.h"
#include "veskar.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace tabulix_impl {
namespace {

constexpr int kNativeStateUnits = TABULIX_UNIT_KM + TABULIX_UNIT_SEC + TABULIX_UNIT_RAD;
constexpr int kNativeAngleUnits = TABULIX_UNIT_SEC + TABULIX_UNIT_RAD;
constexpr int kTimeCentre = 1000000000;

bool decimalPointIsDot()
{
    char text[16];
    std::snprintf(text, sizeof(text), "%0.1f", 0.5);
    return text[1] == '.';
}

// The frame definition behind a frame id; the set holds no frame kernel of its own
// yet, so only the built-in frames are known.
int tabulix_spice_computeframe_matrix(int frame, Matrix3& M)
{
    if (frame == 17) {
        tabulix_txtfk_creatematrix_axes1(M, 3.141592653589793 * 23.439291111111114 / 180.0);
        return 1;
    }
    tabulix_fatalerror("Can't find the definition of the frame '%d'\n", frame);
    return 0;
}

} // namespace

int tabulix_spice_findframe_matrix(SPICEkernelset&, int frame, double, double, Matrix3& M)
{
    return tabulix_spice_computeframe_matrix(frame, M);
}

SPICEkernel* tabulix_spice_addfile(SPICEkernelset& set)
{
    if (set.kernels.empty()) {
        set.AU = 0.0;
        set.EMRAT = 0.0;
        tabulix_spice_tablelinkbody_init(set.table);
        if (!decimalPointIsDot()) {
            tabulix_fatalerror("Current locale does not create the decimal point '.' and tabulix can't create a C "
                               "locale\n");
            return nullptr;
        }
    }
    try {
        set.kernels.push_back(std::make_unique<SPICEkernel>());
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Can't allocate memory for SPICEkernel\nSystem error : '%s'\n", std::strerror(ENOMEM));
        return nullptr;
    }
    return set.kernels.back().get();
}

void tabulix_spice_close(SPICEkernelset& set)
{
    for (auto& kernel : set.kernels) {
        switch (kernel->kind) {
        case kKernelSPK: tabulix_spk_close(kernel->daf); break;
        case kKernelBinaryPCK: tabulix_binpck_close(kernel->daf); break;
        default:
            // A kernel whose reader failed before setting its kind holds nothing.
            if (kernel->kind != 0)
                tabulix_fatalerror("Unknown SPICE type in %d\n", kernel->kind);
            break;
        }
    }
    set.kernels.clear();
    tabulix_spice_tablelinkbody_close(set.table);
}

int tabulix_spice_prefetch(SPICEkernelset& set)
{
    for (auto& kernel : set.kernels)
        if ((kernel->kind == kKernelSPK || kernel->kind == kKernelBinaryPCK) && !tabulix_spk_prefetch(kernel->daf))
            return 0;
    tabulix_spice_getAU(set);
    if (!set.table.cache.empty())
        return 1;
    return set.table.n == 0 ? 1 : tabulix_spice_cache_init(set.table.cache, set.table.n);
}

int tabulix_spice_isthreadsafe(const SPICEkernelset& set)
{
    for (const auto& kernel : set.kernels)
        if ((kernel->kind == kKernelSPK || kernel->kind == kKernelBinaryPCK) && !kernel->daf.prefetched)
            return 0;
    return 1;
}

double tabulix_spice_getAU(SPICEkernelset& set)
{
    // Constants come from text kernels only; a set of SPK and binary PCK kernels has none.
    return set.AU;
}

double tabulix_spice_getEMRAT(SPICEkernelset& set)
{
    return set.EMRAT;
}

int tabulix_spice_convertid_old2spiceid_id(const SPICEkernelset&, int number)
{
    switch (number) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 9: return number;
    case 3: return 399;
    case 10: return 301;
    case 11: return 10;
    case 12: return 0;
    case 13: return 3;
    case 16: return 1000000001;
    case 17: return 1000000002;
    default: return number >= 2000001 ? number : -1;
    }
}

int tabulix_spice_unit_convert_distanceortime(SPICEkernelset& set, stateType& state, int target, int have, int want)
{
    if (want == have)
        return 1;
    if (target == 1000000001 || target == 1000000002) {
        const bool wantDay = (want & TABULIX_UNIT_DAY) != 0, wantSec = (want & TABULIX_UNIT_SEC) != 0;
        if (!wantDay && !wantSec) {
            tabulix_fatalerror("Units must include TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
            return 0;
        }
        if (wantDay && wantSec) {
            tabulix_fatalerror("Units must include only one value : TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
            return 0;
        }
        if (wantDay && (have & TABULIX_UNIT_SEC))
            state.v[0][0] /= 86400.0;
        else if (wantSec && (have & TABULIX_UNIT_DAY))
            state.v[0][0] *= 86400.0;
        return 1;
    }
    const bool wantAU = (want & TABULIX_UNIT_AU) != 0, wantKm = (want & TABULIX_UNIT_KM) != 0;
    if (!wantAU && !wantKm) {
        tabulix_fatalerror("Units must include TABULIX_UNIT_AU or TABULIX_UNIT_KM \n");
        return 0;
    }
    if (wantAU && wantKm) {
        tabulix_fatalerror("Units must include only one value : TABULIX_UNIT_AU or TABULIX_UNIT_KM \n");
        return 0;
    }
    if ((wantKm && (have & TABULIX_UNIT_AU)) || (wantAU && (have & TABULIX_UNIT_KM))) {
        const double AU = tabulix_spice_getAU(set);
        if (AU == 0.0) {
            tabulix_fatalerror("Astronomical unit is not available in the ephemeris file\n");
            return 0;
        }
        if (wantKm)
            tabulix_stateType_mul_scale(state, AU);
        else
            tabulix_stateType_div_scale(state, AU);
    }
    return tabulix_unit_convert_quantities_time(state, have, want);
}

int tabulix_spice_compute_unit_spiceid(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                       int unit, int order, double* PV)
{
    if (target == centre) {
        tabulix_PV_set_0(PV, order);
        return 1;
    }
    stateType state;
    state.order = order;
    if (!tabulix_spice_tablelinkbody_compute(set, JD0, time, target, centre, state))
        return 0;
    const int result = tabulix_spice_unit_convert_distanceortime(set, state, target, kNativeStateUnits, unit);
    tabulix_PV_set_stateType(PV, state);
    return result;
}

int tabulix_spice_compute_unit(SPICEkernelset& set, double JD0, double time, int target, int centre, int unit,
                               int order, double* PV)
{
    if (unit & TABULIX_USE_NAIFID)
        return tabulix_spice_compute_unit_spiceid(set, JD0, time, target, centre, unit & ~TABULIX_USE_NAIFID, order,
                                                  PV);
    if (target == 15)
        return tabulix_spice_orient_unit(set, JD0, time, 15, unit, order, PV);
    const int t = tabulix_spice_convertid_old2spiceid_id(set, target);
    if (t == -1) {
        tabulix_fatalerror("Target object %d is not supported or is not available in the file.\n", target);
        return 0;
    }
    int c;
    if (target == 16 || target == 17) {
        c = kTimeCentre;
    } else {
        c = tabulix_spice_convertid_old2spiceid_id(set, centre);
        if (c == -1) {
            tabulix_fatalerror("Center object %d is not supported  or is not available in the file.\n", centre);
            return 0;
        }
    }
    return tabulix_spice_compute_unit_spiceid(set, JD0, time, t, c, unit, order, PV);
}

int tabulix_spice_unit_convert_orient(stateType& state, int have, int want)
{
    if (have == want)
        return 1;
    if (!(want & TABULIX_UNIT_RAD)) {
        tabulix_fatalerror("Units for libration must be in radians\n");
        return 0;
    }
    return tabulix_unit_convert_quantities_time(state, have, want);
}

int tabulix_spice_orient_unit(SPICEkernelset& set, double JD0, double time, int target, int unit, int order,
                              double* PV)
{
    int body = target;
    if (!(unit & TABULIX_USE_NAIFID)) {
        if (target != 15) {
            tabulix_fatalerror("Orientation for the target object %d is not supported.\n", target);
            return 0;
        }
        body = 301;
    }
    unit &= ~TABULIX_USE_NAIFID;
    // The body's own orientation data: binary PCK links of the body to the pseudo-centre -1.
    std::vector<SPICElinktime>* list = nullptr;
    int count = 0;
    if (tabulix_spice_tablelinkbody_locatelinktime_complex(set.table, body, -1, list, count) != 1 || count == 0) {
        tabulix_fatalerror("Orientation for the target object %d is not available in the ephemeris file.\n", body);
        return 0;
    }
    stateType state;
    state.order = order;
    if (!tabulix_spice_tablelinkbody_compute(set, JD0, time, body, -1, state))
        return 0;
    const int result = tabulix_spice_unit_convert_orient(state, kNativeAngleUnits, unit);
    tabulix_PV_set_stateType(PV, state);
    return result;
}

} // namespace tabulix_impl
