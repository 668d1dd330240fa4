// The public functions of the library: opening (recognition of the file kinds by their
// first bytes), dispatch by the handle's kind, the constants answered by the interface
// itself, and the guard that keeps every C++ exception inside the library.
#include "tabulix.h"

#include "errorreport.h"
#include "handle.h"
#include "metakernel.h"
#include "spice.h"
#include "statetype.h"
#include "veskar.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace tabulix_impl;

namespace {

// A file shorter than this can still be a SPICE kernel, but openOne refuses it as VESKAR/DE data.
constexpr std::size_t kKindProbeSize = 18496;  // bytes read to recognise a file
// Must equal the 1024 of the public text arrays, because whole slots are filled and copied with
// this size.
constexpr int kTextSlot = 1024;

// Reports the exception being handled, which escaped function.
void reportEscaped(const char* function) noexcept
{
    // Rethrows the current exception to sort it by type, so this may only be called from inside a
    // catch block; with no exception active, throw would end the program.
    try {
        throw;
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Not enough memory in %s\n", function);
    } catch (...) {
        tabulix_fatalerror("Internal error in %s\n", function);
    }
}

// Runs body and turns any escaping exception into a reported failure.
template <typename Result, typename Body>
Result guarded(const char* function, Result failure, Body&& body) noexcept
{
    // The callers of the public functions may be C code, which cannot receive an exception, so the
    // caller gets failure instead. Result is deduced from that argument, and the body's return
    // value must convert to it.
    try {
        return body();
    } catch (...) {
        reportEscaped(function);
    }
    return failure;
}

// The VESKAR/DE data of a handle, or null after reporting an unknown kind.
VeskarData* veskarOf(t_tabulixbin* handle, const char* function)
{
    // A null handle, one still at kind 0 and a kernel set all end in the report, so callers return
    // their failure value without reporting again.
    if (handle != nullptr && handle->kind == 1)
        return &handle->veskar;
    tabulix_fatalerror("Unknown ephemeris type in %s\n", function);
    return nullptr;
}

void reportHandleAllocation()
{
    // Uses a fixed ENOMEM, since a failed nothrow new is not required to set errno.
    tabulix_fatalerror("Can't allocate memory for t_tabulixbin\nSystem error : '%s'\n", std::strerror(ENOMEM));
}

// The length is tested first, so memcmp does not read past the bytes available.
bool startsWith(const unsigned char* bytes, std::size_t available, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return available >= length && std::memcmp(bytes, prefix, length) == 0;
}

// The kinds of file told apart by their first bytes.
enum class FileKind { veskar, oldSpice, spk, binaryPck, textKernel, frameKernel, metaKernel };

// The default kind doubles as the answer for anything not recognised: such a file goes to the
// VESKAR/DE reader, which decides whether it is valid.
struct Recognition {
    FileKind kind = FileKind::veskar;
    std::string header;  // identification word of a text kernel ("" for none)
};

// Serves both to skip the blank lines before an identification word and to find where that word
// ends.
bool isBlankByte(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// DAF kernels by their identification word; text kernels by "KPL/<kind>" after blank
// lines, or, without identification word, by a data section in a text without NUL.
Recognition recognise(const unsigned char* probe, std::size_t available)
{
    Recognition r;
    // The DAF words must stand at the very first byte; only the "KPL/" word may follow blanks.
    // Each of these three words is seven characters long, the same length openOne insists on for a
    // short file.
    if (startsWith(probe, available, "NAIF/DA")) {
        r.kind = FileKind::oldSpice;
        return r;
    }
    if (startsWith(probe, available, "DAF/SPK")) {
        r.kind = FileKind::spk;
        return r;
    }
    if (startsWith(probe, available, "DAF/PCK")) {
        r.kind = FileKind::binaryPck;
        return r;
    }
    std::size_t i = 0;
    while (i < available && isBlankByte(probe[i]))
        ++i;
    if (startsWith(probe + i, available - i, "KPL/")) {
        // The word runs to the next blank or to the end of the probe, so "KPL/FK" followed by a
        // newline gives the header "KPL/FK".
        std::size_t j = i;
        while (j < available && !isBlankByte(probe[j]))
            ++j;
        r.header.assign(reinterpret_cast<const char*>(probe + i), j - i);
        // FK and MK must match the whole word, while PCK matches as a prefix and is cut back to
        // "KPL/PCK". Another word, such as "KPL/LSK", is kept as the header of a plain text
        // kernel.
        if (r.header == "KPL/FK")
            r.kind = FileKind::frameKernel;
        else if (r.header == "KPL/MK")
            r.kind = FileKind::metaKernel;
        else if (startsWith(probe + i, available - i, "KPL/PCK"))
            r.kind = FileKind::textKernel, r.header = "KPL/PCK";
        else
            r.kind = FileKind::textKernel;
        return r;
    }
    // Only the probed bytes are searched. The size less one drops the terminating NUL, leaving the
    // ten characters of the marker; a NUL among the bytes rules out text, and header stays empty.
    static constexpr char kBegin[] = "\\begindata";
    if (std::memchr(probe, 0, available) == nullptr &&
        memmem(probe, available, kBegin, sizeof kBegin - 1) != nullptr)
        r.kind = FileKind::textKernel;
    return r;
}

// Declared ahead because openOne and openMetaKernel call each other.
int openOne(t_tabulixbin* handle, const char* path, bool firstFile, bool insideMetaKernel);

// Opens the kernels that a meta-kernel names into the handle's set, where the
// meta-kernel stands in the list; a meta-kernel met again while it is being opened
// (one that lists itself, or a cycle of them) is refused.
int openMetaKernel(t_tabulixbin* handle, std::FILE* file, const char* path)
{
    // Returns 1 when every listed kernel was opened, 0 after a failure. The file is closed here
    // only on a refusal; otherwise it is handed to tabulix_txtpck_load and not touched again.
    SPICEkernelset& set = handle->spice;
    char resolved[PATH_MAX];
    // The resolved path makes two spellings of one file compare equal, such as a relative path and
    // a symbolic link. If it cannot be resolved, the path is compared as written.
    const std::string identity = realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
    // The list holds the chain being opened, not every meta-kernel seen: if A lists B and B lists
    // A, the second A is found here, but one list may name B twice in a row.
    for (const std::string& open : set.metaKernels)
        if (open == identity) {
            std::fclose(file);
            tabulix_fatalerror("The meta-kernel '%s' lists itself, or a meta-kernel that lists it.\n", path);
            return 0;
        }
    TxtPckTable table;
    if (!tabulix_txtpck_load(file, path, "KPL/MK", table))
        return 0;
    std::vector<std::string> names;
    if (!tabulix_txtmk_filenames(table, names))
        return 0;
    // Pushed before the listed files are opened, so that a nested meta-kernel sees it, and popped
    // on both returns below.
    set.metaKernels.push_back(identity);
    // The two flags say that the file is not first and comes from a meta-kernel, which makes
    // openOne refuse a VESKAR/DE file. Kernels added before a failure stay in the set until the
    // handle is closed.
    for (const std::string& name : names)
        if (!openOne(handle, name.c_str(), false, true)) {
            set.metaKernels.pop_back();
            return 0;
        }
    set.metaKernels.pop_back();
    return 1;
}

// Opens one file of the list into the handle; 0 after a report.
int openOne(t_tabulixbin* handle, const char* path, bool firstFile, bool insideMetaKernel)
{
    // The file belongs to this function until it is passed to a reader, so each earlier failure
    // has to close it.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        tabulix_fatalerror("Unable to open ephemeris file: '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return 0;
    }
    // Records are read whole at positioned offsets: stdio's buffer would only add a copy.
    std::setvbuf(file, nullptr, _IONBF, 0);
    // The fallback below reads seven bytes into the same buffer and counts on it being larger than
    // that.
    static_assert(kKindProbeSize > 7);
    unsigned char* probe = new (std::nothrow) unsigned char[kKindProbeSize];
    if (probe == nullptr) {
        std::fclose(file);
        reportHandleAllocation();
        return 0;
    }
    // Cleared so that a file that is merely too short, which sets no errno, can be told from a
    // system error and reported as EIO.
    errno = 0;
    std::size_t available = std::fread(probe, 1, kKindProbeSize, file);
    const bool full = available == kKindProbeSize;
    if (!full) {
        // A short file is read again from the start to prove that it has at least seven bytes. For
        // a 500-byte kernel the first read gives 500 and the second 7; the buffer still holds all
        // 500 bytes, so the first count is restored for recognition.
        const std::size_t probed = available;
        std::rewind(file);
        available = std::fread(probe, 1, 7, file);
        if (available != 7) {
            if (errno == 0)
                errno = EIO;
            tabulix_fatalerror("Can't read header block from the ephemeris file '%s'\nSystem error : '%s'\n", path,
                               tabulix_strerror_errno().text);
            delete[] probe;
            std::fclose(file);
            return 0;
        }
        available = probed;
    }
    const Recognition recognition = recognise(probe, available);
    // The recognition holds its own copy of the header word, so the probe can go before any of the
    // branches below.
    delete[] probe;

    if (recognition.kind == FileKind::oldSpice) {
        std::fclose(file);
        tabulix_fatalerror("Unsupported old SPICE kernel (NAIF/DAF).\n");
        return 0;
    }
    if (recognition.kind != FileKind::veskar) {
        // One handle cannot mix the two families. This catches a kernel after a VESKAR/DE file;
        // the opposite order is caught by the firstFile test further down.
        if (handle->kind == 1) {
            std::fclose(file);
            tabulix_fatalerror("Can't open SPICE kernel and VESKAR/original DE files at the same time.\n");
            return 0;
        }
        // Set before any kernel is read, so that closeHandle releases the kernel set even if this
        // first file fails.
        handle->kind = 2;
        if (recognition.kind == FileKind::metaKernel)
            return openMetaKernel(handle, file, path);
        // The record is created inside the set before its file is read, so after a failed read it
        // is left to closeHandle.
        SPICEkernel* kernel = tabulix_spice_addfile(handle->spice);
        if (kernel == nullptr) {
            std::fclose(file);
            return 0;
        }
        // The readers close the file when they fail.
        if (recognition.kind == FileKind::textKernel || recognition.kind == FileKind::frameKernel)
            return tabulix_spice_addtextkernel(handle->spice, *kernel, file, path, recognition.header.c_str(),
                                               recognition.kind == FileKind::frameKernel);
        const bool spk = recognition.kind == FileKind::spk;
        const int opened = spk ? tabulix_spk_open(file, path, kernel->daf) : tabulix_binpck_open(file, path, kernel->daf);
        if (!opened)
            return 0;
        // The kind is recorded only once the reader has succeeded, and before the kernel is handed
        // on to be linked.
        kernel->kind = spk ? kKernelSPK : kKernelBinaryPCK;
        return tabulix_spice_tablelinkbody_addfile(handle->spice, *kernel);
    }
    // Nothing was recognised, so the file must be VESKAR/DE data, and that needs the full probe.
    // EIO is set after fclose because fclose may change errno.
    if (!full) {
        std::fclose(file);
        errno = EIO;
        tabulix_fatalerror("Can't read header block from the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return 0;
    }
    // Tested before firstFile, which is also false for files of a meta-kernel, so that the report
    // speaks of mixed kinds and not of several DE files.
    if (insideMetaKernel) {
        std::fclose(file);
        tabulix_fatalerror("Can't open SPICE kernel and VESKAR/original DE files at the same time.\n");
        return 0;
    }
    if (!firstFile) {
        std::fclose(file);
        tabulix_fatalerror("Can't open multiple VESKAR/original DE files at the same time.\n");
        return 0;
    }
    // The reader closes the file when it fails.
    if (!tabulix_veskar_open(file, path, handle->veskar))
        return 0;
    // Set only after success: a failed reader leaves kind at 0, and closeHandle then just deletes
    // the handle.
    handle->kind = 1;
    return 1;
}

// Accepts null. The kind decides which data is released; at kind 0 neither reader has anything to
// close.
void closeHandle(t_tabulixbin* handle)
{
    if (handle == nullptr)
        return;
    if (handle->kind == 1)
        tabulix_veskar_close(handle->veskar);
    else if (handle->kind == 2)
        tabulix_spice_close(handle->spice);
    delete handle;
}

// "AU" and "EMRAT" come from the header for every kind of data.
bool headerConstant(const VeskarData& data, const char* name, double& value)
{
    // True means that the name is answered here, even if the value is 0; the caller takes 0 as a
    // constant that is not there.
    if (std::strcmp(name, "AU") == 0) {
        value = data.AU;
        return true;
    }
    if (std::strcmp(name, "EMRAT") == 0) {
        value = data.EMRAT;
        return true;
    }
    return false;
}

// "AU" and "EMRAT" of a kernel set: derived from its text kernels and cached.
bool spiceHeaderConstant(SPICEkernelset& set, const char* name, double& value)
{
    // As in headerConstant, true only says that the name was recognised, and a value of 0 stands
    // for not found. The set is not const because the derived values are cached in it.
    if (std::strcmp(name, "AU") == 0) {
        value = tabulix_spice_getAU(set);
        return true;
    }
    if (std::strcmp(name, "EMRAT") == 0) {
        value = tabulix_spice_getEMRAT(set);
        return true;
    }
    return false;
}

// The date is checked first, and the order only if the date passes.
int checkQuery(double JD0, double time, int order)
{
    return checkFiniteDate(JD0, time) && checkOrder(order);
}

// checkQuery's answer for a valid query, inline; the checks with their reports run
// only when this fails.
inline bool plainQuery(double JD0, double time, int order)
{
    // The sum is tested too, since two finite dates can overflow to infinity. The cast folds both
    // ends of the range into one comparison: orders 0 to 3 pass, while -1 becomes a huge unsigned
    // number and fails.
    return std::isfinite(JD0) && std::isfinite(time) && std::isfinite(JD0 + time) &&
           static_cast<unsigned>(order) <= 3u;
}

// The state of a kernel set's query (tabulix_compute_order for a SPICE handle).
inline int spiceComputeOrder(SPICEkernelset& set, double JD0, double time, int target, int centre, int unit,
                             int order, double* PV)
{
    // A query that fails the quick test goes through checkQuery, which has the final word and
    // makes the report.
    if (!plainQuery(JD0, time, order) && !checkQuery(JD0, time, order))
        return 0;
    // The flag selects the routine and is cleared before the call, so only the unit bits are
    // passed on.
    return unit & TABULIX_USE_NAIFID
               ? tabulix_spice_compute_naifid(set, JD0, time, target, centre, unit & ~TABULIX_USE_NAIFID, order, PV)
               : tabulix_spice_compute_unit(set, JD0, time, target, centre, unit, order, PV);
}

} // namespace

extern "C" {

t_tabulixbin* tabulix_open(const char* filename)
{
    // The address of the parameter serves as an array of one name.
    return tabulix_open_array(1, &filename);
}

t_tabulixbin* tabulix_open_array(int n, const char* const* filenames)
{
    return tabulix_open_array2(n, filenames);
}

t_tabulixbin* tabulix_open_array2(int n, const char* const* filenames)
{
    // The result type is spelled out because a bare nullptr would be deduced as std::nullptr_t.
    return guarded<t_tabulixbin*>("tabulix_open_array2", nullptr, [&]() -> t_tabulixbin* {
        // An empty or null list returns null without a report.
        if (n <= 0 || filenames == nullptr)
            return nullptr;
        t_tabulixbin* handle = new (std::nothrow) t_tabulixbin;
        if (handle == nullptr) {
            reportHandleAllocation();
            return nullptr;
        }
        for (int i = 0; i < n; ++i) {
            // A null name becomes an empty path, which fails to open and is reported like any
            // other file.
            const char* path = filenames[i] != nullptr ? filenames[i] : "";
            // A file that fails gives up the whole handle, including the files opened before it.
            if (!openOne(handle, path, i == 0, false)) {
                closeHandle(handle);
                return nullptr;
            }
        }
        // The links are built once, after the last file, because they depend on the complete set
        // of kernels.
        if (handle->kind == 2 && !tabulix_spice_tablelinkbody_createinitiallink(handle->spice)) {
            closeHandle(handle);
            return nullptr;
        }
        return handle;
    });
}

int tabulix_prefetch(t_tabulixbin* handle)
{
    return guarded("tabulix_prefetch", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_prefetch(handle->spice);
        if (handle == nullptr || handle->kind != 1)
            return 0;
        return tabulix_veskar_prefetch(handle->veskar);
    });
}

int tabulix_isthreadsafe(t_tabulixbin* handle)
{
    // For VESKAR/DE data the answer is whether the reader is prefetched. A null or unopened handle
    // gives 0 without a report.
    if (handle != nullptr && handle->kind == 2)
        return tabulix_spice_isthreadsafe(handle->spice);
    if (handle == nullptr || handle->kind != 1)
        return 0;
    return handle->veskar.reader.prefetched ? 1 : 0;
}

void tabulix_close(t_tabulixbin* handle)
{
    // closeHandle returns nothing, so the body returns a 0 only to give guarded a result.
    guarded("tabulix_close", 0, [&]() {
        closeHandle(handle);
        return 0;
    });
}

int tabulix_compute(t_tabulixbin* handle, double JD0, double time, int target, int centre, double* PV)
{
    // Targets 16 and 17 are asked for in seconds alone, the others in AU, days and radians. The
    // unit constants are separate bits, so adding them combines them.
    const int unit = (target == 16 || target == 17) ? TABULIX_UNIT_SEC
                                                    : TABULIX_UNIT_AU + TABULIX_UNIT_DAY + TABULIX_UNIT_RAD;
    return tabulix_compute_order(handle, JD0, time, target, centre, unit, 1, PV);
}

int tabulix_compute_unit(t_tabulixbin* handle, double JD0, double time, int target, int centre, int unit,
                         double* PV)
{
    return tabulix_compute_order(handle, JD0, time, target, centre, unit, 1, PV);
}

int tabulix_compute_order(t_tabulixbin* handle, double JD0, double time, int target, int centre, int unit,
                          int order, double* PV)
{
    // The guard written out (not through guarded), so that the kernel sets' road is
    // inlined here with its arguments in registers.
    try {
        // Kernel sets are tested first; a null handle or kind 0 falls through to veskarOf, which
        // reports it.
        if (handle != nullptr && handle->kind == 2)
            return spiceComputeOrder(handle->spice, JD0, time, target, centre, unit, order, PV);
        VeskarData* data = veskarOf(handle, "tabulix_compute_order");
        if (data == nullptr || !checkQuery(JD0, time, order))
            return 0;
        return tabulix_veskar_compute_unit(*data, JD0, time, target, centre, unit, order, PV);
    } catch (...) {
        reportEscaped("tabulix_compute_order");
    }
    return 0;
}

int tabulix_orient_unit(t_tabulixbin* handle, double JD0, double time, int target, int unit, double* PV)
{
    return tabulix_orient_order(handle, JD0, time, target, unit, 1, PV);
}

int tabulix_orient_order(t_tabulixbin* handle, double JD0, double time, int target, int unit, int order,
                         double* PV)
{
    return guarded("tabulix_orient_order", 0, [&]() {
        // The query is checked before the kernel routine runs, and an invalid one gives 0.
        if (handle != nullptr && handle->kind == 2)
            return checkQuery(JD0, time, order)
                       ? tabulix_spice_orient_unit(handle->spice, JD0, time, target, unit, order, PV)
                       : 0;
        VeskarData* data = veskarOf(handle, "tabulix_orient_order");
        if (data == nullptr || !checkQuery(JD0, time, order))
            return 0;
        return tabulix_veskar_orient_unit(*data, JD0, time, target, unit, order, PV);
    });
}

int tabulix_rotangmom_unit(t_tabulixbin* handle, double JD0, double time, int target, int unit, double* PV)
{
    return tabulix_rotangmom_order(handle, JD0, time, target, unit, 1, PV);
}

int tabulix_rotangmom_order(t_tabulixbin* handle, double JD0, double time, int target, int unit, int order,
                            double* PV)
{
    return guarded("tabulix_rotangmom_order", 0, [&]() {
        // Refused before the date and order are looked at, so the report is about the missing data
        // even when the query is also invalid.
        if (handle != nullptr && handle->kind == 2) {
            tabulix_fatalerror("Rotational angular momentum (G/(mR^2)) is not available in this ephemeris file\n");
            return 0;
        }
        VeskarData* data = veskarOf(handle, "tabulix_rotangmom_order");
        if (data == nullptr || !checkQuery(JD0, time, order))
            return 0;
        return tabulix_veskar_rotangmom_unit(*data, JD0, time, target, unit, order, PV);
    });
}

int tabulix_getmaxsupportedorder(int segtype)
{
    // Needs no handle. Type 13 gives 3 and type 21 gives 1; an unlisted type such as 4 gives -1,
    // because 0 is itself a valid order.
    switch (segtype) {
    case 0: case 2: case 3: case 8: case 9: case 12: case 13: case 14: case 18: case 19: case 20:
    case 102: case 103: case 120:
        return 3;
    case 1: case 5: case 17: case 21:
        return 1;
    default:
        return -1;
    }
}

int tabulix_getconstantvd(t_tabulixbin* handle, const char* name, double* values, int n)
{
    return guarded("tabulix_getconstantvd", 0, [&]() {
        if (handle != nullptr && handle->kind == 2 && name != nullptr) {
            double value = 0.0;
            if (spiceHeaderConstant(handle->spice, name, value)) {
                // A value of 0 counts as not found and leaves the caller's array alone. With n at
                // 0 nothing is written, but the return value still tells whether the constant
                // exists.
                if (value != 0.0 && n > 0)
                    values[0] = value;
                return value != 0.0 ? 1 : 0;
            }
            return tabulix_spice_getconstant_vd(handle->spice, name, values, n);
        }
        VeskarData* data = veskarOf(handle, "tabulix_getconstantvd");
        if (data == nullptr || name == nullptr)
            return 0;
        double value = 0.0;
        int count;
        if (headerConstant(*data, name, value))
            count = value != 0.0 ? 1 : 0;
        else
            count = tabulix_veskar_getconstant(*data, name, &value);
        // The constant is fetched into a local first, so the caller's array changes only when it
        // was found and there is room for it.
        if (count > 0 && n > 0)
            values[0] = value;
        return count;
    });
}

int tabulix_getconstant(t_tabulixbin* handle, const char* name, double* value)
{
    return tabulix_getconstantvd(handle, name, value, 1);
}

int tabulix_getconstantsd(t_tabulixbin* handle, const char* name, double* value)
{
    return tabulix_getconstantvd(handle, name, value, 1);
}

int tabulix_getconstantvs(t_tabulixbin* handle, const char* name, char (*texts)[1024], int n)
{
    return guarded("tabulix_getconstantvs", 0, [&]() {
        double value = 0.0;
        // Names other than AU and EMRAT are looked up as texts in a kernel set. Those two, and all
        // constants of VESKAR/DE data, are fetched as numbers below and formatted.
        if (handle != nullptr && handle->kind == 2 && name != nullptr &&
            !spiceHeaderConstant(handle->spice, name, value))
            return tabulix_spice_getconstant_vs(handle->spice, name, texts, n);
        const int count = tabulix_getconstantvd(handle, name, &value, 1);
        if (count > 0 && n > 0) {
            // The slot is blanked first, so the bytes after the terminating NUL are spaces. The
            // number takes 23 characters: 1.0 has 22 and gets a leading blank, which a minus sign
            // would fill.
            std::memset(texts[0], ' ', kTextSlot);
            std::snprintf(texts[0], kTextSlot, "%23.16E", value);
        }
        return count;
    });
}

int tabulix_getconstantss(t_tabulixbin* handle, const char* name, char* text)
{
    return guarded("tabulix_getconstantss", 0, [&]() {
        // Works on a local slot so that text stays unchanged when nothing is found. On success all
        // 1024 bytes are copied, so the caller's buffer must be that large; only the first text is
        // returned even if count is higher.
        char slot[1][1024];
        std::memset(slot[0], ' ', kTextSlot);
        const int count = tabulix_getconstantvs(handle, name, slot, 1);
        if (count > 0)
            std::memcpy(text, slot[0], kTextSlot);
        return count;
    });
}

int tabulix_getconstantcount(t_tabulixbin* handle)
{
    return guarded("tabulix_getconstantcount", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getconstantcount(handle->spice);
        VeskarData* data = veskarOf(handle, "tabulix_getconstantcount");
        // An unusable handle gives 0, the same as an empty list; only the report tells them apart.
        return data == nullptr ? 0 : tabulix_veskar_getconstantcount(*data);
    });
}

int tabulix_getconstantindex(t_tabulixbin* handle, int index, char* name, double* value)
{
    return guarded("tabulix_getconstantindex", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getconstantindex(handle->spice, index, name, value);
        VeskarData* data = veskarOf(handle, "tabulix_getconstantindex");
        return data == nullptr ? 0 : tabulix_veskar_getconstantindex(*data, index, name, value);
    });
}

int tabulix_getpositionrecordcount(t_tabulixbin* handle)
{
    return guarded("tabulix_getpositionrecordcount", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getpositionrecordcount(handle->spice);
        VeskarData* data = veskarOf(handle, "tabulix_getpositionrecordcount");
        return data == nullptr ? 0 : tabulix_veskar_getpositionrecordcount(*data);
    });
}

int tabulix_getpositionrecordindex2(t_tabulixbin* handle, int index, int* target, int* centre,
                                    double* firsttime, double* lasttime, int* frame, int* segtype)
{
    return guarded("tabulix_getpositionrecordindex2", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getpositionrecordindex(handle->spice, index, target, centre, firsttime, lasttime, frame, segtype);
        VeskarData* data = veskarOf(handle, "tabulix_getpositionrecordindex2");
        return data == nullptr ? 0
                               : tabulix_veskar_getpositionrecordindex(*data, index, target, centre, firsttime,
                                                                       lasttime, frame, segtype);
    });
}

int tabulix_getpositionrecordindex(t_tabulixbin* handle, int index, int* target, int* centre, double* firsttime,
                                   double* lasttime, int* frame)
{
    return guarded("tabulix_getpositionrecordindex", 0, [&]() {
        // Uses the same reader as tabulix_getpositionrecordindex2, with null for the segment type
        // this form does not return.
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getpositionrecordindex(handle->spice, index, target, centre, firsttime, lasttime, frame, nullptr);
        VeskarData* data = veskarOf(handle, "tabulix_getpositionrecordindex");
        return data == nullptr ? 0
                               : tabulix_veskar_getpositionrecordindex(*data, index, target, centre, firsttime,
                                                                       lasttime, frame, nullptr);
    });
}

int tabulix_getorientrecordcount(t_tabulixbin* handle)
{
    return guarded("tabulix_getorientrecordcount", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getorientrecordcount(handle->spice);
        VeskarData* data = veskarOf(handle, "tabulix_getorientrecordcount");
        return data == nullptr ? 0 : tabulix_veskar_getorientrecordcount(*data);
    });
}

int tabulix_getorientrecordindex2(t_tabulixbin* handle, int index, int* target, double* firsttime,
                                  double* lasttime, int* frame, int* segtype)
{
    return guarded("tabulix_getorientrecordindex2", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getorientrecordindex(handle->spice, index, target, firsttime, lasttime, frame, segtype);
        VeskarData* data = veskarOf(handle, "tabulix_getorientrecordindex2");
        return data == nullptr
                   ? 0
                   : tabulix_veskar_getorientrecordindex(*data, index, target, firsttime, lasttime, frame, segtype);
    });
}

int tabulix_getorientrecordindex(t_tabulixbin* handle, int index, int* target, double* firsttime,
                                 double* lasttime, int* frame)
{
    return guarded("tabulix_getorientrecordindex", 0, [&]() {
        // The segment type is again passed as null, as this form has no place for it.
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_getorientrecordindex(handle->spice, index, target, firsttime, lasttime, frame, nullptr);
        VeskarData* data = veskarOf(handle, "tabulix_getorientrecordindex");
        return data == nullptr
                   ? 0
                   : tabulix_veskar_getorientrecordindex(*data, index, target, firsttime, lasttime, frame, nullptr);
    });
}

int tabulix_gettimescale(t_tabulixbin* handle)
{
    return guarded("tabulix_gettimescale", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_gettimescale(handle->spice);
        VeskarData* data = veskarOf(handle, "tabulix_gettimescale");
        return data == nullptr ? 0 : tabulix_veskar_gettimescale(*data);
    });
}

int tabulix_gettimespan(t_tabulixbin* handle, double* firsttime, double* lasttime, int* continuous)
{
    return guarded("tabulix_gettimespan", 0, [&]() {
        if (handle != nullptr && handle->kind == 2)
            return tabulix_spice_gettimespan(handle->spice, firsttime, lasttime, continuous);
        VeskarData* data = veskarOf(handle, "tabulix_gettimespan");
        return data == nullptr ? 0 : tabulix_veskar_gettimespan(*data, firsttime, lasttime, continuous);
    });
}

int tabulix_getfileversion(t_tabulixbin* handle, char* text)
{
    return guarded("tabulix_getfileversion", 0, [&]() {
        // Emptied before the handle is examined, so an unusable handle also leaves a valid empty
        // string; text must therefore not be null.
        text[0] = '\0';
        if (handle != nullptr && handle->kind == 2) {
            const int result = tabulix_spice_getfileversion(handle->spice, text);
            // Emptied again because the call was given the caller's buffer and may have written to
            // it before failing.
            if (result == 0)
                text[0] = '\0';
            return result;
        }
        VeskarData* data = veskarOf(handle, "tabulix_getfileversion");
        if (data == nullptr)
            return 0;
        const int result = tabulix_veskar_getfileversion(*data, text);
        if (result == 0)
            text[0] = '\0';
        return result;
    });
}

int tabulix_seterrorhandler(int type, tabulix_errorhandler function)
{
    // Takes no handle, so a handler can be installed before the first file is opened and catch the
    // reports of opening.
    setErrorHandler(type, function);
    return 1;
}

const char* tabulix_getlasterror(void)
{
    // Also needs no handle, so the message can be fetched after a failed open has returned null.
    return lastErrorMessage();
}

} // extern "C"
