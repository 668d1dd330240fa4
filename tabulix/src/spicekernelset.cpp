// The kernel set of a handle of kind 2: the kernel list, prefetch and thread safety,
// constants with the cached astronomical unit and mass ratio, the library's body
// numbering in NAIF codes, state and orientation requests with their unit conversion,
// records, time scale, time span and version.
#include "errorreport.h"
#include "spice.h"
#include "txtpckorient.h"
#include "veskar.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace tabulix_impl {
namespace {

// The units in which orientation states come from the link table, given as the units at hand when
// they are converted.
constexpr int kNativeAngleUnits = TABULIX_UNIT_SEC + TABULIX_UNIT_RAD;
// The evaluation of the text constants gives rates per day instead, so its states must not be
// converted as if they were native ones.
constexpr int kTextAngleUnits = TABULIX_UNIT_DAY + TABULIX_UNIT_RAD;
// Stands in for the caller's centre when the target is 16 or 17.
constexpr int kTimeCentre = 1000000000;
constexpr int kMoon = 301;
constexpr std::size_t kConstantNameSize = 33;

// Prints 0.5 with one decimal and looks at the second character, which is '.' in "0.5" but ',' in
// "0,5".
bool decimalPointIsDot()
{
    char text[16];
    std::snprintf(text, sizeof(text), "%0.1f", 0.5);
    return text[1] == '.';
}

// The views of the text and frame kernels, in list order.
void refreshViews(SPICEkernelset& set)
{
    {
        // The lock covers only the serial and the two kept maps. The views below are rebuilt
        // outside it, so the kernel list must not change while queries run.
        const std::unique_lock lock(set.rotationsMutex);
        // A query that noted the old serial and is still reading constants finds another number
        // when it comes to keep its result, and does not keep it.
        ++set.textSerial;
        set.rotations.clear();
        // The kept frames are bare pointers into the kernels' frame tables, so they must go
        // whenever the list changes.
        set.orientationFrames.clear();
    }
    set.texts.clear();
    set.frames.clear();
    for (const auto& kernel : set.kernels) {
        // A frame kernel enters both views: its constants here, its frames below. SPK and binary
        // PCK kernels give nullptr and enter neither.
        if (const TxtPckTable* table = kernel->constants())
            set.texts.push_back(table);
        if (kernel->kind == kKernelFrames)
            set.frames.push_back(&kernel->frames);
    }
}

bool hasFrameKeywords(const TxtPckTable& table)
{
    // Only the start of a name counts: FRAME_1000_NAME matches, but OBJECT_301_FRAME does not. A
    // name shorter than the prefix simply compares unequal.
    for (const TxtPckEntry& entry : table.entries)
        if (entry.name.compare(0, 6, "FRAME_") == 0 || entry.name.compare(0, 8, "TKFRAME_") == 0)
            return true;
    return false;
}

// The segments of the kernels of one kind (or both DAF kinds with kind 0), in record order.
template <typename Visit>
void forEachRecord(const SPICEkernelset& set, int kind, Visit&& visit)
{
    // Records are numbered by this order, kernels as opened and then segments within each, so the
    // counts and the lookups by index must both go through here.
    for (const auto& kernel : set.kernels) {
        if (kernel->kind != kKernelSPK && kernel->kind != kKernelBinaryPCK)
            continue;
        if (kind != 0 && kernel->kind != kind)
            continue;
        kernel->daf.forEachSegment(visit);
    }
}

std::vector<SegmentRecord> allRecords(const SPICEkernelset& set)
{
    std::vector<SegmentRecord> records;
    forEachRecord(set, 0, [&](const SPKSegment& s) {
        records.push_back({s.begin, s.end, s.target, s.centre, s.frame, s.type});
    });
    return records;
}

const SPKSegment* recordAt(const SPICEkernelset& set, int kind, int index)
{
    const SPKSegment* found = nullptr;
    // Counts down from an index that starts at 1: index 3 goes 2, 1, 0 and takes the third
    // segment. The walk goes on to the end, but later segments make the count negative and leave
    // the found one alone.
    int remaining = index;
    forEachRecord(set, kind, [&](const SPKSegment& s) {
        if (--remaining == 0)
            found = &s;
    });
    // Refuses an index of 0 or below, whatever the countdown did.
    return index >= 1 ? found : nullptr;
}

// The Moon's orientation frame and the class id of its data; 0 when there is none.
int moonOrientationClass(const SPICEkernelset& set, int& classId, bool& reported)
{
    reported = false;
    const txtfkframe* frame = tabulix_spice_findorientation_moon(set.texts, set.frames);
    if (frame == nullptr)
        return 0;
    Matrix3 M;
    int noRotation = 0;
    bool endsInJ2000 = false;
    // Only the class id is wanted here; the matrix is thrown away. A result of 0 is a failure, 1
    // means that classId names data, and another result counts as no data.
    const int result =
        tabulix_spice_computeframe_matrix(set.frames, frame->id, frame, kMoon, M, noRotation, classId, endsInJ2000);
    reported = result == 0;
    return result == 1;
}

// The orientation frame the text kernels name for body (nullptr: none), kept per body
// until the kernel list changes.
const txtfkframe* orientationFrame(SPICEkernelset& set, int body)
{
    std::uint64_t serial = 0;
    {
        // The serial is noted under the same lock as the lookup, and the lock is released before
        // the search below, so that a slow search does not hold up other threads.
        const std::shared_lock lock(set.rotationsMutex);
        serial = set.textSerial;
        const auto kept = set.orientationFrames.find(body);
        if (kept != set.orientationFrames.end() && kept->second.serial == serial)
            return kept->second.frame;
    }
    const txtfkframe* frame = nullptr;
    if (body == kMoon) {
        frame = tabulix_spice_findorientation_moon(set.texts, set.frames);
    } else {
        char keyword[64];
        // Body 499, for example, asks for OBJECT_499_FRAME.
        std::snprintf(keyword, sizeof keyword, "OBJECT_%d_FRAME", body);
        frame = tabulix_spice_findlibration_body(set.texts, set.frames, keyword, body);
    }
    const std::unique_lock lock(set.rotationsMutex);
    // Kept only if the kernel list is still the one searched. A nullptr is kept too, so a body
    // without a frame is not searched for again. Two threads may both search and store, which
    // costs time but gives the same answer.
    if (set.textSerial == serial)
        set.orientationFrames.insert_or_assign(body, SPICEkernelset::KeptFrame{serial, frame});
    return frame;
}

} // namespace

SPICEkernel* tabulix_spice_addfile(SPICEkernelset& set)
{
    // The first kernel of an empty list starts the set afresh: the cached constants, link table,
    // read cache and views of an earlier use are reset here. The locale is also tested only at
    // this point.
    if (set.kernels.empty()) {
        set.AU.store(0.0);
        set.EMRAT.store(0.0);
        tabulix_spice_tablelinkbody_init(set.table);
        tabulix_spice_cache_close(set.cache);
        refreshViews(set);
        if (!decimalPointIsDot()) {
            tabulix_fatalerror("Current locale does not create the decimal point '.' and tabulix can't create a C "
                               "locale\n");
            return nullptr;
        }
    }
    // Covers both the new kernel and the growth of the list; if either fails, the list stays as it
    // was.
    try {
        set.kernels.push_back(std::make_unique<SPICEkernel>());
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Can't allocate memory for SPICEkernel\nSystem error : '%s'\n", std::strerror(ENOMEM));
        return nullptr;
    }
    // The pointer stays good when more kernels are added, because the list holds each kernel
    // through its own allocation. The kernel has kind 0 until a reader succeeds.
    return set.kernels.back().get();
}

int tabulix_spice_addtextkernel(SPICEkernelset& set, SPICEkernel& kernel, std::FILE* file, const char* path,
                                const char* header, bool frameKernel)
{
    if (frameKernel) {
        // The kind is set only after a successful read, so after a failure the kernel still has
        // kind 0 and tabulix_spice_close passes over it.
        if (!tabulix_txtfk_open(file, path, header, kernel.frames))
            return 0;
        kernel.kind = kKernelFrames;
    } else {
        if (!tabulix_txtpck_load(file, path, header, kernel.text))
            return 0;
        kernel.kind = kKernelTextPCK;
        // A kernel without identification word that defines frames is a frame kernel.
        if (header[0] == '\0' && hasFrameKeywords(kernel.text)) {
            // The assignments are already parsed, so the table is moved into the frame kernel and
            // the frames are read from it, without reading the file again.
            kernel.frames.table = std::move(kernel.text);
            // A moved-from table has no defined content, so it is replaced by an empty one.
            kernel.text = TxtPckTable{};
            kernel.kind = kKernelFrames;
            if (!tabulix_txtfk_readframes(kernel.frames)) {
                tabulix_txtfk_close(kernel.frames);
                // Back to kind 0, so that constants() gives nullptr and the closed tables are
                // neither listed in the views nor closed a second time.
                kernel.kind = 0;
                return 0;
            }
        }
    }
    // Incremental assignments build on values from kernels opened before, so those tables are
    // collected in list order. The new kernel is already in the list and must be left out.
    std::vector<TxtPckTable*> earlier;
    for (const auto& other : set.kernels)
        if (other.get() != &kernel && other->constants() != nullptr)
            earlier.push_back(const_cast<TxtPckTable*>(other->constants()));
    // The kind is 3 or 4 by now, so constants() is not nullptr and can be dereferenced.
    tabulix_txtpck_merge_incrementalassignment(earlier, *const_cast<TxtPckTable*>(kernel.constants()));
    // Comes after the merge, so that the new serial stands for the merged values and anything kept
    // from the old ones is dropped.
    refreshViews(set);
    return 1;
}

void tabulix_spice_close(SPICEkernelset& set)
{
    for (auto& kernel : set.kernels) {
        switch (kernel->kind) {
        case kKernelSPK: tabulix_spk_close(kernel->daf); break;
        case kKernelBinaryPCK: tabulix_binpck_close(kernel->daf); break;
        case kKernelTextPCK: tabulix_txtpck_close(kernel->text); break;
        case kKernelFrames: tabulix_txtfk_close(kernel->frames); break;
        default:
            // A kernel whose reader failed before setting its kind holds nothing.
            if (kernel->kind != 0)
                tabulix_fatalerror("Unknown SPICE type in %d\n", kernel->kind);
            break;
        }
    }
    // The list is emptied before the views are refreshed, which leaves them empty as well and
    // drops the kept frames that pointed into the kernels. The cached AU and EMRAT stay until
    // tabulix_spice_addfile next meets an empty list.
    set.kernels.clear();
    refreshViews(set);
    tabulix_spice_tablelinkbody_close(set.table);
    tabulix_spice_cache_close(set.cache);
}

int tabulix_spice_prefetch(SPICEkernelset& set)
{
    // Stops at the first kernel that cannot be loaded; those before it stay prefetched.
    for (auto& kernel : set.kernels)
        if ((kernel->kind == kKernelSPK || kernel->kind == kKernelBinaryPCK) && !tabulix_spk_prefetch(kernel->daf))
            return 0;
    // Looks up both constants ahead of the queries. The results are ignored because a set without
    // them is still usable.
    tabulix_spice_getAU(set);
    tabulix_spice_getEMRAT(set);
    // The cache needs one entry per body of the link table and is made anew only when that number
    // has changed.
    if (set.cache.size() == static_cast<std::size_t>(set.table.n))
        return 1;
    return tabulix_spice_cache_init(set.cache, set.table.n);
}

int tabulix_spice_isthreadsafe(const SPICEkernelset& set)
{
    // Text and frame kernels do not count, so a set without SPK or binary PCK kernels gives 1.
    for (const auto& kernel : set.kernels)
        if ((kernel->kind == kKernelSPK || kernel->kind == kKernelBinaryPCK) && !kernel->daf.prefetched)
            return 0;
    return 1;
}

double tabulix_spice_getAU(SPICEkernelset& set)
{
    // Relaxed order is enough, since the number stands alone and no other data is published
    // through it. Threads that arrive together may each search and store the same value.
    double au = set.AU.load(std::memory_order_relaxed);
    if (au == 0.0) {
        au = tabulix_spice_findAU(set.texts);
        // A value not found is not stored: 0 is returned to mean not available, and the next call
        // searches again.
        if (au != 0.0)
            set.AU.store(au, std::memory_order_relaxed);
    }
    return au;
}

double tabulix_spice_getEMRAT(SPICEkernelset& set)
{
    // Cached in the same way as the astronomical unit, with 0 for not found.
    double emrat = set.EMRAT.load(std::memory_order_relaxed);
    if (emrat == 0.0) {
        emrat = tabulix_spice_findEMRAT(set.texts);
        if (emrat != 0.0)
            set.EMRAT.store(emrat, std::memory_order_relaxed);
    }
    return emrat;
}

int tabulix_spice_convertid_old2spiceid_id(const SPICEkernelset& set, int number)
{
    // The two numberings overlap, so a code must be converted exactly once: old 3 is the Earth
    // (399) while 13 gives 3, the Earth-Moon barycentre, and old 10 is the Moon (301) while 11
    // gives 10, the Sun.
    switch (number) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 8: case 9: return number;
    case 3: return 399;
    case 10: return kMoon;
    case 11: return 10;
    case 12: return 0;
    case 13: return 3;
    // The only number whose code depends on the open kernels: it is the class id of the Moon's
    // orientation data, or -1 when no frame leads to one.
    case 15: {
        int classId = 0;
        bool reported = false;
        return moonOrientationClass(set, classId, reported) ? classId : -1;
    }
    case 16: return 1000000001;
    case 17: return 1000000002;
    // Numbers from 2000001 up are taken as codes already; 2000000, 14 or a negative number gives
    // -1, which callers treat as not supported.
    default: return number >= 2000001 ? number : -1;
    }
}

int tabulix_spice_unit_convert_distanceortime(SPICEkernelset& set, stateType& state, int target, int have, int want)
{
    if (want == have)
        return 1;
    // The common request of kilometres and days from the native units, as the general
    // road below does it.
    if (have == kNativeStateUnits && (want & ~TABULIX_UNIT_RAD) == (TABULIX_UNIT_KM | TABULIX_UNIT_DAY) &&
        target != 1000000001 && target != 1000000002) {
        // Rates per second become rates per day: 1 km/s is 86400 km/day. The radian bit was masked
        // out of the test because it has no bearing on a body's state.
        tabulix_stateType_mul_time(state, 86400.0);
        return 1;
    }
    if (target == 1000000001 || target == 1000000002) {
        const bool wantDay = (want & TABULIX_UNIT_DAY) != 0, wantSec = (want & TABULIX_UNIT_SEC) != 0;
        // Exactly one time unit must be asked for. Equal units have already returned above without
        // this check.
        if (!wantDay && !wantSec) {
            tabulix_fatalerror("Units must include TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
            return 0;
        }
        if (wantDay && wantSec) {
            tabulix_fatalerror("Units must include only one value : TABULIX_UNIT_DAY or TABULIX_UNIT_SEC \n");
            return 0;
        }
        // Only the value itself is scaled, 43200 s becoming 0.5 day; its first rate, time over
        // time, is the same number in either unit. When the wanted unit is the one at hand,
        // nothing changes.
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
    // The astronomical unit is fetched only when the distance unit really changes, so requests in
    // kilometres work with kernels that do not define it.
    if ((wantKm && (have & TABULIX_UNIT_AU)) || (wantAU && (have & TABULIX_UNIT_KM))) {
        const double AU = tabulix_spice_getAU(set);
        if (AU == 0.0) {
            tabulix_fatalerror("Astronomical unit is not available in the ephemeris file\n");
            return 0;
        }
        // AU is in kilometres, so going to kilometres multiplies and going to astronomical units
        // divides: with 149597870.7 km per AU, that many kilometres become 1.
        if (wantKm)
            tabulix_stateType_mul_scale(state, AU);
        else
            tabulix_stateType_div_scale(state, AU);
    }
    // The distance is settled by now; this last step converts the time unit, and its result is the
    // result of the whole conversion.
    return tabulix_unit_convert_quantities_time(state, have, want);
}

int tabulix_spice_compute_unit_spiceid(SPICEkernelset& set, double JD0, double time, int target, int centre,
                                       int unit, int order, double* PV)
{
    // Expects units without TABULIX_USE_NAIFID: the flag is not removed here, and with it set the
    // comparisons of units would no longer match.
    return tabulix_spice_compute_naifid(set, JD0, time, target, centre, unit, order, PV);
}

int tabulix_spice_compute_unit(SPICEkernelset& set, double JD0, double time, int target, int centre, int unit,
                               int order, double* PV)
{
    if (unit & TABULIX_USE_NAIFID)
        return tabulix_spice_compute_naifid(set, JD0, time, target, centre, unit & ~TABULIX_USE_NAIFID, order, PV);
    const int t = tabulix_spice_convertid_old2spiceid_id(set, target);
    if (t == -1) {
        tabulix_fatalerror("Target object %d is not supported or is not available in the file.\n", target);
        return 0;
    }
    // For 15 the converted code served only as a check that the orientation data exist. The old
    // number is passed on, since tabulix_spice_orient_unit finds the frame itself, and centre is
    // not used.
    if (target == 15)
        return tabulix_spice_orient_unit(set, JD0, time, 15, unit, order, PV);
    int c;
    // The time targets have one fixed centre, so the caller's centre is neither converted nor
    // checked.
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
    // Angles stay in radians throughout; only the time unit of the rates can be changed.
    if (!(want & TABULIX_UNIT_RAD)) {
        tabulix_fatalerror("Units for libration must be in radians\n");
        return 0;
    }
    return tabulix_unit_convert_quantities_time(state, have, want);
}

int tabulix_spice_orient_unit_spiceid(SPICEkernelset& set, double JD0, double time, int dataId, int unit, int order,
                                      const Matrix3& M, int noRotation, double* PV)
{
    stateType state;
    state.order = order;
    // Orientations live in the same link table as positions, as links from the class id to the
    // special centre kOrientationCentre.
    if (!tabulix_spice_tablelinkbody_compute(set, JD0, time, dataId, kOrientationCentre, state))
        return 0;
    // M turns the angles from the frame of the data into the frame asked for. With noRotation set,
    // M is not looked at.
    if (!noRotation && !tabulix_stateType_rotate_eulerangles(state, M))
        return 0;
    const int result = tabulix_spice_unit_convert_orient(state, kNativeAngleUnits, unit);
    // PV is filled even when the unit conversion was refused, so the caller must go by the result.
    tabulix_PV_set_stateType(PV, state);
    return result;
}

std::shared_ptr<const TxtPckRotation> tabulix_txtpck_rotation(SPICEkernelset& set, int body)
{
    std::uint64_t serial = 0;
    {
        // This shared lock ends with its block. The exclusive lock further down could not be taken
        // by a thread still holding it.
        const std::shared_lock lock(set.rotationsMutex);
        serial = set.textSerial;
        const auto kept = set.rotations.find(body);
        if (kept != set.rotations.end() && kept->second.serial == serial)
            return kept->second.rotation;
    }
    // Reads through the text tables directly, not through the set's own function, which would add
    // its report about constants without a numeric value.
    const ConstantLookup lookup = [&set](const char* name, double* values, int n) {
        return tabulix_spice_getconstant_vd(set.texts, name, values, n);
    };
    // Shared ownership lets a caller go on evaluating these constants even if the kept copy is
    // dropped or replaced meanwhile.
    auto rotation = std::make_shared<TxtPckRotation>();
    if (!tabulix_txtpck_orient_read(lookup, body, *rotation))
        return nullptr;
    const std::unique_lock lock(set.rotationsMutex);
    // Kept only when the constants did not change while they were read.
    if (set.textSerial == serial)
        set.rotations.insert_or_assign(body, SPICEkernelset::KeptRotation{serial, rotation});
    return rotation;
}

int tabulix_txtpck_orient_unit(SPICEkernelset& set, double JD0, double time, int body, int unit, int order,
                               double* PV)
{
    const std::shared_ptr<const TxtPckRotation> rotation = tabulix_txtpck_rotation(set, body);
    if (rotation == nullptr)
        return 0;
    stateType state;
    if (!tabulix_txtpck_orient_evaluate(*rotation, JD0, time, order, state))
        return 0;
    // These rates are per day, so a request for exactly days and radians needs no conversion,
    // while seconds do.
    const int result = tabulix_spice_unit_convert_orient(state, kTextAngleUnits, unit);
    tabulix_PV_set_stateType(PV, state);
    return result;
}

int tabulix_spice_orient_unit(SPICEkernelset& set, double JD0, double time, int target, int unit, int order,
                              double* PV)
{
    int body = target;
    // In the library's own numbering only 15, the Moon's libration, has an orientation; with the
    // NAIF flag, target is already the body's code.
    if (!(unit & TABULIX_USE_NAIFID)) {
        if (target != 15) {
            tabulix_fatalerror("Orientation for the target object %d is not supported.\n", target);
            return 0;
        }
        body = kMoon;
    }
    // The flag must go before the units are compared with those of the state, or equal units would
    // look different.
    unit &= ~TABULIX_USE_NAIFID;

    // The body's orientation frame, whose chain names the class id of its data.
    const txtfkframe* frame = orientationFrame(set, body);
    // The identity matrix with noRotation set serves bodies without a named frame, whose data are
    // used as they are under the body's own code.
    Matrix3 M = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    int noRotation = 1;
    bool hasData = false;
    int dataId = body;
    if (frame != nullptr) {
        int classId = 0;
        bool endsInJ2000 = false;
        const int found =
            tabulix_spice_computeframe_matrix(set.frames, frame->id, frame, body, M, noRotation, classId, endsInJ2000);
        if (found == 0)
            return 0;  // a broken frame chain, reported
        // A sound chain may still end without binary data; such a body goes to the text constants
        // below.
        hasData = found == 1;
        dataId = classId;
    } else {
        // Without a frame, the link table itself tells whether a binary PCK segment covers the
        // body. An empty list counts as none.
        const LinkList* list = tabulix_spice_tablelinkbody_locatelinktime(set.table, body, kOrientationCentre);
        hasData = list != nullptr && !list->empty();
    }
    if (!hasData)
        return tabulix_txtpck_orient_unit(set, JD0, time, body, unit, order, PV);
    return tabulix_spice_orient_unit_spiceid(set, JD0, time, dataId, unit, order, M, noRotation, PV);
}

// The date parameters are unnamed because the matrix found here does not depend on the date.
int tabulix_spice_findframe_matrix(SPICEkernelset& set, int frame, double, double, Matrix3& M)
{
    return tabulix_spice_findframe_matrix(set.frames, frame, M);
}

int tabulix_spice_getconstant_vd(SPICEkernelset& set, const char* name, double* values, int n)
{
    double slot = 0.0;
    // With n of 0 or less, only the count is wanted: values is not touched, and a local slot is
    // passed in its place.
    const int count = n > 0 ? tabulix_spice_getconstant_vd(set.texts, name, values, n)
                            : tabulix_spice_getconstant_vd(set.texts, name, &slot, 0);
    // A count of 0 can mean an absent constant, one holding only text, or one with values that are
    // not numbers. Only the last is reported here, and once, however many such values it has.
    if (count == 0)
        if (const TxtPckEntry* entry = tabulix_spice_getptrconstant(set.texts, name))
            for (const TxtPckValue& value : entry->values)
                if (!value.isText()) {
                    // Values such as dates are not numbers, and are not read as 0.
                    tabulix_fatalerror("The constant '%s' has no numeric value.\n", name);
                    break;
                }
    return count;
}

int tabulix_spice_getconstant_vs(SPICEkernelset& set, const char* name, char (*slots)[kTextSlotSize], int n)
{
    // A negative n is passed on as 0.
    return tabulix_spice_getconstant_vs(set.texts, name, slots, n > 0 ? n : 0);
}

int tabulix_spice_getconstantcount(SPICEkernelset& set)
{
    return tabulix_spice_getconstantcount(set.texts);
}

int tabulix_spice_getconstantindex(SPICEkernelset& set, int index, char* name, double* value)
{
    // The reader is told that name has room for 33 characters, so the caller must provide a buffer
    // of at least that size.
    return tabulix_spice_getconstantindex(set.texts, index, name, kConstantNameSize, value);
}

int tabulix_spice_getpositionrecordcount(const SPICEkernelset& set)
{
    int count = 0;
    // Gives the upper end of the indices tabulix_spice_getpositionrecordindex accepts, which run
    // from 1 to this count.
    forEachRecord(set, kKernelSPK, [&](const SPKSegment&) { ++count; });
    return count;
}

int tabulix_spice_getpositionrecordindex(const SPICEkernelset& set, int index, int* target, int* centre,
                                         double* first, double* last, int* frame, int* segtype)
{
    const SPKSegment* s = recordAt(set, kKernelSPK, index);
    if (s == nullptr)
        return 0;
    // Each output may be null if the caller does not need it. With an index out of range none of
    // them is written.
    if (target) *target = s->target;
    if (centre) *centre = s->centre;
    if (first) *first = recordJulianDate(s->begin);
    if (last) *last = recordJulianDate(s->end);
    if (frame) *frame = s->frame;
    if (segtype) *segtype = s->type;
    return 1;
}

int tabulix_spice_getorientrecordcount(const SPICEkernelset& set)
{
    int count = 0;
    forEachRecord(set, kKernelBinaryPCK, [&](const SPKSegment&) { ++count; });
    return count;
}

int tabulix_spice_getorientrecordindex(const SPICEkernelset& set, int index, int* target, double* first,
                                       double* last, int* frame, int* segtype)
{
    const SPKSegment* s = recordAt(set, kKernelBinaryPCK, index);
    if (s == nullptr)
        return 0;
    // Orientation records follow the same rules, but there is no output for a centre.
    if (target) *target = s->target;
    if (first) *first = recordJulianDate(s->begin);
    if (last) *last = recordJulianDate(s->end);
    if (frame) *frame = s->frame;
    if (segtype) *segtype = s->type;
    return 1;
}

int tabulix_spice_gettimescale(const SPICEkernelset& set)
{
    // Judged over the SPK and binary PCK segments together, not over the position records alone.
    return tabulix_spice_records_timescale(allRecords(set));
}

int tabulix_spice_gettimespan(const SPICEkernelset& set, double* first, double* last, int* continuous)
{
    // Starts from an empty span, with the last date before the first. The outputs are written
    // whatever the result, so the caller must check it before using them.
    double f = 0.0, l = -1.0;
    int c = -1;
    const int result = tabulix_spice_records_timespan(allRecords(set), f, l, c);
    if (first) *first = f;
    if (last) *last = l;
    if (continuous) *continuous = c;
    return result;
}

int tabulix_spice_getfileversion(const SPICEkernelset& set, char* text)
{
    return tabulix_spice_getfileversion(set.texts, text);
}

} // namespace tabulix_impl
