// The Tycho-2 catalogue ("TYCHO-2", Hog et al. 2000, CDS I/259), read once
// into memory from its main file and any number of supplements, fixed-width
// text. Answers the position record of a star by its Tycho-2 identifier or
// its Hipparcos number and, through the catalogue default, its magnitude (VT).
//
// Columns (1-based, first column of each field; vtEnd and btEnd the first
// column after the field), main file / supplement: right ascension 16 / 16 and
// declination 29 / 29 (degrees), flag 14 / none, proper motions 42 / 42 (ra
// cos dec) and 50 / 50 (dec) (mas / Julian year), VT 124-130 / 97-103, BT
// 111-117 / 84-90, Hipparcos number 143 / 116; epoch 2000 / 1991.25. The
// Tycho-2 identifier is the three integers at the start of the line.
//
// A line is skipped when its flag column holds anything but a blank (main
// file only: byte 14 of a supplement always holds "H" or "T") or when its VT
// field is six blanks. magnitude = VT; colorIndexBV = 0.85 (BT - VT), NaN
// when the BT field is blank. A Hipparcos number from 1 to 120404 enters the
// Hipparcos index, the first record loaded keeping it; supplements are loaded
// before the main file. A line longer than 208 characters, or a file that
// cannot be opened, is the "Open data" file error.
#pragma once

#include "data/starcatalogzone.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace ambrix {

struct Tycho2StarCatalogData : StarPosData {
    std::optional<HIPStar> hip;
    TYCStar tyc;
};

// "(" + the StarPosData form + ("," + the HIPStar form when present) + ")".
std::ostream& operator<<(std::ostream& stream, const Tycho2StarCatalogData& record);

// 1-based columns; flag 0 means a layout without a flag column.
struct Tycho2Offsets {
    std::int32_t rightAscension;
    std::int32_t declination;
    std::int32_t flag;
    std::int32_t properMotionRACosDec;
    std::int32_t properMotionDec;
    std::int32_t vtStart;
    std::int32_t vtEnd;
    std::int32_t btStart;
    std::int32_t btEnd;
    std::int32_t hipNumber;
};

class Tycho2 : public MemoryStarCatalogZone<Tycho2StarCatalogData, 360, 180> {
public:
    static constexpr Tycho2Offsets mainOffsets{16, 29, 14, 42, 50, 124, 130, 111, 117, 143};
    static constexpr Tycho2Offsets supplementOffsets{16, 29, 0, 42, 50, 97, 103, 84, 90, 116};
    static constexpr double mainEpoch = 2000;
    static constexpr double supplementEpoch = 1991.25;

    Tycho2();

    // "prefixFile", "mainTycho2" and "supplementFiles" (all required), then the
    // supplements and the main file.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    void loadSupplementTycho2Files();
    void loadMainCatalogTycho2File();
    void loadCatalogTycho2File(const std::string& path, const Tycho2Offsets& offsets, double epoch);

    // HIPStar: the Hipparcos index; TYCStar: the first record of the zones in
    // order (columns, then rows, then insertion) with the same three numbers.
    std::optional<StarPosData> getStarPosData(const StarId& star) const override;

private:
    std::string prefixFile;
    std::string mainTycho2;
    std::vector<std::string> supplementFiles;
    std::unordered_map<int, Tycho2StarCatalogData> hipIndex;
};

} // namespace ambrix
