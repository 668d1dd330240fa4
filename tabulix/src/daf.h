// SPK and binary PCK kernels: NAIF's double-precision array file (DAF) container, its
// segment descriptors with the type-specific trailers decoded at opening, the word
// readers (from the file through a cache, or from the whole file in memory) and the
// evaluation of every supported segment type.
//
// Everything a segment addresses (its records, epochs, directories, trailer) is checked
// against the segment's word range and the file size when the kernel is opened, so an
// evaluation never reads outside the file nor outside a buffer.
#pragma once

#include "segmentmemo.h"
#include "statetype.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tabulix_impl {

constexpr int kDafRecordBytes = 1024;
constexpr int kMaxSummariesPerRecord = 25;  // 5-double summaries after 3 control doubles
constexpr int kMaxLagrangeWindow = 1000;
constexpr int kMaxHermiteWindow = 500;
constexpr int kMaxDifferenceLine21 = 50;
constexpr int kSizeFastEpochs = 90;        // type 14 epochs or directory entries kept at opening
constexpr std::int64_t kReadAheadWords = 1024;  // words read at once by a walk through a segment

// Kernel kinds of a DAF file.
constexpr int kKernelSPK = 1;
constexpr int kKernelBinaryPCK = 2;

// One segment of an SPK or binary PCK kernel, with the values of its trailer.
struct SPKSegment {
    char name[41] = {};
    unsigned char summary[40] = {};
    double begin = 0.0, end = 0.0;  // TDB (or TCB) seconds from J2000
    int target = 0;                 // SPK target, or PCK frame class id
    int centre = -1;                // SPK centre; -1 for a binary PCK
    int frame = 0;
    int type = 0;
    std::int64_t firstWord = 0, lastWord = 0;  // 1-based DAF word addresses
    int mode = 0;                              // byte-order mode of its file
    // The segment's identity in the memo of segment states (segmentmemo.h): a copy
    // shares it, so a copy must keep the records and the values below unchanged.
    std::uint64_t serial = tabulix_segment_nextserial();

    // Types 2, 3, 102, 103, 20, 120: records of fixed length over fixed intervals.
    double init = 0.0;       // begin of the first record, seconds (types 2, 3)
    double intlen = 0.0;     // record length, seconds
    double perRecord = 0.0;  // 1 / intlen, for the record hints of prefetched kernels
    int rsize = 0;           // words per record
    int count = 0;           // N: records, states or packets
    int components = 3;      // Chebyshev components (3 or 6)
    int coefficients = 0;    // Chebyshev coefficients per component
    // Types 20, 120.
    double dscale = 0.0, tscale = 0.0, initjd = 0.0, initfr = 0.0;
    // Type 5.
    double gm = 0.0;
    // Types 8, 12: first epoch and step; 8, 9, 12, 13, 18: window size W.
    double start = 0.0, step = 0.0;
    int window = 0;
    int windowValue = 0;     // the stored value w (types 8, 9, 12, 13)
    int subtype = 0;         // type 18
    int packetSize = 6;      // words per state or packet
    int degree = 0;          // type 18
    // Types 1 and 21: difference-line size (15 for type 1) and record size.
    int maxdim = 0;
    // Type 19.
    int boundaryFlag = 0;
    // Type 17: the 12 elements in file order.
    double elements[12] = {};
    // Type 14: the meta data items (1-based in the comments of the reader).
    int meta[18] = {};
    int metaCount = 0;
    std::vector<double> fastEpochs;     // preloaded reference epochs or directory
    bool fastAreEpochs = false;

    // Epochs (types 1, 5, 9, 13, 18, 21): all N epochs, or every 100th (the directory).
    std::vector<double> directory;
    bool allEpochs = false;
    std::int64_t epochWord = 0;  // word address of the first epoch
};

// Summary record of the chain, with the segments it lists in file order.
struct SummaryNode {
    int record = 0;
    int count = 0;
    std::vector<std::unique_ptr<SPKSegment>> segments;
};

// Words held for one body (or one caller) when a kernel is read from its file.
struct SPICEcache {
    const SPKSegment* segment = nullptr;
    std::int64_t first = -1;
    std::int64_t last = -1;
    std::vector<double> buffer;
};

// The file part of an SPK or binary PCK kernel.
struct DAFKernel {
    std::string path;
    std::FILE* file = nullptr;
    std::int64_t fileSize = 0;
    unsigned char fileRecord[kDafRecordBytes] = {};
    int kind = 0;                    // kKernelSPK or kKernelBinaryPCK
    std::vector<SummaryNode> nodes;  // in the order the summary records were read
    bool prefetched = false;
    std::unique_ptr<double[]> memory;
    std::int64_t memorySize = 0;     // bytes
    int mode = 0;                    // 0 native, 1 or 2 reversed byte order
    SPICEcache ownCache;             // used when a caller passes no cache

    // The segments in list order: the summary records from the last read to the first,
    // the segments of each record in file order.
    template <typename Visit>
    void forEachSegment(Visit&& visit) const
    {
        for (auto node = nodes.rbegin(); node != nodes.rend(); ++node)
            for (const auto& segment : node->segments)
                visit(*segment);
    }
    std::size_t segmentCount() const
    {
        std::size_t n = 0;
        for (const SummaryNode& node : nodes)
            n += node.segments.size();
        return n;
    }
};

// Byte order.
int tabulix_bff_detect(const unsigned char* fileRecord);
std::int32_t tabulix_bff_convert_int(std::int32_t value, int mode);
int tabulix_bff_convert_array_double(double* values, std::size_t count, int mode);
void tabulix_bff_reorder_array_int(std::int32_t* values, std::size_t count, int mode);
int tabulix_spk_ftp(const unsigned char* bytes);

// Opening and closing (the file is owned by the kernel from the call on; a failed
// open closes it).
int tabulix_spk_open(std::FILE* file, const char* path, DAFKernel& kernel);
int tabulix_binpck_open(std::FILE* file, const char* path, DAFKernel& kernel);
void tabulix_spk_close(DAFKernel& kernel);
void tabulix_binpck_close(DAFKernel& kernel);
int tabulix_spk_prefetch(DAFKernel& kernel);

// Reads the words first to last (1-based) without byte conversion; reports failures.
int tabulix_spk_readword(std::FILE* file, const char* path, std::int64_t first, std::int64_t last, double* out);
// Asks the processor to load the record of a prefetched Chebyshev segment for the date
// (a hint: the evaluation of the link's other elements overlaps the memory access).
void tabulix_spk_prefetch_record(const DAFKernel& kernel, const SPKSegment& segment, double JD0, double time);
// Points to the words first to last in the machine's byte order (memory image or cache).
int tabulix_spk_fastreadword(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, std::int64_t first,
                             std::int64_t last, const double*& pointer);

// tabulix_spk_fastreadword with its common cases inline: a prefetched kernel, and words
// already held by the cache.
inline int fastReadWords(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, std::int64_t first,
                         std::int64_t last, const double*& pointer)
{
    if (first >= segment.firstWord && last <= segment.lastWord && first <= last) {
        if (kernel.prefetched) {
            pointer = kernel.memory.get() + (first - 1);
            return 1;
        }
        if (cache != nullptr && cache->segment == &segment && cache->first <= first && last <= cache->last) {
            pointer = cache->buffer.data() + (first - cache->first);
            return 1;
        }
    }
    return tabulix_spk_fastreadword(kernel, segment, cache, first, last, pointer);
}

// Evaluates a segment at the date JD0 + time into state (whose order is set): the
// target relative to the centre in km and s (angles in rad and s for a binary PCK).
int tabulix_spk_interpol_PV_segment(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                    double time, stateType& state);

// The evaluations of the types (spkchebyshev.cpp, spkdiscrete.cpp, spkdifference.cpp).
int tabulix_spk_interpol_PV_segment_2(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                      double time, stateType& state);
// 1 if every value of the evaluated state is finite; otherwise reports the segment's
// bad record and returns 0.
int tabulix_spk_check_state(const DAFKernel& kernel, const SPKSegment& segment, double JD0, double time,
                            const stateType& state);
// Two segments of types 2 or 3 at the same date, into their own states (whose orders
// are set): the polynomials are formed once where the two records share the time
// argument (the Moon and the Earth relative to the Earth-Moon barycentre); each state is
// bit for bit the one tabulix_spk_interpol_PV_segment gives, and checked as there.
int tabulix_spk_interpol_PV_segment_2_pair(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA,
                                           DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB, double JD0,
                                           double time, stateType& stateA, stateType& stateB);
// The state factorA A + factorB B of two such segments at the same date into state
// (whose order is set; its values above the order are left as they are), bit for bit
// the sum of the states of tabulix_spk_interpol_PV_segment_2_pair weighted by the
// factors in this order and added to a zero state. partA and partB receive the two
// states (of the order of state), bit for bit those of tabulix_spk_interpol_PV_segment;
// they are valid only when the call succeeds.
int tabulix_spk_interpol_PV_chain_2(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA, double factorA,
                                    DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB, double factorB,
                                    double JD0, double time, stateType& state, stateType& partA, stateType& partB);
// The state of order 1 of such a chain when partA and partB already hold the two
// positions at the date (order 0, bit for bit those of tabulix_spk_interpol_PV_segment):
// only the velocity series are summed. state, partA and partB are then, bit for bit,
// those of tabulix_spk_interpol_PV_chain_2 at order 1. 1 when done; 0 after a reported
// failure; -1 when not taken (other layouts, a value that is not finite), nothing
// reported and nothing changed but partA and partB's velocities.
int tabulix_spk_velocity_chain_2(DAFKernel& kernelA, const SPKSegment& sA, SPICEcache* cacheA, double factorA,
                                 DAFKernel& kernelB, const SPKSegment& sB, SPICEcache* cacheB, double factorB,
                                 double JD0, double time, stateType& state, stateType& partA, stateType& partB);
int tabulix_spk_interpol_PV_segment_14(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);
int tabulix_spk_interpol_PV_segment_20(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);
int tabulix_spk_interpol_PV_segment_5(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                      double time, stateType& state);
int tabulix_spk_interpol_PV_segment_12(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);
int tabulix_spk_interpol_PV_segment_13(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);
int tabulix_spk_interpol_PV_segment_18(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);
int tabulix_spk_interpol_PV_segment_1(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                      double time, stateType& state);
int tabulix_spk_interpol_PV_segment_21(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);
int tabulix_spk_interpol_PV_segment_17(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double JD0,
                                       double time, stateType& state);

// Shared steps of the evaluations.
// Seconds from J2000 of a two-part date.
inline double secondsFromJ2000(double JD0, double time)
{
    return ((JD0 - 2451545.0) + time) * 86400.0;
}
// The index of the first epoch at or after t (the last epoch for dates beyond it), from
// the epochs or the directory kept at opening; -1 after a reported read failure.
std::int64_t findEpochIndex(DAFKernel& kernel, const SPKSegment& segment, SPICEcache* cache, double t);
// Evaluates one Chebyshev record (MID, RADIUS, components x n coefficients) at the split
// time (x0, x1) seconds.
void tabulix_spk_interpol_Chebychev(int n, int components, const double* record, double x0, double x1,
                                    stateType& state);
// Lagrange and Hermite interpolation of W records of 6 words (position, velocity;
// consecutive records 'stride' words apart) at the abscissae X, at the time x0 + x1.
void tabulix_spk_interpol_Lagrange(int W, const double* records, int stride, const double* X, double x0, double x1,
                                   stateType& state);
void tabulix_spk_interpol_Hermite(int W, const double* records, int stride, const double* X, double x0, double x1,
                                  stateType& state);
// Solves lambda = F - k sin F + h cos F.
double tabulix_solve_kepler(double lambda, double h, double k);
// The trailer readers of the types whose layouts are decoded by their own code.
int tabulix_spk_readsegment_header_14(DAFKernel& kernel, SPKSegment& segment);

// Makes room for count epochs of a segment; reports a failed allocation.
int tabulix_spk_allocate_directory(std::int64_t count, std::vector<double>& directory);
// Reports a segment whose trailer or layout does not fit the segment.
void reportBadSegment(const DAFKernel& kernel, const SPKSegment& segment, const char* what);
// Converts a stored integer (a double, truncated toward zero) when it lies in [low, high].
bool storedInt(double value, long long low, long long high, int& out);

} // namespace tabulix_impl
