// libFuzzer target: opens a mutated VESKAR/DE file, SPK / binary PCK kernel or text
// kernel and queries it (states of every order, orientations, angular momentum, asteroids,
// constants, records; every segment of a kernel over its span, through the interface
// and one by one), from the file and after prefetch. Built and run by
// scripts/fuzz-tabulix.sh.
#include "daf.h"
#include "tabulix.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Error handler that drops its message. The entry point installs it on each input, so the messages
// the library reports for malformed files do not flood the run's output.
void ignoreMessage(const char*) {}

// One in-memory file reused by every input.
const char* inputPath()
{
    // An empty string doubles as the "not created yet" mark. When memfd_create fails the path
    // stays empty, so the next call tries again.
    static char path[64] = "";
    if (path[0] == '\0') {
        // The descriptor is deliberately left open: the path built from it names the file only
        // while this descriptor exists in the process.
        const int fd = memfd_create("tabulix-fuzz", 0);
        if (fd < 0)
            return nullptr;
        std::snprintf(path, sizeof(path), "/proc/self/fd/%d", fd);
    }
    return path;
}

// Recovers the descriptor by parsing the number out of the path, so writer and readers share one
// file without a second variable. It stays -1 while no file could be created.
int inputFd()
{
    static int fd = -1;
    if (fd < 0) {
        const char* path = inputPath();
        if (path != nullptr)
            std::sscanf(path, "/proc/self/fd/%d", &fd);
    }
    return fd;
}

// Computed values are ignored; the calls themselves are the test. Everything depends only on the
// arguments, so a saved input replays the same calls.
void query(t_tabulixbin* h, double first, double last, std::uint32_t salt)
{
    const double span = last - first;
    // Both ends, points inside, one day outside either end, and one date chosen by the salt: salt
    // 1234 gives 234 thousandths, that is first + 0.234 * span.
    const double dates[] = {first, last, first + 0.5 * span, first + 0.37 * span, first + 0.999 * span, first - 1.0,
                            last + 1.0, first + (salt % 1000) * 0.001 * span};
    const int pairs[][2] = {{10, 3}, {3, 10}, {3, 12}, {1, 12}, {4, 11}, {13, 0}, {14, 0}, {15, 0},
                            {16, 0}, {17, 0}, {2000001, 12}, {2000004, 11}, {12, 0}, {9, 3}};
    double PV[12];
    for (const double date : dates) {
        // Skips NaN, the one value unequal to itself. Mutated bounds can produce it: an infinite
        // span makes first + 0.5 * span NaN when first is minus infinity.
        if (!(date == date))
            continue;
        for (const auto& p : pairs) {
            // Spreads orders 0 to 3 over the pairs: with salt 5, target 10 gets order 3 and target
            // 3 gets order 0. A second pass with salt + 1 moves every pair to the next order.
            const int order = static_cast<int>((salt + p[0]) % 4);
            tabulix_compute_order(h, date, 0.0, p[0], p[1], TABULIX_UNIT_KM | TABULIX_UNIT_SEC | TABULIX_UNIT_RAD, order, PV);
        }
        // The date is split into two parts with the same sum, so that a nonzero second part is
        // exercised too.
        tabulix_compute_order(h, date - 0.25, 0.25, 301, 399, TABULIX_USE_NAIFID | TABULIX_UNIT_AU | TABULIX_UNIT_DAY, 3, PV);
        tabulix_orient_order(h, date, 0.0, 301, TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 3, PV);
        tabulix_orient_order(h, date, 0.0, 399,
                             TABULIX_USE_NAIFID | TABULIX_ORIENT_NUTATION | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY, 2, PV);
        for (int body = 1; body <= 11; body += 3)
            tabulix_rotangmom_order(h, date, 0.0, body, TABULIX_UNIT_SEC, 3, PV);
    }
}

void inspect(t_tabulixbin* h)
{
    const int count = tabulix_getconstantcount(h);
    char name[64];
    double value;
    // Asks one index below and one above the range 1 to count: a count of 3 asks for 0 to 4. The
    // cap keeps a huge count from a mutated file from making the input slow.
    for (int i = 0; i <= count + 1 && i < 64; ++i)
        tabulix_getconstantindex(h, i, name, &value);
    tabulix_getconstant(h, "UNITE", &value);
    char text[1024];
    tabulix_getconstantss(h, "AU", text);
    tabulix_getfileversion(h, text);
    tabulix_gettimescale(h);
    const int records = tabulix_getpositionrecordcount(h);
    for (int i = 0; i <= records + 1 && i < 64; ++i) {
        int target, centre, frame, segtype;
        double first, last;
        tabulix_getpositionrecordindex2(h, i, &target, &centre, &first, &last, &frame, &segtype);
    }
    int target, frame;
    double first, last;
    tabulix_getorientrecordindex(h, 1, &target, &first, &last, &frame);
}

// A set of text kernels: every constant by index and by name, and orientations from
// the rotational elements and frames they define.
void queryText(t_tabulixbin* h)
{
    inspect(h);
    const int count = tabulix_getconstantcount(h);
    char name[64];
    double value = 0.0, values[8];
    char texts[2][1024];
    for (int i = 1; i <= count && i < 256; ++i) {
        // Cleared on each turn because the name is passed on as a string below: if the lookup
        // writes nothing, the calls get an empty name, not the previous one.
        std::memset(name, 0, sizeof name);
        tabulix_getconstantindex(h, i, name, &value);
        tabulix_getconstantvd(h, name, values, 8);
        tabulix_getconstantvs(h, name, texts, 2);
    }
    double PV[6];
    for (const int body : {301, 399, 499, 599, 899, 10, 3})
        for (int order = 0; order <= 2; ++order)
            tabulix_orient_order(h, 2451545.0, 1234.5, body, TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_DAY,
                                 order, PV);
    tabulix_orient_order(h, 2451545.0, 0.0, 15, TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, 0, PV);
    tabulix_compute_order(h, 2451545.0, 0.0, 15, 0, TABULIX_UNIT_RAD | TABULIX_UNIT_SEC, 0, PV);
}

// The segments of a kernel, at dates across and beyond their spans, at every order.
void queryKernel(t_tabulixbin* h, bool pck, std::uint32_t salt)
{
    // Opens the input a second time, beside the handle h, because the list of segments is read
    // from the DAFKernel structure and h serves only the interface calls.
    std::FILE* file = std::fopen(inputPath(), "rb");
    if (file == nullptr)
        return;
    tabulix_impl::DAFKernel kernel;
    const int opened = pck ? tabulix_impl::tabulix_binpck_open(file, inputPath(), kernel)
                           : tabulix_impl::tabulix_spk_open(file, inputPath(), kernel);
    if (!opened)
        return;
    int visited = 0;
    double PV[12];
    kernel.forEachSegment([&](const tabulix_impl::SPKSegment& s) {
        // Returning from the callback ends only this visit, not the walk, so segments after the
        // 64th are passed over one by one at little cost.
        if (++visited > 64)
            return;
        const double span = s.end - s.begin;
        const double times[] = {s.begin, s.end, s.begin + 0.5 * span, s.begin + 0.37 * span, s.begin - 1.0,
                                s.end + 1.0, s.begin + (salt % 1000) * 0.001 * span};
        for (const double t : times) {
            if (!(t == t))
                continue;
            for (int order = 0; order <= 3; ++order) {
                const int flags = TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_SEC | TABULIX_UNIT_RAD;
                // Segment times are in seconds and the date arguments in days, hence the division:
                // t = 43200 becomes an offset of 0.5.
                if (pck)
                    tabulix_orient_order(h, 2451545.0, t / 86400.0, s.target, flags, order, PV);
                else
                    tabulix_compute_order(h, 2451545.0, t / 86400.0, s.target, s.centre, flags, order, PV);
                tabulix_impl::stateType state;
                state.order = order;
                // Evaluates this very segment, whichever one the interface call above selected for
                // the same target and date.
                tabulix_impl::tabulix_spk_interpol_PV_segment(kernel, s, nullptr, 2451545.0, t / 86400.0, state);
            }
            // Chains through the bodies of the kernel.
            tabulix_compute_order(h, 2451545.0, t / 86400.0, s.target, 0, TABULIX_USE_NAIFID | TABULIX_UNIT_KM |
                                  TABULIX_UNIT_DAY, 1, PV);
            tabulix_compute_order(h, 2451545.0, t / 86400.0, 301, 399, TABULIX_USE_NAIFID | TABULIX_UNIT_KM |
                                  TABULIX_UNIT_DAY, 1, PV);
        }
    });
    tabulix_impl::tabulix_spk_close(kernel);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tabulix_seterrorhandler(3, ignoreMessage);
    const int fd = inputFd();
    // Emptied first, since a shorter input would otherwise keep the tail of the previous one.
    // pwrite at offset 0 then needs no seek.
    if (fd < 0 || ftruncate(fd, 0) != 0)
        return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    t_tabulixbin* h = tabulix_open(inputPath());
    if (h == nullptr)
        return 0;
    std::uint32_t salt = 0;
    // The salt is the last four bytes of the input, which also remain part of the file, so the
    // fuzzer can mutate the choice of dates and orders. Shorter inputs use 0.
    if (size >= 4)
        std::memcpy(&salt, data + size - 4, 4);
    // The size test must come first: memcmp reads seven bytes.
    const bool kernel = size >= 7 && (std::memcmp(data, "DAF/SPK", 7) == 0 || std::memcmp(data, "DAF/PCK", 7) == 0);
    if (kernel) {
        const bool pck = std::memcmp(data, "DAF/PCK", 7) == 0;
        queryKernel(h, pck, salt);
        // The same handle is queried again after prefetch, with the next salt. The salted date
        // moves too: 999 gives 0.999 of the span, 1000 wraps to its start.
        if (tabulix_prefetch(h))
            queryKernel(h, pck, salt + 1);
        tabulix_close(h);
        return 0;
    }
    // A file that opens but holds neither position nor orientation records is queried as a text
    // kernel, through its constants.
    if (tabulix_getpositionrecordcount(h) == 0 && tabulix_getorientrecordcount(h) == 0) {
        queryText(h);
        tabulix_close(h);
        return 0;
    }
    double first = 0.0, last = 0.0;
    int continuous = 0;
    if (tabulix_gettimespan(h, &first, &last, &continuous)) {
        inspect(h);
        query(h, first, last, salt);
        if (tabulix_prefetch(h))
            query(h, first, last, salt + 1);
    }
    tabulix_close(h);
    return 0;
}
