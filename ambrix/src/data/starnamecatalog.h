// The star-name catalogues: the IAU Catalog of Star Names (WGSN) in its 2018
// and 2022 column layouts ("IAU-CSN-2018", "IAU-CSN-2022") and the cross-index
// of Hipparcos numbers with Bayer and Flamsteed designations, CDS IV/27A
// ("HIP-Bayer-Flamsteed-IV27A"). Each reads its text file once and keeps the
// records in file order; lookups are by Hipparcos number only, linear from
// the front, the first record of a number answering.
//
// CSN fields (characters counted from 1, a character being one UTF-8
// sequence; (first, end) with end the first character after the field):
// name (19, 37), designation (50, 56), magnitude (81, 89), constellation
// (62, 65), Hipparcos number (88, 94) in 2018 and (91, 97) in 2022. Lines
// empty or starting with "#" or "$" are skipped, and so is a line whose
// Hipparcos field holds only blanks, "_" and tabs. A field that cannot be
// converted fails the load with std::invalid_argument "<what> at the line
// '<first 15 bytes>...'. '<file>' is an unsupported file format for the IAU
// Catalog of Star Names provider ('IAU-CSN-...'). Check that the file release
// date is compatible with the provider"; a line too short for a field fails
// with std::out_of_range.
//
// IV/27A fields (bytes, both ends included): Hipparcos number 32-37,
// magnitude 59-63, Flamsteed 65-67, Bayer 69-73, constellation 75-77. Lines
// empty or starting with "-" or "#" are skipped, and so is a line whose
// Hipparcos field holds only characters of " HIP-", or that has neither a
// Bayer field nor a Flamsteed number. Conversion errors ("stoi", "stod") and
// short lines fail the load unchanged.
//
// Bayer designations: the first three characters are a Greek-letter
// abbreviation (the CSN and IV/27A tables differ in theta, "tet" / "the", and
// chi, "khi" / "chi"); the rest is the component, one zero at the fourth
// character skipped ("tet01" gives "tet1" and "θ1").
#pragma once

#include "data/starcatalog.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix {

class StarNameCatalog : public StarCatalog {
public:
    struct StarNameMagnitude {
        StarNameData name;
        double magnitude; // quiet NaN when the field holds a character that cannot belong to a number
    };

    StarNameCatalog() : StarCatalog({SearchName, SearchMagnitude}) {}

    std::optional<StarNameData> getStarNameData(const StarId& star) const override;
    // Appends, in file order, every record with magnitude <= limit whose
    // Hipparcos number names no record of names yet.
    void getStarNameData(double limit, std::vector<StarNameData>& names) const override;
    // The record's magnitude (possibly NaN) whenever the record exists.
    std::optional<StarMagnitudeData> getStarMagnitudeData(const StarId& star) const override;

    static void decodeBayerDesignation(const std::string& text, const std::map<std::string, std::string>& greekTable,
                                       std::string& latinForm, std::string& greekForm);
    // The decimal digits of text without blanks and tabs at both ends, or empty.
    static std::string decodeNumberFlamsteed(const std::string& text);
    // NaN when text holds a character other than tab, blank, "-", digits and
    // "."; otherwise std::stod (its invalid_argument / out_of_range errors).
    static double decodeMagnitude(const std::string& text);

    // The first record whose identifier is a HIPStar of id's number.
    template <class T>
    static typename std::vector<T>::const_iterator find(const std::vector<T>& records, const StarId& id)
    {
        const HIPStar* hip = std::get_if<HIPStar>(&id);
        if (hip == nullptr)
            return records.end();
        for (auto record = records.begin(); record != records.end(); ++record) {
            const HIPStar* own = std::get_if<HIPStar>(&record->name.starId);
            if (own != nullptr && own->number == hip->number)
                return record;
        }
        return records.end();
    }

    static std::map<std::string, std::string> greekTableCSN();
    static std::map<std::string, std::string> greekTableIV27A();

    const std::vector<StarNameMagnitude>& getRecords() const noexcept { return records; }

protected:
    std::vector<StarNameMagnitude> records;
};

class StarNameCatalogIAU : public StarNameCatalog {
public:
    struct CSNIAUOffsets {
        std::tuple<int, int> nameField;
        std::tuple<int, int> designationField;
        std::tuple<int, int> magnitudeField;
        std::tuple<int, int> constellationField;
        std::tuple<int, int> hipField;
    };

    // "file" (required), loaded at once.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    virtual void loadCatalogFile() = 0;
    void loadCatalogFileOffsets(const CSNIAUOffsets& offsets);

    // 4 from 0xF0, 3 from 0xE0, 2 from 0x80, else 1.
    static int countNumberOfBytesInUTF8(unsigned char leadByte);
    static std::vector<int> findStartOfUTF8Characters(const std::string& line);
    // The bytes of characters [first, end); std::out_of_range when the line
    // has fewer than end characters.
    static std::string extractField(const std::string& line, const std::tuple<int, int>& field,
                                    const std::vector<int>& starts);

protected:
    std::string file;
};

class StarNameCatalogIAU2018 : public StarNameCatalogIAU {
public:
    static constexpr CSNIAUOffsets offsets{{19, 37}, {50, 56}, {81, 89}, {62, 65}, {88, 94}};
    void loadCatalogFile() override { loadCatalogFileOffsets(offsets); }
};

class StarNameCatalogIAU2022 : public StarNameCatalogIAU {
public:
    static constexpr CSNIAUOffsets offsets{{19, 37}, {50, 56}, {81, 89}, {62, 65}, {91, 97}};
    void loadCatalogFile() override { loadCatalogFileOffsets(offsets); }
};

class StarNameCatalogHIPBayerFlamsteed27A : public StarNameCatalog {
public:
    // "file" (required), loaded at once.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    void loadCatalogFile();
    // line.substr(first - 1, end - first), bytes.
    static std::string extractField(const std::string& line, const std::tuple<int, int>& field);

private:
    std::string file;
};

} // namespace ambrix
