// Opening, record reading, prefetch, constants, version text, time span and record
// lists of a VESKAR/DE binary ephemeris.
#include "veskar.h"

#include "byteorder.h"
#include "fileio.h"
#include "chebyshev.h"
#include "errorreport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>

namespace tabulix_impl {
namespace {

constexpr int kHeaderSize = 2856;      // fixed part of the header record, bytes
constexpr int kMaxDEConstants = 3000;
constexpr int kMaxVeskarConstants = 400;
constexpr int kMaxSubintervals = 1 << 20;

// The value printed in parentheses is whatever the reason names: a count, a length, a size in
// bytes or the number of a quantity counted from 1.
void reportWrongFile(const char* path, const char* reason, long long value)
{
    tabulix_fatalerror("Opened wrong file: '%s' for ephemeris: %s (%lld).\n", path, reason, value);
}

void reportWrongDenum(const char* path, int denum)
{
    tabulix_fatalerror("Opened wrong file: '%s' for ephemeris: DENUM=%d.\n", path, denum);
}


// Copies the bytes instead of casting the pointer because header fields need not be aligned: the
// first double sits at offset 2652, which is not a multiple of 8. The result is still in the
// file's byte order; readHeader swaps it afterwards.
std::int32_t getInt(const unsigned char* bytes, int offset)
{
    std::int32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

double getDbl(const unsigned char* bytes, int offset)
{
    double value;
    std::memcpy(&value, bytes + offset, 8);
    return value;
}

Triplet getTriplet(const unsigned char* bytes, int offset)
{
    return Triplet{getInt(bytes, offset), getInt(bytes, offset + 4), getInt(bytes, offset + 8)};
}

void swapTriplet(Triplet& t)
{
    swapint(t.position);
    swapint(t.count);
    swapint(t.subintervals);
}

// Moves the stream to its end to measure it and then back to the start, so the caller can read the
// header next. A failed seek or a failed ftello both come out as -1.
std::int64_t fileSizeOf(std::FILE* file)
{
    if (fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0)
        return -1;
    return static_cast<std::int64_t>(size);
}

// Position plays no part here: a triplet with a zero count or zero sub-intervals describes an
// absent quantity, wherever it points.
bool quantityUsed(const Triplet& t)
{
    return t.count > 0 && t.subintervals > 0;
}

bool anyNegative(const Triplet& t)
{
    return t.position < 0 || t.count < 0 || t.subintervals < 0;
}

// Checks the dates, the record length and the triplets of the header against the file.
int validateLayout(VeskarData& data, std::int64_t R, std::int64_t& recordCount)
{
    const char* path = data.path.c_str();
    if (!std::isfinite(data.start) || !std::isfinite(data.end) || !std::isfinite(data.step) ||
        !(data.step > 0.0) || !(data.end > data.start)) {
        tabulix_fatalerror("Opened wrong file: '%s' for ephemeris: invalid time span [%.16g , %.16g] with records "
                           "of %.16g days.\n",
                           path, data.start, data.end, data.step);
        return 0;
    }
    // A last interval shorter than the step still takes a record: 100 days in steps of 32 give
    // ceil(3.125) = 4. The limit of 1e9 is tested while the value is still a double, so an
    // infinite or huge quotient never reaches the cast to an integer.
    const double records = std::ceil((data.end - data.start) / data.step);
    if (!(records >= 1.0) || records > 1e9) {
        reportWrongFile(path, "number of data records", static_cast<long long>(records > 1e9 ? 1e9 : records));
        return 0;
    }
    recordCount = static_cast<std::int64_t>(records);
    // The smallest record holds its two dates and one coefficient. The upper bound keeps 8 * R
    // within the file size, which also limits the buffer that readConstants allocates later and
    // keeps the products below small.
    if (R < 3 || R > data.fileSize / 8) {
        reportWrongFile(path, "record length in doubles", static_cast<long long>(R));
        return 0;
    }
    // The 2 stands for the header record and the constants record that precede the data. Dividing
    // the file size avoids forming a large product: with R = 1000, a file of 80000 bytes has room
    // for 10 records, so at most 8 data records are accepted.
    if (recordCount + 2 > data.fileSize / (8 * R)) {
        reportWrongFile(path, "file too short for its data records, bytes", static_cast<long long>(data.fileSize));
        return 0;
    }
    return 1;
}

// Needs the final number of components, which multiplies the size of nearly every quantity, so
// tabulix_veskar_open calls it after readFormat. An unused quantity passes as long as none of its
// numbers is negative. Nutations always count 2 components, and the time scale has a component
// count of its own.
int validateTriplets(VeskarData& data, std::int64_t R, int components)
{
    const char* path = data.path.c_str();
    for (int slot = 0; slot < 11; ++slot) {
        const Triplet& t = data.slots[slot];
        if (anyNegative(t) || (quantityUsed(t) && !tripletFits(t, components, R))) {
            reportWrongFile(path, "coefficient pointer of the quantity", slot + 1);
            return 0;
        }
    }
    if (data.hasNutations && !tripletFits(data.slots[11], 2, R)) {
        reportWrongFile(path, "coefficient pointer of the quantity", 12);
        return 0;
    }
    if (anyNegative(data.librations) || (quantityUsed(data.librations) && !tripletFits(data.librations, components, R))) {
        reportWrongFile(path, "coefficient pointer of the quantity", 15);
        return 0;
    }
    if (data.hasTimeScale && !tripletFits(data.timeScaleTriplet, data.timeScaleComponents, R)) {
        reportWrongFile(path, "coefficient pointer of the quantity", 16);
        return 0;
    }
    return 1;
}

// The edition released up to a release date (yyyy.mmdd) of a VESKAR file.
struct Release {
    double date;
    double edition;
};
// Keep the dates ascending: the search in tabulix_veskar_getfileversion stops at the first entry
// whose date is not below the one sought. A value of 2009.0 thus passes the first two entries and
// takes 10.1.
constexpr Release kReleases[8] = {
    {2007.0301, 6.1},  {2008.0901, 8.1},  {2010.0301, 10.1}, {2011.0601, 10.2},
    {2013.0901, 10.5}, {2014.0501, 13.3}, {2016.0201, 15.1}, {2017.1001, 17.1},
};

// loadRecord hands back a result instead of printing a message, so that
// tabulix_veskar_seekreadcoeff can try a neighbouring record after BadBlock and report only the
// final outcome.
enum class LoadResult { Ok, SeekFailed, ReadFailed, BadBlock };

// Reads the chunks [c0, c1] of the record 'index' into the buffer, in native byte order.
bool readChunks(RecordReader& reader, std::int64_t index, std::int64_t c0, std::int64_t c1)
{
    const std::int64_t first = c0 * kRecordChunk;
    // The last chunk of a record may be short, so the end is cut at the record length. Offsets
    // inside the buffer equal offsets inside the record, which lets chunks arrive in any order and
    // still land in their own place.
    const std::int64_t count = std::min((c1 + 1) * kRecordChunk, reader.recordLength) - first;
    const std::int64_t offset = reader.firstOffset + (index * reader.recordLength + first) * 8;
    double* target = reader.buffer.data() + first;
    if (!readBytesAt(reader.file, offset, target, static_cast<std::size_t>(8 * count)))
        return false;
    if (reader.swap)
        swapdblarray(target, static_cast<std::size_t>(count));
    // Chunks are marked only after the read and the swap have succeeded. The wholeRecord flag is
    // set when this single call covered the entire record; a record completed piece by piece
    // leaves it false.
    std::fill(reader.loaded.begin() + c0, reader.loaded.begin() + c1 + 1, 1);
    reader.wholeRecord = c0 == 0 && c1 + 1 == static_cast<std::int64_t>(reader.loaded.size());
    // Chunk 0 carries the two dates of the record. They are kept in native order, two per record
    // at 2 * index and 2 * index + 1, so that a later jump to this record can check its span
    // without touching the file.
    if (c0 == 0 && !reader.datesRead.empty()) {
        reader.dates[static_cast<std::size_t>(2 * index)] = reader.buffer[0];
        reader.dates[static_cast<std::size_t>(2 * index + 1)] = reader.buffer[1];
        reader.datesRead[static_cast<std::size_t>(index)] = 1;
    }
    return true;
}

// Records whose dates the reader keeps (16 bytes each), at most.
constexpr std::int64_t kMaxKeptDates = std::int64_t{1} << 20;

// Makes the record 'index' available and describes it in the cursor, whose pointer refers to the
// reader's buffer or to the prefetched memory. Loading another record into the buffer overwrites
// what earlier cursors point to. After BadBlock the cursor holds the dates that were found, which
// callers use; after SeekFailed or ReadFailed it is left unchanged.
LoadResult loadRecord(RecordReader& reader, std::int64_t index, double date, RecordCursor& cursor)
{
    const double* record;
    if (reader.prefetched) {
        record = reader.memory + (reader.firstOffset / 8 + index * reader.recordLength);
    } else {
        // The buffer must have been sized to one full record beforehand; this function never
        // allocates it.
        if (reader.buffer.size() != static_cast<std::size_t>(reader.recordLength))
            return LoadResult::ReadFailed;
        const std::int64_t chunks = (reader.recordLength + kRecordChunk - 1) / kRecordChunk;
        if (index != reader.bufferIndex || reader.loaded.size() != static_cast<std::size_t>(chunks)) {
            // A step to either neighbour counts as a walk, forwards or backwards. With bufferIndex
            // at -1, as after a failure, no record counts as a neighbour and only the first chunk
            // is read.
            const bool next =
                reader.bufferIndex >= 0 && (index == reader.bufferIndex + 1 || index == reader.bufferIndex - 1);
            // The buffer is overwritten: the reader has no valid current record until the
            // read succeeds.
            reader.loaded.assign(static_cast<std::size_t>(chunks), 0);
            reader.wholeRecord = false;
            reader.bufferIndex = -1;
            reader.current = RecordCursor{};
            if (index < 0 || reader.firstOffset + index * 8 * reader.recordLength < 0)
                return LoadResult::SeekFailed;
            // The table of dates is created at the first load from the file. For more records than
            // the limit it stays empty, and every jump then reads the first chunk again.
            if (reader.datesRead.empty() && reader.recordCount > 0 && reader.recordCount <= kMaxKeptDates) {
                reader.dates.assign(static_cast<std::size_t>(2 * reader.recordCount), 0.0);
                reader.datesRead.assign(static_cast<std::size_t>(reader.recordCount), 0);
            }
            // Positioned reads (the file is unbuffered): the whole record along a walk,
            // its dates alone after a jump, nothing when its dates were read before.
            if (!next && index < static_cast<std::int64_t>(reader.datesRead.size()) &&
                reader.datesRead[static_cast<std::size_t>(index)]) {
                // Only the two dates are put in place and no chunk is marked as loaded. The
                // coefficients around them still belong to an earlier record, so
                // tabulix_veskar_loadchunks must fetch the chunks needed before they are
                // evaluated.
                reader.buffer[0] = reader.dates[static_cast<std::size_t>(2 * index)];
                reader.buffer[1] = reader.dates[static_cast<std::size_t>(2 * index + 1)];
            } else if (!readChunks(reader, index, 0, next ? chunks - 1 : 0)) {
                return LoadResult::ReadFailed;
            }
        }
        // (The record held already: the chunks read stay.)
        reader.bufferIndex = index;
        record = reader.buffer.data();
    }
    cursor.record = record;
    cursor.first = record[0];
    cursor.last = record[1];
    cursor.length = cursor.last - cursor.first;
    cursor.index = index;
    // Both ends of the interval are accepted, so a date exactly on a boundary is served by either
    // of the two records that share it.
    if (!std::isfinite(cursor.first) || !std::isfinite(cursor.last) || !(cursor.last > cursor.first) ||
        date < cursor.first || date > cursor.last)
        return LoadResult::BadBlock;
    // In prefetched mode this function changes nothing in the reader; the position is returned
    // through the cursor alone.
    if (!reader.prefetched)
        reader.current = cursor;
    return LoadResult::Ok;
}

// Ok prints nothing, so callers can pass any result without testing it first. The texts for seek
// and read failures use errno, so call this directly after the failing operation.
void reportLoad(LoadResult result, const RecordCursor& cursor, double date)
{
    switch (result) {
    case LoadResult::Ok:
        break;
    case LoadResult::SeekFailed:
        tabulix_fatalerror("Can't jump in the file at time=%g. System error: '%s'\n", date,
                           tabulix_strerror_errno().text);
        break;
    case LoadResult::ReadFailed:
        tabulix_fatalerror("Can't read ephemeris file at time=%g. System error: '%s'\n", date,
                           tabulix_strerror_errno().text);
        break;
    case LoadResult::BadBlock:
        reportBadBlock(cursor, date);
        break;
    }
}

} // namespace

void reportBadBlock(const RecordCursor& cursor, double date)
{
    tabulix_fatalerror("Read a bad block [%.16g , %.16g ] in the ephemeris file at the time %g\n", cursor.first,
                       cursor.last, date);
}

// Position counts doubles from 1, and the first two are the record's dates, so 3 is the lowest
// valid value. Example: position 3, 14 coefficients, 4 sub-intervals and 3 components need 168
// doubles, ending at 2 + 168 = 170, which must not exceed the record length. The product is formed
// in 64 bits.
bool tripletFits(const Triplet& t, int components, std::int64_t recordLength)
{
    if (t.position < 3 || t.count < 1 || t.count > kMaxChebyshevCoefficients || t.subintervals < 1)
        return false;
    const std::int64_t size = static_cast<std::int64_t>(t.count) * t.subintervals * components;
    return static_cast<std::int64_t>(t.position) - 1 + size <= recordLength;
}

// Loads exactly the record asked for: a date outside it is an error here, whereas
// tabulix_veskar_seekreadcoeff works out the index itself and may move on to a neighbour.
int tabulix_veskar_readcoeff(RecordReader& reader, RecordCursor& cursor, std::int64_t index, double date)
{
    const LoadResult result = loadRecord(reader, index, date, cursor);
    reportLoad(result, cursor, date);
    return result == LoadResult::Ok;
}

// Fetches the chunks c0 to c1 of the record already in the buffer, so the cursor must describe
// that record and the reader must not be prefetched, since prefetching empties 'loaded'. The range
// is trimmed at both ends only: for 2 to 6 with 2, 3 and 6 present, one read covers 4 and 5. A
// loaded chunk in the middle is simply read again.
int tabulix_veskar_loadchunks(RecordReader& reader, const RecordCursor& cursor, std::int64_t c0, std::int64_t c1,
                              double date)
{
    while (c0 <= c1 && reader.loaded[static_cast<std::size_t>(c0)])
        ++c0;
    while (c1 >= c0 && reader.loaded[static_cast<std::size_t>(c1)])
        --c1;
    if (c0 > c1)
        return 1;
    // A failed read may have overwritten part of the buffer, so the record is given up as a whole
    // and the next load starts afresh.
    if (!readChunks(reader, cursor.index, c0, c1)) {
        reader.bufferIndex = -1;
        reader.current = RecordCursor{};
        reportLoad(LoadResult::ReadFailed, cursor, date);
        return 0;
    }
    return 1;
}

// Takes the start and the length of record 0 as the scale by which tabulix_veskar_seekreadcoeff
// turns dates into indices. File, offsets, record length and buffer must be set before, and the
// date must lie in the first record.
int veskarReaderInit(RecordReader& reader, double date)
{
    RecordCursor cursor;
    if (!tabulix_veskar_readcoeff(reader, cursor, 0, date))
        return 0;
    reader.current = cursor;
    reader.origin = cursor.first;
    reader.span = cursor.length;
    return 1;
}

int tabulix_veskar_seekreadcoeff(RecordReader& reader, RecordCursor& cursor, double date)
{
    // The record index from the date, with one step of correction for a date that
    // rounding puts next to a record boundary.
    double estimate = std::ceil((date - reader.origin) / reader.span) - 1.0;
    const double lastIndex = static_cast<double>(reader.recordCount - 1);
    // The negated test also catches NaN, which must not reach the integer conversion. With origin
    // 0 and span 32, date 64 gives ceil(2) - 1 = 1, the record that ends there, while date 0 gives
    // -1 and is raised to record 0.
    if (!(estimate >= 0.0))
        estimate = 0.0;
    if (estimate > lastIndex)
        estimate = lastIndex;
    std::int64_t index = static_cast<std::int64_t>(estimate);
    LoadResult result = loadRecord(reader, index, date, cursor);
    // The dates just read decide which way to go, so they must be finite. A date before the first
    // or after the last record finds no neighbour, and the BadBlock result is then reported as it
    // stands.
    if (result == LoadResult::BadBlock && std::isfinite(cursor.first) && std::isfinite(cursor.last)) {
        std::int64_t next = index;
        if (date < cursor.first && index > 0)
            next = index - 1;
        else if (date > cursor.last && index < reader.recordCount - 1)
            next = index + 1;
        if (next != index) {
            index = next;
            result = loadRecord(reader, index, date, cursor);
        }
    }
    reportLoad(result, cursor, date);
    return result == LoadResult::Ok;
}

namespace {

// What the header blocks hold beyond the data's own fields: the fixed header
// (its first 400 constant names), the names past 400 of a DE file, the byte
// order, the record length of a VESKAR file and its number of components.
struct HeaderBlocks {
    // Kept as raw bytes after the numbers are extracted, because readConstants copies the names
    // from offset 252 only once their count has been validated.
    unsigned char header[kHeaderSize];
    std::vector<unsigned char> extraNames;
    bool swap = false;
    std::int32_t R32 = 0;
    // Values stored per coefficient set: 3 for a DE file, and 6 for a VESKAR file unless its
    // FORMAT constant lowers it to 3.
    int components = 3;
};

// Reads the fixed header and the VESKAR or DE extension into data and blocks,
// in the file's byte order made native.
bool readHeader(std::FILE* file, const char* path, VeskarData& data, HeaderBlocks& blocks)
{
    data.fileSize = fileSizeOf(file);
    unsigned char* const header = blocks.header;
    if (data.fileSize < 0 || !seekTo(file, 0)) {
        tabulix_fatalerror("Can't jump to the beginning of the file '%s'. System error: '%s'\n", path,
                           tabulix_strerror_errno().text);
        return false;
    }
    if (!readBytes(file, header, kHeaderSize)) {
        tabulix_fatalerror("Can't read header block from the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return false;
    }
    for (int line = 0; line < 3; ++line)
        std::memcpy(data.titles[line], header + 84 * line, 84);
    // Three titles of 84 bytes take 252 bytes and 400 names of 6 bytes take 2400, so the numeric
    // fields begin at 2652. They are read as stored and swapped together further down, once the
    // byte order is known.
    data.start = getDbl(header, 2652);
    data.end = getDbl(header, 2660);
    data.step = getDbl(header, 2668);
    data.constantCount = getInt(header, 2676);
    data.AU = getDbl(header, 2680);
    data.EMRAT = getDbl(header, 2688);
    // Twelve triplets of 12 bytes run from 2696 to 2840, where denum follows; the librations
    // triplet after it ends at 2856, the size of the fixed header.
    for (int slot = 0; slot < 12; ++slot)
        data.slots[slot] = getTriplet(header, 2696 + 12 * slot);
    data.denum = getInt(header, 2840);
    data.librations = getTriplet(header, 2844);

    // The number 100 marks a VESKAR file and reveals its byte order as well: stored in the
    // opposite order, it reads as 1677721600, and only swapping brings back 100.
    std::int32_t swappedDenum = data.denum;
    swapint(swappedDenum);
    bool& swap = blocks.swap;
    if (data.denum == 100 || swappedDenum == 100) {
        data.isVeskar = true;
        swap = data.denum != 100;
        unsigned char extension[16];
        if (!readBytes(file, extension, sizeof(extension))) {
            tabulix_fatalerror("Can't read the additional veskar information header block from the ephemeris file "
                               "'%s'\nSystem error : '%s'\n",
                               path, tabulix_strerror_errno().text);
            return false;
        }
        blocks.R32 = getInt(extension, 0);
        data.timeScaleTriplet = getTriplet(extension, 4);
        blocks.components = 6;
    } else {
        // A DE number is small, so a large value means the opposite byte order. The unsigned view
        // makes negative readings count as large too: 405 with its bytes reversed is 2499870720.
        swap = static_cast<std::uint32_t>(data.denum) > 32768u;
        // The count is needed in native order now, because it determines how many bytes of names
        // come before the extension. Only this copy is swapped; the field itself is converted with
        // the others below.
        std::int32_t N = data.constantCount;
        if (swap)
            swapint(N);
        if (N < 0 || N > kMaxDEConstants) {
            tabulix_fatalerror(
                "Can't read the additional JPL constants header block from the ephemeris file (Number of "
                "constants=%d).\n",
                N);
            return false;
        }
        // The extra names lie between the fixed header and the extension, so they must be consumed
        // for the next read to start in the right place. With 572 constants they take 172 * 6 =
        // 1032 bytes.
        if (N > 400) {
            blocks.extraNames.resize(static_cast<std::size_t>(N - 400) * 6);
            if (!readBytes(file, blocks.extraNames.data(), blocks.extraNames.size())) {
                tabulix_fatalerror("Can't read the additional JPL constants header block from the ephemeris file "
                                   "'%s'\nSystem error : '%s'\n",
                                   path, tabulix_strerror_errno().text);
                return false;
            }
        }
        unsigned char extension[24];
        if (!readBytes(file, extension, sizeof(extension))) {
            tabulix_fatalerror("Can't read the additional JPL information header block from the ephemeris file "
                               "'%s'\nSystem error : '%s'\n",
                               path, tabulix_strerror_errno().text);
            return false;
        }
        data.thirteenth = getTriplet(extension, 0);
        data.timeScaleTriplet = getTriplet(extension, 12);
        if (swap)
            swapint(data.denum);
        if (data.denum < 200) {
            reportWrongDenum(path, data.denum);
            return false;
        }
    }

    if (swap) {
        swapdbl(data.start);
        swapdbl(data.end);
        swapdbl(data.step);
        swapint(data.constantCount);
        swapdbl(data.AU);
        swapdbl(data.EMRAT);
        for (Triplet& t : data.slots)
            swapTriplet(t);
        // The denum of a DE file was already made native for the range check above; a second swap
        // would undo that.
        if (data.isVeskar)
            swapint(data.denum);
        swapTriplet(data.librations);
        swapTriplet(data.thirteenth);
        swapTriplet(data.timeScaleTriplet);
        swapint(blocks.R32);
    }
    // A VESKAR file has no block of extra names, so its count may not exceed the 400 names of the
    // fixed header. For a DE file the range was checked before its names were read.
    const std::int32_t N = data.constantCount;
    if (data.isVeskar && (N < 0 || N > kMaxVeskarConstants)) {
        reportWrongFile(path, "number of constants of a VESKAR header", N);
        return false;
    }
    return true;
}

// The record length R in doubles (a VESKAR header states it; a DE file's is the
// sum of its quantities' coefficients, each triplet checked first) and the
// number of records the file size allows (validateLayout).
bool checkLayout(const char* path, VeskarData& data, const HeaderBlocks& blocks, std::int64_t& R,
                 std::int64_t& recordCount)
{
    R = blocks.R32;
    if (!data.isVeskar) {
        // Counts and sub-intervals beyond these bounds cannot fit any record; refusing
        // them first keeps the sum below from overflowing.
        const auto term = [&](const Triplet& t, int components, int quantity, std::int64_t& sum) {
            if (t.count < 0 || t.subintervals < 0) {
                reportWrongDenum(path, data.denum);
                return false;
            }
            if (t.count > kMaxChebyshevCoefficients || t.subintervals > kMaxSubintervals) {
                reportWrongFile(path, "coefficient count of the quantity", quantity);
                return false;
            }
            sum += static_cast<std::int64_t>(t.count) * t.subintervals * components;
            return true;
        };
        // Starts from the two dates that open each record, then adds every quantity. One with 14
        // coefficients, 4 sub-intervals and 3 components adds 168 doubles.
        R = 2;
        for (int slot = 0; slot < 12; ++slot)
            if (!term(data.slots[slot], slot == 11 ? 2 : 3, slot + 1, R))
                return false;
        if (!term(data.librations, 3, 15, R))
            return false;
        data.hasNutations = data.slots[11].position > 0 &&
                            static_cast<std::int64_t>(data.slots[11].count) * data.slots[11].subintervals != 0;
        // The two quantities of the extension are optional: a triplet with any number below 1 is
        // taken as absent and adds nothing to R, whereas term refuses negative counts.
        const auto allPositive = [](const Triplet& t) {
            return t.position >= 1 && t.count >= 1 && t.subintervals >= 1;
        };
        data.hasThirteenth = allPositive(data.thirteenth);
        data.hasTimeScale = allPositive(data.timeScaleTriplet);
        if (data.hasThirteenth && !term(data.thirteenth, 3, 13, R))
            return false;
        if (data.hasTimeScale && !term(data.timeScaleTriplet, 1, 16, R))
            return false;
    }
    recordCount = 0;
    return validateLayout(data, R, recordCount);
}

// The constants' names (400 in the fixed header, the rest in the DE extension)
// and values (the record after the header), and the record buffer of R doubles.
bool readConstants(std::FILE* file, const char* path, VeskarData& data, const HeaderBlocks& blocks, std::int64_t R)
{
    const std::int32_t N = data.constantCount;
    // N was checked in readHeader and R in checkLayout, so both sizes are bounded here. An
    // allocation that still fails becomes an ordinary error return instead of an exception leaving
    // the open call.
    try {
        data.names.resize(static_cast<std::size_t>(N));
        data.values.resize(static_cast<std::size_t>(N));
        data.reader.buffer.resize(static_cast<std::size_t>(R));
    } catch (const std::bad_alloc&) {
        reportAllocation(R, "reals");
        return false;
    }
    // Names are 6 bytes without a terminator. Index 399 is the last one in the fixed header, and
    // index 400 is the first of the extra block.
    for (std::int32_t i = 0; i < N; ++i) {
        const unsigned char* source =
            i < 400 ? blocks.header + 252 + 6 * i : blocks.extraNames.data() + 6 * (i - 400);
        std::memcpy(data.names[i].data(), source, 6);
    }

    if (!seekTo(file, 8 * R)) {
        tabulix_fatalerror("Can't jump to constant values in the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return false;
    }
    if (N > 0 && !readBytes(file, data.values.data(), 8 * data.values.size())) {
        tabulix_fatalerror("Can't read %d constant values from the ephemeris file '%s'\nSystem error : '%s'\n", N, path,
                           tabulix_strerror_errno().text);
        return false;
    }
    // The names are plain characters and stay as they are; only the values depend on the byte
    // order.
    if (blocks.swap)
        swapdblarray(data.values.data(), data.values.size());
    return true;
}

// The digits of a VESKAR file's FORMAT constant (units: 3 components, tens: a
// time-scale quantity) as the number of components; FORMAT outside [0, 1e9)
// is refused.
bool readFormat(const char* path, VeskarData& data, int& components)
{
    // A file without FORMAT keeps the preset 0, which leaves the number of components as it was
    // and announces no time scale. The range test below lets the digits be cast to int.
    double format = 0.0;
    tabulix_veskar_getconstant(data, "FORMAT", &format);
    if (!std::isfinite(format) || format < 0.0 || format >= 1e9) {
        tabulix_fatalerror("Opened wrong file: '%s' for ephemeris: FORMAT=%g.\n", path, format);
        return false;
    }
    // FORMAT = 11 has units digit 1, hence 3 components, and tens digit 1, hence a time-scale
    // quantity. That quantity gets the same number of components as the others.
    if (static_cast<int>(std::fmod(format, 10.0)) == 1)
        components = 3;
    data.hasTimeScale = static_cast<int>(std::fmod(std::rint(format / 10.0), 10.0)) == 1;
    data.timeScaleComponents = components;
    return true;
}

// The rest of a VESKAR file's constants: the asteroid and angular-momentum
// blocks that FORMAT's hundreds and thousands announce, UNITE (required) and
// TIMESC.
bool readVeskarConstants(const char* path, VeskarData& data)
{
    double format = 0.0;
    tabulix_veskar_getconstant(data, "FORMAT", &format);
    // For a span of 3200 days in steps of 32, B is 3 + 100 = 103. Counted from 1, the header, the
    // constants and 100 data records are numbers 1 to 102, so B is the record that follows them.
    std::int64_t B = static_cast<std::int64_t>(std::trunc(3.0 + std::trunc(data.end - data.start) / data.step));
    if (static_cast<int>(std::fmod(std::rint(format / 100.0), 10.0)) == 1) {
        if (!tabulix_init_asteroid(data.asteroids, data, B))
            return false;
    }
    if (static_cast<int>(std::fmod(std::rint(format / 1000.0), 10.0)) == 1) {
        if (!tabulix_init_pam(data.angularMomentum, data, B))
            return false;
    }
    double unite = 0.0;
    if (!tabulix_veskar_getconstant(data, "UNITE", &unite)) {
        tabulix_fatalerror("Can't find constant 'UNITE' in ephemeris file. Wrong version of ephemeris file\n");
        return false;
    }
    // UNITE 0 sets both flags, 1 sets only timeDay, and any other value sets neither.
    data.coeffAU = unite == 0.0;
    data.timeDay = unite == 0.0 || unite == 1.0;
    double timesc = 0.0;
    if (tabulix_veskar_getconstant(data, "TIMESC", &timesc)) {
        // The limit keeps the cast to int defined. TIMESC is optional, and without it the time
        // scale keeps its initial value.
        if (!std::isfinite(timesc) || std::fabs(timesc) > 1e6) {
            tabulix_fatalerror("Opened wrong file: '%s' for ephemeris: TIMESC=%g.\n", path, timesc);
            return false;
        }
        data.timeScale = static_cast<int>(timesc);
    }
    return true;
}

} // namespace

// Takes over the stream: after success it belongs to data until tabulix_veskar_close, and after
// failure it is already closed, so the caller must not close it in either case. Each step relies
// on the one before: the header gives the layout, the layout locates the constants, and the
// constants settle the number of components that the triplets are checked with.
int tabulix_veskar_open(std::FILE* file, const char* path, VeskarData& data)
{
    data = VeskarData{};
    data.path = path;
    data.file = file;
    // From here on any failure closes the file and frees the data.
    const auto fail = [&data]() {
        tabulix_veskar_close(data);
        return 0;
    };

    HeaderBlocks blocks;
    if (!readHeader(file, path, data, blocks))
        return fail();
    std::int64_t R = 0, recordCount = 0;
    if (!checkLayout(path, data, blocks, R, recordCount))
        return fail();
    if (!readConstants(file, path, data, blocks, R))
        return fail();
    int components = blocks.components;
    if (data.isVeskar && !readFormat(path, data, components))
        return fail();
    data.reader.file = file;
    data.reader.swap = blocks.swap;
    data.reader.components = components;
    data.reader.recordLength = R;
    // Two records of 8 * R bytes, the header and the constants, come before the data.
    data.reader.firstOffset = 16 * R;
    data.reader.recordCount = recordCount;
    if (!validateTriplets(data, R, components))
        return fail();
    if (data.isVeskar && !readVeskarConstants(path, data))
        return fail();

    if (!seekTo(file, 16 * R)) {
        tabulix_fatalerror("Can't jump to first data record in the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    // Reading the first record also proves that its dates enclose the start date stated in the
    // header.
    if (!veskarReaderInit(data.reader, data.start))
        return fail();
    return 1;
}

// Also works on a partly opened file, which is how the failure path of tabulix_veskar_open uses
// it. The file pointer is cleared so that a repeated call does not close it twice. Cursors into
// the buffer or the prefetched memory are invalid afterwards.
void tabulix_veskar_close(VeskarData& data)
{
    if (data.file != nullptr)
        std::fclose(data.file);
    data.file = nullptr;
    tabulix_free_asteroid(data.asteroids);
    tabulix_free_pam(data.angularMomentum);
    data.reader = RecordReader{};
    data.memory.reset();
    data.memorySize = 0;
    data.names.clear();
    data.values.clear();
}

namespace {

// Switches a reader from its file buffer to the image of the whole file. Swapping with empty
// vectors releases their storage, which clear() would not be bound to do.
void repointReader(RecordReader& reader, const double* memory)
{
    reader.memory = memory;
    reader.prefetched = true;
    std::vector<double>().swap(reader.buffer);
    std::vector<unsigned char>().swap(reader.loaded);
    std::vector<double>().swap(reader.dates);
    std::vector<unsigned char>().swap(reader.datesRead);
    RecordCursor& cursor = reader.current;
    if (cursor.record == nullptr || cursor.index < 0) {
        cursor = RecordCursor{};
        return;
    }
    // The old pointer led into the buffer just released. The index remains valid because the image
    // is laid out like the file, so the same record is found again by its offset in doubles.
    cursor.record = memory + (reader.firstOffset / 8 + cursor.index * reader.recordLength);
    cursor.first = cursor.record[0];
    cursor.last = cursor.record[1];
    cursor.length = cursor.last - cursor.first;
}

} // namespace

// Failure returns 0 without a message and leaves the readers untouched, because nothing in data is
// assigned until the whole file has been read and its size checked. After success, a further call
// returns 1 at once.
int tabulix_veskar_prefetch(VeskarData& data)
{
    if (data.reader.prefetched)
        return 1;
    if (data.file == nullptr || fseeko(data.file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(data.file);
    if (size < 0 || fseeko(data.file, 0, SEEK_SET) != 0)
        return 0;
    // Rounds up to whole doubles, and the parentheses zero the array, so a trailing fragment is
    // padded: 20 bytes take 3 words, the last one half zeros.
    const std::size_t words = (static_cast<std::size_t>(size) + 7) / 8;
    std::unique_ptr<double[]> memory(new (std::nothrow) double[words]());
    if (!memory)
        return 0;
    if (std::fread(memory.get(), 1, static_cast<std::size_t>(size), data.file) != static_cast<std::size_t>(size))
        return 0;
    // The readers' bounds were checked against the size measured at open.
    if (static_cast<std::int64_t>(size) < data.fileSize)
        return 0;
    // Swaps everything as doubles, including the header with its texts and integers. The image
    // therefore serves only for reading doubles such as the data records; the header fields and
    // names were extracted when the file was opened.
    if (data.reader.swap)
        swapdblarray(memory.get(), words);
    data.memory = std::move(memory);
    data.memorySize = static_cast<std::int64_t>(size);
    // All readers share this one image, and data owns it, so it must outlive every cursor taken
    // from them.
    repointReader(data.reader, data.memory.get());
    if (data.asteroids.present)
        repointReader(data.asteroids.reader, data.memory.get());
    if (data.angularMomentum.present && data.angularMomentum.hasData)
        repointReader(data.angularMomentum.reader, data.memory.get());
    return 1;
}

// Returns 0 and leaves *value unchanged when the name is not found; callers rely on this by
// presetting a default. The comparison is case-sensitive, and the first match wins if a name
// occurs twice.
int tabulix_veskar_getconstant(const VeskarData& data, const char* name, double* value)
{
    const std::size_t length = std::strlen(name);
    if (length > 6)
        return 0;
    for (std::size_t i = 0; i < data.names.size(); ++i) {
        const ConstantName& stored = data.names[i];
        if (std::memcmp(stored.data(), name, length) != 0)
            continue;
        // Stored names are padded to 6 characters with blanks or zero bytes. Checking the
        // remainder keeps a prefix from matching: "AU" finds "AU    " but not "AUX   ".
        bool rest = true;
        for (std::size_t k = length; k < 6; ++k)
            rest = rest && (stored[k] == ' ' || stored[k] == '\0');
        if (rest) {
            *value = data.values[i];
            return 1;
        }
    }
    return 0;
}

// The two extra entries are EMRAT and AU, which come from header fields and not from the constants
// list; tabulix_veskar_getconstantindex serves them as numbers N + 1 and N + 2.
int tabulix_veskar_getconstantcount(const VeskarData& data)
{
    return data.constantCount + 2;
}

int tabulix_veskar_getconstantindex(const VeskarData& data, int index, char* name, double* value)
{
    // The caller's buffer must hold at least 33 characters, since all of them are overwritten with
    // blanks before a name is copied in.
    std::memset(name, ' ', 33);
    const int N = data.constantCount;
    if (index >= 1 && index <= N) {
        std::memcpy(name, data.names[index - 1].data(), 6);
        name[6] = '\0';
        *value = data.values[index - 1];
        return 1;
    }
    if (index == N + 1) {
        std::strcpy(name, "EMRAT");
        *value = data.EMRAT;
        return 1;
    }
    if (index == N + 2) {
        std::strcpy(name, "AU");
        *value = data.AU;
        return 1;
    }
    return 0;
}

int tabulix_veskar_getfileversion(const VeskarData& data, char* text)
{
    if (!data.isVeskar) {
        std::snprintf(text, 1024, "DE%d", data.denum);
        return 1;
    }
    double v = 1.0;
    const int known = tabulix_veskar_getconstant(data, "VERSIO", &v);
    double redate;
    if (!tabulix_veskar_getconstant(data, "REDATE", &redate)) {
        // Without REDATE, v itself is looked up as a release date and replaced by the matching
        // edition. A value beyond the last date in the table stays as it is.
        for (const Release& release : kReleases)
            if (v <= release.date) {
                v = release.edition;
                break;
            }
    }
    if (!std::isfinite(v) || std::fabs(v) >= 1e9)
        return 0;
    const double whole = std::trunc(v);
    // The first decimal becomes a letter: 10.2 gives 64 + 2 = 66, which is 'B', and so
    // "VESKAR10B". Rounding is needed because 10 * (10.2 - 10) is not exactly 2 in binary.
    const int letter = 64 + static_cast<int>(std::rint(10.0 * (v - whole)));
    std::snprintf(text, 1024, "VESKAR%02d%c", static_cast<int>(whole), letter);
    // Without VERSIO a text is still written, based on the preset value, but the result is 0.
    return known;
}

int tabulix_veskar_gettimescale(const VeskarData& data)
{
    if (data.timeScale == 0)
        return 1;
    if (data.timeScale == 1)
        return 2;
    tabulix_fatalerror("Unknown time scale in tabulix_gettimescale\n");
    return 0;
}

int tabulix_veskar_gettimespan(const VeskarData& data, double* first, double* last, int* continuous)
{
    *first = data.start;
    *last = data.end;
    *continuous = 1;
    return 1;
}

namespace {
// Stops before slot 11, the nutations, which are angles and not positions.
int slotRecordCount(const VeskarData& data)
{
    int count = 0;
    for (int slot = 0; slot < 11; ++slot)
        count += quantityUsed(data.slots[slot]) ? 1 : 0;
    return count;
}
} // namespace

int tabulix_veskar_getpositionrecordcount(const VeskarData& data)
{
    return slotRecordCount(data) + static_cast<int>(data.asteroids.numbers.size()) + (data.hasTimeScale ? 1 : 0);
}

// Numbers the records from 1 in a fixed order: used slots, then asteroids, then the time scale.
// tabulix_veskar_getpositionrecordcount adds up the same three groups, so the two must change
// together. The outputs are written only on success; segtype may be null, the others may not.
int tabulix_veskar_getpositionrecordindex(const VeskarData& data, int index, int* target, int* centre, double* first,
                                          double* last, int* frame, int* segtype)
{
    if (index < 1 || index > tabulix_veskar_getpositionrecordcount(data))
        return 0;
    int k = index;
    int t = 0, c = 0;
    for (int slot = 0; slot < 11 && k > 0; ++slot) {
        if (!quantityUsed(data.slots[slot]))
            continue;
        // k drops by one for each used slot and reaches 0 at the one wanted: if slot 1 is empty,
        // index 2 lands on slot 2 and gives target 3. Slot 9 is the Moon (301) relative to the
        // Earth (399), and slot 10 is the Sun (10).
        if (--k == 0) {
            t = slot == 9 ? 301 : (slot == 10 ? 10 : slot + 1);
            c = slot == 9 ? 399 : 0;
        }
    }
    // What remains of k counts within the asteroids, and past them only the time scale is left.
    // Asteroid number 4 is reported as target 2000004.
    if (k > 0) {
        const int asteroids = static_cast<int>(data.asteroids.numbers.size());
        if (k <= asteroids) {
            t = 2000000 + data.asteroids.numbers[k - 1];
            c = 0;
        } else {
            if (data.timeScale == 0) {
                t = 1000000001;
            } else if (data.timeScale == 1) {
                t = 1000000002;
            } else {
                tabulix_fatalerror("Unknown time scale in tabulix_veskar_getpositionrecordindex\n");
                return 0;
            }
            c = 1000000000;
        }
    }
    *target = t;
    *centre = c;
    *first = data.start;
    *last = data.end;
    *frame = 1;
    if (segtype != nullptr)
        *segtype = 0;
    return 1;
}

int tabulix_veskar_getorientrecordcount(const VeskarData& data)
{
    return quantityUsed(data.librations) ? 1 : 0;
}

// The librations of the Moon are the only orientation record, so 1 is the only valid index, and
// only when that quantity is used.
int tabulix_veskar_getorientrecordindex(const VeskarData& data, int index, int* target, double* first, double* last,
                                        int* frame, int* segtype)
{
    if (index != 1 || tabulix_veskar_getorientrecordcount(data) == 0)
        return 0;
    *target = 301;
    *first = data.start;
    *last = data.end;
    *frame = 1;
    if (segtype != nullptr)
        *segtype = 0;
    return 1;
}

} // namespace tabulix_impl
