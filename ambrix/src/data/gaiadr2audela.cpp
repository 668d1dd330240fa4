/*
 * Answers star-field queries from an index file and one record file per row of zones. Loading the
 * configuration reads the index into memory. filterByMagnitude then looks up the zone's entry,
 * opens the row file it names unless the work record already holds it, seeks to the first record
 * and appends the stars within the limit. The index must be loaded before a query, since both the
 * file number and the seek position come from it.
 */
#include "data/gaiadr2audela.h"

#include "base/exceptions.h"
#include "base/fileutils.h"
#include "config/configreader.h"
#include "config/configwriter.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>

namespace ambrix {

namespace {

constexpr double degree = 0.017453292519943295;
constexpr double arcsecond = 4.84813681109536e-6;

std::int32_t int32At(const char* bytes)
{
    std::int32_t value;
    std::memcpy(&value, bytes, sizeof value); // little-endian platforms
    return value;
}

double doubleAt(const char* bytes)
{
    double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The text in what is used as the format, so it must hold exactly two %zu conversions, for n and
// then size.
[[noreturn]] void throwOutOfRange(const char* what, std::size_t n, std::size_t size)
{
    char text[160];
    std::snprintf(text, sizeof text, what, n, size);
    throw std::out_of_range(text);
}

} // namespace

GaiaDR2Audela::GaiaDR2Audela() : StarCatalogZone({SearchPosition, SearchMagnitude}) {}

void GaiaDR2Audela::loadConfig(ConfigReader& reader)
{
    reader.get("prefixFile", prefixFile);
    loadIndexFile();
}

void GaiaDR2Audela::saveConfig(ConfigWriter& writer) const { writer.set("prefixFile", prefixFile); }

void GaiaDR2Audela::loadIndexFile()
{
    const ReaderFunction<std::vector<GaiaDR2IndexCatalog>> reader = [](std::istream& stream,
                                                                      std::vector<GaiaDR2IndexCatalog>& entries) {
        // The end of the file ends the index wherever it falls: only a failure
        // of the device is an error here.
        stream.exceptions(std::ios_base::badbit);
        // Bytes beyond 3600 x 1800 entries are ignored. Each read takes 3600 entries of 8 bytes,
        // 28800 bytes in all.
        constexpr std::size_t total = static_cast<std::size_t>(columns) * rows;
        constexpr std::size_t chunk = columns;
        std::vector<char> buffer(chunk * 8);
        while (entries.size() < total) {
            stream.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // A short last read still delivers its complete entries; the division drops a trailing
            // entry of fewer than 8 bytes.
            const std::size_t whole = static_cast<std::size_t>(stream.gcount()) / 8;
            for (std::size_t k = 0; k < whole && entries.size() < total; ++k) {
                const char* entry = buffer.data() + 8 * k;
                // The row comes from the count before the push: entry 3599 gives 3599 / 3600 + 1 =
                // 1, entry 3600 gives 2.
                const auto zoneNumber = static_cast<std::int32_t>(entries.size() / columns + 1);
                entries.push_back({int32At(entry), int32At(entry + 4), zoneNumber});
            }
            if (!stream)
                return;
        }
    };
    // The reader derives row numbers from the size of the vector, so a reload must start from an
    // empty one.
    index.clear();
    openAndRead(prefixFile + ".index", reader, index, std::ios_base::binary);
}

std::optional<StarPosData> GaiaDR2Audela::getStarPosData(const StarId&) const { return std::nullopt; }

std::shared_ptr<GaiaDR2Audela::StarFieldData> GaiaDR2Audela::createStarFieldData() const
{
    return std::make_shared<Gaia2StarFieldData>();
}

const GaiaDR2IndexCatalog& GaiaDR2Audela::getIndexEntry(std::tuple<int, int> zone) const
{
    const auto [column, row] = zone;
    const auto c = static_cast<std::size_t>(column); // a negative index is a huge unsigned one
    const auto r = static_cast<std::size_t>(row);
    // Column and row are checked separately because the flat position alone would hide a bad
    // column: column 3600 of row 0 would land on column 0 of row 1.
    if (c >= static_cast<std::size_t>(columns))
        throwOutOfRange("array::at: __n (which is %zu) >= _Nm (which is %zu)", c, columns);
    if (r >= static_cast<std::size_t>(rows))
        throwOutOfRange("array::at: __n (which is %zu) >= _Nm (which is %zu)", r, rows);
    // Zone (5, 2) is at 2 x 3600 + 5 = 7205, whose entry carries zoneNumber 3 and so leads to the
    // file ending in "_0003.bin".
    const std::size_t position = r * columns + c;
    if (position >= index.size())
        throwOutOfRange("vector::_M_range_check: __n (which is %zu) >= this->size() (which is %zu)", 0, 0);
    return index[position];
}

std::string GaiaDR2Audela::rowFilePath(std::int32_t zoneNumber) const
{
    char number[16];
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(zoneNumber));
    return prefixFile + "_" + number + ".bin";
}

void GaiaDR2Audela::filterByMagnitude(std::tuple<int, int> zone, double limit, StarFieldData& work) const
{
    Gaia2StarFieldData& data = dynamic_cast<Gaia2StarFieldData&>(work);
    const GaiaDR2IndexCatalog& entry = getIndexEntry(zone);
    // Row files are numbered from 1, so the initial 0 of a new work record always differs and
    // forces the first open.
    if (entry.zoneNumber != data.zoneNumber) {
        const std::string path = rowFilePath(entry.zoneNumber);
        auto stream = std::make_shared<std::ifstream>();
        stream->exceptions(std::ios_base::failbit | std::ios_base::badbit);
        try {
            stream->open(path, std::ios_base::in | std::ios_base::binary);
        } catch (const std::ios_base::failure& failure) {
            internal::throwFileError("Open data", path, failure, errno);
        }
        // The work record changes only after a successful open, so a failed one leaves the
        // previous row file and its number paired.
        data.zoneNumber = entry.zoneNumber;
        data.stream = std::move(stream);
    }
    std::ifstream& stream = *data.stream;
    // A short read in an earlier query leaves the reused stream in a failed state, in which the
    // seek would fail too.
    stream.clear();
    // Both factors are widened first: in 32 bits the byte offset would overflow from record
    // 13421773 on.
    stream.seekg(static_cast<std::streamoff>(entry.firstRecord) * static_cast<std::streamoff>(recordSize),
                 std::ios_base::beg);
    std::array<char, recordSize> record{};
    for (std::int32_t k = 0; k < entry.starCount; ++k) {
        stream.read(record.data(), record.size());
        const double magnitude = doubleAt(record.data() + 88);
        // Written as a negation so that a NaN magnitude is skipped as well; a star exactly at the
        // limit is kept.
        if (!(limit >= magnitude))
            continue;
        StarPosData star;
        star.rightAscension.data() = doubleAt(record.data() + 8) * degree;
        star.declination.data() = doubleAt(record.data() + 24) * degree;
        star.parallax = ScalarQuantity<double, Radian>(doubleAt(record.data() + 40) * arcsecond, Radian());
        // Milliarcseconds go through arcseconds to radians: 1000 mas per year becomes 1 arcsecond,
        // about 4.848e-6 radian per year.
        star.properMotionRACosDec =
            ScalarQuantity<double, Radian>(doubleAt(record.data() + 56) * 0.001 * arcsecond, Radian());
        star.properMotionDec.data() = doubleAt(record.data() + 72) * 0.001 * arcsecond;
        star.magnitude = magnitude;
        star.epoch = 2015.5;
        work.stars.push_back(star);
    }
}

} // namespace ambrix
