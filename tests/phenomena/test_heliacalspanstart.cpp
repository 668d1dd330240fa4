// "HeliacalRiseSet-Gadre2008" with the application's engine library and its
// heliacal model set, at Paris: the events of 2000-2030 do not depend on the
// time of day at which the requested span starts (the conjunction search
// samples daily from 367 days before it), and an evening setting is the last
// evening of the target's visibility, never a sunset instant alone.
#include "../engine/positions/positionsupport.h"

#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "engine/ambrix.h"
#include "phenomena/heliacalphenomena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace ambrix::test {
namespace {

using Time = JulianDay<double, TT>;

// The application's engine library file ("library" and "aliasModels") with
// its directory tag replaced.
ConfigReader shippedLibrary()
{
    const std::string path = std::string(AMBRIX_SOURCE_DIR) + "/gui/jsonquelvar/library/ambrix_engine.json";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string library = text.str();
    const std::string tag = "($SOURCE_DIR)";
    for (std::size_t at = library.find(tag); at != std::string::npos; at = library.find(tag))
        library.replace(at, tag.size(), AMBRIX_SOURCE_DIR);
    ConfigReader reader;
    std::istringstream stream(library);
    readStrictObject(stream, reader, path);
    return reader;
}

// names with the library's aliases expanded in place.
void expand(const std::map<std::string, std::vector<std::string>>& aliases, const std::vector<std::string>& names,
            std::vector<std::string>& out)
{
    for (const std::string& name : names) {
        const auto alias = aliases.find(name);
        if (alias == aliases.end())
            out.push_back(name);
        else
            expand(aliases, alias->second, out);
    }
}

class HeliacalSpanStart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ConfigReader file = shippedLibrary();
        engine_ = new Ambrix();
        engine_->loadConfig(file.getConfigReader("library"));
        std::map<std::string, std::vector<std::string>> aliases;
        ConfigReader aliasReader = file.getConfigReader("aliasModels");
        aliasReader >> aliases;
        // The table's default models and its heliacal output's models, each once.
        std::vector<std::string> names;
        expand(aliases, {"TIME", "HELIACAL"}, names);
        std::vector<std::string> once;
        for (const std::string& name : names)
            if (std::find(once.begin(), once.end(), name) == once.end())
                once.push_back(name);
        models_ = new AppliedModel(engine_->getModels(once));
    }
    static void TearDownTestSuite()
    {
        delete models_;
        delete engine_;
    }

    static HeliacalEvents search(int body, const Time& t0, const Time& t1)
    {
        const Observer paris(Place(earthPlace<double>(2.3522, 48.8566, 0.0)), Frame(LocalCelestiodeticENU{}));
        return engine_->getHeliacalRiseSet(t0, t1, Place(NaifIdBody(body)), paris, *engine_,
                                           ScalarQuantity<double, Second>(1.0, Second()), *models_);
    }

    static Ambrix* engine_;
    static AppliedModel* models_;
};

Ambrix* HeliacalSpanStart::engine_ = nullptr;
AppliedModel* HeliacalSpanStart::models_ = nullptr;

ScalarQuantity<double, Day> days(double d) { return ScalarQuantity<double, Day>(d, Day()); }
double secondsBetween(const Time& a, const Time& b) { return 86400.0 * (a - b).data(); }

HeliacalEvents within(const HeliacalEvents& events, const Time& t0, const Time& t1)
{
    HeliacalEvents kept;
    for (const auto& e : events)
        if (!(std::get<0>(e) < t0) && !(t1 < std::get<0>(e)))
            kept.push_back(e);
    return kept;
}

// A table from 2000-01-01 to 2031-01-01 with its row dates at three times of
// day: over the span the three share, the same events to the bit. Sunsets
// searched from the interval's conjunction date, whose last bits come from
// the span's start, differ in their last bits from one start to another; the
// sunset instant, judged visible or not by those bits, moved Saturn's
// evening setting of 2011 by twelve days and other events by up to 0.95 s.
TEST_F(HeliacalSpanStart, TheEventsOf2000To2030DoNotDependOnTheSpansTimeOfDay)
{
    const Time start(2451544.0, 0.5); // 2000-01-01 00:00 TT
    const Time end(2462867.0, 0.5);   // 2031-01-01 00:00 TT
    const std::vector<double> offsets{0.2273, 0.25, 0.5};
    const Time common0 = start + days(0.5), common1 = end + days(0.2273);
    for (int body : {299, 499, 599, 699}) {
        std::vector<HeliacalEvents> runs;
        for (double offset : offsets)
            runs.push_back(within(search(body, start + days(offset), end + days(offset)), common0, common1));
        ASSERT_GT(runs[0].size(), 25u) << body;
        for (std::size_t r = 1; r < runs.size(); ++r) {
            SCOPED_TRACE("body " + std::to_string(body) + ", offset " + std::to_string(offsets[r]));
            ASSERT_EQ(runs[r].size(), runs[0].size());
            for (std::size_t i = 0; i < runs[0].size(); ++i) {
                EXPECT_EQ(std::get<1>(runs[r][i]), std::get<1>(runs[0][i])) << i;
                EXPECT_TRUE(std::get<0>(runs[r][i]) == std::get<0>(runs[0][i]))
                    << i << " at " << static_cast<double>(std::get<0>(runs[0][i])) << ": "
                    << secondsBetween(std::get<0>(runs[r][i]), std::get<0>(runs[0][i])) << " s";
            }
        }
    }
}

// Evening settings at Paris that lay on a sunset instant alone: the target
// seen at the sunset itself, where the Sun's refracted elevation comes out as
// exactly 0, and at no later minute of that evening nor at any evening since
// its visibility ended, its window after sunset having shrunk evening by
// evening. The evening setting is the last evening of that visibility.
TEST_F(HeliacalSpanStart, AnEveningSettingIsNeverASunsetInstantAlone)
{
    struct Case {
        const char* what;
        int body;
        Time t0, t1;
        double expected; // TT
    };
    const std::vector<Case> cases{
        // The lone sunset instants were those of 2000-04-28, 2005-10-07,
        // 2007-08-02 and 2011-09-13 (this one when the span started at 05:27).
        {"Saturn 2000-04-21 19:42", 699, Time(2451635.0, 0.5), Time(2451675.0, 0.5), 2451656.3208228729},
        {"Jupiter 2005-09-23 18:13", 599, Time(2453615.0, 0.5), Time(2453660.0, 0.5), 2453637.2589793778},
        {"Venus 2007-07-30 19:43", 299, Time(2454295.0, 0.5), Time(2454325.0, 0.5), 2454312.3214810437},
        {"Saturn 2011-09-01 19:19", 699, Time(2455774.0, 0.7273), Time(2455835.0, 0.7273), 2455806.3050453789},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeliacalEvents settings;
        for (const auto& e : search(c.body, c.t0, c.t1))
            if (std::get<1>(e) == HeliacalPhenomena::EveningSetting)
                settings.push_back(e);
        ASSERT_EQ(settings.size(), 1u);
        EXPECT_NEAR((static_cast<double>(std::get<0>(settings[0])) - c.expected) * 86400.0, 0.0, 1.0);
    }
}

} // namespace
} // namespace ambrix::test
