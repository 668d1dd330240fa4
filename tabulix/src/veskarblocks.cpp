// Asteroid and rotational angular momentum (G/(mR^2)) blocks of a VESKAR file: their
// reading when the file is opened and the queries that interpolate them.
//
// Both blocks live in records of the main file, addressed by 1-based record numbers
// counted in main records of R doubles; the first starts after the data records and
// each names the record of the next one.
#include "veskar.h"

#include "byteorder.h"
#include "fileio.h"
#include "errorreport.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

namespace tabulix_impl {
namespace {

// Overload of the cursor-based function of the same name in veskar.h, picked by its first
// argument. The value is widened to long long so that 32-bit counts and pointers and 64-bit record
// numbers share one format.
void reportBadBlock(const VeskarData& data, const char* what, long long value)
{
    tabulix_fatalerror("Opened wrong file: '%s' for ephemeris: %s (%lld).\n", data.path.c_str(), what, value);
}

// Byte offset of a 1-based record number of the main file, or -1 when the 'size'
// bytes that start there do not lie inside the file.
std::int64_t recordOffset(const VeskarData& data, std::int64_t record, std::int64_t size)
{
    const std::int64_t R = data.reader.recordLength;
    // The record number is bounded before it is multiplied, so a huge number taken from a file
    // cannot overflow the product below. The + 1 lets through a start in a partial last record;
    // the size test then decides.
    if (record < 1 || record > data.fileSize / (8 * R) + 1)
        return -1;
    // Record 1 starts at byte 0. With R = 1000, record 3 starts at 2 * 8 * 1000 = 16000.
    const std::int64_t offset = (record - 1) * 8 * R;
    if (size < 0 || offset + size > data.fileSize)
        return -1;
    return offset;
}

// Sets up a block's reader of records of recordLength doubles from the 1-based main
// record firstRecord, and reads the record of the file's start date. seekMessage is
// reported (with the system error) when the first record cannot be reached.
int initBlockReader(RecordReader& reader, const VeskarData& data, std::int64_t firstRecord, std::int64_t recordLength,
                    const char* what, const char* seekMessage)
{
    // The length is checked before it is used: three doubles are the least that holds two dates
    // and one coefficient, and the upper bound keeps both 8 * recordLength and the buffer below
    // within the size of the file.
    const std::int64_t maxLength = data.fileSize / 8;
    if (recordLength < 3 || recordLength > maxLength) {
        reportBadBlock(data, what, recordLength);
        return 0;
    }
    const std::int64_t offset = recordOffset(data, firstRecord, 8 * recordLength);
    if (offset < 0) {
        reportBadBlock(data, what, firstRecord);
        return 0;
    }
    // The block reads through the main file's handle and shares its byte order. The reader does
    // not own that handle, so freeing a block must not close it.
    reader.file = data.file;
    reader.swap = data.reader.swap;
    reader.recordLength = recordLength;
    reader.firstOffset = offset;
    // Whole records up to the end of the file are counted, not up to the next block. The count is
    // at least 1, because recordOffset has already found room for one full record.
    reader.recordCount = (data.fileSize - offset) / (8 * recordLength);
    try {
        reader.buffer.resize(static_cast<std::size_t>(recordLength));
    } catch (const std::bad_alloc&) {
        reportAllocation(recordLength, "reals");
        return 0;
    }
    if (!seekTo(data.file, offset)) {
        tabulix_fatalerror(seekMessage, tabulix_strerror_errno().text);
        return 0;
    }
    // Runs last, since it reads a record and so needs the file, offset, count, length and buffer
    // set above.
    return veskarReaderInit(reader, data.start);
}

// Reads size bytes at a byte offset of the file; reports seekMessage (with the system
// error) or readMessage on failure.
int readBlockAt(const VeskarData& data, std::int64_t offset, void* target, std::size_t size, const char* seekMessage,
                const char* readMessage)
{
    if (!seekTo(data.file, offset)) {
        tabulix_fatalerror(seekMessage, tabulix_strerror_errno().text);
        return 0;
    }
    if (!readBytes(data.file, target, size)) {
        tabulix_fatalerror("%s", readMessage);
        return 0;
    }
    return 1;
}

// A zero count or zero sub-intervals marks a quantity for which the file has no coefficients. The
// position plays no part in the decision.
bool tripletUsed(const Triplet& t)
{
    return t.count > 0 && t.subintervals > 0;
}

// Negative fields are refused even for an unused quantity, while an unused one with non-negative
// fields is accepted without looking at its position. Only a used triplet has to fit in the
// record.
bool tripletValid(const Triplet& t, int components, std::int64_t recordLength)
{
    if (t.position < 0 || t.count < 0 || t.subintervals < 0)
        return false;
    return !tripletUsed(t) || tripletFits(t, components, recordLength);
}

} // namespace

// B is the record number of this block on entry and that of the next block on success; on failure
// it keeps its value and the block is left empty. The counts and record numbers taken from the
// file are checked before they size an allocation or a read.
int tabulix_init_asteroid(AsteroidBlock& block, VeskarData& data, std::int64_t& B)
{
    block = AsteroidBlock{};
    const auto fail = [&block]() {
        tabulix_free_asteroid(block);
        return 0;
    };
    const std::int64_t infoOffset = recordOffset(data, B, 48);
    if (infoOffset < 0) {
        reportBadBlock(data, "record of the asteroid block", B);
        return fail();
    }
    if (!readBlockAt(data, infoOffset, block.info, sizeof(block.info),
                     "Can't jump to Information Asteroid record \nSystem error : '%s'\n",
                     "Can't read Information Asteroid record\n"))
        return fail();
    // The swap has to come before the first look at info, because the type, the counts and the
    // record numbers below are all taken from it.
    if (data.reader.swap)
        swapintarray(block.info, 12);
    if (block.info[3] != 1) {
        tabulix_fatalerror("TABULIX library %d.%d.%d does not support this type of asteroid : %d\n",
                           TABULIX_VERSION_MAJOR, TABULIX_VERSION_MINOR, TABULIX_VERSION_PATCH, block.info[3]);
        return fail();
    }
    // Set before the count is examined, so a block with no asteroids still counts as present:
    // opening goes on with the next block, and a later query answers that the asteroid can't be
    // found rather than that the file has none.
    block.present = true;
    const std::int32_t A = block.info[2];
    if (A <= 0) {
        B = block.info[0];
        return 1;
    }
    // Each asteroid number takes 4 bytes, so a count above a quarter of the file size cannot be
    // true. Refusing it here keeps the allocations below in proportion to the file.
    if (A > data.fileSize / 4) {
        reportBadBlock(data, "number of asteroids", A);
        return fail();
    }
    try {
        block.numbers.resize(static_cast<std::size_t>(A));
    } catch (const std::bad_alloc&) {
        reportAllocation(A, "integers");
        return fail();
    }
    try {
        block.gm.resize(static_cast<std::size_t>(A));
    } catch (const std::bad_alloc&) {
        reportAllocation(A, "reals");
        return fail();
    }
    std::vector<std::int32_t> pointers;
    try {
        pointers.resize(3 * static_cast<std::size_t>(A));
        block.triplets.resize(static_cast<std::size_t>(A));
    } catch (const std::bad_alloc&) {
        reportAllocation(3LL * A, "integers");
        return fail();
    }

    // The numbers, GM values and coefficient pointers each start at a record of their own, named
    // in info, and take 4, 8 and 12 bytes per asteroid. Each extent is checked against the file
    // before it is read.
    const std::int64_t idOffset = recordOffset(data, block.info[4], 4 * static_cast<std::int64_t>(A));
    if (idOffset < 0) {
        reportBadBlock(data, "record of the asteroid numbers", block.info[4]);
        return fail();
    }
    if (!readBlockAt(data, idOffset, block.numbers.data(), 4 * block.numbers.size(),
                     "Can't jump to the ID Asteroid record \nSystem error : '%s'\n",
                     "Can't read  the ID Asteroid record\n"))
        return fail();
    const std::int64_t gmOffset = recordOffset(data, block.info[6], 8 * static_cast<std::int64_t>(A));
    if (gmOffset < 0) {
        reportBadBlock(data, "record of the asteroid GM values", block.info[6]);
        return fail();
    }
    if (!readBlockAt(data, gmOffset, block.gm.data(), 8 * block.gm.size(),
                     "Can't jump to  the GM Asteroid record \nSystem error : '%s'\n",
                     "Can't read  the GM Asteroid record\n"))
        return fail();
    const std::int64_t pointerOffset = recordOffset(data, block.info[8], 12 * static_cast<std::int64_t>(A));
    if (pointerOffset < 0) {
        reportBadBlock(data, "record of the asteroid coefficient pointers", block.info[8]);
        return fail();
    }
    if (!readBlockAt(data, pointerOffset, pointers.data(), 4 * pointers.size(),
                     "Can't jump to the Coefficient Pointer Asteroid record \nSystem error : '%s'\n",
                     "Can't read the Coefficient Pointer Asteroid record\n"))
        return fail();
    // All three arrays must be in native order before the loop below validates them and builds the
    // triplets.
    if (data.reader.swap) {
        swapintarray(block.numbers.data(), block.numbers.size());
        swapdblarray(block.gm.data(), block.gm.size());
        swapintarray(pointers.data(), pointers.size());
    }

    if (block.info[11] < 1) {
        reportBadBlock(data, "length of the asteroid records", block.info[11]);
        return fail();
    }
    // An asteroid record spans a whole number of main records: with R = 1000 and info[11] = 3 it
    // has 3000 doubles. The triplets are checked against this length, not against R.
    const std::int64_t recordLength = data.reader.recordLength * block.info[11];
    block.reader.components = data.reader.components;
    for (std::int32_t i = 0; i < A; ++i) {
        // Queries add 2000000 to the number in int arithmetic, so the upper limit, 2145483647,
        // keeps that sum from overflowing.
        if (block.numbers[i] < 1 || block.numbers[i] > INT_MAX - 2000000) {
            reportBadBlock(data, "asteroid number", block.numbers[i]);
            return fail();
        }
        block.triplets[i] = Triplet{pointers[3 * i], pointers[3 * i + 1], pointers[3 * i + 2]};
        if (!tripletValid(block.triplets[i], block.reader.components, recordLength)) {
            reportBadBlock(data, "coefficient pointer of the asteroid", block.numbers[i]);
            return fail();
        }
    }
    // The reader is started only after every triplet has been found to fit in a record of this
    // length, which later queries rely on when they index the record.
    if (!initBlockReader(block.reader, data, block.info[10], recordLength, "record of the asteroid coefficients",
                         "Can't jump to the Coefficient  Asteroid record \nSystem error : '%s'\n"))
        return fail();
    B = block.info[0];
    return 1;
}

// Follows the same contract for B and for failure as tabulix_init_asteroid. The 41 integers hold
// the next record, the data flag, the component count, the first data record, twelve triplets and
// the record length.
int tabulix_init_pam(AngularMomentumBlock& block, VeskarData& data, std::int64_t& B)
{
    block = AngularMomentumBlock{};
    const auto fail = [&block]() {
        tabulix_free_pam(block);
        return 0;
    };
    const std::int64_t infoOffset = recordOffset(data, B, 164);
    if (infoOffset < 0) {
        reportBadBlock(data, "record of the rotational angular momentum block", B);
        return fail();
    }
    if (!readBlockAt(data, infoOffset, block.info, sizeof(block.info),
                     "Can't jump to Information Planetary Angular Momentum record \nSystem error : '%s'\n",
                     "Can't read Information Planetary Angular Momentum record\n"))
        return fail();
    if (data.reader.swap)
        swapintarray(block.info, 41);
    block.present = true;
    block.reader.components = block.info[2];
    // Slot 0 takes info[4] to info[6] and slot 11 takes info[37] to info[39], which leaves
    // info[40] for the record length.
    for (int slot = 0; slot < 12; ++slot)
        block.triplets[slot] = Triplet{block.info[4 + 3 * slot], block.info[5 + 3 * slot], block.info[6 + 3 * slot]};
    // A block without data is accepted with its triplets and components unchecked. That is why
    // hasData stays false and why queries must test it as well as present.
    if (block.info[1] < 1) {
        B = block.info[0];
        return 1;
    }
    const int components = block.info[2];
    if (components != 1 && components != 2 && components != 3 && components != 6) {
        reportBadBlock(data, "components of the rotational angular momentum", components);
        return fail();
    }
    // Unlike the asteroid block, the length is given directly in doubles and is not multiplied by
    // R. A value too small or larger than the file is refused in initBlockReader.
    const std::int64_t recordLength = block.info[40];
    for (int slot = 0; slot < 12; ++slot)
        if (!tripletValid(block.triplets[slot], components, recordLength)) {
            reportBadBlock(data, "coefficient pointer of the rotational angular momentum", slot);
            return fail();
        }
    block.hasData = true;
    if (!initBlockReader(block.reader, data, block.info[3], recordLength,
                         "record of the rotational angular momentum coefficients",
                         "Can't jump to the Coefficient  Planetary Angular Momentum record \nSystem error : '%s'\n"))
        return fail();
    B = block.info[0];
    return 1;
}

// Assigning a fresh block releases the vectors and the record buffer and clears the flags, so
// calling it on an empty or already freed block does no harm. The file handle stays open for its
// owner.
void tabulix_free_asteroid(AsteroidBlock& block)
{
    block = AsteroidBlock{};
}

void tabulix_free_pam(AngularMomentumBlock& block)
{
    block = AngularMomentumBlock{};
}

// The caller has already checked the date against the span of the file. units is set only on
// success and names the units of state, which the caller then converts.
int tabulix_interpol_PV_asteroid(VeskarData& data, double JD0, double time, int target, int& units, int order,
                                 stateType& state)
{
    AsteroidBlock& block = data.asteroids;
    if (!block.present) {
        tabulix_fatalerror("The ephemeris file doesn't contain any asteroid\n");
        return 0;
    }
    // The search is linear in the order of the file, so the first entry wins if a number occurs
    // twice. An empty block ends the loop at once and falls into the error below.
    std::size_t i = 0;
    while (i < block.numbers.size() && block.numbers[i] + 2000000 != target)
        ++i;
    if (i == block.numbers.size()) {
        tabulix_fatalerror("Can't find asteroid %d in the ephemeris file\n", target - 2000000);
        return 0;
    }
    const Triplet& triplet = block.triplets[i];
    if (!tripletUsed(triplet)) {
        tabulix_fatalerror("The ephemeris file doesn't contain coefficients for the asteroid %d\n", target - 2000000);
        return 0;
    }
    const double date = JD0 + time;
    // Work is done on a copy of the current record. The file is consulted only when the date is
    // not strictly inside it.
    RecordCursor cursor = block.reader.current;
    if (!cursorHolds(cursor, date) && !tabulix_veskar_seekreadcoeff(block.reader, cursor, date))
        return 0;
    if (!tabulix_interpol_PV_an(block.reader, cursor, JD0, time, triplet, block.reader.components, order, false, state))
        return 0;
    // The interpolation above was asked for rates per day, whatever time unit the file uses for
    // its planets, so the day is the unit to announce here.
    units = (data.coeffAU ? TABULIX_UNIT_AU : TABULIX_UNIT_KM) | TABULIX_UNIT_DAY;
    return 1;
}

namespace {

// Both numberings lead to slots 0 to 10, with the Moon at 9 and the Sun at 10. NAIF codes name the
// bodies themselves, 399 for the Earth, so a barycentre code such as 3 gives -1. In the library
// numbering the slot is the number less one.
int bodyToAngularMomentumSlot(int body, int flags)
{
    if (flags & TABULIX_USE_NAIFID) {
        switch (body) {
        case 199: return 0;
        case 299: return 1;
        case 399: return 2;
        case 499: return 3;
        case 599: return 4;
        case 699: return 5;
        case 799: return 6;
        case 899: return 7;
        case 999: return 8;
        case 301: return 9;
        case 10: return 10;
        default: return -1;
        }
    }
    return body >= 1 && body <= 11 ? body - 1 : -1;
}

} // namespace

// PV is written only once everything has succeeded, so a failed query leaves the caller's array as
// it was.
int tabulix_veskar_rotangmom_unit(VeskarData& data, double JD0, double time, int body, int flags, int order, double* PV)
{
    const int slot = bodyToAngularMomentumSlot(body, flags);
    if (slot < 0) {
        tabulix_fatalerror("Rotational angular momentum G/(mR^2) for the target object %d is not supported.\n", body);
        return 0;
    }
    AngularMomentumBlock& block = data.angularMomentum;
    if (!block.present || !block.hasData) {
        tabulix_fatalerror("The ephemeris file doesn't contain any rotational angular momentum G/(mR^2)\n");
        return 0;
    }
    const Triplet& triplet = block.triplets[slot];
    if (!tripletUsed(triplet)) {
        tabulix_fatalerror(
            "Rotational angular momentum G/(mR^2) for the target object %d is not available in the ephemeris "
            "file.\n",
            body);
        return 0;
    }
    const double date = JD0 + time;
    RecordCursor cursor = block.reader.current;
    if (!cursorHolds(cursor, date) && !tabulix_veskar_seekreadcoeff(block.reader, cursor, date))
        return 0;
    stateType state;
    if (!tabulix_interpol_PV_an(block.reader, cursor, JD0, time, triplet, block.reader.components, order, false, state))
        return 0;

    const bool wantDay = (flags & TABULIX_UNIT_DAY) != 0;
    const bool wantSec = (flags & TABULIX_UNIT_SEC) != 0;
    // Equality covers both bad requests, neither unit and both units.
    if (wantDay == wantSec) {
        reportMissingTimeUnit();
        return 0;
    }
    // The data are per day: G/(mR^2) is an angular rate.
    if (wantSec) {
        // Both divisions are needed: the first turns the quantity itself from per day into per
        // second, the second does the same for the time unit of its derivatives. A first
        // derivative, per day squared, is thus divided by 86400 twice.
        tabulix_stateType_div_scale(state, 86400.0);
        tabulix_stateType_div_time(state, 86400.0);
    }
    tabulix_PV_set_stateType(PV, state);
    return 1;
}

} // namespace tabulix_impl
