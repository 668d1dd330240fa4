#include "linktable.h"

#include "errorreport.h"

#include <algorithm>
#include <map>

namespace tabulix_impl {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kSecondsPerDay = 86400.0;

std::atomic<const LinkList*>& slot(const SPICEtablelinkbody& table, int i, int j)
{
    return table.links[static_cast<std::size_t>(i) * static_cast<std::size_t>(table.capacity) +
                       static_cast<std::size_t>(j)];
}

const LinkList* listOf(const SPICEtablelinkbody& table, int i, int j)
{
    return slot(table, i, j).load(std::memory_order_acquire);
}

int countOf(const SPICEtablelinkbody& table, int i, int j)
{
    const LinkList* list = listOf(table, i, j);
    return list == nullptr ? 0 : static_cast<int>(list->size());
}

// Appends to the list of (i, j) in place: only while the set is being opened, before
// any reader exists.
void appendOpening(SPICEtablelinkbody& table, int i, int j, SPICElinktime&& link)
{
    LinkList* list = const_cast<LinkList*>(listOf(table, i, j));
    if (list == nullptr) {
        table.lists.push_back(std::make_unique<LinkList>());
        list = table.lists.back().get();
        slot(table, i, j).store(list, std::memory_order_release);
    }
    list->push_back(std::move(link));
}

// The lists one chain build changes. They are copied on first change and kept here
// until the build is over, so that a reader never meets a pair half built: a pass can
// give a pair a long chain first and a shorter one later, and a reader holding the
// list in between would use the long one, where any serial caller uses the short one.
class PendingLists {
public:
    explicit PendingLists(SPICEtablelinkbody& table) : table_(table) {}

    // The list of (i, j) as the build sees it: its own copy, or the published list.
    const LinkList* get(int i, int j) const
    {
        const auto found = lists_.find(cell(i, j));
        return found != lists_.end() ? found->second.get() : listOf(table_, i, j);
    }

    int count(int i, int j) const
    {
        const LinkList* list = get(i, j);
        return list == nullptr ? 0 : static_cast<int>(list->size());
    }

    // The build's own copy of the list of (i, j), made from the published list.
    LinkList& change(int i, int j)
    {
        std::unique_ptr<LinkList>& list = lists_[cell(i, j)];
        if (!list) {
            list = std::make_unique<LinkList>();
            if (const LinkList* old = listOf(table_, i, j))
                *list = *old;
        }
        return *list;
    }

    // Publishes every changed list whole. The replaced lists stay alive (readers may
    // hold them) until the table is closed.
    void publish()
    {
        table_.lists.reserve(table_.lists.size() + lists_.size());
        for (auto& [c, list] : lists_) {
            table_.links[c].store(list.get(), std::memory_order_release);
            table_.lists.push_back(std::move(list));
        }
        lists_.clear();
    }

private:
    std::size_t cell(int i, int j) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(table_.capacity) + static_cast<std::size_t>(j);
    }

    SPICEtablelinkbody& table_;
    std::map<std::size_t, std::unique_ptr<LinkList>> lists_;
};

// Merges the composition x r + y s into the list of (i, j), unless a link of the same
// span with no more elements is there already.
void mergelink(PendingLists& pending, int i, int j, const SPICElinktime& r, double x, const SPICElinktime& s,
               double y)
{
    SPICElinktime link;
    link.begin = std::max(r.begin, s.begin);
    link.end = std::min(r.end, s.end);
    const int count = r.count() + s.count();
    if (const LinkList* list = pending.get(i, j))
        for (const SPICElinktime& other : *list)
            if (other.begin == link.begin && other.end == link.end && other.count() <= count)
                return;
    link.elements.reserve(static_cast<std::size_t>(count));
    for (LinkElement e : r.elements) {
        e.factor *= x;
        link.elements.push_back(e);
    }
    for (LinkElement e : s.elements) {
        e.factor *= y;
        link.elements.push_back(e);
    }
    pending.change(i, j).push_back(std::move(link));
}

// Builds chains towards the centre a until target t is linked (under the lock). The
// new links are published together at the end.
void makecomplexlink(SPICEtablelinkbody& table, int t, int a)
{
    PendingLists pending(table);
    int done = table.levels[static_cast<std::size_t>(a)];
    int level = done + 1;
    while (level < table.n && pending.count(a, t) == 0) {
        for (int j = 0; j < table.n; ++j) {
            if (j == a || table.ids[static_cast<std::size_t>(j)] == kOrientationCentre || pending.count(a, j) != 0)
                continue;
            for (int k = 0; k < table.n; ++k) {
                if (k == j || k == a || table.ids[static_cast<std::size_t>(k)] == kOrientationCentre)
                    continue;
                // Neither list is changed below: only (j, a) and (a, j) are, and k is
                // neither j nor a.
                const LinkList* ak = pending.get(a, k);
                const LinkList* kj = pending.get(k, j);
                if (ak == nullptr || kj == nullptr)
                    continue;
                // r: a relative to k; s: k relative to j; r + s: a relative to j.
                for (const SPICElinktime& r : *ak)
                    for (const SPICElinktime& s : *kj)
                        if (std::max(r.begin, s.begin) <= std::min(r.end, s.end)) {
                            mergelink(pending, j, a, r, -1.0, s, -1.0);
                            mergelink(pending, a, j, s, 1.0, r, 1.0);
                        }
            }
        }
        done = level;
        ++level;
    }
    pending.publish();
    table.levels[static_cast<std::size_t>(a)] = done;
}

SPICElinktime oneSegment(const SPICEtablelinkbody& table, int cacheKey, double factor, double begin, double end,
                         const SPKSegment* segment, DAFKernel* kernel)
{
    SPICElinktime link;
    link.begin = begin;
    link.end = end;
    LinkElement e;
    e.cacheKey = cacheKey;
    e.cacheIndex = tabulix_spice_tablelinkbody_locatebody(table, cacheKey);
    e.segment = segment;
    e.kernel = kernel;
    e.factor = factor;
    link.elements.push_back(e);
    return link;
}

} // namespace

void tabulix_spice_tablelinkbody_init(SPICEtablelinkbody& table)
{
    table.ids.clear();
    table.byId.clear();
    table.n = 0;
    table.capacity = 0;
    table.links.reset();
    table.lists.clear();
    table.earthMoon = false;
    table.levels.clear();
}

void tabulix_spice_tablelinkbody_close(SPICEtablelinkbody& table)
{
    tabulix_spice_tablelinkbody_init(table);
}

int tabulix_spice_tablelinkbody_locatebody_scan(const SPICEtablelinkbody& table, int id)
{
    for (int i = 0; i < table.n; ++i)
        if (table.ids[static_cast<std::size_t>(i)] == id)
            return i;
    return -1;
}

int tabulix_spice_tablelinkbody_insertonebody(SPICEtablelinkbody& table, int id)
{
    const int found = tabulix_spice_tablelinkbody_locatebody(table, id);
    if (found >= 0)
        return found;
    if (table.n + 1 > table.capacity) {
        int capacity = 4 * table.capacity / 3;
        if (capacity < table.n + 1)
            capacity = table.n + 21;
        const std::size_t cells = static_cast<std::size_t>(capacity) * static_cast<std::size_t>(capacity);
        auto links = std::make_unique<std::atomic<const LinkList*>[]>(cells);
        for (std::size_t c = 0; c < cells; ++c)
            links[c].store(nullptr, std::memory_order_relaxed);
        for (int i = 0; i < table.n; ++i)
            for (int j = 0; j < table.n; ++j)
                links[static_cast<std::size_t>(i) * static_cast<std::size_t>(capacity) + static_cast<std::size_t>(j)]
                    .store(listOf(table, i, j), std::memory_order_relaxed);
        table.links = std::move(links);
        table.capacity = capacity;
    }
    if (id >= -1 && id < kDirectBodyIds - 1) {
        if (table.byId.empty())
            table.byId.assign(kDirectBodyIds, -1);
        table.byId[static_cast<std::size_t>(id + 1)] = table.n;
    }
    table.ids.push_back(id);
    if (!table.levels.empty())
        table.levels.push_back(1);
    return table.n++;
}

int tabulix_spice_tablelinkbody_insert(SPICEtablelinkbody& table, int A, int B, int cacheKey, double factor,
                                       double begin, double end, const SPKSegment* segment, DAFKernel* kernel)
{
    const int a = tabulix_spice_tablelinkbody_insertonebody(table, A);
    const int b = tabulix_spice_tablelinkbody_insertonebody(table, B);
    appendOpening(table, a, b, oneSegment(table, cacheKey, factor, begin, end, segment, kernel));
    return 1;
}

int tabulix_spice_tablelinkbody_addsegment(SPICEtablelinkbody& table, int target, int centre, double begin,
                                           double end, const SPKSegment* segment, DAFKernel* kernel)
{
    return tabulix_spice_tablelinkbody_insert(table, target, centre, target, 1.0, begin, end, segment, kernel) &&
           tabulix_spice_tablelinkbody_insert(table, centre, target, target, -1.0, begin, end, segment, kernel);
}

int tabulix_spice_tablelinkbody_createinitiallink(SPICEtablelinkbody& table, double emrat)
{
    const int moon = tabulix_spice_tablelinkbody_locatebody(table, 301);
    const int earth = tabulix_spice_tablelinkbody_locatebody(table, 399);
    if (!table.earthMoon && emrat != 0.0 && moon >= 0 && earth >= 0) {
        // The one-segment links of the Moon relative to the Earth, copied first: the
        // insertions below add body 3 and may move the matrix.
        std::vector<SPICElinktime> moonEarth;
        if (const LinkList* list = listOf(table, moon, earth))
            for (const SPICElinktime& link : *list)
                if (link.count() == 1)
                    moonEarth.push_back(link);
        const double e = emrat;
        for (const SPICElinktime& link : moonEarth) {
            // The link's own factor (-1 for a segment of the Earth relative to the
            // Moon) turns its segment's state into the Moon relative to the Earth.
            const LinkElement& m = link.elements.front();
            struct Pair {
                int A, B;
                double factor;
            } pairs[] = {
                {399, 3, -1.0 / (e + 1.0)},
                {3, 399, 1.0 / (e + 1.0)},
                {301, 3, e / (e + 1.0)},
                {3, 301, -e / (1.0 + e)},
            };
            for (const Pair& p : pairs)
                if (!tabulix_spice_tablelinkbody_insert(table, p.A, p.B, 399, m.factor * p.factor, link.begin,
                                                        link.end, m.segment, m.kernel))
                    return 0;
        }
        table.earthMoon = true;
    }
    table.levels.assign(static_cast<std::size_t>(table.n), 1);
    return 1;
}

const LinkList* tabulix_spice_tablelinkbody_locatelinktime(const SPICEtablelinkbody& table, int A, int B)
{
    const int a = tabulix_spice_tablelinkbody_locatebody(table, A);
    const int b = tabulix_spice_tablelinkbody_locatebody(table, B);
    return a < 0 || b < 0 ? nullptr : listOf(table, a, b);
}

int tabulix_spice_tablelinkbody_locatelinktime_complex(SPICEtablelinkbody& table, int target, int centre,
                                                       const LinkList*& list)
{
    list = nullptr;
    const int t = tabulix_spice_tablelinkbody_locatebody(table, target);
    const int a = tabulix_spice_tablelinkbody_locatebody(table, centre);
    if (t < 0 || a < 0)
        return -1;
    list = listOf(table, t, a);
    if (list != nullptr || target == kOrientationCentre || centre == kOrientationCentre)
        return 1;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        if (countOf(table, t, a) == 0 && table.levels.size() == static_cast<std::size_t>(table.n))
            makecomplexlink(table, t, a);
    }
    list = listOf(table, t, a);
    return 1;
}

int tabulix_spice_tablelinkbody_locate_search(SPICEtablelinkbody& table, double JD0, double time, int target,
                                              int centre, const SPICElinktime*& link)
{
    link = nullptr;
    const double t = ((JD0 - kJ2000) + time) * kSecondsPerDay;
    // The list of a pair asked before is found without the chain builder.
    const int ti = tabulix_spice_tablelinkbody_locatebody(table, target);
    const int ci = tabulix_spice_tablelinkbody_locatebody(table, centre);
    const LinkList* list = ti >= 0 && ci >= 0 ? listOf(table, ti, ci) : nullptr;
    const int found = list != nullptr ? 1 : tabulix_spice_tablelinkbody_locatelinktime_complex(table, target, centre, list);
    if (found == -1) {
        tabulix_fatalerror("Can't find enough data to compute the vector (center=%d, target=%d) in the ephemeris "
                           "files at the time %23.16E\n",
                           centre, target, JD0 + time);
        return 0;
    }
    if (found == 0)
        return 0;
    if (list != nullptr)
        for (const SPICElinktime& candidate : *list)
            if (candidate.begin <= t && t <= candidate.end &&
                (link == nullptr || candidate.count() < link->count()))
                link = &candidate;
    if (link == nullptr) {
        tabulix_fatalerror("Can't find the time %23.16E in the ephemeris files for the target %d and the center %d\n",
                           JD0 + time, target, centre);
        return 0;
    }
    return 1;
}

} // namespace tabulix_impl
