// The Washington Visual Double Star Catalog ("WDS-2022"): its fixed-width
// summary file read once into memory, and a cross-reference file giving the
// Hipparcos number of many of its systems. Answers the position record, the
// magnitude (catalogue default) and the name of a system by its identifier,
// the names of all systems down to a magnitude, and star fields.
//
// Summary columns (1-based): identifier 1-10, magnitude of the first
// component 59 (6, blank: NaN), proper motions of the primary 81 and 85 (4
// each, mas / yr, blank: 0), and the precise J2000 coordinates: hours 113,
// minutes 115, seconds 117 (5), sign 122 ("-" negative), degrees 123,
// arcminutes 125, arcseconds 127 (4). Two-character integers read as atoi
// reads them; decimals, stripped of trailing blanks, as std::stod. A run of
// consecutive lines of one identifier makes one record, from its first line.
// A line longer than 131 characters (or a file that cannot be opened) is the
// "Open data" file error; a line shorter than 126 characters fails with the
// std::out_of_range of std::string::substr; a non-numeric decimal with
// std::stod's error; mixed signs in the declination with AngleXMSRaw's.
//
// Cross-reference columns: identifier 1-10, Hipparcos number in the 6
// characters from column 24 (std::stoi). Lines that cannot be read (shorter
// than 24 characters, no number, a short identifier) are skipped; the first
// line of an identifier wins; a line longer than 100 characters is the
// "Open data" file error.
//
// A system is filed in the zone of its precise coordinates. A lookup by
// identifier goes through an index from the identifier to its first record
// in file order, so that a system whose precise coordinates lie in another
// zone than the coordinates written in its identifier is found too.
// getWDSZone gives the zone of those identifier coordinates.
//
// Read-only after loadConfig: lookups may run on several threads at once.
#pragma once

#include "data/starcatalogzone.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace ambrix {

struct WDSStarCatalogData : StarPosData {
    WDSStar star{std::string(10, ' ')};
};

// "(" + the StarPosData form + ", " + the WDSStar form + ")".
std::ostream& operator<<(std::ostream& stream, const WDSStarCatalogData& record);

class WashingtonDoubleStar2022 : public MemoryStarCatalogZone<WDSStarCatalogData, 360, 180> {
public:
    WashingtonDoubleStar2022();

    // "prefixFile", "mainCatalogFile", "crossReferenceHipFile" (required, in
    // this order), then the catalogue and the cross-reference.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    void loadMainCatalogWDSFile();
    void loadCrossReferenceHipFile();

    // The records of the zone of the coordinates written in the identifier
    // (HHMMm+DDMM: the tenths of a minute are not used).
    const std::vector<WDSStarCatalogData>& getWDSZone(const WDSStar& star) const;
    // The two characters at index and index + 1 read as atoi reads them.
    static int extractTwoDigits(const char* text, int index);

    // f(first record of the identifier) when the identifier is a WDSStar of
    // the catalogue; nothing otherwise.
    void execFunctionIfFound(const StarId& star, const std::function<void(const WDSStarCatalogData&)>& f) const;

    std::optional<StarPosData> getStarPosData(const StarId& star) const override;
    std::optional<StarNameData> getStarNameData(const StarId& star) const override;
    // "HIP-<number>" when the cross-reference knows the system, else
    // "WDS-J<identifier>"; the other texts empty.
    StarNameData getStarNameData(const WDSStarCatalogData& record) const;
    // Appends the name records of the systems with magnitude <= limit, zone by
    // zone (columns outer, rows inner), skipping a name already in names.
    void getStarNameData(double magnitudeLimit, std::vector<StarNameData>& names) const override;

    const std::string& getPrefixFile() const noexcept { return prefixFile; }
    const std::map<WDSStar, int>& getCrossReferenceHip() const noexcept { return crossReferenceHip; }

private:
    std::string prefixFile;
    std::string mainCatalogFile;
    std::string crossReferenceHipFile;
    std::map<WDSStar, int> crossReferenceHip;
    std::map<WDSStar, WDSStarCatalogData> firstRecords;
};

} // namespace ambrix
