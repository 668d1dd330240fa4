/*
 * Loads a fixed-width star catalogue into memory and answers position lookups by Hipparcos number.
 * Each line with a readable number becomes one record, stored twice: in the zone container
 * inherited from the base class and in a hash index keyed by the number. Loading happens as part
 * of loadConfig, and lookups read only the index.
 */
#include "data/hipparcos311.h"

#include "base/fileutils.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/starcatalogfields.h"

#include <array>
#include <istream>

namespace ambrix {

namespace {

constexpr double masToRadian = 4.84813681109536e-6 / 1000;

// Widths of the fields in the published layout; a field is cut at its width so
// that a blank one reads 0 instead of the number of the next field.
constexpr HipparcosOffsets fieldWidths{13, 13, 8, 8, 7, 6, 7, 6};

} // namespace

std::ostream& operator<<(std::ostream& stream, const HIPStarCatalogData& record)
{
    // The cast selects the base class operator; without it this operator would call itself without
    // end.
    return stream << "(" << static_cast<const StarPosData&>(record) << record.star << ")";
}

Hipparcos311::Hipparcos311() : MemoryStarCatalogZone({SearchPosition, SearchMagnitude}) {}

void Hipparcos311::loadConfig(ConfigReader& reader)
{
    reader.get("file", file);
    loadMainCatalogHipparcosFile();
}

void Hipparcos311::saveConfig(ConfigWriter& writer) const { writer.set("file", file); }

void Hipparcos311::loadMainCatalogHipparcosFile() { loadCatalogHipparcosFile(file, mainOffsets, mainEpoch); }

void Hipparcos311::loadCatalogHipparcosFile(const std::string& path, const HipparcosOffsets& offsets, double epoch)
{
    using namespace internal::starfields;
    // Capturing offsets by reference is enough because the reader is used only during the
    // openAndRead call below.
    const ReaderFunction<Hipparcos311> reader = [&offsets, epoch](std::istream& stream, Hipparcos311& catalog) {
        std::array<char, 278> buffer{};
        while (true) {
            // Fails (not at the end of the file) on a line of more than 277 characters.
            stream.getline(buffer.data(), buffer.size());
            // gcount includes the newline that getline extracts but does not store, so one is
            // taken off unless the end of the file ended the line. A line of 276 characters and
            // its newline counts 277 and gives a view of 276.
            const std::string_view line(buffer.data(), static_cast<std::size_t>(stream.gcount()) -
                                                           (stream.eof() ? 0 : 1));
            // Columns stay 1-based and the end is exclusive: right ascension passes 16 and 29, one
            // short of the declination at 30.
            const auto decimal = [&line](int column, int width) {
                return readDecimal(field(line, column, column + width)).value_or(0);
            };
            const std::optional<int> number =
                readInteger(field(line, offsets.hipNumber, offsets.hipNumber + fieldWidths.hipNumber));
            if (number) {
                HIPStarCatalogData record;
                // Right ascension and declination are already in radians in the file, so unlike
                // the parallax and proper motions they take no factor.
                record.rightAscension.data() = decimal(offsets.rightAscension, fieldWidths.rightAscension);
                record.declination.data() = decimal(offsets.declination, fieldWidths.declination);
                const double parallax = decimal(offsets.parallax, fieldWidths.parallax) * masToRadian;
                const double pmRA =
                    decimal(offsets.properMotionRACosDec, fieldWidths.properMotionRACosDec) * masToRadian;
                const double pmDec = decimal(offsets.properMotionDec, fieldWidths.properMotionDec) * masToRadian;
                record.parallax = ScalarQuantity<double, Radian>(parallax, Radian());
                record.properMotionRACosDec = ScalarQuantity<double, Radian>(pmRA, Radian());
                record.properMotionDec.data() = pmDec;
                record.magnitude = decimal(offsets.magnitude, fieldWidths.magnitude);
                record.colorIndexBV = decimal(offsets.colorIndexBV, fieldWidths.colorIndexBV);
                record.epoch = epoch;
                record.star = HIPStar{*number};
                // Every record enters the zones, but emplace keeps the first one of a repeated
                // number. size() therefore counts distinct numbers, not lines.
                catalog.push_back(record);
                catalog.index.emplace(*number, record);
            }
            if (stream.eof())
                return;
        }
    };
    openAndRead(path, reader, *this);
}

std::optional<StarPosData> Hipparcos311::getStarPosData(const StarId& star) const
{
    if (const HIPStar* hip = std::get_if<HIPStar>(&star)) {
        const auto found = index.find(hip->number);
        // Only the StarPosData part is copied out; the star identifier stays behind in the index.
        if (found != index.end())
            return static_cast<const StarPosData&>(found->second);
    }
    return std::nullopt;
}

} // namespace ambrix
