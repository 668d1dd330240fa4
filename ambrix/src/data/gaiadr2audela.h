// The Gaia DR2 catalogue in the zone-file packaging of AUDELA
// ("GAIA-DR2-AUDELA"): zones of 0.1 degree (3600 columns by 1800 rows), an
// index held in memory and the star records read from disk, zone by zone,
// while a star-field query runs. The catalogue has no identifiers: lookups of
// a star's position or magnitude find nothing.
//
// prefixFile + ".index": 1800 x 3600 entries of two little-endian int32
// (star count, first record), rows 1 (declinations -90 to -89.9) to 1800 in
// the outer order, columns 0 to 3599 inside; no header. The end of the file
// ends the loading wherever it falls (a short index): a query reaching a zone
// it does not cover fails with std::out_of_range.
// prefixFile + "_" + the row number in 4 digits + ".bin": records of 160
// bytes, those of one zone contiguous; the little-endian doubles at byte 8
// (right ascension, deg, epoch 2015.5), 24 (declination, deg), 40 (parallax,
// multiplied by 4.84813681109536e-6, the factor of one arcsecond), 56 and 72
// (proper motions in mas / yr, the first times cos dec) and 88 (magnitude)
// are read; B-V is NaN.
//
// The index is kept as one array in file order (12 bytes a zone, about 78 MB
// for the whole sky) rather than in one list per zone. A query's work record
// keeps its row file open: zones of one row visited in turn reuse the file.
// Read-only after loadConfig; queries on separate work records share nothing.
#pragma once

#include "data/starcatalogzone.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ambrix {

struct GaiaDR2IndexCatalog {
    std::int32_t starCount = 0;
    std::int32_t firstRecord = 0; // in records of 160 bytes from the start of the row file
    std::int32_t zoneNumber = 0;  // the row file, 1 to 1800 (row index + 1)
};

class GaiaDR2Audela : public StarCatalogZone<GaiaDR2IndexCatalog, 3600, 1800> {
public:
    static constexpr int columns = 3600;
    static constexpr int rows = 1800;
    static constexpr std::size_t recordSize = 160;

    struct Gaia2StarFieldData : StarFieldData {
        std::int32_t zoneNumber = 0; // the row file now open, 0 when none
        std::shared_ptr<std::ifstream> stream;
    };

    GaiaDR2Audela();

    // "prefixFile" (required), then the index.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    void loadIndexFile();

    std::optional<StarPosData> getStarPosData(const StarId& star) const override;
    std::shared_ptr<StarFieldData> createStarFieldData() const override;
    // work must come from createStarFieldData (std::bad_cast otherwise).
    // Failures: a zone outside the grid or not covered by the index,
    // std::out_of_range; a row file that cannot be opened, the "Open data"
    // stream failure naming it; a row file shorter than the index says, the
    // stream's failure.
    void filterByMagnitude(std::tuple<int, int> zone, double limit, StarFieldData& work) const override;

    // The index entry of a zone (std::out_of_range as above).
    const GaiaDR2IndexCatalog& getIndexEntry(std::tuple<int, int> zone) const;
    // prefixFile + "_" + the 4-digit row number + ".bin".
    std::string rowFilePath(std::int32_t zoneNumber) const;
    std::size_t indexSize() const noexcept { return index.size(); }
    const std::string& getPrefixFile() const noexcept { return prefixFile; }

private:
    std::string prefixFile;
    std::vector<GaiaDR2IndexCatalog> index; // zone (c, r) at r x 3600 + c, file order
};

} // namespace ambrix
