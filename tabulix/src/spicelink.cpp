// The body link table of a kernel set: for every ordered pair of bodies, the links that
// give the state of one relative to the other over a time span, each a weighted sum of
// segment states. Links come from single segments (both directions), from the
// Earth-Moon mass ratio, and from chains through intermediate bodies built on demand.
#include "errorreport.h"
#include "spice.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

namespace tabulix_impl {

// The frame matrix of a segment's reference frame (spicekernelset.cpp).
int tabulix_spice_findframe_matrix(SPICEkernelset& set, int frame, double JD0, double time, Matrix3& M);

namespace {

int indexOf(const SPICEtablelinkbody& table, int id)
{
    for (int i = 0; i < table.n; ++i)
        if (table.ids[static_cast<std::size_t>(i)] == id)
            return i;
    return -1;
}

std::size_t cell(const SPICEtablelinkbody& table, int i, int j)
{
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(table.capacity) + static_cast<std::size_t>(j);
}

int tabulix_spice_tablelinkbody_insertonebody(SPICEtablelinkbody& table, int id)
{
    if (indexOf(table, id) >= 0)
        return 1;
    if (table.n + 1 > table.capacity) {
        int capacity = 4 * table.capacity / 3;
        if (capacity < table.n + 1)
            capacity = table.n + 21;
        const std::size_t c = static_cast<std::size_t>(capacity);
        std::vector<int> ids, counts, published;
        std::vector<std::vector<SPICElinktime>> links;
        try {
            ids.assign(c, 0);
            counts.assign(c * c, 0);
            published.assign(c * c, 0);
            links.resize(c * c);
        } catch (const std::bad_alloc&) {
            tabulix_fatalerror("Can't allocate memory for %lu integers.\n", static_cast<unsigned long>(c * c));
            return 0;
        }
        for (int i = 0; i < table.n; ++i) {
            ids[static_cast<std::size_t>(i)] = table.ids[static_cast<std::size_t>(i)];
            for (int j = 0; j < table.n; ++j) {
                counts[static_cast<std::size_t>(i) * c + static_cast<std::size_t>(j)] = table.counts[cell(table, i, j)];
                links[static_cast<std::size_t>(i) * c + static_cast<std::size_t>(j)] =
                    std::move(table.links[cell(table, i, j)]);
            }
        }
        table.ids = std::move(ids);
        table.counts = std::move(counts);
        table.published = std::move(published);
        table.links = std::move(links);
        table.capacity = capacity;
    }
    table.ids[static_cast<std::size_t>(table.n)] = id;
    ++table.n;
    return 1;
}

int tabulix_spice_SPICElinktime_init(SPICElinktime& link, int count)
{
    try {
        link.count = count;
        link.keys.assign(static_cast<std::size_t>(count), 0);
        link.segments.assign(static_cast<std::size_t>(count), nullptr);
        link.kernels.assign(static_cast<std::size_t>(count), nullptr);
        link.caches.assign(static_cast<std::size_t>(count), nullptr);
        link.factors.assign(static_cast<std::size_t>(count), 0.0);
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Can't allocate memory for %d data structure.\n", count);
        return 0;
    }
    return 1;
}

int appendLink(SPICEtablelinkbody& table, int a, int b, SPICElinktime&& link)
{
    try {
        table.links[cell(table, a, b)].push_back(std::move(link));
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Can't allocate memory for %lu integers.\n",
                           static_cast<unsigned long>(sizeof(SPICElinktime) * (table.counts[cell(table, a, b)] + 1)));
        return 0;
    }
    ++table.counts[cell(table, a, b)];
    return 1;
}

// Adds to the list of pair (a, b) the composition x r + y s over the common part of
// their spans, unless an equal span with no more elements is already there.
int tabulix_spice_tablelinkbody_mergelink(SPICEtablelinkbody& table, int a, int b, const SPICElinktime& r, double x,
                                          const SPICElinktime& s, double y)
{
    const int count = r.count + s.count;
    const double begin = r.begin > s.begin ? r.begin : s.begin;
    const double end = r.end < s.end ? r.end : s.end;
    for (const SPICElinktime& existing : table.links[cell(table, a, b)])
        if (existing.begin == begin && existing.end == end && existing.count <= count)
            return 1;
    SPICElinktime link;
    if (!tabulix_spice_SPICElinktime_init(link, count))
        return 0;
    link.begin = begin;
    link.end = end;
    for (int i = 0; i < count; ++i) {
        const SPICElinktime& from = i < r.count ? r : s;
        const int k = i < r.count ? i : i - r.count;
        const double factor = i < r.count ? x : y;
        link.keys[i] = from.keys[k];
        link.segments[i] = from.segments[k];
        link.kernels[i] = from.kernels[k];
        link.caches[i] = from.caches[k];
        link.factors[i] = from.factors[k] * factor;
    }
    return appendLink(table, a, b, std::move(link));
}

// Makes the counts of every pair visible to the queries that take no lock.
void publishCounts(SPICEtablelinkbody& table)
{
    for (std::size_t i = 0; i < table.counts.size(); ++i)
        std::atomic_ref<int>(table.published[i]).store(table.counts[i], std::memory_order_release);
}

// Builds chains of links with centre a until target t is linked from a or no pass can
// add more; the table's lock is held by the caller.
int tabulix_spice_tablelinkbody_makecomplexlink(SPICEtablelinkbody& table, int t, int a)
{
    int level = table.levels[static_cast<std::size_t>(a)] + 1;
    while (level < table.n && table.counts[cell(table, a, t)] == 0) {
        for (int j = 0; j < table.n; ++j) {
            if (j == a || table.ids[static_cast<std::size_t>(j)] == -1 || table.counts[cell(table, a, j)] != 0)
                continue;
            for (int k = 0; k < table.n; ++k) {
                if (k == j || k == a || table.counts[cell(table, a, k)] <= 0 || table.counts[cell(table, k, j)] <= 0)
                    continue;
                // Indexes, not references: merging appends to other lists of the table.
                const std::size_t rs = table.links[cell(table, a, k)].size();
                const std::size_t ss = table.links[cell(table, k, j)].size();
                for (std::size_t ri = 0; ri < rs; ++ri)
                    for (std::size_t si = 0; si < ss; ++si) {
                        const SPICElinktime r = table.links[cell(table, a, k)][ri];
                        const SPICElinktime s = table.links[cell(table, k, j)][si];
                        const double begin = r.begin > s.begin ? r.begin : s.begin;
                        const double end = r.end < s.end ? r.end : s.end;
                        if (!(begin <= end))
                            continue;
                        if (!tabulix_spice_tablelinkbody_mergelink(table, j, a, r, -1.0, s, -1.0) ||
                            !tabulix_spice_tablelinkbody_mergelink(table, a, j, s, 1.0, r, 1.0))
                            return 0;
                    }
            }
        }
        table.levels[static_cast<std::size_t>(a)] = level;
        ++level;
    }
    publishCounts(table);
    return 1;
}

} // namespace

void tabulix_spice_tablelinkbody_init(SPICEtablelinkbody& table)
{
    table = SPICEtablelinkbody{};
    table.lock = std::make_unique<std::mutex>();
}

void tabulix_spice_tablelinkbody_close(SPICEtablelinkbody& table)
{
    tabulix_spice_cache_close(table.cache);
    table = SPICEtablelinkbody{};
}

int tabulix_spice_tablelinkbody_insert(SPICEtablelinkbody& table, int A, int B, int key, double factor, double begin,
                                       double end, const SPKSegment* segment, DAFKernel* kernel)
{
    if (!tabulix_spice_tablelinkbody_insertonebody(table, A) || !tabulix_spice_tablelinkbody_insertonebody(table, B))
        return 0;
    SPICElinktime link;
    if (!tabulix_spice_SPICElinktime_init(link, 1))
        return 0;
    link.begin = begin;
    link.end = end;
    link.keys[0] = key;
    link.segments[0] = segment;
    link.kernels[0] = kernel;
    link.factors[0] = factor;
    return appendLink(table, indexOf(table, A), indexOf(table, B), std::move(link));
}

int tabulix_spice_tablelinkbody_addseg(SPICEtablelinkbody& table, const SPKSegment& segment, DAFKernel& kernel)
{
    return tabulix_spice_tablelinkbody_insert(table, segment.target, segment.centre, segment.target, 1.0,
                                              segment.begin, segment.end, &segment, &kernel) &&
           tabulix_spice_tablelinkbody_insert(table, segment.centre, segment.target, segment.target, -1.0,
                                              segment.begin, segment.end, &segment, &kernel);
}

int tabulix_spice_tablelinkbody_addfile(SPICEkernelset& set, SPICEkernel& kernel)
{
    if (kernel.kind != kKernelSPK && kernel.kind != kKernelBinaryPCK)
        return 1;
    int ok = 1;
    kernel.daf.forEachSegment([&](const SPKSegment& segment) {
        if (ok)
            ok = tabulix_spice_tablelinkbody_addseg(set.table, segment, kernel.daf);
    });
    return ok;
}

int tabulix_spice_tablelinkbody_createinitiallink(SPICEkernelset& set)
{
    SPICEtablelinkbody& table = set.table;
    int ok = 1;
    if (!table.earthMoon) {
        const double e = tabulix_spice_getEMRAT(set);
        const int moon = indexOf(table, 301), earth = indexOf(table, 399);
        if (e != 0.0 && moon >= 0 && earth >= 0) {
            const double factors[4] = {-1.0 / (e + 1.0), 1.0 / (e + 1.0), e / (e + 1.0), -e / (1.0 + e)};
            const int pairs[4][2] = {{399, 3}, {3, 399}, {301, 3}, {3, 301}};
            // Indexes: inserting body 3 can move the matrices.
            for (std::size_t l = 0; ok && l < table.links[cell(table, indexOf(table, 301), indexOf(table, 399))].size();
                 ++l) {
                const SPICElinktime link = table.links[cell(table, indexOf(table, 301), indexOf(table, 399))][l];
                if (link.count != 1)
                    continue;
                // The Moon relative to the Earth, whichever direction the segment gives.
                const double sign = link.factors[0];
                for (int p = 0; ok && p < 4; ++p)
                    ok = tabulix_spice_tablelinkbody_insert(table, pairs[p][0], pairs[p][1], 399, factors[p] * sign,
                                                            link.begin, link.end, link.segments[0],
                                                            link.kernels[0]);
            }
            if (ok)
                table.earthMoon = 1;
        }
    }
    try {
        table.levels.assign(static_cast<std::size_t>(table.n), 1);
    } catch (const std::bad_alloc&) {
        reportAllocation(table.n, "integers");
        return 0;
    }
    publishCounts(table);
    return ok;
}

int tabulix_spice_tablelinkbody_locatelinktime(SPICEtablelinkbody& table, int A, int B,
                                               const std::vector<SPICElinktime>*& list, int& count)
{
    const int a = indexOf(table, A), b = indexOf(table, B);
    list = nullptr;
    count = 0;
    if (a < 0 || b < 0)
        return 0;
    list = &table.links[cell(table, a, b)];
    count = table.counts[cell(table, a, b)];
    return 1;
}

int tabulix_spice_tablelinkbody_locatelinktime_complex(SPICEtablelinkbody& table, int target, int centre,
                                                       std::vector<SPICElinktime>*& list, int& count)
{
    list = nullptr;
    count = 0;
    const int t = indexOf(table, target), a = indexOf(table, centre);
    if (t < 0 || a < 0)
        return -1;
    const int published = std::atomic_ref<int>(table.published[cell(table, t, a)]).load(std::memory_order_acquire);
    if (published > 0) {
        count = published;
        list = &table.links[cell(table, t, a)];
        return 1;
    }
    {
        std::lock_guard<std::mutex> guard(*table.lock);
        if (table.counts[cell(table, t, a)] == 0 && table.levels.size() == static_cast<std::size_t>(table.n) &&
            !tabulix_spice_tablelinkbody_makecomplexlink(table, t, a))
            return 0;
        count = table.counts[cell(table, t, a)];
    }
    list = &table.links[cell(table, t, a)];
    return 1;
}

int tabulix_spice_tablelinkbody_locate(SPICEtablelinkbody& table, double JD0, double time, int target, int centre,
                                       SPICElinktime*& link)
{
    const double t = ((JD0 - 2451545.0) + time) * 86400.0;
    std::vector<SPICElinktime>* list = nullptr;
    int count = 0;
    const int found = tabulix_spice_tablelinkbody_locatelinktime_complex(table, target, centre, list, count);
    if (found == -1) {
        tabulix_fatalerror("Can't find enough data to compute the vector (center=%d, target=%d) in the ephemeris "
                           "files at the time %23.16E\n",
                           centre, target, JD0 + time);
        return 0;
    }
    if (found == 0)
        return 0;
    link = nullptr;
    for (int i = 0; i < count; ++i) {
        SPICElinktime& candidate = (*list)[static_cast<std::size_t>(i)];
        if (candidate.begin <= t && t <= candidate.end && (link == nullptr || candidate.count < link->count))
            link = &candidate;
    }
    if (link == nullptr) {
        tabulix_fatalerror("Can't find the time %23.16E in the ephemeris files for the target %d and the center %d\n",
                           JD0 + time, target, centre);
        return 0;
    }
    return 1;
}

int tabulix_spice_tablelinkbody_compute(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                        stateType& state)
{
    SPICEtablelinkbody& table = set.table;
    tabulix_stateType_set_0(state, state.order);
    if (table.cache.empty() && table.n > 0 && !tabulix_spice_cache_init(table.cache, table.n))
        return 0;
    SPICElinktime* link = nullptr;
    if (!tabulix_spice_tablelinkbody_locate(table, JD0, time, target, centre, link))
        return 0;
    if (link->count > 1)
        for (int i = 0; i < link->count; ++i)
            tabulix_spk_prefetch_record(*link->kernels[i], *link->segments[i], JD0, time);
    for (int i = 0; i < link->count; ++i) {
        DAFKernel& kernel = *link->kernels[i];
        const SPKSegment& segment = *link->segments[i];
        SPICEcache* cache = nullptr;
        if (!kernel.prefetched) {
            if (link->caches[i] == nullptr) {
                const int k = indexOf(table, link->keys[i]);
                link->caches[i] = k >= 0 ? &table.cache[static_cast<std::size_t>(k)] : &kernel.ownCache;
            }
            cache = link->caches[i];
        }
        stateType part;
        part.order = state.order;
        if (segment.frame == 1) {
            if (!tabulix_spk_interpol_PV_segment(kernel, segment, cache, JD0, time, part))
                return 0;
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
            if (segment.centre == -1) {
                if (!tabulix_stateType_rotate_eulerangles(part, M))
                    return 0;
            } else {
                tabulix_stateType_rotate_PV(part, M);
            }
        }
        tabulix_stateType_fma(state, link->factors[i], part);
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
