// A set of SPICE kernels (the data of a handle of kind 2): the kernel list, the body
// link table that turns segments into states of one body relative to another, the
// state and orientation requests with their unit conversion.
#pragma once

#include "daf.h"
#include "statetype.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tabulix_impl {

// One link: a time span and a weighted sum of segment states.
struct SPICElinktime {
    double begin = 0.0, end = 0.0;  // seconds from J2000; both bounds belong to the span
    int count = 0;
    std::vector<int> keys;                     // body whose read cache the element uses
    std::vector<const SPKSegment*> segments;
    std::vector<DAFKernel*> kernels;
    std::vector<SPICEcache*> caches;           // looked up at first use (file-based kernels)
    std::vector<double> factors;
};

// For every ordered pair of bodies (A, B), the links giving the state of A relative to B.
struct SPICEtablelinkbody {
    std::vector<int> ids;                   // bodies in the order first met
    int n = 0;                              // bodies
    int capacity = 0;                       // rows and columns allocated
    std::vector<int> counts;                // capacity x capacity
    // The counts as published to queries that take no lock: set when the table is
    // complete after opening and after each chain building; a published list never
    // grows again.
    std::vector<int> published;             // capacity x capacity
    std::vector<std::vector<SPICElinktime>> links;  // capacity x capacity
    int earthMoon = 0;                      // the Earth-Moon links have been made
    std::vector<SPICEcache> cache;          // one entry per body, made at first use
    std::vector<int> levels;                // chain-building passes done per centre
    std::unique_ptr<std::mutex> lock;
};

// One kernel of the set.
struct SPICEkernel {
    int kind = 0;  // 1 SPK, 2 binary PCK, 3 text PCK, 4 frame kernel
    DAFKernel daf; // kinds 1 and 2
};

struct SPICEkernelset {
    std::vector<std::unique_ptr<SPICEkernel>> kernels;  // in the order opened
    SPICEtablelinkbody table;
    double AU = 0.0;     // km per astronomical unit, 0 until found
    double EMRAT = 0.0;  // Earth-Moon mass ratio, 0 until found
};

// Kernel list.
SPICEkernel* tabulix_spice_addfile(SPICEkernelset& set);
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
int tabulix_spice_unit_convert_orient(stateType& state, int have, int want);

// Body link table (spicelink.cpp).
void tabulix_spice_tablelinkbody_init(SPICEtablelinkbody& table);
void tabulix_spice_tablelinkbody_close(SPICEtablelinkbody& table);
int tabulix_spice_tablelinkbody_addfile(SPICEkernelset& set, SPICEkernel& kernel);
int tabulix_spice_tablelinkbody_addseg(SPICEtablelinkbody& table, const SPKSegment& segment, DAFKernel& kernel);
int tabulix_spice_tablelinkbody_insert(SPICEtablelinkbody& table, int A, int B, int key, double factor, double begin,
                                       double end, const SPKSegment* segment, DAFKernel* kernel);
int tabulix_spice_tablelinkbody_createinitiallink(SPICEkernelset& set);
// The stored links of (A, B); 0 when A or B is unknown.
int tabulix_spice_tablelinkbody_locatelinktime(SPICEtablelinkbody& table, int A, int B,
                                               const std::vector<SPICElinktime>*& list, int& count);
// 1 when the pair has links (built now if needed), 0 when building failed, -1 when a
// body is unknown.
int tabulix_spice_tablelinkbody_locatelinktime_complex(SPICEtablelinkbody& table, int target, int centre,
                                                       std::vector<SPICElinktime>*& list, int& count);
int tabulix_spice_tablelinkbody_locate(SPICEtablelinkbody& table, double JD0, double time, int target, int centre,
                                       SPICElinktime*& link);
int tabulix_spice_tablelinkbody_compute(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                        stateType& state);
int tabulix_spice_cache_init(std::vector<SPICEcache>& cache, int n);
void tabulix_spice_cache_close(std::vector<SPICEcache>& cache);

} // namespace tabulix_impl
