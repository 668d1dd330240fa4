// The long-term UT1-TT spline: the coefficient file, the choice of parabola or
// piece, the format line, the refusals, and the real file against the
// continuity of its knots and python3-skyfield's built-in Delta T.
#include "data/ut1mttsplinelongtermprovider.h"

#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/datamanager.h"
#include "data/splineevaluator.h"
#include "exceptiontext.h"
#include "readerof.h"
#include "shareddata.h"
#include "tempdir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

namespace ambrix {
namespace {

using test::errorOf;
using test::readerOf;
using test::savedConfigOf;

// One row of the table skyfieldDeltaT that the include below brings in, so the type has to be
// declared before it. deltaT is TT-UT1 in seconds, the opposite sign of what ut1mtt returns.
struct SkyfieldDeltaT {
    double ut1;
    double deltaT;
};
#include "reference/deltat_skyfield_reference.inc"

using test::TempDir;
using UT1Day = JulianDay<double, UT1>;
using ::testing::HasSubstr;

// The path goes into the JSON text unescaped, so it must hold no quote or backslash. Exceptions of
// loadConfig pass through to the caller, and the refusal tests count on that.
std::unique_ptr<UT1mTTSplineLongTermProvider> loadFile(const std::string& path)
{
    auto provider = std::make_unique<UT1mTTSplineLongTermProvider>();
    ConfigReader reader = readerOf(R"({"fileTTmUT": ")" + path + R"("})");
    provider->loadConfig(reader);
    return provider;
}

// Gives UT1-TT in seconds, while the file's rows hold TT-UT1: a row of constant 10 comes back as
// -10. The whole date goes into the first part of the JulianDay, with a zero second part.
double ut1mtt(const SplineEvaluator& spline, double jd)
{
    ScalarQuantity<double, Second> out;
    return spline.interpolate(JulianDay<double, UT1>(jd, 0.0), out).data();
}

// Parabolas from 1000 and 3000, pieces [1000, 2000) constant 10 s and
// [2000, 3000) linear from 20 s to 30 s (TT-UT1).
const std::string basicRows = "0 1000 1000 1 2 3 0\n"
                              "1 1000 2000 10 0 0 0\n"
                              "2 2000 3000 20 10 0 0\n"
                              "999 3000 3000 4 5 6 0\n";

class SplineFile : public ::testing::Test {
protected:
    // The reference belongs to the provider held by the fixture. A second load replaces that
    // provider, so an evaluator from an earlier call must not be used afterwards.
    const SplineEvaluator& load(const std::string& text)
    {
        provider = loadFile(dir.write("spline.txt", text));
        return *provider->getEvaluator();
    }
    TempDir dir;
    std::unique_ptr<UT1mTTSplineLongTermProvider> provider;
};

TEST_F(SplineFile, ParabolasAndPiecesByDate)
{
    const SplineEvaluator& spline = load(basicRows);
    // Without a format line the parabola's time counts from its own start.
    auto parabola = [](double b0, double b1, double b2, double days) {
        const double t = days / 36525.0;
        return (b2 * t + b1) * t + b0;
    };
    // At 1000 the first parabola and the first piece both apply; the result -1 instead of -10
    // shows that the parabola includes its own start.
    EXPECT_EQ(ut1mtt(spline, 1000.0), -parabola(1, 2, 3, 0.0));   // the first parabola's start
    EXPECT_EQ(ut1mtt(spline, 500.0), -parabola(1, 2, 3, -500.0));
    EXPECT_EQ(ut1mtt(spline, 1000.5), -10.0);
    EXPECT_EQ(ut1mtt(spline, 2000.0), -20.0); // end of one piece, start of the next: the next
    // A piece's time runs from 0 to 1 over its own length: t = (2500 - 2000) / 1000 = 0.5, and 20
    // + 10 * 0.5 = 25.
    EXPECT_DOUBLE_EQ(ut1mtt(spline, 2500.0), -25.0);
    EXPECT_EQ(ut1mtt(spline, 3000.0), -parabola(4, 5, 6, 0.0)); // the second parabola's start
    EXPECT_DOUBLE_EQ(ut1mtt(spline, 40525.0), -parabola(4, 5, 6, 37525.0));
}

TEST_F(SplineFile, FormatOneCountsCenturiesFromJ2000)
{
    const SplineEvaluator& spline = load("#FORMAT=1\n" + basicRows);
    const double t = (500.0 - 2451545.0) / 36525.0;
    // t is about -67.106 centuries, which makes the parabola about 13376.4 s. Date 500 still falls
    // to the first parabola, whose row starts at 1000; only the origin of its time has moved.
    EXPECT_DOUBLE_EQ(ut1mtt(spline, 500.0), -((3.0 * t + 2.0) * t + 1.0));
    EXPECT_EQ(spline.getParabolas()[1].epoch, UT1Day(2451545.0, 0.0));
}

TEST_F(SplineFile, SixtyNineSecondsOfTTmUT1)
{
    const SplineEvaluator& spline = load("0 1000 1000 0 0 0 0\n1 1000 3000 69 0 0 0\n0 3000 3000 0 0 0 0\n");
    EXPECT_EQ(ut1mtt(spline, 2000.25), -69.0);
}

TEST_F(SplineFile, OverlappingPiecesTheEarlierInTheFileWins)
{
    const SplineEvaluator& spline =
        load("0 1000 1000 0 0 0 0\n1 1000 2500 1 0 0 0\n2 1500 3000 2 0 0 0\n999 3000 3000 0 0 0 0\n");
    EXPECT_EQ(ut1mtt(spline, 2000.0), -1.0);
    EXPECT_EQ(ut1mtt(spline, 2600.0), -2.0);
}

TEST_F(SplineFile, GapBetweenPiecesFailsNamingTheDate)
{
    const SplineEvaluator& spline =
        load("0 1000 1000 0 0 0 0\n1 1000 2000 1 0 0 0\n2 2500 3000 2 0 0 0\n999 3000 3000 0 0 0 0\n");
    // The load above has accepted the gap between 2000 and 2500; it is the evaluation of a date
    // inside it that fails.
    EXPECT_EQ(errorOf([&] { ut1mtt(spline, 2250.0); }),
              "No cubic piece of the long-term UT1-TT spline holds the date ( [ [ 2250, 0 ] , UT1 ] )");
}

TEST_F(SplineFile, FormatLines)
{
    struct FormatCase {
        const char* line;
        bool formatOne;
    };
    // Blanks or a tab after # and blanks at the line's end are allowed. A blank before # or after
    // =, lower case or a trailing letter makes the line an ordinary comment: the file still loads,
    // and its parabolas count from their own starts.
    const FormatCase cases[] = {{"#FORMAT=1", true},   {"# FORMAT=1", true},   {"#\tFORMAT=1  ", true},
                                {"#FORMAT= 1", false}, {"#format=1", false},   {" #FORMAT=1", false},
                                {"#FORMAT=1x", false}, {"# comment", false}};
    for (const FormatCase& c : cases) {
        load(std::string(c.line) + "\n" + basicRows);
        EXPECT_EQ(provider->detectFileFormat(std::vector<std::string>{c.line}), c.formatOne ? "1" : "") << c.line;
        const JulianDay<double, UT1> expected = c.formatOne ? JulianDay<double, UT1>(2451545.0, 0.0)
                                                            : JulianDay<double, UT1>(1000.0, 0.0);
        EXPECT_EQ(provider->getEvaluator()->getParabolas()[0].epoch, expected) << c.line;
    }
    // CRLF line ends read alike.
    load("# FORMAT=1\r\n0 1000 1000 1 2 3 0\r\n1 1000 3000 5 0 0 0\r\n999 3000 3000 4 5 6 0\r\n");
    EXPECT_EQ(provider->getEvaluator()->getParabolas()[0].epoch, UT1Day(2451545.0, 0.0));
    EXPECT_EQ(ut1mtt(*provider->getEvaluator(), 1500.0), -5.0);
}

TEST_F(SplineFile, UnsupportedFormatQuotesTheLine)
{
    const std::string path = dir.write("f2.txt", "# FORMAT=2 \n" + basicRows);
    EXPECT_EQ(errorOf([&] { loadFile(path); }), "File '" + path + "': Unsupported format # FORMAT=2 ");
    // 01 counts as another format, not as 1, and is refused. The 1x of FormatLines, by contrast,
    // is passed over as a comment.
    const std::string zeroOne = dir.write("f01.txt", "#FORMAT=01\n" + basicRows);
    EXPECT_EQ(errorOf([&] { loadFile(zeroOne); }), "File '" + zeroOne + "': Unsupported format #FORMAT=01");
}

TEST_F(SplineFile, RowKinds)
{
    // The first column sets the kind of row: 0 and 999 both give a parabola, other numbers such as
    // 1 and 7 a cubic piece. The 999 row may come first, and the pieces keep the order of the
    // file.
    const SplineEvaluator& spline = load("999 1000 1000 0 0 0 0\n1 1000 2000 1 0 0 0\n7 2000 3000 2 0 0 0\n"
                                         "0 3000 3000 0 0 0 0\n");
    EXPECT_EQ(spline.getParabolas().size(), 2u);
    EXPECT_EQ(spline.getCubicPieces().size(), 2u);
    EXPECT_EQ(spline.getCubicPieces()[1].coefficients[0], 2.0);
}

TEST_F(SplineFile, NotTwoParabolasFailsAtEachEvaluation)
{
    // One parabola, then three. Both files load; the count matters on evaluation, even for 1500, a
    // date that a cubic piece holds.
    for (const char* text : {"0 1000 1000 0 0 0 0\n1 1000 2000 1 0 0 0\n",
                             "0 1000 1000 0 0 0 0\n1 1000 2000 1 0 0 0\n0 2000 2000 0 0 0 0\n999 9 9 0 0 0 0\n"}) {
        const SplineEvaluator& spline = load(text);
        // The second round shows that a failed evaluation leaves nothing behind that lets the next
        // one pass.
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(errorOf([&] { ut1mtt(spline, 1500.0); }),
                      "'ut1mttsplineprovider' supports only 2 parabola (one in the past and one in the future");
    }
}

TEST_F(SplineFile, RowsNeedSevenNumbers)
{
    const std::string six = dir.write("six.txt", "# head\n0 1000 1000 1 2 3\n1 1000 2000 10 0 0 0\n");
    EXPECT_EQ(errorOf([&] { loadFile(six); }), "fileReader: Numbers of column asked too big");
    const std::string laterSix = dir.write("later.txt", "# head\n1 1000 2000 10 0 0 0\n0 1000 1000 1 2 3\n");
    EXPECT_EQ(errorOf([&] { loadFile(laterSix); }), "file format error: line 3: data must contain only numbers");
    const std::string glued = dir.write("glued.txt", "1 1000 2000 10 0 0 0\n1 1000 2000 10 0 0 0s\n");
    EXPECT_EQ(errorOf([&] { loadFile(glued); }), "file format error: line 2: data must contain only numbers");
}

TEST_F(SplineFile, LoadRefusals)
{
    const std::string noRows = dir.write("norows.txt", "#FORMAT=1\n# nothing\n");
    EXPECT_THROW(loadFile(noRows), std::out_of_range);
    EXPECT_THAT(errorOf([&] { loadFile(dir.file("absent.txt")); }), HasSubstr("Open data, of the file: '"));
    // loadFile would destroy its provider when the exception passes; a local one can still be
    // inspected after the failed load, when its evaluator must be null.
    UT1mTTSplineLongTermProvider bare;
    ConfigReader empty = readerOf("{}");
    EXPECT_EQ(errorOf([&] { bare.loadConfig(empty); }), "ConfigReader::get(): missing key 'fileTTmUT'");
    EXPECT_EQ(bare.getEvaluator(), nullptr);
}

TEST_F(SplineFile, SaveConfigAndTheDataManager)
{
    const std::string path = dir.write("spline.txt", basicRows);
    DataManager manager;
    ConfigReader data = readerOf(R"({"ut1mttsplinelongtermprovider": {"fileTTmUT": ")" + path + R"("}})");
    manager.loadConfig(data);
    const std::shared_ptr<UT1mTTSplineLongTermProvider> loaded = manager.getPtrUT1mTTSplineLongTermProvider();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->getEvaluator(), nullptr);
    ConfigReader back = savedConfigOf(*loaded);
    UT1mTTSplineLongTermConfigData config;
    back >> config;
    EXPECT_EQ(config.fileTTmUT, path);
}

class RealSpline : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string path = test::sharedDataPath("time/ut1mtt_spline_s15_2020.txt");
        ASSERT_SHARED_DATA(path);
        provider = loadFile(path);
    }
    // Dereferences provider unchecked, relying on gtest to leave out the test body when SetUp has
    // failed fatally or skipped.
    const SplineEvaluator& spline() const { return *provider->getEvaluator(); }
    std::unique_ptr<UT1mTTSplineLongTermProvider> provider;
};

TEST_F(RealSpline, TwoParabolasAtJ2000AndContinuousKnots)
{
    ASSERT_EQ(spline().getParabolas().size(), 2u);
    ASSERT_EQ(spline().getCubicPieces().size(), 61u);
    for (const auto& parabola : spline().getParabolas())
        EXPECT_EQ(parabola.epoch, UT1Day(2451545.0, 0.0));
    const auto& pieces = spline().getCubicPieces();
    double worst = 0;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        // Knots must match exactly, without tolerance; otherwise the two values below would belong
        // to different dates.
        ASSERT_EQ(pieces[i].end, pieces[i + 1].start) << i;
        // eval is called on each piece directly, because interpolate gives a shared knot to the
        // later piece and would not show the left-hand value.
        const double left = SplineEvaluator::eval(pieces[i], pieces[i].end);
        const double right = SplineEvaluator::eval(pieces[i + 1], pieces[i + 1].start);
        worst = std::max(worst, std::fabs(left - right));
    }
    EXPECT_LE(worst, 0.002);
    // The parabolas join the chain at its two ends.
    const auto& past = spline().getParabolas()[0];
    const auto& future = spline().getParabolas()[1];
    EXPECT_NEAR(SplineEvaluator::eval(past, past.start), SplineEvaluator::eval(pieces.front(), pieces.front().start),
                0.002);
    EXPECT_NEAR(SplineEvaluator::eval(future, future.start), SplineEvaluator::eval(pieces.back(), pieces.back().end),
                0.002);
}

TEST_F(RealSpline, MinusSkyfieldDeltaTFrom1700To1960)
{
    double worst = 0;
    for (const SkyfieldDeltaT& reference : skyfieldDeltaT) {
        const double value = ut1mtt(spline(), reference.ut1);
        EXPECT_NEAR(value, -reference.deltaT, 0.01) << "UT1 JD " << reference.ut1;
        worst = std::max(worst, std::fabs(value + reference.deltaT));
    }
    // Goes into the test report even when the values stay within 0.01 s.
    RecordProperty("worstDeltaTDifferenceSeconds", std::to_string(worst));
}

} // namespace
} // namespace ambrix
