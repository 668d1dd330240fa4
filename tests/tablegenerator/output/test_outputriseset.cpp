// The rise, set, transit and twilight outputs through the table generator on
// DE405 ("RiseSet-SearchZero", "Transit-SearchZero", "Refraction-Nautical"):
// the printed UTC dates against Skyfield's events of 2021
// (reference/make_eventoutput_references.py and the rise/set references of
// the phenomena tests), the filing of each event under the date before it,
// the grab settings, the per-column units and converters, the twilight
// durations against the printed twilight events, the parallel switch, and the
// one search that the rise/set outputs of a part share.
#include "budgetscope.h"
#include "eventoutputsupport.h"

#include "phenomena/risesetcache.h"
#include "phenomena/risesetsearchzero.h"
#include "tablegenerator/output/outputriseset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace ambrix::test {
namespace {

// Runs rise, set, transit and twilight requests through an engine and checks the result either as
// printed table text or as raw result columns. The text tests send a request, turn the printed
// cells back into TT Julian days and let expectEvents match them with the included reference
// events. The column tests go through computeOutput, which calls one output directly with TT dates
// and leaves its cells and date indexes to inspect. The last tests compare tables with each other:
// the parallel switch off against on, and outputs computed together against alone. A global
// counter of searches serves that last comparison and has to be reset before each measured run.
struct TwilightReferenceEvent {
    double whole, fraction;
    int kind;
};

const std::vector<TwilightReferenceEvent> kBerlinTwilights{
#include "../../phenomena/reference/twilightreference.inc"
};

// One rising or setting from the phenomena references. The group selects the case, whole and
// fraction add up to the TT Julian day, and kind 0 is a rising while the others are taken as
// settings.
struct RiseSetReferenceEvent {
    int group;
    double whole, fraction;
    int kind;
};

const std::vector<RiseSetReferenceEvent> kPhenomenaRiseSet{
#include "../../phenomena/reference/risesetreference.inc"
};

// TT - UTC is 32.184 s plus the 37 leap seconds, so 69.184 s or about 0.0008 day. The value is
// fixed, so dates converted with it have to lie in a span where TAI - UTC stays 37 s.
constexpr double kUTCtoTTDays = 69.184 / 86400.0; // 2021: TAI - UTC 37 s

// A printed "YMDhms" UTC date as a TT Julian day (NaN for an empty cell).
double ttOfPrinted(const std::string& text)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    // Six fields have to convert, which makes an empty cell or one in another format come back as
    // NaN. Later comparisons with that NaN are false, and the callers rely on this to reject or
    // skip the cell.
    if (std::sscanf(text.c_str(), "%d %d %d %d %d %lf", &y, &m, &d, &h, &mi, &s) != 6)
        return std::nan("");
    // Julian day number of the civil date (Fliegel and Van Flandern).
    const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    // The integer divisions have to truncate as written: (153 * mm + 2) / 5 is the number of days
    // before the month, counted from March. For 1 January 2021 the sum is 1 + 306 + 2489300 + 1705
    // - 68 + 17 - 32045 = 2459216.
    const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    // The day number belongs to noon, so half a day is taken off to reach midnight: 2459216
    // becomes 2459215.5 for 1 January 2021 at 0h. The time of day and the step from UTC to TT are
    // then added.
    return static_cast<double>(jdn) - 0.5 + (h * 3600.0 + mi * 60.0 + s) / 86400.0 + kUTCtoTTDays;
}

// Checks the printed dates of one column against the reference events (TT
// Julian days) lying in the grab window: each within 1 s of one, all found, and
// each in the interval after its row date.
void expectEvents(const Json::Value& table, const std::string& name, std::vector<double> reference,
                  const std::string& label)
{
    const std::vector<std::string> rowDates = column(table, "Date");
    const std::vector<std::string> cells = column(table, name);
    ASSERT_EQ(rowDates.size(), cells.size());
    ASSERT_FALSE(rowDates.empty());
    const double first = ttOfPrinted(rowDates.front());
    // An event is filed under the date before it, so the last row still covers the day that
    // follows it. This assumes rows one day apart.
    const double end = ttOfPrinted(rowDates.back()) + 1.0;
    ASSERT_TRUE(std::isfinite(first) && std::isfinite(end)) << rowDates.front();
    // The window is open at the start and closed at the end, the same convention as the row check
    // below. The order of the remaining events is kept.
    reference.erase(std::remove_if(reference.begin(), reference.end(),
                                   [&](double t) { return !(t > first && t <= end); }),
                    reference.end());
    std::vector<double> printed;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        if (cells[r].empty())
            continue;
        const double t = ttOfPrinted(cells[r]);
        const double row = ttOfPrinted(rowDates[r]);
        // The slack of 1e-9 day, about 0.09 ms, absorbs rounding when an event lies on the end of
        // its interval. A cell or row date that did not parse is NaN and fails here.
        EXPECT_TRUE(t > row && t <= row + 1.0 + 1e-9) << label << " " << name << " " << cells[r] << " row "
                                                      << rowDates[r];
        printed.push_back(t);
    }
    // Without this check, a wrong group or kind would leave nothing to compare and the test would
    // pass unnoticed.
    ASSERT_FALSE(reference.empty()) << label << " " << name;
    ASSERT_EQ(printed.size(), reference.size()) << label << " " << name;
    // Events are paired by position, which is why the counts were required to agree first. Only
    // the printed dates are sorted, so callers must hand over the reference dates in ascending
    // order.
    std::sort(printed.begin(), printed.end());
    double worst = 0;
    for (std::size_t k = 0; k < printed.size(); ++k) {
        // The largest difference, in seconds, is kept for the test report and does not decide the
        // outcome. The check on the next line does.
        worst = std::max(worst, std::fabs(printed[k] - reference[k]) * 86400.0);
        EXPECT_NEAR(printed[k], reference[k], 1.0 / 86400.0) << label << " " << name << " " << k;
    }
    ::testing::Test::RecordProperty(label + "-" + name + "-worstSeconds", std::to_string(worst));
}

// Joins the two parts of each matching date into one TT Julian day and keeps the order of the
// table, which expectEvents depends on.
std::vector<double> referenceOf(int group, int kind)
{
    std::vector<double> dates;
    for (const auto& e : kEventOutputReference)
        if (e.group == group && e.kind == kind)
            dates.push_back(e.whole + e.fraction);
    return dates;
}

const char* const kRTS = R"({"type": "RiseTransitSet", "diskLocation": "UpperLimb"})";

TEST(RiseTransitSetOutput, DailyAtParisAndSixtyNorthAgainstSkyfield)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<std::string> days = dailyDates(2021, 365);
    const struct {
        const char* label;
        const char* target;
        double lon, lat;
        // Negative values encode a group of the other reference table as -1 - group, so that group
        // 0 can be encoded too. The entry -1 - 1 = -2 decodes to -1 - (-2) = 1.
        int riseSetGroup; // of kEventOutputReference, or -1 - case of the phenomena references
        int transitGroup;
    } cases[] = {
        {"Sun-Paris", R"("id": [10])", 2.3522, 48.8566, 0, 10},
        {"Moon-Paris", R"("id": [301])", 2.3522, 48.8566, 1, 11},
        {"Sun-60N", R"("id": [10])", 0.0, 60.0, -1 - 1, 12},
        {"Moon-60N", R"("id": [301])", 0.0, 60.0, 3, 13},
    };
    for (const auto& c : cases) {
        // The dates are requested in UTC and in the "YMDhms" form because ttOfPrinted reads that
        // form and adds the UTC to TT offset itself.
        const Json::Value table = printedTable(computeRequest(
            eventOutputEngine(), eventRequest(c.target, c.lon, c.lat, days, std::string("[") + kRTS + "]",
                                              eventModelList(), "UTC", "YMDhms")));
        std::vector<double> risings, settings;
        if (c.riseSetGroup >= 0) {
            risings = referenceOf(c.riseSetGroup, 0);
            settings = referenceOf(c.riseSetGroup, 1);
        } else {
            // Both kinds are collected in one pass over the table, each list keeping the table's
            // order.
            for (const auto& e : kPhenomenaRiseSet)
                if (e.group == -1 - c.riseSetGroup)
                    (e.kind == 0 ? risings : settings).push_back(e.whole + e.fraction);
        }
        expectEvents(table, "Rising-Date", risings, c.label);
        expectEvents(table, "Setting-Date", settings, c.label);
        expectEvents(table, "UpperTransit-Date", referenceOf(c.transitGroup, 0), c.label);
        // Rows without a transit show invalid cells in both transit columns.
        const std::vector<std::string> transit = column(table, "UpperTransit-Date");
        const std::vector<std::string> elevation = column(table, "UpperTransit-Elevation");
        for (std::size_t r = 0; r < transit.size(); ++r)
            EXPECT_EQ(transit[r].empty(), elevation[r].empty()) << c.label << " " << r;
        // The Moon transits about 50 minutes later each day, so over a year some daily intervals
        // hold no upper transit. Empty cells must therefore occur, which also shows that the row
        // comparison above met such rows.
        if (std::string(c.label).rfind("Moon", 0) == 0) {
            EXPECT_NE(std::count(transit.begin(), transit.end(), std::string()), 0) << c.label;
        }
    }
}

// The output read from element, computed for the target at the TT dates.
tablegenerator::VectorResultComputation computeOutput(const std::string& element, const Place& target, double lon,
                                                      double lat, const tablegenerator::VectorDates& dates,
                                                      const std::string& refraction = "Refraction-Nautical")
{
    // Builds a fixed list of models, reads the output from its JSON element and calls it directly,
    // without a request or printing. The dates must not be empty, since the first and last of them
    // are passed on as well.
    Ambrix& engine = eventOutputEngine();
    std::vector<std::string> names = {"OrientationBody-Collection", "TimeScale-GeocentricTTmTDB-SOFA",
                                      "TimeScale-UT1mTT-FixedDifference", "TimeScale-TAImUTC-SOFA",
                                      "Aberration-LightTime-Newton", "Aberration-LightDeflection-Relativity1",
                                      "Aberration-ProperDirection-Relativity1", "RiseSet-SearchZero",
                                      "Transit-SearchZero"};
    // An empty refraction name leaves the refraction model out altogether, which gives the airless
    // case.
    if (!refraction.empty())
        names.push_back(refraction);
    const AppliedModel models(engine.getModels(names));
    const Observer observer(Place(earthPlace<double>(lon, lat, 0.0)), Frame(LocalCelestiodeticENU{}));
    auto output = readOutput(element);
    // The dates handed in are TT, so the output is set to that scale before it computes. ttOfCell
    // depends on this too, as it asks for a TT Julian day.
    output->setTimeScale("TT");
    tablegenerator::VectorResultComputation result;
    output->vcomputeobs(engine, dates, {dates.front(), dates.back()}, target, observer, models, result);
    return result;
}

// Returns the number held in an angle cell as it stands, in the unit of its column. It reads
// elevations as well as azimuths, and std::get throws if the cell holds something other than an
// angle in double.
double azimuthOf(const tablegenerator::ResultCell& cell)
{
    return std::get<double>(std::get<Angle<double>>(cell).getValue());
}

// The TT Julian day of a "JD" date cell in TT.
double ttOfCell(const tablegenerator::ResultCell& cell)
{
    return static_cast<double>(std::get<JulianDay<double, TT>>(std::get<Date<double>>(cell).template cvalue<0>()));
}

// Builds count dates spaced by every days. For example, ttDays(2459215.5, 30, 2.0) runs from
// 2459215.5 to 2459273.5.
tablegenerator::VectorDates ttDays(double first, int count, double every = 1.0)
{
    tablegenerator::VectorDates dates;
    for (int k = 0; k < count; ++k)
        dates.emplace_back(first + k * every, 0.0);
    return dates;
}

// With rows two days apart the Moon can rise twice under one date. The full output must then
// repeat that date's index, while firstOnly must keep one event per date, the earlier one.
TEST(RiseTransitSetOutput, TwoDaysApartAndFirstOnly)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto dates = ttDays(2459215.5, 30, 2.0);
    const Place moon{NaifIdBody(301)};
    const auto all = computeOutput(R"({"type": "RiseTransitSet", "diskLocation": "UpperLimb"})", moon, 2.3522,
                                   48.8566, dates);
    const auto first = computeOutput(
        R"({"type": "RiseTransitSet", "diskLocation": "UpperLimb", "grabEvent": {"firstOnly": true}})", moon,
        2.3522, 48.8566, dates);
    // There is one index per rising, naming the date it is filed under, so two risings in the same
    // interval repeat the index.
    const auto& risings = *all.columns[0].dateIndexes;
    const std::set<std::uint64_t> distinct(risings.begin(), risings.end());
    EXPECT_GT(risings.size(), distinct.size()); // two risings under one date
    // The set yields its values in ascending order, so this checks the order of the kept indexes
    // as well as their values.
    EXPECT_EQ(*first.columns[0].dateIndexes, tablegenerator::DateIndexes(distinct.begin(), distinct.end()));
    // The first of each date is kept (its azimuth).
    for (std::size_t k = 0, j = 0; k < risings.size(); ++k)
        if (k == 0 || risings[k] != risings[k - 1]) {
            EXPECT_NEAR(azimuthOf(first.columns[1].cells[j]), azimuthOf(all.columns[1].cells[k]), 1e-4) << k;
            // Here k walks through every rising and j through the kept ones, so j moves on only
            // where a new date begins. For indexes 0, 0, 1 the pairs (j, k) are (0, 0) and (1, 2).
            ++j;
        }
}

// Puts the events and the durations in one request, so that each printed duration can be
// recomputed from event cells of the same row. The events themselves are first checked against the
// reference.
TEST(RiseSetOutput, TwilightAtBerlinAndDurationsFromThePrintedEvents)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<std::string> days = dailyDates(2021, 365);
    // Civil dusk switched off in the durations by an empty format.
    const std::string outputs = R"([{"type": "RiseSet", "twilight": true, "diskLocation": "UpperLimb"},
        {"type": "TwilightDuration", "diskLocation": "UpperLimb", "accuracy": 0.001,
         "format": ["%12.6fN ", "%12.6fN ", "%12.6fN ", "", "%12.6fN ", "%12.6fN "]}])";
    const auto result =
        computeRequest(eventOutputEngine(), eventRequest(R"("id": [10])", 13.4, 52.5, days, outputs, eventModelList(),
                                                         "UTC", "YMDhms"));
    const Json::Value table = printedTable(result);
    // The order matters: the position of a name is the kind number used in the twilight
    // references, with 2 to 4 for the dawns and 5 to 7 for the dusks.
    const char* kinds[] = {"Rising",           "Setting",   "CivilDawn",    "NauticalDawn",
                           "AstronomicalDawn", "CivilDusk", "NauticalDusk", "AstronomicalDusk"};
    // One date column, a date and an azimuth for each of the eight kinds, and five durations, as
    // the sixth has an empty format.
    ASSERT_EQ(table["name"].size(), 1u + 16u + 5u);
    for (const char* kind : kinds)
        EXPECT_TRUE(hasColumn(table, std::string(kind) + "-Date") && hasColumn(table, std::string(kind) + "-Azimuth"))
            << kind;
    // The twilights against Skyfield.
    for (int kind = 2; kind <= 7; ++kind) {
        std::vector<double> reference;
        for (const auto& e : kBerlinTwilights)
            if (e.kind == kind)
                reference.push_back(e.whole + e.fraction);
        expectEvents(table, std::string(kinds[kind]) + "-Date", reference, "Berlin");
    }
    // Astronomical twilight: none around the June solstice, both kinds in winter.
    const std::vector<std::string> rowDates = column(table, "Date");
    const std::vector<std::string> astroDawn = column(table, "AstronomicalDawn-Date");
    const std::vector<std::string> astroDusk = column(table, "AstronomicalDusk-Date");
    for (std::size_t r = 0; r < rowDates.size(); ++r) {
        // Days are padded to two characters, so this prefix picks 20 to 29 June and not 2 June,
        // which prints with one more space.
        if (rowDates[r].rfind("2021  6 2", 0) == 0) {
            EXPECT_TRUE(astroDawn[r].empty() && astroDusk[r].empty()) << rowDates[r];
            // Civil dawn is still present in these rows, so the empty astronomical cells come from
            // the Sun's depth and not from rows left blank.
            EXPECT_FALSE(column(table, "CivilDawn-Date")[r].empty()) << rowDates[r];
        }
        if (rowDates[r].rfind("2021 12", 0) == 0) {
            EXPECT_FALSE(astroDawn[r].empty() || astroDusk[r].empty()) << rowDates[r];
        }
    }
    // Each duration is the difference of the printed events of its row.
    const struct {
        const char* column;
        const char* from;
        const char* to;
    } pairs[] = {{"TwilightDuration-AstronomicalDawn", "AstronomicalDawn-Date", "Rising-Date"},
                 {"TwilightDuration-NauticalDawn", "NauticalDawn-Date", "Rising-Date"},
                 {"TwilightDuration-CivilDawn", "CivilDawn-Date", "Rising-Date"},
                 {"TwilightDuration-NauticalDusk", "Setting-Date", "NauticalDusk-Date"},
                 {"TwilightDuration-AstronomicalDusk", "Setting-Date", "AstronomicalDusk-Date"}};
    for (const auto& p : pairs) {
        const std::vector<std::string> durations = column(table, p.column);
        const std::vector<std::string> from = column(table, p.from);
        const std::vector<std::string> to = column(table, p.to);
        std::size_t compared = 0;
        for (std::size_t r = 0; r < durations.size(); ++r) {
            // Near the end of a twilight season the dawn falls before the row's date.
            const double minutes = (ttOfPrinted(to[r]) - ttOfPrinted(from[r])) * 1440.0;
            // An empty cell gives NaN and is skipped, because both comparisons are false. A
            // negative difference means the row pairs events of different nights: a dawn at 23:55
            // on the row's day comes after that day's sunrise.
            if (!(minutes > 0.0 && minutes < 600.0))
                continue;
            ASSERT_FALSE(durations[r].empty()) << p.column << " " << rowDates[r];
            // The durations are in minutes, so the tolerance of 0.001 is 0.06 s.
            EXPECT_NEAR(std::stod(durations[r]), minutes, 0.001) << p.column << " " << rowDates[r];
            ++compared;
        }
        // Rows can be skipped above, so this makes sure that more than 200 of the 365 were really
        // compared.
        EXPECT_GT(compared, 200u) << p.column;
    }
    // An empty format removes the column from the table instead of printing empty cells.
    EXPECT_FALSE(hasColumn(table, "TwilightDuration-CivilDusk"));
}

// Checks that events and durations part ways when the Sun never rises: dawns are still listed, but
// a duration needs a sunrise or sunset as its other end.
TEST(RiseSetOutput, PolarNightAtSeventyNorth)
{
    ASSERT_SHARED_DATA(de405Spk());
    // December 2021 at 70 N: the Sun stays below the horizon, civil dawns and
    // dusks still happen, and no civil duration is given without a sunrise.
    const auto dates = ttDays(2459549.5, 20);
    const Place sun{NaifIdBody(10)};
    const auto events = computeOutput(R"({"type": "RiseSet", "twilight": true, "diskLocation": "UpperLimb"})", sun,
                                      20.0, 70.0, dates);
    const auto durations =
        computeOutput(R"({"type": "TwilightDuration", "diskLocation": "UpperLimb"})", sun, 20.0, 70.0, dates);
    // Each kind takes two columns, date then azimuth, so kind k has its date in column 2k. Column
    // 0 is the rising and column 4 the civil dawn.
    ASSERT_EQ(events.columns.size(), 16u);
    EXPECT_TRUE(events.columns[0].dateIndexes->empty()); // no sunrise
    EXPECT_GT(events.columns[4].dateIndexes->size(), 10u); // civil dawns
    // The six duration columns are still there when nothing can be computed. They just hold no
    // rows.
    ASSERT_EQ(durations.columns.size(), 6u);
    for (const auto& c : durations.columns)
        EXPECT_TRUE(c.dateIndexes->empty());
}

TEST(TransitOutputs, RefractionOnlyChangesTheElevationAndLowerTransitsOfAStar)
{
    ASSERT_SHARED_DATA(de405Spk());
    const auto dates = ttDays(2459215.5, 60);
    const Place sun{NaifIdBody(10)};
    // The explicit units are needed by the readers below: ttOfCell wants a Julian day, and the
    // refraction formula wants degrees.
    const char* const element = R"({"type": "UpperTransit", "unit": ["JD", "Deg"]})";
    const auto airless = computeOutput(element, sun, 2.3522, 48.8566, dates, "");
    const auto bennett = computeOutput(element, sun, 2.3522, 48.8566, dates, "Refraction-Bennett-G");
    ASSERT_EQ(airless.columns.size(), 2u);
    ASSERT_EQ(*airless.columns[0].dateIndexes, *bennett.columns[0].dateIndexes);
    // The Sun transits once a day, and 60 dates give 60 transits because the day after the last
    // date is searched too.
    ASSERT_EQ(airless.columns[0].cells.size(), 60u);
    for (std::size_t k = 0; k < airless.columns[0].cells.size(); ++k) {
        // The dates have to be exactly equal, not just close, since refraction must have no part
        // in finding the transit.
        EXPECT_EQ(ttOfCell(airless.columns[0].cells[k]), ttOfCell(bennett.columns[0].cells[k])) << k;
        const double h = azimuthOf(airless.columns[1].cells[k]);
        const double apparent = azimuthOf(bennett.columns[1].cells[k]);
        // Bennett's refraction (arcmin) for the apparent elevation h (deg).
        const double expected = 1.0 / std::tan((apparent + 7.31 / (apparent + 4.4)) * 3.141592653589793 / 180.0);
        EXPECT_NEAR((apparent - h) * 60.0, expected, 0.07) << k;
    }
    // Hamal (alpha Ari of sefstars.txt, HIP 9884, declination +23.46 deg) sets at
    // Paris: its lower culminations are below the horizon, at latitude + declination - 90.
    const auto lower = computeOutput(R"({"type": "LowerTransit"})", Place(StarId(HIPStar{9884})), 2.3522, 48.8566,
                                     ttDays(2459215.5, 10), "");
    ASSERT_EQ(lower.columns[1].cells.size(), 10u);
    // The expected elevation is 48.8566 + 23.4624 - 90 = -17.68 deg, so this also shows that lower
    // transits below the horizon are reported.
    for (std::size_t k = 0; k < 10; ++k)
        EXPECT_NEAR(azimuthOf(lower.columns[1].cells[k]), 48.8566 + 23.4624 - 90.0, 0.3) << k;
}

TEST(RiseSetOutput, EachColumnItsOwnUnitAndConverter)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<std::string> days = dailyDates(2021, 5);
    // Both outputs print a rising and a setting, with different units for the two. The setting is
    // a Julian day with a DMS azimuth in each output, though it comes second in the first unit
    // list and third in the other.
    const std::string outputs = R"([{"type": "RiseSet", "twilight": false, "diskLocation": "UpperLimb",
        "unit": ["YMDhms", "Deg360", "JD", "DMS360"]},
        {"type": "RiseTransitSet", "diskLocation": "UpperLimb",
         "unit": ["YMDhms", "Deg360", "YMDhms", "Deg180", "JD", "DMS360"]}])";
    const auto result =
        computeRequest(eventOutputEngine(), eventRequest(R"("id": [10])", 2.3522, 48.8566, days, outputs,
                                                         eventModelList(), "TT", "YMDhms"));
    const Json::Value table = printedTable(result);
    ASSERT_TRUE(hasColumn(table, "Setting-Date"));
    std::size_t checked = 0;
    for (const Json::Value& row : table["table"])
        for (const std::string& key : row.getMemberNames()) {
            const std::string text = row[key].asString();
            if (text.empty())
                continue;
            // Printed keys carry a suffix after the column name, so the prefix matches the setting
            // dates of both outputs.
            if (key.rfind("Setting-Date-", 0) == 0) {
                EXPECT_NE(text.find('.'), std::string::npos);
                std::istringstream tokens(text);
                std::string token;
                int count = 0;
                while (tokens >> token)
                    ++count;
                // A Julian day is a single token, where a "YMDhms" date would give six.
                EXPECT_EQ(count, 1) << text; // one number
                EXPECT_GT(std::stod(text), 2459215.0) << text;
                ++checked;
            }
            if (key.rfind("Setting-Azimuth-", 0) == 0) {
                // Degrees, minutes and seconds, not a decimal number under that format.
                int degrees = 0, minutes = 0;
                double seconds = 0;
                // A decimal value such as 302.1234 would convert only the first field, because %d
                // cannot read the part that starts at the point. Three conversions therefore show
                // a true sexagesimal text.
                EXPECT_EQ(std::sscanf(text.c_str(), "%d %d %lf", &degrees, &minutes, &seconds), 3) << text;
                EXPECT_TRUE(degrees >= 0 && degrees < 360 && minutes < 60) << text;
                ++checked;
            }
            if (key.rfind("Rising-Date-", 0) == 0) {
                // The rising must still start with the year. A Julian day would start with 2459
                // and fail.
                EXPECT_EQ(text.find("2021"), text.find_first_not_of(' ')) << text;
            }
        }
    // One sunset on each of five days, in two outputs with two columns, makes 20 checks possible.
    // The lower bound keeps the loop from passing without finding any key.
    EXPECT_GE(checked, 10u);
    // Default units give the table of the default columns.
    const auto unitless = computeOutput(R"({"type": "RiseSet", "twilight": false, "diskLocation": "UpperLimb"})",
                                        Place(NaifIdBody(10)), 2.3522, 48.8566, ttDays(2459215.5, 3));
    // With twilight off there are four columns, yet a unit list for all sixteen is accepted and
    // still gives four. ReadingFailures shows that a list of one is refused.
    const auto sixteen = computeOutput(R"({"type": "RiseSet", "twilight": false, "diskLocation": "UpperLimb",
        "unit": ["YMDhms", "Deg360", "YMDhms", "Deg360", "YMDhms", "Deg360", "YMDhms", "Deg360",
                 "YMDhms", "Deg360", "YMDhms", "Deg360", "YMDhms", "Deg360", "YMDhms", "Deg360"]})",
                                       Place(NaifIdBody(10)), 2.3522, 48.8566, ttDays(2459215.5, 3));
    ASSERT_EQ(unitless.columns.size(), 4u);
    ASSERT_EQ(sixteen.columns.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_EQ(unitless.columns[c].cells.size(), sixteen.columns[c].cells.size());
}

// Compares the whole message of each failure, so rewording an error means changing it here too.
// The listed elements fail while being read and need no ephemeris, which is why the data check
// comes after them.
TEST(RiseSetOutput, ReadingFailures)
{
    const struct {
        const char* element;
        const char* message;
    } cases[] = {
        {R"({"type": "RiseSet", "diskLocation": "UpperLimb"})", "ConfigReader::get(): missing key 'twilight'"},
        {R"({"type": "RiseSet", "twilight": true})", "ConfigReader::get(): missing key 'diskLocation'"},
        {R"({"type": "RiseSet", "twilight": true, "diskLocation": "Top"})",
         "Possible values for 'diskLocation' are : [ 'Center', 'UpperLimb' ]"},
        {R"({"type": "RiseSet", "twilight": false, "diskLocation": "Center", "unit": ["YMDhms"]})",
         "For output: RiseSet, unit must be an array of 4 elements"},
        {R"({"type": "RiseTransitSet"})", "ConfigReader::get(): missing key 'diskLocation'"},
        {R"({"type": "TwilightDuration", "diskLocation": "Center", "grabEvent": {"step": -1}})",
         "'grabEvent.step' must be a finite number of days not below 0 (received : -1)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { readOutput(c.element); }), c.message) << c.element;
    ASSERT_SHARED_DATA(de405Spk());
    // This element reads without error. The failure comes from the computation, where the target
    // is known, here the Moon (301).
    EXPECT_EQ(messageOf([] {
                  computeOutput(R"({"type": "TwilightDuration", "diskLocation": "Center"})", Place(NaifIdBody(301)),
                                2.0, 48.0, ttDays(2459215.5, 2));
              }),
              "Twilight could be only computed for the Sun");
}

// Compares whole tables as text, so a difference in the last printed digit of a single cell fails.
// The reference table comes from an engine of its own with the switch off.
TEST(RiseSetOutput, SameTablesWithTheParallelSwitchOffAndOn)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<std::string> days = dailyDates(2021, 40);
    // Every digit of the angles and durations, the dates to 0.1 us: the chunks of
    // every search are the same with the switch off and at any budget.
    const auto formats = [](int pairs, const char* angle) {
        std::string list;
        for (int k = 0; k < pairs; ++k)
            list += std::string(k ? ", " : "") + R"("%4dY %2dM %2dD %2dh %2dm %10.7fs ", ")" + angle + "\"";
        return "[" + list + "]";
    };
    const std::string outputs = R"([{"type": "RiseTransitSet", "diskLocation": "UpperLimb", "format": )" +
                                formats(3, "%23.16fN ") + R"(},
        {"type": "RiseSet", "twilight": true, "diskLocation": "UpperLimb", "format": )" +
                                formats(8, "%23.16fN ") + R"(},
        {"type": "TwilightDuration", "diskLocation": "UpperLimb", "accuracy": 0.001,
         "format": ["%23.16fN ", "%23.16fN ", "%23.16fN ", "%23.16fN ", "%23.16fN ", "%23.16fN "]},
        {"type": "LowerTransit", "format": )" + formats(1, "%23.16fN ") + "}]";
    const std::string request =
        eventRequest(R"("id": [10])", 2.3522, 48.8566, days, outputs, eventModelList(), "UTC", "YMDhms");
    const auto serialEngine = makeEventOutputEngine(false);
    const Json::Value serial = printedTable(computeRequest(*serialEngine, request));
    // Makes sure the reference table has its 40 rows, so that the comparison below is not between
    // two empty tables.
    ASSERT_EQ(serial["table"].size(), 40u);
    for (int budget : {1, 16}) {
        // The budget object has to stay alive until the request below is computed, so it is a
        // named local of the loop body.
        const ambrix::testing::BudgetScope scope(budget);
        const Json::Value parallel = printedTable(computeRequest(eventOutputEngine(), request));
        EXPECT_EQ(parallel.toStyledString(), serial.toStyledString()) << budget;
    }
}

// The rise/set models counting the searches made with them.
std::atomic<int> searchesMade{0};

// Adds a count to a rise/set model and leaves its results unchanged. All instances add to the same
// counter, which is atomic so that calls from several threads are not lost.
template <class Model>
class CountingSearches : public Model {
public:
    std::vector<RiseSetModel::Event> computeRiseSet(JulianDay<double, TT> t0, JulianDay<double, TT> t1,
                                                    const Place& place, Observer observer,
                                                    const std::vector<RiseSetPhenomena>& kinds, RiseSetDisk disk,
                                                    ScalarQuantity<double, Second> precision, Ambrix& engine,
                                                    const AppliedModel& models) const override
    {
        // The count goes up before the search starts, so a call that ends in an exception is
        // counted as well.
        ++searchesMade;
        // The qualified name calls the base class directly. An unqualified call would come back to
        // this override and never end.
        return Model::computeRiseSet(t0, t1, place, std::move(observer), kinds, disk, precision, engine, models);
    }
};

// The event engine with the counting forms of "RiseSet-SearchZero" and "RiseSet-Cache".
Ambrix& countingEngine()
{
    // The engine is built on the first call and then reused by every later one, so models and data
    // are set up once. Callers get a reference and do not own it.
    static const std::unique_ptr<Ambrix> engine =
        makeEngineWithData(starDataSection(true), kApparentCorrections + kOrientationCollection + R"(,
            "TimeScale-TAImUTC-SOFA": {}, "Refraction-Nautical": {"maxIteration": 10, "tolerance": 1},
            "Transit-SearchZero": {}, "RiseSet-SearchZero": {}, "RiseSet-CountingSearchZero": {},
            "RiseSet-CountingCache": {})",
                           [](Ambrix& made) {
                               // The names checked in here must match those in the configuration
                               // text above, and the test later puts the same names into its model
                               // lists.
                               made.checkInModel<CountingSearches<RiseSetSearchZero>>("RiseSet-CountingSearchZero");
                               made.checkInModel<CountingSearches<RiseSetCache>>("RiseSet-CountingCache");
                           });
    return *engine;
}

// Counts the calls of computeRiseSet made for several outputs in one request, then computes each
// output alone and requires the same printed cells. Sharing a search must save work without
// changing a digit.
TEST(RiseSetOutput, OutputsOfOnePartShareOneSearchOfTheirKinds)
{
    ASSERT_SHARED_DATA(de405Spk());
    const std::vector<std::string> days = dailyDates(2021, 20);
    const std::string date = R"("%4dY %2dM %2dD %2dh %2dm %10.7fs ")", angle = R"("%23.16fN ")";
    // The two parts select what a RiseSet output prints: "pair, none" leaves the rising alone and
    // "none, pair" the setting, because empty formats drop their columns.
    const std::string pair = date + ", " + angle, none = R"("", "")";
    // The accuracy is a parameter because outputs share a search only when theirs agree. The
    // default 0.01 is used except in the case that expects two searches.
    const auto riseSet = [](bool twilight, const std::string& formats, const char* accuracy = "0.01") {
        return std::string(R"({"type": "RiseSet", "twilight": )") + (twilight ? "true" : "false") +
               R"(, "diskLocation": "UpperLimb", "accuracy": )" + accuracy + R"(, "format": [)" + formats + "]}";
    };
    // The transit brings its own model list and stands between two rise/set outputs, which must
    // still share one search. Its own search is not made through computeRiseSet.
    const std::string transit = R"({"type": "UpperTransit", "accuracy": 0.01, "models": )" + eventModelList("") +
                                R"(, "format": [)" + pair + "]}";
    const struct {
        const char* label;
        const char* target;
        const char* model;
        std::vector<std::string> outputs;
        // The number of computeRiseSet calls expected when the outputs are computed together.
        // Within a case the outputs print different columns, which lets the comparison below find
        // each column by name.
        int searches;
    } cases[] = {
        {"rising and setting around a transit", "10", "RiseSet-CountingSearchZero",
         {riseSet(false, pair + ", " + none), transit, riseSet(false, none + ", " + pair)}, 1},
        {"the Moon", "301", "RiseSet-CountingSearchZero",
         {riseSet(false, none + ", " + pair), riseSet(false, pair + ", " + none)}, 1},
        {"dawns and dusks of one output, rising and setting of another", "10", "RiseSet-CountingSearchZero",
         {riseSet(true, none + ", " + none + ", " + pair + ", " + pair + ", " + pair + ", " + pair + ", " + pair +
                            ", " + pair),
          riseSet(false, pair + ", " + pair)},
         1},
        {"other accuracies search apart", "10", "RiseSet-CountingSearchZero",
         {riseSet(false, pair + ", " + none), riseSet(false, none + ", " + pair, "0.001")}, 2},
        {"a model whose kinds share more than their dates searches apart", "10", "RiseSet-CountingCache",
         {riseSet(false, pair + ", " + none), riseSet(false, none + ", " + pair)}, 2},
    };
    for (const auto& c : cases) {
        std::string models = eventModelList();
        // Swaps the standard search for the counting one in the model list. The standard name has
        // to be in the list, as replace throws std::out_of_range when find returns npos.
        models.replace(models.find("RiseSet-SearchZero"), std::string("RiseSet-SearchZero").size(), c.model);
        const auto tableOf = [&](const std::vector<std::string>& outputs) {
            std::string list;
            for (const std::string& output : outputs)
                list += (list.empty() ? "" : ", ") + output;
            const std::string target = std::string(R"("id": [)") + c.target + "]";
            const std::string request =
                eventRequest(target, 2.3522, 48.8566, days, "[" + list + "]", models, "UTC", "YMDhms");
            return printedTable(computeRequest(countingEngine(), request));
        };
        // The counter is global and also rises during the single runs of the case before, so it is
        // set back right before the measured request.
        searchesMade = 0;
        const Json::Value together = tableOf(c.outputs);
        // The count has to be read here, before the outputs are computed alone, since those
        // requests add to it.
        EXPECT_EQ(searchesMade.load(), c.searches) << c.label;
        // Every column of each output computed alone, to the last printed digit.
        for (const std::string& output : c.outputs) {
            const Json::Value alone = tableOf({output});
            for (const Json::Value& key : alone["name"]) {
                const std::string text = key.asString();
                // Cuts the suffix after the last hyphen, as in "Rising-Date-" followed by a
                // suffix, so that a column can be looked up by the same name in both tables. A
                // name without a hyphen stays whole.
                const std::string name = text.substr(0, text.rfind('-'));
                if (name == "Date")
                    continue;
                // The cells are compared as text at the full printed precision, so a shared search
                // has to give the same digits as a search for one output.
                EXPECT_EQ(column(together, name), column(alone, name)) << c.label << " " << name;
            }
        }
    }
}

} // namespace
} // namespace ambrix::test
