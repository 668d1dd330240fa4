// Writers of catalogue lines in the published fixed-width layouts, for small
// fixtures: each field's text is placed at its 1-based first column.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace ambrix::test {

// The records a loaded catalogue holds over all its zones.
template <class Catalog>
std::size_t recordCount(const Catalog& catalog)
{
    std::size_t count = 0;
    for (const auto& zone : catalog.cells)
        count += zone.size();
    return count;
}

// Blanks up to width, then text at column (1-based); the line grows as needed.
inline void placeAt(std::string& line, int column, const std::string& text)
{
    const std::size_t start = static_cast<std::size_t>(column - 1);
    if (line.size() < start + text.size())
        line.resize(start + text.size(), ' ');
    line.replace(start, text.size(), text);
}

inline std::string formatted(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A line of the Hipparcos new-reduction main file (276 bytes, CDS I/311):
// HIP 1-6, RArad 16-28, DErad 30-42, Plx 44-50, pmRA 52-59, pmDE 61-68,
// Hpmag 130-136, B-V 153-158.
struct HipparcosLine {
    int number;
    double ra;       // rad
    double dec;      // rad
    double parallax; // mas
    double pmRA;     // mas / yr, times cos dec
    double pmDec;    // mas / yr
    double hp;
    double bv;
};

inline std::string hipparcosLine(const HipparcosLine& star)
{
    std::string line(276, ' ');
    placeAt(line, 1, formatted("%6.0f", star.number));
    placeAt(line, 16, formatted("%13.10f", star.ra));
    placeAt(line, 30, formatted("%13.10f", star.dec));
    placeAt(line, 44, formatted("%7.2f", star.parallax));
    placeAt(line, 52, formatted("%8.2f", star.pmRA));
    placeAt(line, 61, formatted("%8.2f", star.pmDec));
    placeAt(line, 130, formatted("%7.4f", star.hp));
    placeAt(line, 153, formatted("%6.3f", star.bv));
    return line;
}

// A line of the Tycho-2 main file (206 bytes, CDS I/259 tyc2.dat): TYC 1-12,
// pflag 14, RAmdeg 16-27, DEmdeg 29-40, pmRA 42-48, pmDE 50-56, BT 111-116,
// VT 124-129, HIP 143-148; "|" separators as in the published file. An empty
// text leaves a field blank.
struct Tycho2MainLine {
    std::string tyc; // "tyc1 tyc2 tyc3" in the file's "NNNN NNNNN N" form
    char flag;
    double ra;  // deg
    double dec; // deg
    double pmRA;
    double pmDec;
    std::string bt;
    std::string vt;
    std::string hip;
};

inline std::string tycho2MainLine(const Tycho2MainLine& star)
{
    std::string line(206, ' ');
    for (int column : {13, 15, 28, 41, 49, 57, 110, 117, 123, 130, 136, 140, 142, 152})
        placeAt(line, column, "|");
    placeAt(line, 1, star.tyc);
    placeAt(line, 14, std::string(1, star.flag));
    placeAt(line, 16, formatted("%12.8f", star.ra));
    placeAt(line, 29, formatted("%+12.8f", star.dec));
    placeAt(line, 42, formatted("%7.1f", star.pmRA));
    placeAt(line, 50, formatted("%7.1f", star.pmDec));
    placeAt(line, 111, star.bt);
    placeAt(line, 124, star.vt);
    placeAt(line, 143, star.hip);
    return line;
}

// A line of CDS IV/27A (bytes): HIP 32-37, Vmag 59-63, Fl 65-67, Bayer 69-73, Cst 75-77.
inline std::string iv27aLine(const char* hip, const char* flamsteed, const char* bayer, const char* constellation)
{
    std::string line(80, ' ');
    line.replace(0, 9, "HD 000001");
    line.replace(31, 6, hip);
    line.replace(58, 5, " 4.00");
    line.replace(64, 3, flamsteed);
    line.replace(68, 5, bayer);
    line.replace(74, 3, constellation);
    return line;
}

} // namespace ambrix::test
