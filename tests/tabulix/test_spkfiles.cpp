// Short real SPICE kernels of every type they carry: Chebyshev types 2 and 3 and the
// binary PCK against jplephem (run at test time); types 1, 8, 9 and 13 at their own
// epochs (the stored states, read from the file by the test), across record and
// segment boundaries, and against the numerical derivative of their positions; type 19
// opens and is refused when evaluated. Every segment evaluates over its whole span.
#include "daf.h"
#include "errorcapture.h"
#include "referencepackage.h"
#include "shareddata.h"
#include "tabulix.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ambrix::test::sharedDataPath;
using tabulixtest::ErrorCapture;
namespace impl = tabulix_impl;

// A kernel opened with the library's DAF reader, for the list of its segments and
// their evaluation one by one.
struct Kernel {
    impl::DAFKernel daf;
    bool opened = false;
    explicit Kernel(const std::string& path, bool pck = false)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file != nullptr)
            opened = (pck ? impl::tabulix_binpck_open(file, path.c_str(), daf)
                          : impl::tabulix_spk_open(file, path.c_str(), daf)) == 1;
    }
    ~Kernel() { impl::tabulix_spk_close(daf); }
    std::vector<const impl::SPKSegment*> segments() const
    {
        std::vector<const impl::SPKSegment*> list;
        daf.forEachSegment([&](const impl::SPKSegment& s) { list.push_back(&s); });
        return list;
    }
    // Evaluates a segment at t seconds from J2000.
    int evaluate(const impl::SPKSegment& s, double t, int order, impl::stateType& state)
    {
        state.order = order;
        return impl::tabulix_spk_interpol_PV_segment(daf, s, nullptr, 2451545.0, t / 86400.0, state);
    }
};

// The words [first, last] (1-based) of a little-endian file, read by the test itself.
std::vector<double> fileWords(const std::string& path, std::int64_t first, std::int64_t last)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg((first - 1) * 8);
    std::vector<double> words(static_cast<std::size_t>(last - first + 1));
    in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(8 * words.size()));
    return words;
}

bool jplephemAvailable()
{
    return std::system("/usr/bin/python3 -c 'import jplephem' >/dev/null 2>&1") == 0;
}

// Runs the reference script on the query lines; one vector of six values per line
// (empty when jplephem found no segment).
std::vector<std::vector<double>> jplephemStates(const std::string& kind, const std::string& path,
                                                const std::string& queries)
{
    // A directory of its own: the tests run in parallel processes.
    const ambrix::test::TempDir dir;
    const std::string input = dir.write("jplephem_queries.txt", queries);
    const std::string command = "/usr/bin/python3 " + std::string(TABULIX_TEST_DATA_DIR) + "/jplephem_states.py " +
                                kind + " '" + path + "' < '" + input + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::vector<double>> states;
    if (pipe == nullptr)
        return states;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) {
        std::istringstream fields(line);
        std::vector<double> values;
        double v;
        while (fields >> v)
            values.push_back(v);
        states.push_back(values);
    }
    pclose(pipe);
    return states;
}

struct ReferenceCase {
    const char* file;
    bool pck;
    double positionTolerance;  // km or rad
    double rateTolerance;      // km/day or rad/s
};

class AgainstJplephem : public ::testing::TestWithParam<ReferenceCase> {};

// At 60 dates inside every segment, through the public interface with NAIF codes.
TEST_P(AgainstJplephem, StatesAgree)
{
    const ReferenceCase& c = GetParam();
    const std::string path = sharedDataPath(c.file);
    ASSERT_SHARED_DATA(path);
    if (!jplephemAvailable())
        AMBRIX_SKIP_WITHOUT_REFERENCE("python3-jplephem is not installed (/usr/bin/python3 -c 'import jplephem' "
                                      "fails): the comparison with jplephem is skipped");
    Kernel kernel(path, c.pck);
    ASSERT_TRUE(kernel.opened);
    ErrorCapture capture;
    t_tabulixbin* handle = tabulix_open(path.c_str());
    ASSERT_NE(handle, nullptr) << capture.take();
    struct Query {
        int centre, target;
        double jd0, fraction;
        double ours[6];
    };
    std::vector<Query> queries;
    std::ostringstream lines;
    lines.precision(17);
    for (const impl::SPKSegment* s : kernel.segments()) {
        const double first = 2451545.0 + s->begin / 86400.0, last = 2451545.0 + s->end / 86400.0;
        for (int i = 0; i < 60; ++i) {
            const double date = first + (last - first) * (i + 0.5) / 60.0;
            Query q{s->centre, s->target, std::floor(date) + 0.5, 0.0, {}};
            q.fraction = date - q.jd0;
            const int flags = c.pck ? TABULIX_USE_NAIFID | TABULIX_UNIT_RAD | TABULIX_UNIT_SEC
                                    : TABULIX_USE_NAIFID | TABULIX_UNIT_KM | TABULIX_UNIT_DAY;
            const int ok = c.pck ? tabulix_orient_order(handle, q.jd0, q.fraction, q.target, flags, 1, q.ours)
                                 : tabulix_compute_order(handle, q.jd0, q.fraction, q.target, q.centre, flags, 1,
                                                         q.ours);
            ASSERT_EQ(ok, 1) << capture.take();
            queries.push_back(q);
            lines << q.centre << ' ' << q.target << ' ' << q.jd0 << ' ' << q.fraction << '\n';
        }
    }
    const auto reference = jplephemStates(c.pck ? "pck" : "spk", path, lines.str());
    ASSERT_EQ(reference.size(), queries.size());
    double worstPosition = 0.0, worstRate = 0.0;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        ASSERT_EQ(reference[i].size(), 6u) << "query " << i;
        for (int k = 0; k < 6; ++k) {
            const double difference = std::fabs(queries[i].ours[k] - reference[i][k]);
            EXPECT_LE(difference, k < 3 ? c.positionTolerance : c.rateTolerance)
                << c.file << " pair " << queries[i].target << "/" << queries[i].centre << " value " << k;
            (k < 3 ? worstPosition : worstRate) = std::max(k < 3 ? worstPosition : worstRate, difference);
        }
    }
    std::printf("%s: %zu states, largest differences from jplephem %.3g and %.3g (rates)\n", c.file, queries.size(),
                worstPosition, worstRate);
    tabulix_close(handle);
}

INSTANTIATE_TEST_SUITE_P(Kernels, AgainstJplephem,
                         ::testing::Values(ReferenceCase{"spice/de438s.bsp", false, 1e-6, 1e-9},
                                           ReferenceCase{"spice/mar097.bsp", false, 1e-6, 1e-9},
                                           ReferenceCase{"ephemeris/de405_1999_2001.bsp", false, 1e-6, 1e-9},
                                           ReferenceCase{"spice/lunar_de403s_pa_v0.bpc", true, 1e-12, 1e-18}),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                             std::string name = info.param.file;
                             name = name.substr(name.find('/') + 1);
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct RealFile {
    const char* file;
    bool pck;
    std::size_t segments;
    int type;  // of every segment
};

class EveryRealFile : public ::testing::TestWithParam<RealFile> {};

// Every segment at 201 dates from its first to its last instant, at every order up to
// its maximum, from the file and from memory (identical results); type 19 is refused.
TEST_P(EveryRealFile, EverySegmentEvaluatesOverItsSpan)
{
    const RealFile& c = GetParam();
    const std::string path = sharedDataPath(c.file);
    ASSERT_SHARED_DATA(path);
    ErrorCapture capture;
    Kernel fromFile(path, c.pck), inMemory(path, c.pck);
    ASSERT_TRUE(fromFile.opened) << capture.take();
    ASSERT_TRUE(inMemory.opened);
    ASSERT_EQ(impl::tabulix_spk_prefetch(inMemory.daf), 1);
    ASSERT_TRUE(inMemory.daf.prefetched);
    const auto segments = fromFile.segments();
    const auto memorySegments = inMemory.segments();
    ASSERT_EQ(segments.size(), c.segments);
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const impl::SPKSegment& s = *segments[k];
        EXPECT_EQ(s.type, c.type);
        const int maxOrder = tabulix_getmaxsupportedorder(s.type);
        ASSERT_GE(maxOrder, 1);
        for (int i = 0; i <= 200; ++i) {
            const double t = s.begin + (s.end - s.begin) * i / 200.0;
            for (int order = 0; order <= maxOrder; ++order) {
                impl::stateType a, b;
                const int ok = fromFile.evaluate(s, t, order, a);
                if (s.type == 19) {
                    EXPECT_EQ(ok, 0);
                    EXPECT_EQ(capture.take(), "Unsupported segment (type=19).\n");
                    continue;
                }
                ASSERT_EQ(ok, 1) << capture.take() << " segment " << k << " at " << t;
                ASSERT_EQ(inMemory.evaluate(*memorySegments[k], t, order, b), 1);
                for (int d = 0; d <= order; ++d)
                    for (int j = 0; j < 3; ++j)
                        ASSERT_EQ(a.v[d][j], b.v[d][j]) << "segment " << k << " at " << t;
            }
        }
    }
    // The public interface opens it too (evaluation there also needs the segments'
    // frames, which these tests do not load).
    t_tabulixbin* handle = tabulix_open(path.c_str());
    EXPECT_NE(handle, nullptr) << capture.take();
    tabulix_close(handle);
}

INSTANTIATE_TEST_SUITE_P(Kernels, EveryRealFile,
                         ::testing::Values(RealFile{"spice/mro_psp60.bsp", false, 1, 1},
                                           RealFile{"spice/de438s.bsp", false, 14, 2},
                                           RealFile{"spice/estrack_v04.bsp", false, 16, 8},
                                           RealFile{"spice/msl_surf_rover_loc_3192_3289_v1.bsp", false, 94, 9},
                                           RealFile{"spice/m2020_edl_v01.bsp", false, 2, 13},
                                           RealFile{"spice/em16_tgo_fsp_181_01_20210209_20210724_v01.bsp", false,
                                                    1, 19},
                                           RealFile{"spice/lunar_de403s_pa_v0.bpc", true, 1, 2}),
                         [](const ::testing::TestParamInfo<RealFile>& info) {
                             std::string name = info.param.file;
                             name = name.substr(6, std::min<std::size_t>(name.size() - 10, 20));
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(RealFile, Mar097HoldsTypes2And3)
{
    const std::string path = sharedDataPath("spice/mar097.bsp");
    ASSERT_SHARED_DATA(path);
    Kernel kernel(path);
    ASSERT_TRUE(kernel.opened);
    int counts[4] = {};
    for (const impl::SPKSegment* s : kernel.segments())
        if (s->type == 2 || s->type == 3)
            ++counts[s->type];
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(counts[3], 3);
}

// The stored states of the discrete types, at their own epochs: Lagrange (types 8, 9)
// and Hermite (type 13) pass through every stored position and velocity.
struct EpochCase {
    const char* file;
    int type;
};

class AtStoredEpochs : public ::testing::TestWithParam<EpochCase> {};

TEST_P(AtStoredEpochs, StatesAreTheStoredStates)
{
    const std::string path = sharedDataPath(GetParam().file);
    ASSERT_SHARED_DATA(path);
    Kernel kernel(path);
    ASSERT_TRUE(kernel.opened);
    int checked = 0;
    for (const impl::SPKSegment* s : kernel.segments()) {
        ASSERT_EQ(s->type, GetParam().type);
        const std::int64_t N = s->count;
        const std::vector<double> states = fileWords(path, s->firstWord, s->firstWord + 6 * N - 1);
        std::vector<double> epochs;
        if (s->type == 8) {
            const std::vector<double> trailer = fileWords(path, s->lastWord - 3, s->lastWord);
            for (std::int64_t j = 0; j < N; ++j)
                epochs.push_back(trailer[0] + j * trailer[1]);
        } else {
            epochs = fileWords(path, s->firstWord + 6 * N, s->firstWord + 7 * N - 1);
        }
        for (std::int64_t j = 0; j < N; ++j) {
            impl::stateType state;
            ASSERT_EQ(kernel.evaluate(*s, epochs[j], 1, state), 1);
            for (int i = 0; i < 6; ++i) {
                const double stored = states[6 * j + i];
                const double value = state.v[i / 3][i % 3];
                EXPECT_NEAR(value, stored, 1e-9 * std::max(1.0, std::fabs(stored)) + 1e-9)
                    << s->name << " state " << j << " value " << i;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Kernels, AtStoredEpochs,
                         ::testing::Values(EpochCase{"spice/estrack_v04.bsp", 8},
                                           EpochCase{"spice/msl_surf_rover_loc_3192_3289_v1.bsp", 9},
                                           EpochCase{"spice/m2020_edl_v01.bsp", 13}),
                         [](const ::testing::TestParamInfo<EpochCase>& info) {
                             return "Type" + std::to_string(info.param.type);
                         });

// Position and velocity are continuous across record boundaries (epochs of type 13,
// final epochs of type 1) and the velocity is the derivative of the position.
struct ContinuityCase {
    const char* file;
    double positionJump;  // km
    double velocityJump;  // km/s (includes acceleration x one unit in the last place of t)
    // km/s, central difference (type 13 here: epochs 5 ms apart, dates resolved to 1e-7 s
    // at 6.7e8 s from J2000, so 1e-4 of the velocity)
    double derivativeError;
};

class Continuity : public ::testing::TestWithParam<ContinuityCase> {};

TEST_P(Continuity, AcrossRecordsAndAgainstTheNumericalDerivative)
{
    const ContinuityCase& c = GetParam();
    const std::string path = sharedDataPath(c.file);
    ASSERT_SHARED_DATA(path);
    Kernel kernel(path);
    ASSERT_TRUE(kernel.opened);
    double worstJump[2] = {0.0, 0.0}, worstDerivative = 0.0;
    for (const impl::SPKSegment* s : kernel.segments()) {
        std::vector<double> boundaries;
        if (s->type == 1)
            boundaries.assign(s->directory.begin(), s->directory.end() - 1);  // final epochs
        else
            boundaries = fileWords(path, s->epochWord + 1, s->epochWord + s->count - 2);
        for (double t : boundaries) {
            impl::stateType before, after;
            ASSERT_EQ(kernel.evaluate(*s, t, 1, before), 1);
            ASSERT_EQ(kernel.evaluate(*s, std::nextafter(t, 1e300), 1, after), 1);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(before.v[0][i], after.v[0][i], c.positionJump) << s->name << " at " << t;
                EXPECT_NEAR(before.v[1][i], after.v[1][i], c.velocityJump) << s->name << " at " << t;
                worstJump[0] = std::max(worstJump[0], std::fabs(before.v[0][i] - after.v[0][i]));
                worstJump[1] = std::max(worstJump[1], std::fabs(before.v[1][i] - after.v[1][i]));
            }
        }
        // Dates inside one interval between epochs (type 13: one window), or inside the
        // span (type 1: records of a minute).
        const std::vector<double> epochs =
            s->type == 1 ? std::vector<double>() : fileWords(path, s->epochWord, s->epochWord + s->count - 1);
        for (int k = 1; k < 40; ++k) {
            double t = s->begin + (s->end - s->begin) * k / 40.0, h = 1.0;
            if (!epochs.empty()) {
                const std::size_t j = std::min(epochs.size() - 2, epochs.size() * k / 40);
                t = 0.5 * (epochs[j] + epochs[j + 1]);
                h = 0.25 * (epochs[j + 1] - epochs[j]);
            }
            impl::stateType minus, plus, middle;
            ASSERT_EQ(kernel.evaluate(*s, t - h, 0, minus), 1);
            ASSERT_EQ(kernel.evaluate(*s, t + h, 0, plus), 1);
            ASSERT_EQ(kernel.evaluate(*s, t, 1, middle), 1);
            for (int i = 0; i < 3; ++i) {
                const double numerical = (plus.v[0][i] - minus.v[0][i]) / (2.0 * h);
                EXPECT_NEAR(middle.v[1][i], numerical, c.derivativeError) << s->name << " at " << t;
                worstDerivative = std::max(worstDerivative, std::fabs(middle.v[1][i] - numerical));
            }
        }
    }
    std::printf("%s: largest jumps %.3g km, %.3g km/s; velocity - numerical derivative %.3g km/s\n", c.file,
                worstJump[0], worstJump[1], worstDerivative);
}

INSTANTIATE_TEST_SUITE_P(Kernels, Continuity,
                         ::testing::Values(ContinuityCase{"spice/mro_psp60.bsp", 1e-6, 1e-9, 1e-6},
                                           ContinuityCase{"spice/m2020_edl_v01.bsp", 1e-6, 1e-7, 2e-4}),
                         [](const ::testing::TestParamInfo<ContinuityCase>& info) {
                             return std::string(info.param.file).substr(6, 3);
                         });

} // namespace
