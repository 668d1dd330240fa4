// The DAF container of SPK and binary PCK kernels: file record, byte order, the chain
// of summary records, the trailers of the segments, word reading and prefetch, and the
// dispatch of an evaluation to the segment's type.
#include "daf.h"

#include "byteorder.h"
#include "chebyshev.h"
#include "errorreport.h"
#include "fileio.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <set>

namespace tabulix_impl {
namespace {

// Mixes lone and paired line ends with a zero byte and bytes above 127. A transfer in text mode
// rewrites such bytes, so an exact comparison at opening shows whether the binary content came
// through unchanged.
constexpr unsigned char kFtpString[28] = {'F', 'T', 'P', 'S', 'T', 'R', ':', '\r', ':', '\n', ':', '\r', '\n', ':',
                                          '\r', '\0', ':', 0x81, ':', 0x10, 0xCE, ':', 'E', 'N', 'D', 'F', 'T', 'P'};
constexpr int kFtpOffset = 699;

// Stores 1 in two bytes and looks at the byte with the lowest address: it is 1 on a little-endian
// machine and 0 on a big-endian one.
bool machineIsLittleEndian()
{
    const std::uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Copies the four bytes because the offset need not be aligned for an integer. The value is still
// in the file's byte order; openDaf passes it through tabulix_bff_convert_int.
std::int32_t intAt(const unsigned char* bytes, int offset)
{
    std::int32_t value;
    std::memcpy(&value, bytes + offset, 4);
    return value;
}

void reportAllocation(std::size_t bytes)
{
    tabulix_fatalerror("Can't allocate memory for %lu bytes.\n", static_cast<unsigned long>(bytes));
}

// The number of entries of the directory of every 100th epoch that the types keep
// instead of all their epochs.
struct EpochLayout {
    bool allEpochs;
    std::int64_t directoryEntries;
};

// Reads and converts the words [first, last] of a segment at opening, after checking
// that they lie inside the segment.
int readSegmentWords(DAFKernel& kernel, SPKSegment& segment, std::int64_t first, std::int64_t last, double* out)
{
    // Word addresses count from 1 and both ends are included. A segment of words 101 to 102 whose
    // type has a four-word trailer would ask for 99 to 102; it is refused here instead of reading
    // words of whatever comes before it.
    if (first < segment.firstWord || last > segment.lastWord || last < first) {
        reportBadSegment(kernel, segment, "its trailer lies outside the segment");
        return 0;
    }
    if (!tabulix_spk_readword(kernel.file, kernel.path.c_str(), first, last, out))
        return 0;
    // The conversion is done in place, so the callers see words in the machine's order and compare
    // them without regard to kernel.mode.
    return tabulix_bff_convert_array_double(out, static_cast<std::size_t>(last - first + 1), kernel.mode);
}

// Checks that the segment holds 'needed' words (data and trailer) and that the
// evaluation's work areas fit; reports and fails otherwise.
int checkSize(DAFKernel& kernel, SPKSegment& segment, std::int64_t needed)
{
    // Both ends of the word range belong to the segment, hence the + 1: words 101 to 200 hold 100
    // words. The callers form 'needed' in 64 bits, since records times record size can exceed an
    // int.
    if (needed < 1 || needed > segment.lastWord - segment.firstWord + 1) {
        reportBadSegment(kernel, segment, "its records do not fit into its word range");
        return 0;
    }
    return 1;
}

// Loads the epochs or the directory of a segment whose N epochs start at epochWord and
// are followed by a directory that ends at directoryEnd (the word before the trailer).
// The directory is read from right after the epochs, with at most 'entries' entries and
// no more than the segment holds, so that files writing N / 100 or (N - 1) / 100
// entries both read their own directory.
int loadEpochs(DAFKernel& kernel, SPKSegment& segment, bool allEpochs, std::int64_t entries,
               std::int64_t directoryEnd)
{
    const std::int64_t N = segment.count;
    segment.allEpochs = allEpochs;
    // Either the epochs themselves or the words right after the N epochs. In both cases the result
    // goes into segment.directory, and segment.allEpochs tells findEpochIndex which of the two it
    // holds.
    const std::int64_t first = allEpochs ? segment.epochWord : segment.epochWord + N;
    std::int64_t count = allEpochs ? N : entries;
    // With N = 200 and entries = 2, a file that wrote (200 - 1) / 100 = 1 entry has one word left
    // before the trailer, so the count drops from 2 to 1 and no trailer word is taken for an
    // epoch.
    if (!allEpochs && first + count - 1 > directoryEnd)
        count = directoryEnd - first + 1;
    // A negative count means that the epochs alone already run past directoryEnd. A count of 0 is
    // a valid case, handled next.
    if (count < 0 || (allEpochs && first + count - 1 > directoryEnd)) {
        reportBadSegment(kernel, segment, "its epochs do not fit into its word range");
        return 0;
    }
    // Happens with N = 100 where the file wrote (N - 1) / 100 = 0 entries. findEpochIndex then
    // stays in block 0, which covers the 100 epochs.
    if (count == 0) {
        segment.directory.clear();
        return 1;
    }
    if (!tabulix_spk_allocate_directory(count, segment.directory))
        return 0;
    if (!readSegmentWords(kernel, segment, first, first + count - 1, segment.directory.data()))
        return 0;
    // Comparisons with a NaN are false, so one here would stop the search of findEpochIndex at the
    // wrong place without any message.
    for (double epoch : segment.directory)
        if (!std::isfinite(epoch)) {
            reportBadSegment(kernel, segment, "an epoch is not finite");
            return 0;
        }
    return 1;
}

// The subtype matters for type 18 alone, where 0 selects Hermite interpolation, so readTrailer18
// has to store it before checkWindow calls this.
int windowLimitFor(int type, int subtype)
{
    const bool hermite = type == 12 || type == 13 || (type == 18 && subtype == 0);
    return hermite ? kMaxHermiteWindow : kMaxLagrangeWindow;
}

// Reads the last four words: initial epoch, interval, record size and number of records.
// Everything an evaluation later relies on for the record layout is derived and checked here,
// once, at opening.
int readTrailerChebyshev(DAFKernel& kernel, SPKSegment& s)
{
    double w[4];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 3, L, w))
        return 0;
    s.init = w[0];
    s.intlen = w[1];
    // Has to be set before the record size is tested, because the smallest size allowed depends on
    // it: 2 + 3 = 5 words or 2 + 6 = 8 words, which leaves one coefficient per component.
    s.components = (s.type == 3 || s.type == 103) ? 6 : 3;
    // The interval is tested as !(intlen > 0) so that zero, negative values and NaN are refused
    // together; it is a divisor below.
    if (!storedInt(w[2], 2 + s.components, 1 << 24, s.rsize) || !storedInt(w[3], 1, 1 << 30, s.count) ||
        !std::isfinite(s.init) || !std::isfinite(s.intlen) || !(s.intlen > 0.0)) {
        reportBadSegment(kernel, s, "its trailer (initial epoch, interval, record size, records) is not valid");
        return 0;
    }
    // Two words of a record are not coefficients. A record of 41 words with 3 components gives (41
    // - 2) / 3 = 13 coefficients per component.
    s.coefficients = (s.rsize - 2) / s.components;
    // Kept as a reciprocal so that finding a record takes a multiplication instead of a division,
    // as in tabulix_spk_prefetch_record.
    s.perRecord = 1.0 / s.intlen;
    // The evaluation fills tables of fixed length on the stack, indexed by degree, so a larger
    // number would write past their ends.
    if (s.coefficients > kMaxChebyshevCoefficients) {
        reportBadSegment(kernel, s, "its records hold more Chebyshev coefficients than the library evaluates");
        return 0;
    }
    // The cast comes before the product: up to 2^30 records of up to 2^24 words need 64 bits. The
    // 4 is the trailer.
    return checkSize(kernel, s, static_cast<std::int64_t>(s.count) * s.rsize + 4);
}

// Reads a trailer of seven words: distance scale, time scale, the initial epoch in two parts,
// interval, record size and number of records.
int readTrailer20(DAFKernel& kernel, SPKSegment& s)
{
    double w[7];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 6, L, w))
        return 0;
    s.dscale = w[0];
    s.tscale = w[1];
    s.initjd = w[2];
    s.initfr = w[3];
    // The stored interval is in units of the time scale. An interval of 2 with a scale of 86400
    // becomes 172800, in the seconds that tabulix_spk_prefetch_record works with.
    s.intlen = w[4] * w[1];
    // The sum is a rounded value. The parts initjd and initfr are kept beside it so that a time
    // can be subtracted part by part, without losing the small digits next to a large Julian date.
    s.init = w[2] + w[3];
    s.components = 3;
    // The smallest record size is 5: two words and one coefficient for each of three components.
    // Both scales and the interval must be positive, and the negated comparisons refuse NaN as
    // well.
    if (!storedInt(w[5], 5, 1 << 24, s.rsize) || !storedInt(w[6], 1, 1 << 30, s.count) ||
        !std::isfinite(s.dscale) || !(s.dscale > 0.0) || !std::isfinite(s.tscale) || !(s.tscale > 0.0) ||
        !std::isfinite(s.initjd) || !std::isfinite(s.initfr) || !std::isfinite(s.intlen) || !(s.intlen > 0.0)) {
        reportBadSegment(kernel, s, "its trailer (scales, initial epoch, interval, record size, records) is not valid");
        return 0;
    }
    // The integer division drops a remainder: a record size of 36 gives 34 / 3 = 11 coefficients.
    s.coefficients = (s.rsize - 2) / 3;
    s.perRecord = 1.0 / s.intlen;
    if (s.coefficients > kMaxChebyshevCoefficients) {
        reportBadSegment(kernel, s, "its records hold more Chebyshev coefficients than the library evaluates");
        return 0;
    }
    return checkSize(kernel, s, static_cast<std::int64_t>(s.count) * s.rsize + 7);
}

// Serves types 1 and 21, which differ in the trailer: type 1 stores the number of records alone
// and has a fixed line size, type 21 stores its line size in front of that number.
int readTrailerDifferences(DAFKernel& kernel, SPKSegment& s)
{
    const std::int64_t L = s.lastWord;
    int trailerWords;
    if (s.type == 1) {
        double w;
        if (!readSegmentWords(kernel, s, L, L, &w))
            return 0;
        // With the fixed size of 15, a record has 4 * 15 + 11 = 71 words.
        s.maxdim = 15;
        trailerWords = 1;
        if (!storedInt(w, 1, 1 << 30, s.count)) {
            reportBadSegment(kernel, s, "its number of records is not valid");
            return 0;
        }
    } else {
        double w[2];
        if (!readSegmentWords(kernel, s, L - 1, L, w))
            return 0;
        trailerWords = 2;
        if (!storedInt(w[1], 1, 1 << 30, s.count)) {
            reportBadSegment(kernel, s, "its number of records is not valid");
            return 0;
        }
        // The size is bounded before rsize is formed from it, since rsize places the epochs and
        // enters the size check.
        if (!storedInt(w[0], 1, kMaxDifferenceLine21, s.maxdim)) {
            reportBadSegment(kernel, s, "its difference-line size is not between 1 and 50");
            return 0;
        }
    }
    s.rsize = 4 * s.maxdim + 11;
    const std::int64_t N = s.count;
    // The epochs follow the last record directly. With 10 records of 71 words from word 1 on, they
    // begin at word 711.
    s.epochWord = s.firstWord + N * s.rsize;
    // Covers records, epochs and trailer but not the directory, whose length differs between
    // files; loadEpochs fits that to the room left.
    if (!checkSize(kernel, s, N * s.rsize + N + trailerWords))
        return 0;
    // Below 100 records there is no directory and the epochs are kept in memory. With 250 records,
    // up to 250 / 100 = 2 directory entries are kept and blocks of epochs are read at evaluation.
    const bool all = N < 100;
    return loadEpochs(kernel, s, all, N / 100, L - trailerWords);
}

// Reads GM and the number of states. The segment holds N states of 6 words, then N epochs, then a
// possible directory and these two words.
int readTrailer5(DAFKernel& kernel, SPKSegment& s)
{
    double w[2];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 1, L, w))
        return 0;
    s.gm = w[0];
    if (!storedInt(w[1], 1, 1 << 30, s.count) || !std::isfinite(s.gm) || !(s.gm > 0.0)) {
        reportBadSegment(kernel, s, "its trailer (GM, number of states) is not valid");
        return 0;
    }
    const std::int64_t N = s.count;
    s.packetSize = 6;
    s.epochWord = s.firstWord + 6 * N;
    // Six words of state and one epoch make 7 words per state, and the trailer adds 2.
    if (!checkSize(kernel, s, 7 * N + 2))
        return 0;
    return loadEpochs(kernel, s, N < 100, N / 100, L - 2);
}

// Needs s.type, s.subtype and s.window to be set. The upper limit depends on the interpolation
// method, so the message is chosen by the limit that applied.
int checkWindow(DAFKernel& kernel, SPKSegment& s, bool needFullWindow)
{
    const int limit = windowLimitFor(s.type, s.subtype);
    if (s.window < 1 || s.window > limit) {
        reportBadSegment(kernel, s,
                         limit == kMaxHermiteWindow ? "its interpolation window is not between 1 and 500 states"
                                                    : "its interpolation window is not between 1 and 1000 states");
        return 0;
    }
    // Types 8, 9, 12 and 13 ask for this and are refused when they hold fewer states than one
    // window. Type 18 passes false and is accepted with fewer.
    if (needFullWindow && s.count < s.window) {
        reportBadSegment(kernel, s, "it holds fewer states than its interpolation window");
        return 0;
    }
    return 1;
}

// Serves types 8 and 12. No epochs are stored or loaded: the first epoch and the step define them,
// which is why the step must be finite and positive.
int readTrailerEqualSteps(DAFKernel& kernel, SPKSegment& s)
{
    double w[4];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 3, L, w))
        return 0;
    s.start = w[0];
    s.step = w[1];
    if (!storedInt(w[2], 0, 1 << 20, s.windowValue) || !storedInt(w[3], 1, 1 << 30, s.count) ||
        !std::isfinite(s.start) || !std::isfinite(s.step) || !(s.step > 0.0)) {
        reportBadSegment(kernel, s, "its trailer (first epoch, step, window, number of states) is not valid");
        return 0;
    }
    // The trailer stores one less than the number of states in a window: a stored 7 means 8
    // states. windowValue keeps the number as stored.
    s.window = s.windowValue + 1;
    s.packetSize = 6;
    if (!checkWindow(kernel, s, true))
        return 0;
    return checkSize(kernel, s, 6 * static_cast<std::int64_t>(s.count) + 4);
}

// Serves types 9 and 13. The step and first epoch of the equal-step types are replaced by N stored
// epochs after the states, which go through loadEpochs.
int readTrailerUnequalSteps(DAFKernel& kernel, SPKSegment& s)
{
    double w[2];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 1, L, w))
        return 0;
    if (!storedInt(w[0], 0, 1 << 20, s.windowValue) || !storedInt(w[1], 1, 1 << 30, s.count)) {
        reportBadSegment(kernel, s, "its trailer (window, number of states) is not valid");
        return 0;
    }
    s.window = s.windowValue + 1;
    s.packetSize = 6;
    if (!checkWindow(kernel, s, true))
        return 0;
    const std::int64_t N = s.count;
    s.epochWord = s.firstWord + 6 * N;
    if (!checkSize(kernel, s, 7 * N + 2))
        return 0;
    // Equals (N - 1) / 100 above 100 states, so no entry is expected for a last epoch that ends a
    // full block: 200 states give 1 entry, 201 and 250 give 2.
    const std::int64_t entries = N <= 100 ? 0 : N / 100 - (N % 100 == 0 ? 1 : 0);
    // The limit is 100 inclusive here, unlike the types that switch to a directory at 100, because
    // these files have no entry for exactly 100 epochs.
    return loadEpochs(kernel, s, N <= 100, entries, L - 2);
}

int readTrailer18(DAFKernel& kernel, SPKSegment& s)
{
    double w[3];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 2, L, w))
        return 0;
    if (!storedInt(w[0], -(1 << 30), 1 << 30, s.subtype) || !storedInt(w[1], -(1 << 30), 1 << 30, s.window) ||
        !storedInt(w[2], 1, 1 << 30, s.count)) {
        reportBadSegment(kernel, s, "its trailer (subtype, window, number of packets) is not valid");
        return 0;
    }
    // The subtype decides packet size, interpolation method and window limit, so an unknown one
    // ends the opening before any of them is derived.
    if (s.subtype != 0 && s.subtype != 1) {
        tabulix_fatalerror("Unknown subtype for ESOC/DDID Hermite/Lagrange Interpolation");
        return 0;
    }
    // Packets have 12 words for subtype 0 and 6 for subtype 1. The epochs start after N packets,
    // so a wrong size here would shift epochWord.
    s.packetSize = s.subtype == 0 ? 12 : 6;
    s.degree = s.subtype == 0 ? 2 * s.window - 1 : s.window - 1;
    if (!checkWindow(kernel, s, false))
        return 0;
    const std::int64_t N = s.count;
    s.epochWord = s.firstWord + s.packetSize * N;
    if (!checkSize(kernel, s, (s.packetSize + 1) * N + 3))
        return 0;
    // The epochs are kept whole below 100 packets and the directory from 100 on, on
    // the side of the reader as on the side of the writer.
    return loadEpochs(kernel, s, N < 100, N / 100, L - 3);
}

// The segment is one set of 12 elements at its end, with no number of records and no epochs, hence
// no size check beyond the one in readSegmentWords.
int readTrailer17(DAFKernel& kernel, SPKSegment& s)
{
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 11, L, s.elements))
        return 0;
    for (double e : s.elements)
        if (!std::isfinite(e)) {
            reportBadSegment(kernel, s, "an element is not finite");
            return 0;
        }
    // The second element must be positive, and the squares of the third and fourth must add up to
    // less than 1, the square of the eccentricity of an ellipse. Values 0.8 and 0.7 give 0.64 +
    // 0.49 = 1.13 and are refused.
    if (!(s.elements[1] > 0.0) || !(s.elements[2] * s.elements[2] + s.elements[3] * s.elements[3] < 1.0)) {
        reportBadSegment(kernel, s, "its elements do not describe an ellipse");
        return 0;
    }
    return 1;
}

// Takes the boundary flag and the number of intervals from the last two words. The number may be
// 0, where types such as 5 and 18 require at least 1.
int readTrailer19(DAFKernel& kernel, SPKSegment& s)
{
    double w[2];
    const std::int64_t L = s.lastWord;
    if (!readSegmentWords(kernel, s, L - 1, L, w))
        return 0;
    if (!storedInt(w[0], -(1 << 30), 1 << 30, s.boundaryFlag) || !storedInt(w[1], 0, 1 << 30, s.count)) {
        reportBadSegment(kernel, s, "its trailer (boundary flag, number of intervals) is not valid");
        return 0;
    }
    return 1;
}

// Called with type, word range and mode already set from the summary. Types with the same trailer
// share a reader, and an unknown type makes the opening of the file fail, not just this segment.
int tabulix_spk_readsegment_header(DAFKernel& kernel, SPKSegment& s)
{
    switch (s.type) {
    case 1: case 21: return readTrailerDifferences(kernel, s);
    case 2: case 3: case 102: case 103: return readTrailerChebyshev(kernel, s);
    case 5: return readTrailer5(kernel, s);
    case 8: case 12: return readTrailerEqualSteps(kernel, s);
    case 9: case 13: return readTrailerUnequalSteps(kernel, s);
    case 14: return tabulix_spk_readsegment_header_14(kernel, s);
    case 17: return readTrailer17(kernel, s);
    case 18: return readTrailer18(kernel, s);
    case 19: return readTrailer19(kernel, s);
    case 20: case 120: return readTrailer20(kernel, s);
    default:
        tabulix_fatalerror("Unsupported segment (type=%d).", s.type);
        return 0;
    }
}

// Binary PCK files accept a smaller set of types than SPK files, read by the same functions. Type
// 5, for example, is refused here although the SPK dispatch knows it.
int tabulix_binpck_readsegment_header(DAFKernel& kernel, SPKSegment& s)
{
    switch (s.type) {
    case 2: case 3: case 102: case 103: return readTrailerChebyshev(kernel, s);
    case 20: case 120: return readTrailer20(kernel, s);
    default:
        tabulix_fatalerror("Unsupported segment (type=%d).", s.type);
        return 0;
    }
}

// Reads the chain of summary records from record r on, refusing records outside the
// file, records announcing more summaries than a record holds, and a chain that comes
// back to a record already read.
int readListSegment(DAFKernel& kernel, int r)
{
    const char* path = kernel.path.c_str();
    const bool pck = kernel.kind == kKernelBinaryPCK;
    // A summary record that points back to an earlier one would otherwise keep the loop running
    // and adding segments without end.
    std::set<int> visited;
    while (r != 0) {
        if (!visited.insert(r).second) {
            tabulix_fatalerror("The chain of segment descriptor records of the ephemeris file '%s' returns to the "
                               "record %d\n",
                               path, r);
            return 0;
        }
        // Records are numbered from 1, so record 4 starts at byte 3 * 1024 = 3072. The cast keeps
        // the product in 64 bits for large files.
        const std::int64_t offset = (static_cast<std::int64_t>(r) - 1) * kDafRecordBytes;
        double summaries[128];
        unsigned char raw[kDafRecordBytes];
        unsigned char names[kDafRecordBytes];
        if (!seekTo(kernel.file, offset)) {
            tabulix_fatalerror("Can't jump to the segment descriptor record at location %d of the ephemeris file "
                               "'%s'\nSystem error : '%s'\n",
                               r, path, tabulix_strerror_errno().text);
            return 0;
        }
        if (!readBytes(kernel.file, raw, kDafRecordBytes)) {
            tabulix_fatalerror("Can't read the segment descriptor record at location  %d of the ephemeris file "
                               "'%s'\nSystem error : '%s'\n",
                               r, path, tabulix_strerror_errno().text);
            return 0;
        }
        // The names are in the record right after the summaries, where the previous read left the
        // file position, so there is no seek between the two.
        if (!readBytes(kernel.file, names, kDafRecordBytes)) {
            tabulix_fatalerror("Can't read the segment id record at location  %d of the ephemeris file '%s'\nSystem "
                               "error : '%s'\n",
                               r + 1, path, tabulix_strerror_errno().text);
            return 0;
        }
        // The raw bytes stay unconverted because the segments keep a copy of their summary as it
        // stands in the file; the conversion works on this second buffer.
        std::memcpy(summaries, raw, kDafRecordBytes);
        // Reverses the whole record as doubles, the packed integers included. That is right for
        // the time spans and the three leading words, while the integers need
        // tabulix_bff_reorder_array_int afterwards.
        if (!tabulix_bff_convert_array_double(summaries, 128, kernel.mode))
            return 0;
        int next = 0, count = 0;
        // The first word is the next record of the chain, 0 at its end, and the third is the
        // number of summaries. They are stored as doubles and come out as integers.
        if (!storedInt(summaries[0], 0, 1 << 30, next) || !storedInt(summaries[2], 0, 1 << 30, count)) {
            tabulix_fatalerror("The segment descriptor record at location %d of the ephemeris file '%s' is "
                               "malformed\n",
                               r, path);
            return 0;
        }
        // Summaries take 5 words after the first 3, so the 25th starts at word 123 and ends at
        // word 127, the last of the buffer. A larger number would read beyond it.
        if (count > kMaxSummariesPerRecord) {
            tabulix_fatalerror("The segment descriptor record at location %d of the ephemeris file '%s' announces "
                               "%d segments (at most %d)\n",
                               r, path, count, kMaxSummariesPerRecord);
            return 0;
        }
        try {
            kernel.nodes.emplace_back();
        } catch (const std::bad_alloc&) {
            tabulix_fatalerror(pck ? "Can't allocate memory for a segment descritor\n"
                                   : "Can't allocate memory for a segment descriptor\n");
            return 0;
        }
        SummaryNode& node = kernel.nodes.back();
        node.record = r;
        node.count = count;
        for (int i = 0; i < count; ++i) {
            // Segments are allocated one by one so that their addresses stay fixed while the list
            // grows: the cache recognises a segment by its address.
            auto segment = std::make_unique<SPKSegment>();
            SPKSegment& s = *segment;
            // The first summary begins at word 3 and the second at word 8. Two words hold the time
            // span, and the next three hold six 4-byte integers.
            const int base = 3 + 5 * i;
            std::int32_t ints[6];
            std::memcpy(ints, &summaries[base + 2], 24);
            tabulix_bff_reorder_array_int(ints, 6, kernel.mode);
            s.begin = summaries[base];
            s.end = summaries[base + 1];
            // A binary PCK summary has no centre, so its integers after the first sit one place
            // earlier than in an SPK summary, and -1 stands for the centre.
            if (pck) {
                s.target = ints[0];
                s.centre = -1;
                s.frame = ints[1];
                s.type = ints[2];
                s.firstWord = ints[3];
                s.lastWord = ints[4];
            } else {
                s.target = ints[0];
                s.centre = ints[1];
                s.frame = ints[2];
                s.type = ints[3];
                s.firstWord = ints[4];
                s.lastWord = ints[5];
            }
            s.mode = kernel.mode;
            // Name i belongs to summary i. The 40 characters are stored without a terminator, so
            // one is added.
            std::memcpy(s.name, names + 40 * i, 40);
            s.name[40] = '\0';
            std::memcpy(s.summary, raw + 8 * base, 40);
            if (!std::isfinite(s.begin) || !std::isfinite(s.end)) {
                reportBadSegment(kernel, s, "its time span is not finite");
                return 0;
            }
            // Later reads rely on these addresses, the direct access to prefetched memory
            // included. The size is divided by 8 so that only whole words of the file count.
            if (s.firstWord < 1 || s.lastWord < s.firstWord || s.lastWord > kernel.fileSize / 8) {
                reportBadSegment(kernel, s, "its word addresses lie outside the file");
                return 0;
            }
            // Comes after the span and address checks because the trailer readers locate their
            // words from firstWord and lastWord. On failure the nodes read so far stay in the
            // kernel until openDaf closes it.
            const int ok = pck ? tabulix_binpck_readsegment_header(kernel, s) : tabulix_spk_readsegment_header(kernel, s);
            if (!ok)
                return 0;
            node.segments.push_back(std::move(segment));
        }
        r = next;
    }
    return 1;
}

// Takes over the file: it is kept in the kernel on success and closed on any failure. The steps
// depend on each other: size for the address checks, byte order for the integers, then the chain
// of summaries.
int openDaf(std::FILE* file, const char* path, DAFKernel& kernel, int kind)
{
    kernel = DAFKernel{};
    kernel.path = path;
    kernel.file = file;
    kernel.kind = kind;
    // Runs after the message has been reported, so closing the file cannot disturb the errno that
    // the message quotes.
    const auto fail = [&kernel]() {
        tabulix_spk_close(kernel);
        return 0;
    };
    // The size measured here bounds the word addresses of the segments and is compared again by
    // tabulix_spk_prefetch. The position must return to 0 for the read that follows.
    if (fseeko(file, 0, SEEK_END) != 0 || (kernel.fileSize = ftello(file)) < 0 || !seekTo(file, 0)) {
        tabulix_fatalerror("Can't jump to the beginning of the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    if (!readBytes(file, kernel.fileRecord, kDafRecordBytes)) {
        tabulix_fatalerror("Can't read the beginning of the ephemeris file '%s'\nSystem error : '%s'\n", path,
                           tabulix_strerror_errno().text);
        return fail();
    }
    // Has to precede the conversion of the first record number below, which is in the file's byte
    // order.
    kernel.mode = tabulix_bff_detect(kernel.fileRecord);
    if (!tabulix_spk_ftp(kernel.fileRecord + kFtpOffset)) {
        tabulix_fatalerror("The FTP string is not valid in the file '%s'\n", path);
        return fail();
    }
    // Bytes 76 to 79 give the number of the first summary record. With 0 the chain is empty, and
    // the file opens with no segments.
    const std::int32_t first = tabulix_bff_convert_int(intAt(kernel.fileRecord, 76), kernel.mode);
    if (!readListSegment(kernel, first))
        return fail();
    return 1;
}

} // namespace

// Sets the vector to 'count' zeros, ready to be filled by a read. Running out of memory is
// reported and returned as 0, so no exception reaches the callers.
int tabulix_spk_allocate_directory(std::int64_t count, std::vector<double>& directory)
{
    try {
        directory.assign(static_cast<std::size_t>(count), 0.0);
    } catch (const std::bad_alloc&) {
        tabulix_fatalerror("Can't allocate memory for a segment directory with %d elements\n",
                           static_cast<int>(count));
        return 0;
    }
    return 1;
}

// Converts a number stored as a double and refuses it outside [low, high]. A fraction is dropped:
// 3.7 gives 3. The bounds passed must fit an int, and 'out' keeps its old value on failure.
bool storedInt(double value, long long low, long long high, int& out)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused before the cast, whose result would be undefined.
    if (!(value >= static_cast<double>(low) && value <= static_cast<double>(high)))
        return false;
    out = static_cast<int>(std::trunc(value));
    return true;
}

void reportBadSegment(const DAFKernel& kernel, const SPKSegment& segment, const char* what)
{
    tabulix_fatalerror("The segment '%.40s' (type %d) of the ephemeris file '%s' is malformed: %s.\n", segment.name,
                       segment.type, kernel.path.c_str(), what);
}

// Gives the mode used for the whole file: 0 for no conversion, 1 for a big-endian file on a
// little-endian machine, 2 for the reverse. Any text other than the opposite format's name gives
// 0.
int tabulix_bff_detect(const unsigned char* fileRecord)
{
    const char* format = reinterpret_cast<const char*>(fileRecord + 88);
    if (machineIsLittleEndian())
        return std::memcmp(format, "BIG-IEEE", 8) == 0 ? 1 : 0;
    return std::memcmp(format, "LTL-IEEE", 8) == 0 ? 2 : 0;
}

// Modes 1 and 2 both reverse the bytes, since the reversal is the same in either direction.
std::int32_t tabulix_bff_convert_int(std::int32_t value, int mode)
{
    if (mode == 1 || mode == 2)
        swapint(value);
    return value;
}

// Converts in place. A mode other than 0, 1 or 2 is reported and fails, where
// tabulix_bff_convert_int leaves the value as it is.
int tabulix_bff_convert_array_double(double* values, std::size_t count, int mode)
{
    if (mode == 0)
        return 1;
    if (mode == 1 || mode == 2) {
        swapdblarray(values, count);
        return 1;
    }
    tabulix_fatalerror("TABULIX does not handle this conversion format.\n");
    return 0;
}

// Puts integers right that were reversed as part of doubles. A stored pair 10, 399 appears as 399,
// 10 after the 8-byte reversal, with the bytes of both already correct, so an exchange is enough.
void tabulix_bff_reorder_array_int(std::int32_t* values, std::size_t count, int mode)
{
    if (mode == 0)
        return;
    // The record was reversed as doubles: each pair of integers comes back reversed in
    // place and in exchanged halves.
    for (std::size_t k = 0; k + 1 < count; k += 2)
        std::swap(values[k], values[k + 1]);
}

int tabulix_spk_ftp(const unsigned char* bytes)
{
    return std::memcmp(bytes, kFtpString, sizeof(kFtpString)) == 0 ? 1 : 0;
}

int tabulix_spk_open(std::FILE* file, const char* path, DAFKernel& kernel)
{
    return openDaf(file, path, kernel, kKernelSPK);
}

int tabulix_binpck_open(std::FILE* file, const char* path, DAFKernel& kernel)
{
    return openDaf(file, path, kernel, kKernelBinaryPCK);
}

// Releases the file, the segments and the prefetched copy; openDaf also uses it after a failure.
// With the file pointer set to null, a second call closes nothing.
void tabulix_spk_close(DAFKernel& kernel)
{
    if (kernel.file != nullptr)
        std::fclose(kernel.file);
    kernel.file = nullptr;
    kernel.nodes.clear();
    kernel.memory.reset();
    kernel.memorySize = 0;
    kernel.prefetched = false;
    // The cache may point to a segment that was just destroyed with the nodes, so it must not
    // outlive them.
    kernel.ownCache = SPICEcache{};
}

void tabulix_binpck_close(DAFKernel& kernel)
{
    tabulix_spk_close(kernel);
}

// Copies the whole file into memory so that reads become pointer arithmetic. A failure returns 0
// and leaves the kernel reading from the file as before.
int tabulix_spk_prefetch(DAFKernel& kernel)
{
    // Prefetched words are handed out as they are, with no conversion, so a file in the other byte
    // order is not loaded. That counts as success, and its reads go on through the cache.
    if (kernel.prefetched || kernel.mode != 0)
        return 1;
    if (kernel.file == nullptr || fseeko(kernel.file, 0, SEEK_END) != 0)
        return 0;
    const off_t size = ftello(kernel.file);
    if (size < 0 || fseeko(kernel.file, 0, SEEK_SET) != 0)
        return 0;
    // Every address was checked against the size measured at opening.
    if (static_cast<std::int64_t>(size) < kernel.fileSize)
        return 0;
    // Rounds up to whole words: 1025 bytes need 129. The array is zeroed, so the unused bytes of
    // the last word are defined.
    const std::size_t words = (static_cast<std::size_t>(size) + 7) / 8;
    std::unique_ptr<double[]> memory(new (std::nothrow) double[words]());
    if (!memory)
        return 0;
    if (std::fread(memory.get(), 1, static_cast<std::size_t>(size), kernel.file) != static_cast<std::size_t>(size))
        return 0;
    // The kernel is changed after the complete read has succeeded, and 'prefetched' is set last,
    // since it is the flag that sends reads to this memory.
    kernel.memory = std::move(memory);
    kernel.memorySize = static_cast<std::int64_t>(size);
    kernel.prefetched = true;
    return 1;
}

// Reads the words first to last, both included and counted from 1, into 'out', which must have
// room for last - first + 1 doubles. They are left in the file's byte order for the caller to
// convert.
int tabulix_spk_readword(std::FILE* file, const char* path, std::int64_t first, std::int64_t last, double* out)
{
    // One positioned read (the file is unbuffered): no separate seek.
    const std::int64_t offset = (first - 1) * 8;
    // No system call has failed at this point, so the message uses EINVAL instead of an errno left
    // over from something else.
    if (first < 1 || offset > static_cast<std::int64_t>(std::numeric_limits<off_t>::max())) {
        tabulix_fatalerror("Can't jump to the location %lu of the ephemeris file '%s'\nSystem error : '%s'\n",
                           static_cast<unsigned long>(first), path, std::strerror(EINVAL));
        return 0;
    }
    // Words 5 to 8 are 8 - 5 + 1 = 4 words, read from byte 32 on.
    const std::int64_t count = last - first + 1;
    if (!readBytesAt(file, offset, out, static_cast<std::size_t>(count) * 8)) {
        tabulix_fatalerror("Can't read %d data at location  %d of the ephemeris file '%s'\nSystem error : '%s'\n",
                           static_cast<int>(count), static_cast<int>(first), path, tabulix_strerror_errno().text);
        return 0;
    }
    return 1;
}

// Hints to the processor which record an evaluation at this time will need. It changes no state,
// and without prefetched memory or for other types it does nothing.
void tabulix_spk_prefetch_record(const DAFKernel& kernel, const SPKSegment& s, double JD0, double time)
{
    if (!kernel.prefetched)
        return;
    double q;
    // These types measure time in seconds from J2000. Types 20 and 120 subtract the two parts of a
    // Julian date separately and convert days to seconds. In both cases q is the record number
    // with its fraction.
    if (s.type == 2 || s.type == 3 || s.type == 102 || s.type == 103)
        q = (secondsFromJ2000(JD0, time) - s.init) * s.perRecord;
    else if (s.type == 20 || s.type == 120)
        q = ((time - s.initfr) + (JD0 - s.initjd)) * 86400.0 * s.perRecord;
    else
        return;
    // Refuses NaN and times outside the records before q is cast and used as an index. A time
    // exactly at the end, q equal to the count, gets no hint.
    if (!(q >= 0.0 && q < static_cast<double>(s.count)))
        return;
    const double* record = kernel.memory.get() + (s.firstWord - 1) +
                           static_cast<std::int64_t>(q) * static_cast<std::int64_t>(s.rsize);
    // Steps of 8 doubles are 64 bytes, a common cache line size.
    for (int k = 0; k < s.rsize; k += 8)
        __builtin_prefetch(record + k);
    // A record need not start on a cache line, so its last word can lie in a line the loop missed.
    // With 20 words the loop touches 0, 8 and 16, and this adds 19.
    __builtin_prefetch(record + s.rsize - 1);
}

int tabulix_spk_fastreadword(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, std::int64_t first,
                             std::int64_t last, const double*& pointer)
{
    // Every caller's addresses were checked at opening; this guard keeps a fault in a
    // caller from reading outside the segment.
    if (first < segment.firstWord || last > segment.lastWord || last < first) {
        reportBadSegment(kernel, segment, "a read lies outside the segment");
        return 0;
    }
    // The memory holds the file from its first byte, so word 'first' is at index first - 1. No
    // conversion is needed, because prefetching is limited to mode 0.
    if (kernel.prefetched) {
        pointer = kernel.memory.get() + (first - 1);
        return 1;
    }
    // Calls without a cache of their own share the kernel's. A pointer returned from a cache is
    // good until the next read through that same cache, which may overwrite or move the buffer.
    if (cache == nullptr)
        cache = &kernel.ownCache;
    // A request that lies wholly inside the words held is served without reading. A partial
    // overlap does not count and leads to a new read.
    if (cache->segment == &segment && cache->first <= first && last <= cache->last) {
        pointer = cache->buffer.data() + (first - cache->first);
        return 1;
    }
    // A read that continues the words held (a walk through consecutive records, in either
    // direction) brings the words that follow with it, up to the segment's end.
    std::int64_t readFirst = first, readLast = last;
    // With words 1 to 41 held, a request for 42 to 82 continues forwards and extends readLast; one
    // that ends just before the held words extends readFirst instead. The outer max and min keep
    // the requested range whole when it is longer than the read-ahead.
    if (cache->segment == &segment) {
        if (first == cache->last + 1)
            readLast = std::max(last, std::min(segment.lastWord, first + kReadAheadWords - 1));
        else if (last + 1 == cache->first)
            readFirst = std::min(first, std::max(segment.firstWord, last - kReadAheadWords + 1));
    }
    const std::size_t count = static_cast<std::size_t>(readLast - readFirst + 1);
    // The buffer grows and is not shrunk, so it may be longer than its valid part. The cache's
    // first and last words tell what it holds, not its size.
    if (cache->buffer.size() < count) {
        try {
            cache->buffer.resize(count);
        } catch (const std::bad_alloc&) {
            reportAllocation(count * 8);
            return 0;
        }
    }
    // The cache holds nothing valid until the read succeeds.
    cache->segment = nullptr;
    if (!tabulix_spk_readword(kernel.file, kernel.path.c_str(), readFirst, readLast, cache->buffer.data()))
        return 0;
    if (!tabulix_bff_convert_array_double(cache->buffer.data(), count, segment.mode))
        return 0;
    cache->segment = &segment;
    cache->first = readFirst;
    cache->last = readLast;
    // After a backward read-ahead the requested words are at the end of the buffer, so the pointer
    // is offset by the words read before them.
    pointer = cache->buffer.data() + (first - readFirst);
    return 1;
}

// Returns the index, from 0, of the first epoch not before t, or the last index N - 1 if t is
// after them all, or -1 if a block cannot be read.
std::int64_t findEpochIndex(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double t)
{
    const std::int64_t N = segment.count;
    const double* block;
    std::int64_t base = 0, length;
    if (segment.allEpochs) {
        block = segment.directory.data();
        length = N;
    } else {
        const std::vector<double>& dir = segment.directory;
        std::int64_t k = 0;
        // Entry k is the last epoch of block k, so the first entry not before t names the block.
        // With 250 epochs and a t between the 100th and 200th, k is 1 and the block starts at
        // index 100.
        while (k < static_cast<std::int64_t>(dir.size()) && dir[k] < t)
            ++k;
        base = 100 * k;
        // A date after the last directory entry of a directory that ends with the last
        // epoch belongs to the last block.
        if (base >= N)
            base = ((N - 1) / 100) * 100;
        // The last block may be short: with 250 epochs and base 200 it has 50, and reading 100
        // would run into the directory or the trailer.
        length = N - base < 100 ? N - base : 100;
        if (!tabulix_spk_fastreadword(kernel, segment, cache, segment.epochWord + base,
                                      segment.epochWord + base + length - 1, block))
            return -1;
    }
    std::int64_t i = 0;
    // Stops one short of the end, so a t after the last epoch of the block gives that epoch and
    // not an index past it. An epoch equal to t is itself the result.
    while (i < length - 1 && block[i] < t)
        ++i;
    return base + i;
}

// Evaluates one segment at JD0 + time into 'state' and returns 0 on failure, with the message
// reported. A null cache is allowed, as tabulix_spk_fastreadword then uses the kernel's own.
int tabulix_spk_interpol_PV_segment(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                    double time, stateType& state)
{
    int ok;
    switch (segment.type) {
    case 1: ok = tabulix_spk_interpol_PV_segment_1(kernel, segment, cache, JD0, time, state); break;
    case 2: case 3: case 102: case 103:
        ok = tabulix_spk_interpol_PV_segment_2(kernel, segment, cache, JD0, time, state);
        break;
    case 5: ok = tabulix_spk_interpol_PV_segment_5(kernel, segment, cache, JD0, time, state); break;
    case 8: case 12: ok = tabulix_spk_interpol_PV_segment_12(kernel, segment, cache, JD0, time, state); break;
    case 9: case 13: ok = tabulix_spk_interpol_PV_segment_13(kernel, segment, cache, JD0, time, state); break;
    case 14: ok = tabulix_spk_interpol_PV_segment_14(kernel, segment, cache, JD0, time, state); break;
    case 17: ok = tabulix_spk_interpol_PV_segment_17(kernel, segment, cache, JD0, time, state); break;
    case 18: ok = tabulix_spk_interpol_PV_segment_18(kernel, segment, cache, JD0, time, state); break;
    case 20: case 120: ok = tabulix_spk_interpol_PV_segment_20(kernel, segment, cache, JD0, time, state); break;
    case 21: ok = tabulix_spk_interpol_PV_segment_21(kernel, segment, cache, JD0, time, state); break;
    default:
        tabulix_fatalerror("Unsupported segment (type=%d).\n", segment.type);
        return 0;
    }
    if (!ok)
        return 0;
    // Every value finite (the sum of their products by 0 is 0): nothing to report.
    double finite = 0.0;
    for (int k = 0; k <= state.order; ++k)
        for (int i = 0; i < 3; ++i)
            finite += state.v[k][i] * 0.0;
    // An infinity or NaN times 0 is NaN and stays in the sum, so the comparison fails and
    // tabulix_spk_check_state looks for the value and reports it. Ordinary states avoid that
    // second loop.
    return finite == 0.0 || tabulix_spk_check_state(kernel, segment, JD0, time, state);
}

// Looks at the values one by one up to the order of the state, reports the first that is not
// finite and returns 0. JD0 and time are used for the message alone.
int tabulix_spk_check_state(const DAFKernel& kernel, const SPKSegment& segment, double JD0, double time,
                            const stateType& state)
{
    // A record whose values are not finite gives no state.
    for (int k = 0; k <= state.order; ++k)
        for (double v : state.v[k])
            if (!std::isfinite(v)) {
                tabulix_fatalerror("Read a bad record in the segment '%.40s' (type %d) of the ephemeris file '%s' "
                                   "at the time %23.16E\n",
                                   segment.name, segment.type, kernel.path.c_str(), JD0 + time);
                return 0;
            }
    return 1;
}

} // namespace tabulix_impl
