// Writes the source of the preset TT-TDB segments (timescale/
// ttmtdbsegmentstable.h) to the file named by its argument: every coefficient
// as a hexadecimal floating literal, so that the program holds the bits the
// build computed.
#include "base/chebyshevsegments.h"
#include "timescale/ttmtdbsegmentstable.h"

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace ambrix;
    using namespace ambrix::internal;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.cpp\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by tools/makettmtdbsegments.cpp when the program is built.\n"
                      "#include \"timescale/ttmtdbsegmentstable.h\"\n\n"
                      "namespace ambrix::internal {\n\n"
                      "const double kTTmTDBPresetCoefficients[] = {\n");
    for (std::int64_t i = 0; i < kTTmTDBPresetCount; ++i) {
        const auto c = ChebyshevSegments<1>::coefficientsOf(kTTmTDBPresetFirst + i, sofaTDBminusTTSeries);
        for (double value : c)
            std::fprintf(out, "%a,\n", value);
    }
    std::fprintf(out, "};\n\n} // namespace ambrix::internal\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
