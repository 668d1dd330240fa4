// libFuzzer target: opens a mutated VESKAR/DE file and queries it (states of every
// order, orientations, angular momentum, asteroids, constants, records), from the file
// and after prefetch. Built and run by scripts/fuzz-tabulix.sh.
#include "tabulix.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

void ignoreMessage(const char*) {}

// One in-memory file reused by every input.
const char* inputPath()
{
    static char path[64] = "";
    if (path[0] == '\0') {
        const int fd = memfd_create("tabulix-fuzz", 0);
        if (fd < 0)
            return nullptr;
        std::snprintf(path, sizeof(path), "/proc/self/fd/%d", fd);
    }
    return path;
}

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

void query(t_tabulixbin* h, double first, double last, std::uint32_t salt)
{
    const double span = last - first;
    const double dates[] = {first, last, first + 0.5 * span, first + 0.37 * span, first + 0.999 * span, first - 1.0,
                            last + 1.0, first + (salt % 1000) * 0.001 * span};
    const int pairs[][2] = {{10, 3}, {3, 10}, {3, 12}, {1, 12}, {4, 11}, {13, 0}, {14, 0}, {15, 0},
                            {16, 0}, {17, 0}, {2000001, 12}, {2000004, 11}, {12, 0}, {9, 3}};
    double PV[12];
    for (const double date : dates) {
        if (!(date == date))
            continue;
        for (const auto& p : pairs) {
            const int order = static_cast<int>((salt + p[0]) % 4);
            tabulix_compute_order(h, date, 0.0, p[0], p[1], TABULIX_UNIT_KM | TABULIX_UNIT_SEC | TABULIX_UNIT_RAD, order, PV);
        }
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    tabulix_seterrorhandler(3, ignoreMessage);
    const int fd = inputFd();
    if (fd < 0 || ftruncate(fd, 0) != 0)
        return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    t_tabulixbin* h = tabulix_open(inputPath());
    if (h == nullptr)
        return 0;
    std::uint32_t salt = 0;
    if (size >= 4)
        std::memcpy(&salt, data + size - 4, 4);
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
