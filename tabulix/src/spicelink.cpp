// The kernel set's side of the body link table: the segments of its SPK and binary PCK
// kernels entered as links, the Earth-Moon links made with the set's mass ratio, and
// the evaluation of a link (each segment evaluated, rotated into J2000 when its frame
// is another one, weighted and summed).
#include "errorreport.h"
#include "segmentmemo.h"
#include "spice.h"

#include <new>

namespace tabulix_impl {
namespace {

// The angles of a binary PCK segment give the body's orientation relative to the
// segment's frame F; M maps F into J2000. The orientation relative to J2000 is the
// body's rotation from F composed with the rotation from J2000 into F (M transposed).
int rotateIntoJ2000(stateType& s, const Matrix3& M)
{
    if (s.order > 0) {
        tabulix_fatalerror("Derivatives (or higher) are not computed with a non ICRF frame\n");
        return 0;
    }
    const double angles[3] = {s.v[0][2], s.v[0][1], s.v[0][0]};
    const int axes[3] = {3, 1, 3};
    Matrix3 B, Mt, T;
    tabulix_txtfk_creatematrix_eulerangles(B, angles, axes);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Mt[i][j] = M[j][i];
    tabulix_matrix3x3_prod(T, B, Mt);
    double b[3];
    tabulix_txtfk_createeulerangles_matrix(b, T);
    s.v[0][0] = b[2];
    s.v[0][1] = b[1];
    s.v[0][2] = b[0];
    return 1;
}

// Types 2 and 3 (and 102, 103) in J2000, evaluated by tabulix_spk_interpol_PV_segment_2.
bool isChebyshevJ2000(const SPKSegment& segment)
{
    const int type = segment.type;
    return segment.frame == kFrameJ2000 && (type == 2 || type == 3 || type == 102 || type == 103);
}

} // namespace

int tabulix_spice_tablelinkbody_addseg(SPICEtablelinkbody& table, const SPKSegment& segment, DAFKernel& kernel)
{
    return tabulix_spice_tablelinkbody_addsegment(table, segment.target, segment.centre, segment.begin, segment.end,
                                                  &segment, &kernel);
}

int tabulix_spice_tablelinkbody_addfile(SPICEkernelset& set, SPICEkernel& kernel)
{
    if (kernel.kind != kKernelSPK && kernel.kind != kKernelBinaryPCK)
        return 1;
    int result = 1;
    kernel.daf.forEachSegment([&](const SPKSegment& segment) {
        if (result)
            result = tabulix_spice_tablelinkbody_addseg(set.table, segment, kernel.daf);
    });
    return result;
}

int tabulix_spice_tablelinkbody_createinitiallink(SPICEkernelset& set)
{
    return tabulix_spice_tablelinkbody_createinitiallink(set.table, tabulix_spice_getEMRAT(set));
}

int tabulix_spice_tablelinkbody_compute(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                        stateType& state)
{
    SPICEtablelinkbody& table = set.table;
    tabulix_stateType_set_0(state, state.order);
    const SPICElinktime* link = nullptr;
    if (!tabulix_spice_tablelinkbody_locate(table, JD0, time, target, centre, link))
        return 0;
    // A kernel read from its file keeps the last words read per body; a kernel in
    // memory needs no cache (and such a set may be shared between threads).
    const auto cacheOf = [&](const LinkElement& element, SPICEcache*& cache) {
        cache = nullptr;
        if (element.kernel->prefetched)
            return 1;
        if (set.cache.size() != static_cast<std::size_t>(table.n) && !tabulix_spice_cache_init(set.cache, table.n))
            return 0;
        cache = element.cacheIndex >= 0 ? &set.cache[static_cast<std::size_t>(element.cacheIndex)]
                                        : &element.kernel->ownCache;
        return 1;
    };
    // Two Chebyshev segments in J2000 (the geocentric Moon: the Moon and the Earth
    // relative to the Earth-Moon barycentre) are evaluated in one pass, unless the
    // thread's memo holds both states at the date.
    if (link->count() == 2 && isChebyshevJ2000(*link->elements[0].segment) &&
        isChebyshevJ2000(*link->elements[1].segment)) {
        const LinkElement& a = link->elements[0];
        const LinkElement& b = link->elements[1];
        stateType partA, partB;
        partA.order = state.order;
        partB.order = state.order;
        if (tabulix_segmentmemo_find(a.segment->serial, JD0, time, partA) &&
            tabulix_segmentmemo_find(b.segment->serial, JD0, time, partB)) {
            // The sum as the one-pass evaluation forms it.
            tabulix_stateType_fma(state, a.factor, partA);
            tabulix_stateType_fma(state, b.factor, partB);
            return 1;
        }
        SPICEcache *cacheA, *cacheB;
        if (!cacheOf(a, cacheA) || !cacheOf(b, cacheB))
            return 0;
        // The velocity at a date whose positions were just read: the positions from the
        // memo, the velocity series alone summed.
        if (state.order == 1) {
            partA.order = 0;
            partB.order = 0;
            if (tabulix_segmentmemo_find(a.segment->serial, JD0, time, partA) &&
                tabulix_segmentmemo_find(b.segment->serial, JD0, time, partB)) {
                const int done = tabulix_spk_velocity_chain_2(*a.kernel, *a.segment, cacheA, a.factor, *b.kernel,
                                                              *b.segment, cacheB, b.factor, JD0, time, state, partA,
                                                              partB);
                if (done == 0)
                    return 0;
                if (done == 1) {
                    tabulix_segmentmemo_store(a.segment->serial, JD0, time, partA);
                    tabulix_segmentmemo_store(b.segment->serial, JD0, time, partB);
                    return 1;
                }
            }
            partA.order = 1;
            partB.order = 1;
        }
        if (!tabulix_spk_interpol_PV_chain_2(*a.kernel, *a.segment, cacheA, a.factor, *b.kernel, *b.segment, cacheB,
                                             b.factor, JD0, time, state, partA, partB))
            return 0;
        tabulix_segmentmemo_store(a.segment->serial, JD0, time, partA);
        tabulix_segmentmemo_store(b.segment->serial, JD0, time, partB);
        return 1;
    }
    if (link->count() > 1)
        for (const LinkElement& element : link->elements)
            tabulix_spk_prefetch_record(*element.kernel, *element.segment, JD0, time);
    for (const LinkElement& element : link->elements) {
        DAFKernel& kernel = *element.kernel;
        const SPKSegment& segment = *element.segment;
        SPICEcache* cache = nullptr;
        if (!cacheOf(element, cache))
            return 0;
        stateType part;
        part.order = state.order;
        if (segment.frame == kFrameJ2000) {
            if (!tabulix_segmentmemo_find(segment.serial, JD0, time, part)) {
                if (!tabulix_spk_interpol_PV_segment(kernel, segment, cache, JD0, time, part))
                    return 0;
                tabulix_segmentmemo_store(segment.serial, JD0, time, part);
            }
        } else {
            Matrix3 M;
            if (!tabulix_spice_findframe_matrix(set, segment.frame, JD0, time, M)) {
                tabulix_fatalerror("Time %23.16E found in the ephemeris file but in an unsupported reference frame "
                                   "(%d)\n",
                                   JD0 + time, segment.frame);
                return 0;
            }
            if (!tabulix_spk_interpol_PV_segment(kernel, segment, cache, JD0, time, part))
                return 0;
            if (segment.centre == kOrientationCentre) {
                if (!rotateIntoJ2000(part, M))
                    return 0;
            } else {
                tabulix_stateType_rotate_PV(part, M);
            }
        }
        tabulix_stateType_fma(state, element.factor, part);
    }
    return 1;
}

int tabulix_spice_cache_init(std::vector<SPICEcache>& cache, int n)
{
    try {
        cache.assign(static_cast<std::size_t>(n), SPICEcache{});
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Can't allocate memory for %lu bytes\n",
                           static_cast<unsigned long>(sizeof(SPICEcache) * static_cast<std::size_t>(n)));
        return 0;
    }
    return 1;
}

void tabulix_spice_cache_close(std::vector<SPICEcache>& cache)
{
    std::vector<SPICEcache>().swap(cache);
}

} // namespace tabulix_impl
