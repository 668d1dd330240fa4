// A test-only writer of DAF files (SPK and binary PCK): the file record with its FTP
// validation string, chains of summary and name records, the segments' words, in the
// machine's byte order or in the other one; and the layouts of the segment types
// (records, epochs, directories, trailers) from data the tests compute.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabulixtest {

struct DafSegment {
    int target = 0;   // SPK target or PCK frame class id
    int centre = 0;   // SPK only
    int frame = 1;
    int type = 2;
    double begin = 0.0, end = 0.0;  // seconds from J2000
    std::string name = "TEST SEGMENT";
    std::vector<double> words;
};

struct DafSpec {
    bool pck = false;
    bool otherByteOrder = false;  // written as on a machine of the other byte order
    int summariesPerRecord = 25;  // segments per summary record (chains of records)
    std::vector<DafSegment> segments;
};

struct DafFile {
    std::string bytes;
    // 1-based word address of the first word of each segment.
    std::vector<std::int64_t> firstWords;
    // Byte offsets of the summary records, in chain order.
    std::vector<std::int64_t> summaryOffsets;
};

DafFile writeDaf(const DafSpec& spec);

// Segment layouts.
// Types 2, 3, 102, 103: records MID, RADIUS, coefficients; trailer INIT, INTLEN, RSIZE, N.
std::vector<double> chebyshevWords(const std::vector<std::vector<double>>& records, double init, double intlen);
// Types 20, 120: records of 3 x (d velocity coefficients, midpoint position); trailer
// DSCALE, TSCALE, INITJD, INITFR, INTLEN (time units), RSIZE, N.
std::vector<double> type20Words(const std::vector<std::vector<double>>& records, double dscale, double tscale,
                                double initjd, double initfr, double intlen);
// Types 8, 12: states of 6 words; trailer start, step, window value, N.
std::vector<double> equalStepWords(const std::vector<double>& states, double start, double step, int windowValue);
// Types 9, 13: states, epochs, directory of (N - 1) / 100 entries; trailer window value, N.
std::vector<double> unequalStepWords(const std::vector<double>& states, const std::vector<double>& epochs,
                                     int windowValue);
// Type 18: packets of 12 (subtype 0) or 6 words, epochs, directory of N / 100 entries
// from 100 packets on; trailer subtype, window size, N.
std::vector<double> type18Words(const std::vector<double>& packets, const std::vector<double>& epochs, int subtype,
                                int window);
// Type 5: states, epochs, directory of N / 100 entries from 100 on; trailer GM, N.
std::vector<double> type5Words(const std::vector<double>& states, const std::vector<double>& epochs, double gm);
// Types 1 and 21: records (71 or 4 D + 11 words), final epochs, directory of N / 100
// entries from 100 on; trailer N (type 1) or D, N (type 21).
std::vector<double> differenceLineWords(const std::vector<std::vector<double>>& records,
                                        const std::vector<double>& finals, int maxdim);
// Type 14: constants (n), reference epochs, directory of (M - 1) / 100 entries, packets
// (MID, RADIUS, 6 x n coefficients), 17 meta data items.
std::vector<double> type14Words(const std::vector<std::vector<double>>& packets, const std::vector<double>& epochs,
                                int coefficients);

} // namespace tabulixtest
