// Writes the sources of the preset Chebyshev segments: TT-TDB (timescale/
// ttmtdbsegmentstable.h) to the file named by the first argument, the IAU
// 2006/2000A CIP (frames/cipsegmentstable.h) to the second, the IAU 2006A
// nutation angles (frames/nutationsegmentstable.h) to the third. Every
// coefficient is written as a hexadecimal floating literal, so that the
// program holds the bits the build computed.
#include "base/chebyshevsegments.h"
#include "frames/cipsegmentstable.h"
#include "frames/nutationsegmentstable.h"
#include "timescale/ttmtdbsegmentstable.h"

#include <cstdint>
#include <cstdio>

namespace {

// The coefficients of segments first to first + count - 1 of f as the array
// name in namespace ambrix::internal, after the include of header, followed by
// the definitions in extra.
template <std::size_t K, class F>
bool write(const char* path, const char* header, const char* name, std::int64_t first, std::int64_t count, F f,
           const char* extra = "")
{
    std::FILE* out = std::fopen(path, "w");
    if (!out) {
        std::perror(path);
        return false;
    }
    std::fprintf(out,
                 "// Made by tools/makepresetsegments.cpp when the program is built.\n"
                 "#include \"%s\"\n\n"
                 "namespace ambrix::internal {\n\n"
                 "const double %s[] = {\n",
                 header, name);
    for (std::int64_t i = 0; i < count; ++i)
        for (double value : ambrix::ChebyshevSegments<K>::coefficientsOf(first + i, f))
            std::fprintf(out, "%a,\n", value);
    std::fprintf(out, "};\n\n%s} // namespace ambrix::internal\n", extra);
    return std::fclose(out) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace ambrix::internal;
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ttmtdb.cpp cip.cpp nutation.cpp\n", argv[0]);
        return 2;
    }
    // The nutation's sines and cosines take the path of this processor, as
    // the segments built at run time on it.
    const char* nutationPath = hasVectorSeriesPath()
                                   ? "const SeriesPath kNutation2006APresetPath = SeriesPath::Vector;\n\n"
                                   : "const SeriesPath kNutation2006APresetPath = SeriesPath::Scalar;\n\n";
    const bool written =
        write<1>(argv[1], "timescale/ttmtdbsegmentstable.h", "kTTmTDBPresetCoefficients", kTTmTDBPresetFirst,
                 kTTmTDBPresetCount, sofaTDBminusTTSeries) &&
        write<3>(argv[2], "frames/cipsegmentstable.h", "kCip2006APresetCoefficients", kCip2006APresetFirst,
                 kCip2006APresetCount, cip2006ASeries) &&
        write<2>(argv[3], "frames/nutationsegmentstable.h", "kNutation2006APresetCoefficients",
                 kNutation2006APresetFirst, kNutation2006APresetCount, nutation2006ASeries, nutationPath);
    return written ? 0 : 1;
}
