// The binary planetary ephemeris of the VESKAR and DE kinds: file layout, the data of
// an open file, its record readers and the kind-1 answers of the public functions.
//
// File layout (all numbers in the byte order the file was written in): records of R
// doubles; record 1 the header, record 2 the constant values, data records from
// record 3, each holding its first and last Julian date and then the Chebyshev
// coefficients; a VESKAR file may carry asteroid and rotational angular momentum
// blocks after its data records. Everything read from the file is checked against the
// record length and the file size when the file is opened; no record is ever read
// outside the file nor outside a buffer.
#pragma once

#include "statetype.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tabulix_impl {

// Position of a quantity's first coefficient in a record (1-based), number of
// coefficients per component, number of sub-intervals of one record.
struct Triplet {
    std::int32_t position = 0;
    std::int32_t count = 0;
    std::int32_t subintervals = 0;
};

// The current record of a reader. A query works on a copy: after prefetch the copy is
// dropped, so concurrent queries only read shared memory.
struct RecordCursor {
    const double* record = nullptr;  // null: no valid current record
    double first = 0.0;              // Julian dates of the record's interval
    double last = 0.0;
    double length = 0.0;             // last - first, days
    std::int64_t index = -1;         // record index counted from the reader's first record
};

// Doubles per chunk of a record read from the file. At a jump the reader reads a record's
// first chunk (its dates, or takes them from those of the records read before) and then
// only the chunks of the coefficients a query uses; the record next to the one held is
// read whole (a walk).
constexpr std::int64_t kRecordChunk = 8;

// Reads fixed-length records of coefficients from the file or from its image in memory.
struct RecordReader {
    std::FILE* file = nullptr;           // owned by the file's data, not by the reader
    std::vector<double> buffer;          // the current record when not prefetched
    std::vector<unsigned char> loaded;   // per chunk of kRecordChunk doubles: read into the buffer
    std::int64_t bufferIndex = -1;       // the record whose chunks the buffer holds; -1 none
    bool wholeRecord = false;            // every chunk of the record is read
    std::vector<double> dates;           // first and last date of every record, once read
    std::vector<unsigned char> datesRead;  // per record: its dates are in 'dates'
    RecordCursor current;
    std::int64_t firstOffset = 0;        // byte offset of the reader's first record
    std::int64_t recordCount = 0;        // records available from firstOffset
    std::int64_t recordLength = 0;       // doubles per record
    int components = 3;                  // per body quantity: 1, 2, 3 or 6
    bool swap = false;                   // the file is in the other byte order
    const double* memory = nullptr;      // the prefetched file, not owned by the reader
    bool prefetched = false;
    double origin = 0.0;                 // first date of the reader's first record
    double span = 0.0;                   // length of the reader's first record, days
};

// Asteroid block of a VESKAR file.
struct AsteroidBlock {
    bool present = false;
    std::int32_t info[12] = {};
    std::vector<std::int32_t> numbers;
    std::vector<double> gm;
    std::vector<Triplet> triplets;
    RecordReader reader;
};

// Rotational angular momentum (G/(mR^2)) block of a VESKAR file.
struct AngularMomentumBlock {
    bool present = false;
    bool hasData = false;
    std::int32_t info[41] = {};
    Triplet triplets[12];
    RecordReader reader;
};

using ConstantName = std::array<char, 6>;

// Everything a handle of kind 1 holds.
struct VeskarData {
    std::string path;
    std::FILE* file = nullptr;
    std::int64_t fileSize = 0;
    char titles[3][84] = {};
    std::vector<ConstantName> names;
    std::vector<double> values;
    double start = 0.0, end = 0.0, step = 0.0;  // Julian dates and record length in days
    std::int32_t constantCount = 0;
    double AU = 0.0;     // km
    double EMRAT = 0.0;
    Triplet slots[12];   // 0..8 planets (2 Earth-Moon barycentre), 9 Moon, 10 Sun, 11 nutations
    std::int32_t denum = 0;
    Triplet librations;
    Triplet thirteenth;
    Triplet timeScaleTriplet;
    bool isVeskar = false;
    bool coeffAU = false;        // UNITE 0
    bool timeDay = true;         // UNITE 0 or 1, and every DE file
    bool hasTimeScale = false;
    bool hasNutations = false;
    bool hasThirteenth = false;
    int timeScale = 0;           // TIMESC: 0 TDB, 1 TCB
    int timeScaleComponents = 1;
    RecordReader reader;
    std::unique_ptr<double[]> memory;  // the whole file after prefetch
    std::int64_t memorySize = 0;       // bytes
    AsteroidBlock asteroids;
    AngularMomentumBlock angularMomentum;
};

// Opening, closing, records (veskarfile.cpp).
int tabulix_veskar_open(std::FILE* file, const char* path, VeskarData& data);
void tabulix_veskar_close(VeskarData& data);
int tabulix_veskar_prefetch(VeskarData& data);
// Makes cursor the record of the reader that holds date; reports and fails otherwise.
int tabulix_veskar_seekreadcoeff(RecordReader& reader, RecordCursor& cursor, double date);
// Reads the record 'index' of the reader into cursor (checks that it holds date).
int tabulix_veskar_readcoeff(RecordReader& reader, RecordCursor& cursor, std::int64_t index, double date);
// Reads the chunks [c0, c1] of the cursor's record not yet read; reports and fails otherwise.
int tabulix_veskar_loadchunks(RecordReader& reader, const RecordCursor& cursor, std::int64_t c0, std::int64_t c1,
                              double date);
// Makes the doubles [first, first + count) of the cursor's record (the reader's current
// one) readable through cursor.record; reports and fails otherwise.
inline int tabulix_veskar_loadcoeff(RecordReader& reader, const RecordCursor& cursor, std::int64_t first,
                                    std::int64_t count, double date)
{
    if (reader.prefetched || reader.wholeRecord)
        return 1;
    const std::int64_t c0 = first / kRecordChunk;
    const std::int64_t c1 = (first + count - 1) / kRecordChunk;
    for (std::int64_t c = c0; c <= c1; ++c)
        if (!reader.loaded[static_cast<std::size_t>(c)])
            return tabulix_veskar_loadchunks(reader, cursor, c0, c1, date);
    return 1;
}
int veskarReaderInit(RecordReader& reader, double date);
// True when date lies strictly inside the cursor's record: a date on its first or last
// date may lie in the next record too, and is sought as a fresh reader would, so that
// the record chosen never depends on the queries before.
inline bool cursorHolds(const RecordCursor& cursor, double date)
{
    return cursor.record != nullptr && date > cursor.first && date < cursor.last;
}

int tabulix_veskar_getconstant(const VeskarData& data, const char* name, double* value);
int tabulix_veskar_getconstantcount(const VeskarData& data);
int tabulix_veskar_getconstantindex(const VeskarData& data, int index, char* name, double* value);
int tabulix_veskar_getfileversion(const VeskarData& data, char* text);
int tabulix_veskar_gettimescale(const VeskarData& data);
int tabulix_veskar_gettimespan(const VeskarData& data, double* first, double* last, int* continuous);
int tabulix_veskar_getpositionrecordcount(const VeskarData& data);
int tabulix_veskar_getpositionrecordindex(const VeskarData& data, int index, int* target, int* centre, double* first,
                                          double* last, int* frame, int* segtype);
int tabulix_veskar_getorientrecordcount(const VeskarData& data);
int tabulix_veskar_getorientrecordindex(const VeskarData& data, int index, int* target, double* first, double* last,
                                        int* frame, int* segtype);

// Extension blocks (veskarblocks.cpp).
int tabulix_init_asteroid(AsteroidBlock& block, VeskarData& data, std::int64_t& B);
int tabulix_init_pam(AngularMomentumBlock& block, VeskarData& data, std::int64_t& B);
void tabulix_free_asteroid(AsteroidBlock& block);
void tabulix_free_pam(AngularMomentumBlock& block);
int tabulix_interpol_PV_asteroid(VeskarData& data, double JD0, double time, int target, int& units, int order,
                                 stateType& state);
int tabulix_veskar_rotangmom_unit(VeskarData& data, double JD0, double time, int body, int flags, int order,
                                  double* PV);

// States and orientations (veskarcompute.cpp).
int tabulix_veskar_compute_unit(VeskarData& data, double JD0, double time, int target, int centre, int flags, int order,
                                double* PV);
int tabulix_veskar_orient_unit(VeskarData& data, double JD0, double time, int target, int flags, int order, double* PV);
int tabulix_veskar_convertid_spiceid2old_id(int code);
// Sub-interval selection and Chebyshev evaluation of one quantity of a record.
// (reader: the cursor's reader, which reads the coefficients the date needs.) A state
// that is not finite is reported with reportBadBlock; given the file's path, a finite
// coefficient beyond 1e20 in magnitude (a record of random bytes) is reported too,
// with the record's number and the path, before anything is evaluated.
int tabulix_interpol_PV_an(RecordReader& reader, const RecordCursor& cursor, double JD0, double JD1,
                           const Triplet& triplet, int components, int order, bool timeInSeconds, stateType& state,
                           const char* path = nullptr);
// Reports a record that cannot give the quantity at the date (the bad-block message).
void reportBadBlock(const RecordCursor& cursor, double date);
// Checks a triplet against a record of recordLength doubles and c components.
bool tripletFits(const Triplet& triplet, int components, std::int64_t recordLength);
// Reports a non-finite date; 1 when both parts are finite.
int checkFiniteDate(double JD0, double time);
// Converts the rates of a state from the time unit of have to that of want (day or
// second); reports a want without exactly one time unit.
int tabulix_unit_convert_quantities_time(stateType& state, int have, int want);
// Reports a request without exactly one time unit.
void reportMissingTimeUnit();
// Reports a derivative order outside 0 to 3; 1 when it is valid.
int checkOrder(int order);

} // namespace tabulix_impl
