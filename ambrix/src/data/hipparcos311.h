// The new reduction of the Hipparcos catalogue ("HIPPARCOS-311", van Leeuwen
// 2007, CDS I/311, main file hip2.dat), read once into memory from its
// fixed-width text file. Answers the position record of a star by its
// Hipparcos number and, through the catalogue default, its magnitude.
//
// Columns (1-based, the file's byte-by-byte description): number 1, right
// ascension 16 and declination 30 (radians, epoch 1991.25), parallax 44 (mas),
// proper motions 52 (ra cos dec) and 61 (dec) (mas / Julian year), Hp
// magnitude 130, B-V 153. Milliarcseconds become radians by / 1000 x
// 4.84813681109536e-6. Each field is cut at its published width (13, 13, 7,
// 8, 8, 7, 6 bytes; the number 6) and read as atof / atoi read it; a blank
// field reads 0 (a blank parallax is a present parallax of 0).
//
// A line whose number field holds no number (a blank or short line) makes no
// record: it would be a star "HIP 0" at (0, 0) of magnitude 0. Every other
// line makes one record, filed in its zone; the first line of a number wins
// the number index. A line longer than 277 characters, or a file that cannot
// be opened, is the "Open data" file error.
#pragma once

#include "data/starcatalogzone.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>

namespace ambrix {

struct HIPStarCatalogData : StarPosData {
    HIPStar star;
};

// "(" + the StarPosData form + the HIPStar form + ")".
std::ostream& operator<<(std::ostream& stream, const HIPStarCatalogData& record);

// 1-based first columns of the fields.
struct HipparcosOffsets {
    std::int32_t rightAscension;
    std::int32_t declination;
    std::int32_t properMotionRACosDec;
    std::int32_t properMotionDec;
    std::int32_t magnitude;
    std::int32_t hipNumber;
    std::int32_t parallax;
    std::int32_t colorIndexBV;
};

class Hipparcos311 : public MemoryStarCatalogZone<HIPStarCatalogData, 360, 180> {
public:
    static constexpr HipparcosOffsets mainOffsets{16, 30, 52, 61, 130, 1, 44, 153};
    static constexpr double mainEpoch = 1991.25;

    Hipparcos311();

    // "file" (required), loaded at once.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    void loadMainCatalogHipparcosFile();
    void loadCatalogHipparcosFile(const std::string& path, const HipparcosOffsets& offsets, double epoch);

    // The record of a HIPStar's number; nothing for any other identifier.
    std::optional<StarPosData> getStarPosData(const StarId& star) const override;

    const std::string& getFile() const noexcept { return file; }
    std::size_t size() const noexcept { return index.size(); }

private:
    std::string file;
    std::unordered_map<int, HIPStarCatalogData> index;
};

} // namespace ambrix
