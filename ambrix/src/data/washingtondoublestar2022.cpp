/*
 * Loads a catalogue of double stars from fixed-width text, with a table of Hipparcos numbers
 * beside it, and answers positions, names and zones. The main file fills two stores: the zones of
 * the base class, which the listing of names walks, and firstRecords, which lookups by identifier
 * use. The Hipparcos table is joined only when a name is built, so neither load needs the other to
 * have run. Position and name lookups by identifier share execFunctionIfFound, and both name
 * queries share the overload that names one record.
 */
#include "data/washingtondoublestar2022.h"

#include "base/fileutils.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/starnamedata.h"
#include "units/anglexms.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <istream>

namespace ambrix {

namespace {

constexpr double masToRadian = 4.84813681109536e-6 / 1000;

// Reads lines of at most limit characters; a longer line fails the stream
// (not at its end), which openAndRead reports as the "Open data" file error.
template <std::size_t limit, class F>
void forEachLine(std::istream& stream, F&& f)
{
    std::array<char, limit + 1> buffer{};
    while (true) {
        stream.getline(buffer.data(), buffer.size());
        const std::size_t count = static_cast<std::size_t>(stream.gcount()) - (stream.eof() ? 0 : 1);
        const bool last = stream.eof();
        // The empty rest after a final newline is dropped, as the main reader would throw on it;
        // an empty line further up is still passed to f.
        if (!(last && count == 0))
            f(std::string(buffer.data(), count));
        if (last)
            return;
    }
}

// The decimal of a cut field, or fallback when only blanks and tabs are left.
double decimalField(const std::string& line, std::size_t start, std::size_t width, double fallback)
{
    // substr throws when start lies beyond the line but gives an empty text when it equals the
    // length: a line of exactly 126 characters has arcseconds 0.
    const std::string text = StarCatalog::trim(line.substr(start, width));
    return text.empty() ? fallback : std::stod(text);
}

int twoDigits(const std::string& line, std::size_t start)
{
    return std::atoi(line.substr(start, 2).c_str());
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const WDSStarCatalogData& record)
{
    return stream << "(" << static_cast<const StarPosData&>(record) << ", " << record.star << ")";
}

WashingtonDoubleStar2022::WashingtonDoubleStar2022()
    : MemoryStarCatalogZone({SearchPosition, SearchMagnitude, SearchName})
{
}

void WashingtonDoubleStar2022::loadConfig(ConfigReader& reader)
{
    reader.get("prefixFile", prefixFile, "mainCatalogFile", mainCatalogFile, "crossReferenceHipFile",
               crossReferenceHipFile);
    loadMainCatalogWDSFile();
    loadCrossReferenceHipFile();
}

void WashingtonDoubleStar2022::saveConfig(ConfigWriter& writer) const
{
    writer.set("prefixFile", prefixFile, "mainCatalogFile", mainCatalogFile, "crossReferenceHipFile",
               crossReferenceHipFile);
}

void WashingtonDoubleStar2022::loadMainCatalogWDSFile()
{
    const ReaderFunction<WashingtonDoubleStar2022> reader = [](std::istream& stream,
                                                                WashingtonDoubleStar2022& catalog) {
        std::string previous;
        forEachLine<131>(stream, [&](const std::string& line) {
            // substr throws std::out_of_range on a line shorter than 126 characters.
            const double arcseconds = decimalField(line, 126, 4, 0);
            // The offsets are zero-based, one below the columns in the header. A blank magnitude
            // becomes NaN, which keeps the system out of listings by magnitude.
            const double magnitude = decimalField(line, 58, 6, std::nan(""));
            const double pmRA = decimalField(line, 80, 4, 0);
            const double pmDec = decimalField(line, 84, 4, 0);
            const int hours = twoDigits(line, 112);
            const int minutes = twoDigits(line, 114);
            const double seconds = decimalField(line, 116, 5, 0);
            // The sign is put on each part because an int cannot hold -0: "-003000" gives 0
            // degrees and -30 arcminutes, and so -0.5 degrees.
            const int sign = line.substr(121, 1) == "-" ? -1 : 1;
            const int degrees = sign * twoDigits(line, 122);
            const int arcminutes = sign * twoDigits(line, 124);
            const double signedArcseconds = sign * arcseconds;
            // Built only for its check: the constructor throws when the parts differ in sign, as
            // with a minus inside the arcseconds of a northern star.
            [[maybe_unused]] const AngleXMSRaw oneSign(degrees, arcminutes, signedArcseconds);
            const double ra = (((seconds / 60) + minutes) / 60 + hours) * 3.141592653589793 / 12;
            const double dec = (((signedArcseconds / 60) + arcminutes) / 60 + degrees) * 0.017453292519943295;
            const std::string identifier = line.substr(0, 10);
            const WDSStar star(identifier);
            // Only neighbouring lines are compared: an identifier that comes back after another
            // one gets a second record in the zones, while firstRecords keeps the first. Follow-up
            // lines are decoded above all the same, so a bad number in one of them also fails the
            // load.
            if (identifier != previous) {
                WDSStarCatalogData record;
                record.rightAscension.data() = ra;
                record.declination.data() = dec;
                record.properMotionRACosDec = ScalarQuantity<double, Radian>(pmRA * masToRadian, Radian());
                record.properMotionDec.data() = pmDec * masToRadian;
                record.magnitude = magnitude;
                record.epoch = 2000;
                record.star = star;
                catalog.push_back(record);
                catalog.firstRecords.emplace(star, record);
            }
            previous = identifier;
        });
    };
    openAndRead(prefixFile + mainCatalogFile, reader, *this);
}

void WashingtonDoubleStar2022::loadCrossReferenceHipFile()
{
    const ReaderFunction<std::map<WDSStar, int>> reader = [](std::istream& stream, std::map<WDSStar, int>& map) {
        forEachLine<100>(stream, [&](const std::string& line) {
            // Caught line by line, so one bad entry does not stop the rest. emplace leaves an
            // earlier number of the same system in place.
            try {
                const int hip = std::stoi(line.substr(23, 6));
                map.emplace(WDSStar(line.substr(0, 10)), hip);
            } catch (const std::exception&) {
                // A line that cannot be read is skipped.
            }
        });
    };
    openAndRead(prefixFile + crossReferenceHipFile, reader, crossReferenceHip);
}

int WashingtonDoubleStar2022::extractTwoDigits(const char* text, int index)
{
    // The copy ends the number after two characters, where atoi on text itself would run on into
    // the next digits. Both positions must exist in text.
    const char digits[3] = {text[index], text[index + 1], '\0'};
    return std::atoi(digits);
}

const std::vector<WDSStarCatalogData>& WashingtonDoubleStar2022::getWDSZone(const WDSStar& star) const
{
    const char* text = star.getIdentifier().data();
    const int hours = extractTwoDigits(text, 0);
    const int minutes = extractTwoDigits(text, 2);
    // "06451-1643" gives (6 + 45 / 60) * 15 = 101.25 degrees and so column 101; its declination of
    // about -16.72 gives floor(73.28), row 73.
    double ra = (hours + minutes / 60.0) * 15;
    ra = std::fmod(ra, 360.0);
    if (ra < 0)
        ra += 360;
    const double raFloor = std::floor(ra);
    const int column = raFloor > 358 ? 359 : static_cast<int>(raFloor);
    const int sign = text[5] == '-' ? -1 : 1;
    double dec = sign * extractTwoDigits(text, 6) + sign * extractTwoDigits(text, 8) / 60.0;
    dec = std::fmod(dec + 180, 360.0);
    if (dec < 0)
        dec += 360;
    dec -= 180;
    const double rowFloor = std::floor(dec + 90);
    // A declination of +90 gives 180, one past the last row, and is put in row 179.
    const int row = rowFloor < 0 ? 0 : (rowFloor > 179 ? 179 : static_cast<int>(rowFloor));
    return cell({column, row});
}

void WashingtonDoubleStar2022::execFunctionIfFound(const StarId& star,
                                                   const std::function<void(const WDSStarCatalogData&)>& f) const
{
    if (const WDSStar* wds = std::get_if<WDSStar>(&star)) {
        const auto found = firstRecords.find(*wds);
        if (found != firstRecords.end())
            f(found->second);
    }
}

std::optional<StarPosData> WashingtonDoubleStar2022::getStarPosData(const StarId& star) const
{
    std::optional<StarPosData> result;
    // f runs before execFunctionIfFound returns, so result can be captured by reference. The
    // assignment keeps just the StarPosData part of the record.
    execFunctionIfFound(star, [&](const WDSStarCatalogData& record) { result = record; });
    return result;
}

std::optional<StarNameData> WashingtonDoubleStar2022::getStarNameData(const StarId& star) const
{
    std::optional<StarNameData> result;
    execFunctionIfFound(star, [&](const WDSStarCatalogData& record) { result = getStarNameData(record); });
    return result;
}

StarNameData WashingtonDoubleStar2022::getStarNameData(const WDSStarCatalogData& record) const
{
    StarNameData name;
    const auto hip = crossReferenceHip.find(record.star);
    if (hip != crossReferenceHip.end()) {
        name.name = "HIP-" + std::to_string(hip->second);
    } else {
        const auto& id = record.star.getIdentifier();
        name.name = "WDS-J" + std::string(id.begin(), id.end());
    }
    // The identifier stays the WDSStar even when the name is a "HIP-" one, so the result can be
    // passed back to the lookups here.
    name.starId = record.star;
    return name;
}

void WashingtonDoubleStar2022::getStarNameData(double magnitudeLimit, std::vector<StarNameData>& names) const
{
    for (const auto& zone : cells)
        for (const WDSStarCatalogData& record : zone) {
            // Written as a negated >= so that a NaN magnitude is skipped too; a plain "limit <
            // magnitude" would be false for NaN and let the record through.
            if (!(magnitudeLimit >= record.magnitude))
                continue;
            StarNameData name = getStarNameData(record);
            bool present = false;
            // Two systems can share a name when the cross-reference gives both the same Hipparcos
            // number; the first in zone order is kept. The scan covers names the caller passed in
            // and grows with the list.
            for (const StarNameData& existing : names)
                if (existing.name == name.name) {
                    present = true;
                    break;
                }
            if (!present)
                names.push_back(std::move(name));
        }
}

} // namespace ambrix
