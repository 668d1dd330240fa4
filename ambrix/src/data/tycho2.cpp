/*
 * Reads fixed-width star lines of a main catalogue and its supplements into memory and answers
 * position queries from them. One line reader serves both layouts: its caller passes a table of
 * column offsets and an epoch. An accepted line goes to the zoned storage of the base class and,
 * when it has a usable Hipparcos number, as a copy into hipIndex. Supplements are loaded before
 * the main file because that index keeps the first record it gets for a number.
 */
#include "data/tycho2.h"

#include "base/fileutils.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/starcatalogfields.h"

#include <array>
#include <istream>
#include <limits>

namespace ambrix {

namespace {

constexpr double masToRadian = 4.84813681109536e-6 / 1000;
constexpr double degreeToRadian = 0.017453292519943295;

// Widths of the position, proper-motion and Hipparcos fields in the published
// layouts (the same in the main file and the supplements); a field is cut at
// its width so that a blank one reads 0 instead of the next field's number.
constexpr int positionWidth = 12;
constexpr int properMotionWidth = 7;
constexpr int hipWidth = 6;

// The three integers separated by white space at the start of the line; a
// missing one reads as 0.
TYCStar readIdentifier(std::string_view line)
{
    int parts[3] = {0, 0, 0};
    // strtol needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string copy(line);
    const char* position = copy.c_str();
    for (int& part : parts) {
        char* end = nullptr;
        const long value = std::strtol(position, &end, 10);
        if (end == position)
            break;
        // A number outside the range of int counts as 0, but reading goes on behind it, so later
        // parts are still filled.
        part = value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()
                   ? 0
                   : static_cast<int>(value);
        position = end;
    }
    return TYCStar{parts[0], parts[1], parts[2]};
}

} // namespace

std::ostream& operator<<(std::ostream& stream, const Tycho2StarCatalogData& record)
{
    // The cast selects the inserter of the base; streaming record itself would call this operator
    // again without end. tyc is not written.
    stream << "(" << static_cast<const StarPosData&>(record);
    if (record.hip)
        stream << "," << *record.hip;
    return stream << ")";
}

Tycho2::Tycho2() : MemoryStarCatalogZone({SearchPosition, SearchMagnitude}) {}

void Tycho2::loadConfig(ConfigReader& reader)
{
    reader.get("prefixFile", prefixFile, "mainTycho2", mainTycho2, "supplementFiles", supplementFiles);
    // A star found in both sources thus stays in hipIndex with its supplement record and epoch
    // 1991.25; swapping the two calls would change the answer for such numbers.
    loadSupplementTycho2Files();
    loadMainCatalogTycho2File();
}

void Tycho2::saveConfig(ConfigWriter& writer) const
{
    writer.set("prefixFile", prefixFile, "mainTycho2", mainTycho2, "supplementFiles", supplementFiles);
}

void Tycho2::loadSupplementTycho2Files()
{
    for (const std::string& name : supplementFiles)
        loadCatalogTycho2File(prefixFile + name, supplementOffsets, supplementEpoch);
}

void Tycho2::loadMainCatalogTycho2File()
{
    loadCatalogTycho2File(prefixFile + mainTycho2, mainOffsets, mainEpoch);
}

void Tycho2::loadCatalogTycho2File(const std::string& path, const Tycho2Offsets& offsets, double epoch)
{
    using namespace internal::starfields;
    const ReaderFunction<Tycho2> reader = [&offsets, epoch](std::istream& stream, Tycho2& catalog) {
        std::array<char, 209> buffer{};
        while (true) {
            // Fails (not at the end of the file) on a line of more than 208 characters.
            stream.getline(buffer.data(), buffer.size());
            // gcount includes the newline that getline takes but does not store, so 1 is taken off
            // unless the file ended first: 206 characters and a newline count 207 and give a view
            // of 206.
            const std::string_view line(buffer.data(), static_cast<std::size_t>(stream.gcount()) -
                                                           (stream.eof() ? 0 : 1));
            const auto decimal = [&line](int column, int width) {
                return readDecimal(field(line, column, column + width)).value_or(0);
            };
            const std::string_view vt = field(line, offsets.vtStart, offsets.vtEnd);
            const std::string_view bt = field(line, offsets.btStart, offsets.btEnd);
            // The offset is tested first, so the 0 of the supplement layout is never used as a
            // column.
            const bool flagged = offsets.flag > 0 && !isBlank(field(line, offsets.flag, offsets.flag + 1));
            if (!flagged && !isBlank(vt)) {
                Tycho2StarCatalogData record;
                record.tyc = readIdentifier(line);
                record.rightAscension.data() = decimal(offsets.rightAscension, positionWidth) * degreeToRadian;
                record.declination.data() = decimal(offsets.declination, positionWidth) * degreeToRadian;
                const double pmRA = decimal(offsets.properMotionRACosDec, properMotionWidth) * masToRadian;
                record.properMotionRACosDec = ScalarQuantity<double, Radian>(pmRA, Radian());
                record.properMotionDec.data() = decimal(offsets.properMotionDec, properMotionWidth) * masToRadian;
                record.magnitude = readDecimal(vt).value_or(0);
                // Without the blank test a missing BT would count as 0 and, with VT 10, give a
                // colour of -8.5; BT 11 and VT 10 give 0.85.
                record.colorIndexBV = isBlank(bt) ? std::numeric_limits<double>::quiet_NaN()
                                                  : 0.85 * (readDecimal(bt).value_or(0) - record.magnitude);
                record.epoch = epoch;
                const std::optional<int> hip =
                    readInteger(field(line, offsets.hipNumber, offsets.hipNumber + hipWidth));
                // A number outside the range leaves hip empty; the record is still stored and can
                // be found by its tyc.
                if (hip && *hip >= 1 && *hip <= 120404)
                    record.hip = HIPStar{*hip};
                catalog.push_back(record);
                if (record.hip)
                    catalog.hipIndex.emplace(record.hip->number, record);
            }
            if (stream.eof())
                return;
        }
    };
    openAndRead(path, reader, *this);
}

std::optional<StarPosData> Tycho2::getStarPosData(const StarId& star) const
{
    if (const HIPStar* hip = std::get_if<HIPStar>(&star)) {
        const auto found = hipIndex.find(hip->number);
        if (found != hipIndex.end())
            return static_cast<const StarPosData&>(found->second);
    } else if (const TYCStar* tyc = std::get_if<TYCStar>(&star)) {
        // These identifiers have no index: the search walks the zones until a match, so an unknown
        // star costs a pass over the whole catalogue.
        for (const auto& zone : cells)
            for (const Tycho2StarCatalogData& record : zone)
                if (record.tyc == *tyc)
                    return static_cast<const StarPosData&>(record);
    }
    return std::nullopt;
}

} // namespace ambrix
