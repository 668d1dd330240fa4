// A set of SPICE kernels (the data of a handle of kind 2): the kernel list (SPK and
// binary PCK kernels, text kernels, frame kernels; meta-kernels add the kernels they
// name), the body link table that turns segments into states of one body relative to
// another, the state and orientation requests with their unit conversion, constants,
// records, time scale, time span and version.
//
// Concurrency: after opening, the kernel list, the frames and the constants are read
// only. Queries from several threads at once are safe when every SPK and binary PCK
// kernel is held in memory (tabulix_spice_isthreadsafe): chains are then built under
// the link table's lock and published whole, the cached AU and EMRAT are atomic, and
// the kept rotational constants and orientation frames are read and kept under their lock.
#pragma once

#include "daf.h"
#include "framekernel.h"
#include "linktable.h"
#include "spicerecords.h"
#include "spicetext.h"
#include "statetype.h"
#include "tabulix.h"
#include "txtkernel.h"
#include "txtpckorient.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace tabulix_impl {

constexpr int kKernelTextPCK = 3;
constexpr int kKernelFrames = 4;

// One kernel of the set.
struct SPICEkernel {
    int kind = 0;         // 1 SPK, 2 binary PCK, 3 text PCK, 4 frame kernel
    DAFKernel daf;        // kinds 1 and 2
    TxtPckTable text;     // kind 3
    TxtFkKernel frames;   // kind 4 (its constants are frames.table)

    const TxtPckTable* constants() const
    {
        return kind == kKernelTextPCK ? &text : (kind == kKernelFrames ? &frames.table : nullptr);
    }
};

struct SPICEkernelset {
    std::vector<std::unique_ptr<SPICEkernel>> kernels;  // in the order opened
    SPICEtablelinkbody table;
    std::vector<SPICEcache> cache;  // read cache, one entry per body of the table
    TextTables texts;               // the constants of the text and frame kernels, in list order
    FrameKernels frames;            // the frame kernels, in list order
    std::atomic<double> AU{0.0};     // km per astronomical unit, 0 until found
    std::atomic<double> EMRAT{0.0};  // Earth-Moon mass ratio, 0 until found
    std::vector<std::string> metaKernels;  // meta-kernels being opened (to refuse cycles)

    // The rotational constants of the bodies oriented by the text kernels, read on first
    // use; each is stamped with the serial of the constants it was read from, which
    // every change of the kernel list renews (the kept constants are then dropped).
    struct KeptRotation {
        std::uint64_t serial = 0;
        std::shared_ptr<const TxtPckRotation> rotation;
    };
    // Likewise the orientation frame named for each body (nullptr: none).
    struct KeptFrame {
        std::uint64_t serial = 0;
        const txtfkframe* frame = nullptr;
    };
    std::uint64_t textSerial = 0;
    mutable std::shared_mutex rotationsMutex;
    std::map<int, KeptRotation> rotations;
    std::map<int, KeptFrame> orientationFrames;
};

// Kernel list.
SPICEkernel* tabulix_spice_addfile(SPICEkernelset& set);
// Reads a text kernel (header: its identification word, "" for none) or a frame
// kernel into the kernel just appended, and joins its assignments to the set.
int tabulix_spice_addtextkernel(SPICEkernelset& set, SPICEkernel& kernel, std::FILE* file, const char* path,
                                const char* header, bool frameKernel);
void tabulix_spice_close(SPICEkernelset& set);
int tabulix_spice_prefetch(SPICEkernelset& set);
int tabulix_spice_isthreadsafe(const SPICEkernelset& set);
double tabulix_spice_getAU(SPICEkernelset& set);
double tabulix_spice_getEMRAT(SPICEkernelset& set);
int tabulix_spice_convertid_old2spiceid_id(const SPICEkernelset& set, int number);

// States and orientations.
int tabulix_spice_compute_unit(SPICEkernelset& set, double JD0, double time, int target, int centre, int unit,
                               int order, double* PV);
int tabulix_spice_compute_unit_spiceid(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                       int unit, int order, double* PV);
int tabulix_spice_unit_convert_distanceortime(SPICEkernelset& set, stateType& state, int target, int have, int want);
int tabulix_spice_orient_unit(SPICEkernelset& set, double JD0, double time, int target, int unit, int order,
                              double* PV);
int tabulix_spice_orient_unit_spiceid(SPICEkernelset& set, double JD0, double time, int dataId, int unit, int order,
                                      const Matrix3& M, int noRotation, double* PV);
// The kept rotational constants of body, read from the text kernels when absent or
// stale; nullptr after a report (read anew, and reported again, at every call).
std::shared_ptr<const TxtPckRotation> tabulix_txtpck_rotation(SPICEkernelset& set, int body);
int tabulix_txtpck_orient_unit(SPICEkernelset& set, double JD0, double time, int body, int unit, int order,
                               double* PV);
int tabulix_spice_unit_convert_orient(stateType& state, int have, int want);
int tabulix_spice_findframe_matrix(SPICEkernelset& set, int frame, double JD0, double time, Matrix3& M);

// Constants (the names "AU" and "EMRAT" are answered by the interface).
int tabulix_spice_getconstant_vd(SPICEkernelset& set, const char* name, double* values, int n);
int tabulix_spice_getconstant_vs(SPICEkernelset& set, const char* name, char (*slots)[kTextSlotSize], int n);
int tabulix_spice_getconstantcount(SPICEkernelset& set);
int tabulix_spice_getconstantindex(SPICEkernelset& set, int index, char* name, double* value);

// Records, time scale, time span, version.
int tabulix_spice_getpositionrecordcount(const SPICEkernelset& set);
int tabulix_spice_getpositionrecordindex(const SPICEkernelset& set, int index, int* target, int* centre,
                                         double* first, double* last, int* frame, int* segtype);
int tabulix_spice_getorientrecordcount(const SPICEkernelset& set);
int tabulix_spice_getorientrecordindex(const SPICEkernelset& set, int index, int* target, double* first,
                                       double* last, int* frame, int* segtype);
int tabulix_spice_gettimescale(const SPICEkernelset& set);
int tabulix_spice_gettimespan(const SPICEkernelset& set, double* first, double* last, int* continuous);
int tabulix_spice_getfileversion(const SPICEkernelset& set, char* text);

// The set's side of the body link table (spicelink.cpp).
int tabulix_spice_tablelinkbody_addfile(SPICEkernelset& set, SPICEkernel& kernel);
int tabulix_spice_tablelinkbody_addseg(SPICEtablelinkbody& table, const SPKSegment& segment, DAFKernel& kernel);
int tabulix_spice_tablelinkbody_createinitiallink(SPICEkernelset& set);
int tabulix_spice_tablelinkbody_compute(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                        stateType& state);
int tabulix_spice_cache_init(std::vector<SPICEcache>& cache, int n);
void tabulix_spice_cache_close(std::vector<SPICEcache>& cache);

// The units of the states of the segments.
constexpr int kNativeStateUnits = TABULIX_UNIT_KM + TABULIX_UNIT_SEC + TABULIX_UNIT_RAD;

// The conversions of tabulix_spice_unit_convert_distanceortime from the native units
// that need no check (kilometres and seconds or days, with or without radians, for a
// body's state), done as it does them; false for the others, left to it.
inline bool tabulix_spice_convert_plainunits(stateType& state, int target, int want)
{
    if (target == 1000000001 || target == 1000000002)
        return false;
    const int units = want & ~TABULIX_UNIT_RAD;
    if (units == (TABULIX_UNIT_KM | TABULIX_UNIT_SEC))
        return true;
    if (units == (TABULIX_UNIT_KM | TABULIX_UNIT_DAY)) {
        tabulix_stateType_mul_time(state, 86400.0);
        return true;
    }
    return false;
}

// tabulix_spice_compute_unit_spiceid, inline for the interface's query of a state.
inline int tabulix_spice_compute_naifid(SPICEkernelset& set, double JD0, double time, int target, int centre,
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
    const int result = tabulix_spice_convert_plainunits(state, target, unit)
                           ? 1
                           : tabulix_spice_unit_convert_distanceortime(set, state, target, kNativeStateUnits, unit);
    tabulix_PV_set_stateType(PV, state);
    return result;
}

} // namespace tabulix_impl
