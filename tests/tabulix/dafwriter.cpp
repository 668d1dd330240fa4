/*
 * Builds small binary DAF kernels in memory from lists of doubles. writeDaf first gives each
 * segment its word address, because the file record and the summaries both quote these, and then
 * fills a zeroed buffer at fixed offsets. The remaining functions are independent of it: each
 * arranges sample data, epochs and trailing counts into the word list of one kind of segment,
 * ready to serve as the words of a DafSegment. Words are eight bytes, numbered from 1 across the
 * whole file, with 128 to a record.
 */
#include "dafwriter.h"

#include <cstring>

namespace tabulixtest {
namespace {

constexpr int kRecord = 1024;
// Kept as an array of bytes because it contains a zero byte, which would end a C string early, and
// values above 0x7F, which do not fit a signed char.
constexpr unsigned char kFtp[28] = {'F', 'T', 'P', 'S', 'T', 'R', ':', '\r', ':', '\n', ':', '\r', '\n', ':',
                                    '\r', '\0', ':', 0x81, ':', 0x10, 0xCE, ':', 'E', 'N', 'D', 'F', 'T', 'P'};

// Looks at the first stored byte of the number 1: it is 1 if the low byte comes first.
bool littleEndianMachine()
{
    const std::uint16_t one = 1;
    unsigned char first;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

// Overwrites bytes already present, so the buffer must have its full size beforehand. reverse is
// relative to this machine: on a little-endian one the 32-bit value 1 becomes 00 00 00 01.
void putBytes(std::string& bytes, std::size_t offset, const void* data, std::size_t size, bool reverse)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>(reverse ? p[size - 1 - i] : p[i]);
}

void putInt(std::string& bytes, std::size_t offset, std::int32_t value, bool reverse)
{
    putBytes(bytes, offset, &value, 4, reverse);
}

void putDouble(std::string& bytes, std::size_t offset, double value, bool reverse)
{
    putBytes(bytes, offset, &value, 8, reverse);
}

// Adds each hundredth epoch, at indexes 99, 199 and so on. The caller must keep entries at or
// below epochs.size() / 100, or the index runs past the end.
void appendDirectory(std::vector<double>& words, const std::vector<double>& epochs, std::size_t entries)
{
    for (std::size_t k = 0; k < entries; ++k)
        words.push_back(epochs[100 * (k + 1) - 1]);
}

} // namespace

DafFile writeDaf(const DafSpec& spec)
{
    const bool reverse = spec.otherByteOrder;
    // A summary record has 24 bytes of control words and 40 per summary, so at most (1024 - 24) /
    // 40 = 25 fit, and the value must be at least 1. Small values spread a few segments over
    // several linked records.
    const int perRecord = spec.summariesPerRecord;
    const std::size_t n = spec.segments.size();
    // Rounds up, and keeps one empty summary record when there are no segments. With 3 segments
    // and 2 per record there are 2 summary records, so the data start at word 5 * 128 + 1 = 641.
    const std::size_t summaryRecords = n == 0 ? 1 : (n + perRecord - 1) / perRecord;
    // Record 1: file record; then pairs of summary and name records; then the data.
    std::int64_t word = static_cast<std::int64_t>(1 + 2 * summaryRecords) * 128 + 1;
    DafFile file;
    for (const DafSegment& s : spec.segments) {
        file.firstWords.push_back(word);
        word += static_cast<std::int64_t>(s.words.size());
    }
    const std::int64_t freeWord = word;
    // Rounds up to whole records. If the free word is 651, then 650 words take 5200 bytes and the
    // file gets 6 records, 6144 bytes.
    const std::size_t size = static_cast<std::size_t>((freeWord - 1) * 8 + kRecord - 1) / kRecord * kRecord;
    file.bytes.assign(size, '\0');
    std::string& bytes = file.bytes;

    std::memcpy(&bytes[0], spec.pck ? "DAF/PCK " : "DAF/SPK ", 8);
    putInt(bytes, 8, 2, reverse);
    // With two doubles, either five or six integers take three more double slots, so a summary is
    // 40 bytes in both kinds of file.
    putInt(bytes, 12, spec.pck ? 5 : 6, reverse);
    std::memset(&bytes[16], ' ', 60);
    std::memcpy(&bytes[16], "TEST KERNEL", 11);
    // The first and last summary records. Summaries sit in the even records, so the last of two is
    // record 4.
    putInt(bytes, 76, 2, reverse);
    putInt(bytes, 80, static_cast<std::int32_t>(2 * summaryRecords), reverse);
    putInt(bytes, 84, static_cast<std::int32_t>(freeWord), reverse);
    // The file is little-endian when exactly one of the two holds: the machine is little-endian,
    // or the bytes are reversed.
    const bool writtenLittle = littleEndianMachine() != reverse;
    std::memcpy(&bytes[88], writtenLittle ? "LTL-IEEE" : "BIG-IEEE", 8);
    std::memcpy(&bytes[699], kFtp, sizeof(kFtp));

    for (std::size_t r = 0; r < summaryRecords; ++r) {
        const std::size_t offset = (1 + 2 * r) * kRecord;
        file.summaryOffsets.push_back(static_cast<std::int64_t>(offset));
        const std::size_t first = r * perRecord;
        const std::size_t count = first < n ? std::min<std::size_t>(perRecord, n - first) : 0;
        // The links to the next and previous summary records are record numbers stored as doubles,
        // with 0 at either end of the chain. For two records they are 4 and 0 in the first, 0 and
        // 2 in the second.
        putDouble(bytes, offset, r + 1 < summaryRecords ? static_cast<double>(2 + 2 * (r + 1)) : 0.0, reverse);
        putDouble(bytes, offset + 8, r == 0 ? 0.0 : static_cast<double>(2 * r), reverse);
        putDouble(bytes, offset + 16, static_cast<double>(count), reverse);
        for (std::size_t i = 0; i < count; ++i) {
            const DafSegment& s = spec.segments[first + i];
            const std::size_t at = offset + 24 + 40 * i;
            const std::int64_t firstWord = file.firstWords[first + i];
            // The last address is inclusive, hence the minus one.
            const std::int64_t lastWord = firstWord + static_cast<std::int64_t>(s.words.size()) - 1;
            putDouble(bytes, at, s.begin, reverse);
            putDouble(bytes, at + 8, s.end, reverse);
            std::int32_t ints[6];
            if (spec.pck) {
                // A PCK summary has no centre, so its five integers leave one slot, which is
                // filled with zero.
                const std::int32_t v[6] = {s.target, s.frame, s.type, static_cast<std::int32_t>(firstWord),
                                           static_cast<std::int32_t>(lastWord), 0};
                std::memcpy(ints, v, sizeof(v));
            } else {
                const std::int32_t v[6] = {s.target, s.centre, s.frame, s.type, static_cast<std::int32_t>(firstWord),
                                           static_cast<std::int32_t>(lastWord)};
                std::memcpy(ints, v, sizeof(v));
            }
            // Integers packed two per double, each in the byte order of the writer.
            for (int k = 0; k < 6; ++k)
                putInt(bytes, at + 16 + 4 * k, ints[k], reverse);
            std::string name = s.name;
            // Pads with blanks or cuts to exactly 40 characters. Name i goes into the next record,
            // at the same position in the order as summary i.
            name.resize(40, ' ');
            std::memcpy(&bytes[offset + kRecord + 40 * i], name.data(), 40);
        }
    }
    // Word a starts at byte (a - 1) * 8, because addresses count from 1.
    for (std::size_t i = 0; i < n; ++i) {
        const DafSegment& s = spec.segments[i];
        for (std::size_t k = 0; k < s.words.size(); ++k)
            putDouble(bytes, static_cast<std::size_t>(file.firstWords[i] - 1 + static_cast<std::int64_t>(k)) * 8,
                      s.words[k], reverse);
    }
    return file;
}

// Needs at least one record, all of the same length: the stored record size is taken from the
// first.
std::vector<double> chebyshevWords(const std::vector<std::vector<double>>& records, double init, double intlen)
{
    std::vector<double> words;
    for (const auto& r : records)
        words.insert(words.end(), r.begin(), r.end());
    words.push_back(init);
    words.push_back(intlen);
    words.push_back(static_cast<double>(records.front().size()));
    words.push_back(static_cast<double>(records.size()));
    return words;
}

std::vector<double> type20Words(const std::vector<std::vector<double>>& records, double dscale, double tscale,
                                double initjd, double initfr, double intlen)
{
    std::vector<double> words;
    for (const auto& r : records)
        words.insert(words.end(), r.begin(), r.end());
    for (double v : {dscale, tscale, initjd, initfr, intlen, static_cast<double>(records.front().size()),
                     static_cast<double>(records.size())})
        words.push_back(v);
    return words;
}

// The count of states is derived from six numbers per state; the window value is stored as given.
std::vector<double> equalStepWords(const std::vector<double>& states, double start, double step, int windowValue)
{
    std::vector<double> words = states;
    for (double v : {start, step, static_cast<double>(windowValue), static_cast<double>(states.size() / 6)})
        words.push_back(v);
    return words;
}

std::vector<double> unequalStepWords(const std::vector<double>& states, const std::vector<double>& epochs,
                                     int windowValue)
{
    std::vector<double> words = states;
    words.insert(words.end(), epochs.begin(), epochs.end());
    const std::size_t N = epochs.size();
    // No entry is written for 100 epochs and one for 101, because the last epoch does not count
    // towards a full hundred.
    appendDirectory(words, epochs, (N - 1) / 100);
    words.push_back(static_cast<double>(windowValue));
    words.push_back(static_cast<double>(N));
    return words;
}

std::vector<double> type18Words(const std::vector<double>& packets, const std::vector<double>& epochs, int subtype,
                                int window)
{
    std::vector<double> words = packets;
    words.insert(words.end(), epochs.begin(), epochs.end());
    const std::size_t N = epochs.size();
    // Unlike unequalStepWords, exactly 100 epochs already give one entry here.
    appendDirectory(words, epochs, N >= 100 ? N / 100 : 0);
    for (double v : {static_cast<double>(subtype), static_cast<double>(window), static_cast<double>(N)})
        words.push_back(v);
    return words;
}

std::vector<double> type5Words(const std::vector<double>& states, const std::vector<double>& epochs, double gm)
{
    std::vector<double> words = states;
    words.insert(words.end(), epochs.begin(), epochs.end());
    const std::size_t N = epochs.size();
    appendDirectory(words, epochs, N >= 100 ? N / 100 : 0);
    words.push_back(gm);
    words.push_back(static_cast<double>(N));
    return words;
}

std::vector<double> differenceLineWords(const std::vector<std::vector<double>>& records,
                                        const std::vector<double>& finals, int maxdim)
{
    std::vector<double> words;
    for (const auto& r : records)
        words.insert(words.end(), r.begin(), r.end());
    words.insert(words.end(), finals.begin(), finals.end());
    const std::size_t N = finals.size();
    appendDirectory(words, finals, N >= 100 ? N / 100 : 0);
    // The size is stored only when it differs from 15, so the usual lines end with the count
    // alone.
    if (maxdim != 15)
        words.push_back(static_cast<double>(maxdim));
    words.push_back(static_cast<double>(N));
    return words;
}

std::vector<double> type14Words(const std::vector<std::vector<double>>& packets, const std::vector<double>& epochs,
                                int coefficients)
{
    const std::size_t M = epochs.size();
    const std::size_t entries = (M - 1) / 100;
    std::vector<double> words{static_cast<double>(coefficients)};
    words.insert(words.end(), epochs.begin(), epochs.end());
    appendDirectory(words, epochs, entries);
    const std::size_t packetBase = words.size();
    for (const auto& p : packets)
        words.insert(words.end(), p.begin(), p.end());
    // Positions count from 0 at the start of the segment. Word 0 is the coefficient count, so the
    // epochs begin at 1 and their directory at 1 + M; with 101 epochs there is one entry and the
    // packets start at 103. words.size() is read before this block is appended, so it marks the
    // end of the packets. The last value is the length of the block itself.
    const double meta[17] = {0.0,
                             1.0,
                             static_cast<double>(1 + M),
                             static_cast<double>(entries),
                             1.0,
                             1.0,
                             static_cast<double>(M),
                             0.0,
                             0.0,
                             0.0,
                             static_cast<double>(packetBase),
                             static_cast<double>(packets.size()),
                             static_cast<double>(words.size()),
                             0.0,
                             static_cast<double>(packets.front().size()),
                             0.0,
                             17.0};
    words.insert(words.end(), meta, meta + 17);
    return words;
}

} // namespace tabulixtest
