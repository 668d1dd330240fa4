// The body link table of a SPICE kernel set: for every ordered pair of bodies (A, B),
// the list of links that give the state of A relative to B. A link covers a span of
// time with a weighted sum of segment states: one segment (both directions), the
// Earth and the Moon relative to the Earth-Moon barycentre through the mass ratio, or
// a chain of segments through intermediate bodies, built when a pair is first asked
// for. Binary PCK segments link a frame class id to the pseudo-centre -1; chains never
// pass through -1 nor end at it, so positions and orientation angles never mix.
//
// Concurrency: the bodies and the links made at opening are fixed before the set is
// shared. Chains are built later under the table's lock, on copies of the lists they
// change; when a build is over its lists are published (each pair's list replaced
// whole), so readers see every pair as it was before the build or as it is after it,
// never half built. Every list ever published is kept until the table is closed.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace tabulix_impl {

struct SPKSegment;
struct DAFKernel;

constexpr int kOrientationCentre = -1;

struct LinkElement {
    int cacheKey = 0;     // NAIF code of the segment's target, or 399 for the Earth-Moon links
    int cacheIndex = -1;  // index of cacheKey among the table's bodies
    const SPKSegment* segment = nullptr;
    DAFKernel* kernel = nullptr;
    double factor = 1.0;
};

struct SPICElinktime {
    double begin = 0.0;  // seconds from J2000; both bounds belong to the span
    double end = 0.0;
    std::vector<LinkElement> elements;
    int count() const { return static_cast<int>(elements.size()); }
};

using LinkList = std::vector<SPICElinktime>;

// Body codes from -1 to kDirectBodyIds - 2 are found through a direct index.
constexpr int kDirectBodyIds = 1024;

struct SPICEtablelinkbody {
    std::vector<int> ids;  // bodies in order of first appearance
    // byId[id + 1]: index of the body of code id (-1 when absent), for the codes of the
    // direct range; filled with ids while the set is opened, read only afterwards.
    std::vector<int> byId;
    int n = 0;             // bodies
    int capacity = 0;      // rows and columns of the matrix
    // links[i * capacity + j]: the lists of (body i, body j); null when empty.
    std::unique_ptr<std::atomic<const LinkList*>[]> links;
    std::vector<std::unique_ptr<LinkList>> lists;  // every list made, freed at close
    bool earthMoon = false;
    std::vector<int> levels;  // chain-building passes done with each body as centre
    std::mutex lock;
};

void tabulix_spice_tablelinkbody_init(SPICEtablelinkbody& table);
void tabulix_spice_tablelinkbody_close(SPICEtablelinkbody& table);

// Index of the body, or -1 (the codes outside the direct range by a scan of the bodies).
int tabulix_spice_tablelinkbody_locatebody_scan(const SPICEtablelinkbody& table, int id);
inline int tabulix_spice_tablelinkbody_locatebody(const SPICEtablelinkbody& table, int id)
{
    if (id >= -1 && id < kDirectBodyIds - 1)
        return table.byId.empty() ? -1 : table.byId[static_cast<std::size_t>(id + 1)];
    return tabulix_spice_tablelinkbody_locatebody_scan(table, id);
}
// Adds the body when it is new; its index.
int tabulix_spice_tablelinkbody_insertonebody(SPICEtablelinkbody& table, int id);
// Appends a one-segment link to the list of (A, B), adding the bodies when new
// (only while the set is being opened).
int tabulix_spice_tablelinkbody_insert(SPICEtablelinkbody& table, int A, int B, int cacheKey, double factor,
                                       double begin, double end, const SPKSegment* segment, DAFKernel* kernel);
// The two links of one segment: (target, centre) with +1, (centre, target) with -1.
int tabulix_spice_tablelinkbody_addsegment(SPICEtablelinkbody& table, int target, int centre, double begin,
                                           double end, const SPKSegment* segment, DAFKernel* kernel);
// Completes the table after opening: the Earth-Moon links (with the mass ratio emrat,
// none when it is 0) and the expansion levels.
int tabulix_spice_tablelinkbody_createinitiallink(SPICEtablelinkbody& table, double emrat);

// The list of (A, B) as stored (null when none or a body is unknown).
const LinkList* tabulix_spice_tablelinkbody_locatelinktime(const SPICEtablelinkbody& table, int A, int B);
// The list of (target, centre), with chains built now when needed: 1 with the list,
// -1 when target or centre is unknown (list null).
int tabulix_spice_tablelinkbody_locatelinktime_complex(SPICEtablelinkbody& table, int target, int centre,
                                                       const LinkList*& list);
// tabulix_spice_tablelinkbody_locate's search (every case, the reports included).
int tabulix_spice_tablelinkbody_locate_search(SPICEtablelinkbody& table, double JD0, double time, int target,
                                              int centre, const SPICElinktime*& link);
// The link to use at the date: the one with the fewest elements among those whose
// span holds it (the first of equals); 0 after a report. A pair asked before whose list
// holds one link, spanning the date, is answered inline.
inline int tabulix_spice_tablelinkbody_locate(SPICEtablelinkbody& table, double JD0, double time, int target,
                                              int centre, const SPICElinktime*& link)
{
    const int ti = tabulix_spice_tablelinkbody_locatebody(table, target);
    const int ci = tabulix_spice_tablelinkbody_locatebody(table, centre);
    if (ti >= 0 && ci >= 0) {
        const LinkList* list = table.links[static_cast<std::size_t>(ti) * static_cast<std::size_t>(table.capacity) +
                                           static_cast<std::size_t>(ci)]
                                   .load(std::memory_order_acquire);
        if (list != nullptr && list->size() == 1) {
            const double t = ((JD0 - 2451545.0) + time) * 86400.0;  // as the search forms it
            const SPICElinktime& only = list->front();
            if (only.begin <= t && t <= only.end) {
                link = &only;
                return 1;
            }
        }
    }
    return tabulix_spice_tablelinkbody_locate_search(table, JD0, time, target, centre, link);
}

} // namespace tabulix_impl
