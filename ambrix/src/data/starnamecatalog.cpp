/*
 * Parses star-name text files into a vector of records and answers lookups by scanning that
 * vector. Loading starts in loadConfig, which stores the path and then runs the class's own
 * loader. The loader cuts each line at fixed columns and passes the pieces to the shared decoders
 * for Bayer letters, Flamsteed numbers and magnitudes. One family of layouts counts columns in
 * UTF-8 characters, the other in bytes, so each has its own field extractor. Lookups find nothing
 * until a load has filled the records, and they leave them unchanged.
 */
#include "data/starnamecatalog.h"

#include "base/fileutils.h"
#include "config/configreader.h"
#include "config/configwriter.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ambrix {

namespace {

// Alpha to omega (no final sigma); the two tables differ in theta and chi.
std::map<std::string, std::string> greekTable(const char* theta, const char* chi)
{
    // Each key has exactly three characters because the lookup uses a three-character prefix;
    // hence the dot in "mu.", "nu." and "pi.".
    return {{"alf", "α"}, {"bet", "β"}, {"gam", "γ"}, {"del", "δ"}, {"eps", "ε"}, {"zet", "ζ"},
            {"eta", "η"}, {theta, "θ"}, {"iot", "ι"}, {"kap", "κ"}, {"lam", "λ"}, {"mu.", "μ"},
            {"nu.", "ν"}, {"ksi", "ξ"}, {"omi", "ο"}, {"pi.", "π"}, {"rho", "ρ"}, {"sig", "σ"},
            {"tau", "τ"}, {"ups", "υ"}, {"phi", "φ"}, {chi, "χ"}, {"psi", "ψ"}, {"ome", "ω"}};
}

std::string upperCase(std::string text)
{
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Empty, or only made of the characters of allowed.
bool onlyMadeOf(const std::string& text, const char* allowed)
{
    return text.find_first_not_of(allowed) == std::string::npos;
}

} // namespace

std::map<std::string, std::string> StarNameCatalog::greekTableCSN() { return greekTable("tet", "khi"); }

std::map<std::string, std::string> StarNameCatalog::greekTableIV27A() { return greekTable("the", "chi"); }

std::optional<StarNameData> StarNameCatalog::getStarNameData(const StarId& star) const
{
    const auto found = find(records, star);
    if (found == records.end())
        return std::nullopt;
    return found->name;
}

void StarNameCatalog::getStarNameData(double limit, std::vector<StarNameData>& names) const
{
    for (const StarNameMagnitude& record : records) {
        // The negated comparison also drops a NaN magnitude, which a plain "magnitude > limit"
        // test would let through.
        if (!(record.magnitude <= limit))
            continue;
        if (const HIPStar* hip = std::get_if<HIPStar>(&record.name.starId)) {
            bool listed = false;
            // The scan covers whatever the caller already had in names as well as records added by
            // this call, so several catalogues can fill one list without repeating a Hipparcos
            // number. The cost grows with records times names.
            for (const StarNameData& name : names) {
                const HIPStar* other = std::get_if<HIPStar>(&name.starId);
                if (other != nullptr && other->number == hip->number) {
                    listed = true;
                    break;
                }
            }
            if (listed)
                continue;
        }
        names.push_back(record.name);
    }
}

std::optional<StarMagnitudeData> StarNameCatalog::getStarMagnitudeData(const StarId& star) const
{
    const auto found = find(records, star);
    if (found == records.end())
        return std::nullopt;
    return StarMagnitudeData{found->magnitude};
}

// Both outputs end up empty when the prefix is not in the table, and the IAU loader relies on that
// to try a Flamsteed number instead. "alf02" gives "alf2" and "α2", while "alf12" keeps both
// digits. Text shorter than three characters matches no key.
void StarNameCatalog::decodeBayerDesignation(const std::string& text,
                                             const std::map<std::string, std::string>& greekTable,
                                             std::string& latinForm, std::string& greekForm)
{
    latinForm.clear();
    greekForm.clear();
    const std::string prefix = text.substr(0, 3);
    const auto letter = greekTable.find(prefix);
    if (letter == greekTable.end())
        return;
    latinForm = prefix;
    greekForm = letter->second;
    if (text.size() > 3) {
        const std::string suffix = text.substr(text[3] == '0' ? 4 : 3);
        latinForm += suffix;
        greekForm += suffix;
    }
}

std::string StarNameCatalog::decodeNumberFlamsteed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // With " 61 " the first and last kept positions are 1 and 2, so the length is 2 - 1 + 1 = 2.
    const std::string number = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    return onlyMadeOf(number, "0123456789") ? number : std::string();
}

double StarNameCatalog::decodeMagnitude(const std::string& text)
{
    // Letters are tested first, so "1e5" or "inf", which std::stod would accept, give NaN. Empty
    // text passes this test and makes std::stod throw std::invalid_argument, so a blank magnitude
    // fails the load instead of becoming NaN.
    if (!onlyMadeOf(text, "\t -0123456789."))
        return std::numeric_limits<double>::quiet_NaN();
    return std::stod(text);
}

void StarNameCatalogIAU::loadConfig(ConfigReader& reader)
{
    reader.get("file", file);
    // The virtual loader reads the member file, so the path must be set before this call.
    loadCatalogFile();
}

void StarNameCatalogIAU::saveConfig(ConfigWriter& writer) const { writer.set("file", file); }

int StarNameCatalogIAU::countNumberOfBytesInUTF8(unsigned char leadByte)
{
    // The thresholds must be tested from the highest down, since each lower one also holds for the
    // larger lead bytes.
    if (leadByte >= 0xF0)
        return 4;
    if (leadByte >= 0xE0)
        return 3;
    if (leadByte >= 0x80)
        return 2;
    return 1;
}

std::vector<int> StarNameCatalogIAU::findStartOfUTF8Characters(const std::string& line)
{
    std::vector<int> starts;
    std::size_t position = 0;
    while (position < line.size()) {
        starts.push_back(static_cast<int>(position));
        // The step is at least 1, so the loop ends; a sequence cut off at the end of the line
        // merely moves position past the size.
        position += static_cast<std::size_t>(countNumberOfBytesInUTF8(static_cast<unsigned char>(line[position])));
    }
    return starts;
}

std::string StarNameCatalogIAU::extractField(const std::string& line, const std::tuple<int, int>& field,
                                             const std::vector<int>& starts)
{
    const auto [first, end] = field;
    const int from = starts.at(static_cast<std::size_t>(first - 1));
    // The start of character end marks where the field stops, so that character must exist too:
    // (19, 37) reads starts[18] and starts[36] and copies characters 19 to 36.
    const int to = starts.at(static_cast<std::size_t>(end - 1));
    return line.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

void StarNameCatalogIAU::loadCatalogFileOffsets(const CSNIAUOffsets& offsets)
{
    const std::map<std::string, std::string> greek = greekTableCSN();
    for (const std::string& line : getDataFromFileAsVectorString(file)) {
        if (line.empty() || line[0] == '#' || line[0] == '$')
            continue;
        // Only std::invalid_argument gets the longer message. std::out_of_range is a sibling
        // class, so it leaves the loader unchanged.
        try {
            const std::vector<int> starts = findStartOfUTF8Characters(line);
            StarNameData name;
            name.name = trim(extractField(line, offsets.nameField, starts));
            const std::string designation = trim(extractField(line, offsets.designationField, starts));
            if (!designation.empty()) {
                decodeBayerDesignation(designation, greek, name.bayerLatin, name.bayerGreek);
                // One column holds either kind of designation, so the number is tried only after
                // the Bayer decoding gave nothing. If both fail, the record is still kept with its
                // name.
                if (name.bayerLatin.empty())
                    name.flamsteed = decodeNumberFlamsteed(designation);
            }
            name.constellation = upperCase(extractField(line, offsets.constellationField, starts));
            // This runs before the Hipparcos test, so even a line about to be skipped needs a
            // convertible magnitude.
            const double magnitude = decodeMagnitude(trim(extractField(line, offsets.magnitudeField, starts)));
            const std::string hip = trim(extractField(line, offsets.hipField, starts));
            // The placeholder must be caught here, because std::stoi would throw on "_" or on
            // empty text.
            if (onlyMadeOf(hip, " _\t"))
                continue;
            name.starId = HIPStar{std::stoi(hip)};
            records.push_back(StarNameMagnitude{std::move(name), magnitude});
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(std::string(error.what()) + " at the line '" + line.substr(0, 15) +
                                        "...'. '" + file +
                                        "' is an unsupported file format for the IAU Catalog of Star Names provider "
                                        "('IAU-CSN-...'). Check that the file release date is compatible with the "
                                        "provider");
        }
    }
}

void StarNameCatalogHIPBayerFlamsteed27A::loadConfig(ConfigReader& reader)
{
    reader.get("file", file);
    loadCatalogFile();
}

void StarNameCatalogHIPBayerFlamsteed27A::saveConfig(ConfigWriter& writer) const { writer.set("file", file); }

std::string StarNameCatalogHIPBayerFlamsteed27A::extractField(const std::string& line,
                                                              const std::tuple<int, int>& field)
{
    const auto [first, end] = field;
    // Field (32, 38) becomes substr(31, 6). Only a start beyond the end of the line throws; a line
    // ending inside the field gives a shorter piece.
    return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(end - first));
}

void StarNameCatalogHIPBayerFlamsteed27A::loadCatalogFile()
{
    constexpr std::tuple<int, int> hipField{32, 38};
    constexpr std::tuple<int, int> magnitudeField{59, 64};
    constexpr std::tuple<int, int> flamsteedField{65, 68};
    constexpr std::tuple<int, int> bayerField{69, 74};
    constexpr std::tuple<int, int> constellationField{75, 78};
    const std::map<std::string, std::string> greek = greekTableIV27A();
    for (const std::string& line : getDataFromFileAsVectorString(file)) {
        if (line.empty() || line[0] == '-' || line[0] == '#')
            continue;
        const std::string hip = trim(extractField(line, hipField));
        if (onlyMadeOf(hip, " HIP-"))
            continue;
        StarNameData name;
        name.starId = HIPStar{std::stoi(hip)};
        const std::string bayer = trim(extractField(line, bayerField));
        decodeBayerDesignation(bayer, greek, name.bayerLatin, name.bayerGreek);
        name.flamsteed = decodeNumberFlamsteed(trim(extractField(line, flamsteedField)));
        name.constellation = upperCase(extractField(line, constellationField));
        const double magnitude = decodeMagnitude(trim(extractField(line, magnitudeField)));
        // The raw Bayer text is tested, not its decoded form, so a record with an unknown letter
        // prefix is kept with empty Bayer names.
        if (!bayer.empty() || !name.flamsteed.empty())
            records.push_back(StarNameMagnitude{std::move(name), magnitude});
    }
}

} // namespace ambrix
