// The shipped rise, transit, set and twilight tables: every leaf computes
// through the window's road in both menu choices (ISO or Julian-day dates,
// sexagesimal or decimal angles), UTC and TT, in June 1965 and 2024, at the
// first-start place and at 69 degrees south; each row date holds the events
// that follow it within the day, the twilights of the Sun in their order, and
// every duration is the difference of the printed events of its row; through
// 2022 the risings, settings and twilights of the Sun at 60 degrees north and
// at the North Pole and of the Moon at 80 north fall within 1 s of Skyfield's
// at the almanacs' horizon (reference/make_riseset_reference.py), and the
// transit elevations are Bennett's refracted ones.
#include "appenvironment.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "helper.h"
#include "interface.h"
#include "menu.h"
#include "shippedtreesupport.h"
#include "startup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct SkyfieldHorizonEvent {
    int place; // 0 the Sun at 60 N 25 E, 1 the Sun at the North Pole, 2 the Moon at 80 N 15 E
    int kind;  // RiseSetPhenomena: 0 rising, 1 setting, 2 to 7 the dawns and dusks
    double jd; // TT
};

struct SkyfieldTransit {
    double jd;        // TT
    double elevation; // degrees, refracted by Bennett's formula
};

#include "reference/riseset_skyfield_reference.inc"

struct ShippedRiseSetFixture : guitest::ShippedTreeFixture {};

std::vector<QTreeWidgetItem*> leavesNamed(Interface& window, const std::string& prefix)
{
    return guitest::leavesWhere(window, [&](const std::string& table) { return table.rfind(prefix, 0) == 0; });
}

// A printed date as days: "YYYY-MM-DD hh:mm:ss" or a Julian day.
double daysOf(const std::string& text)
{
    int y = 0, m = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%lf", &y, &m, &d, &h, &mi, &s) == 6) {
        const int a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
        const long jdn = d + (153 * mm + 2) / 5 + 365L * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
        return static_cast<double>(jdn) - 0.5 + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
    }
    return std::stod(text);
}

double minutesOfHms(const std::string& text)
{
    int h = 0, m = 0;
    double s = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%d %d %lf", &h, &m, &s), 3) << text;
    return h * 60.0 + m + s / 60.0;
}

TEST_F(ShippedRiseSetFixture, EveryLeafInBothMenuChoicesScalesYearsAndPlaces)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const std::vector<QTreeWidgetItem*> leaves = leavesNamed(window, "rts_");
    // The Sun: rising, transit and setting, sunrise and twilights, durations;
    // the Moon; Mercury to Pluto.
    ASSERT_EQ(leaves.size(), 3u + 1u + 8u);
    const struct {
        int year;
        bool iso;
        bool sexagesimal;
        bool utc;
    } runs[] = {{1965, true, true, true}, {2024, false, false, false}, {2024, true, false, true},
                {1965, false, true, false}};
    const struct {
        const char* place;
        double latitude;
    } places[] = {{"Ombrel, Station", 48.836389}, {"Syowa Station", -69.006944}};
    int durations = 0, events = 0;
    for (const auto& place : places) {
        window.setCoordinate(place.place);
        ASSERT_NEAR(window.getLatitude(), place.latitude, 1e-6) << place.place;
        for (const auto& run : runs) {
            const std::string trace = std::string(place.place) + " " + std::to_string(run.year) +
                                      (run.iso ? " iso" : " jd") + (run.sexagesimal ? " sexagesimal" : " decimal") +
                                      (run.utc ? " UTC" : " TT");
            window.setStartDate(GregorianDateTT(run.year, 6, 1, 0, 0, 0.0));
            window.setStopDate(GregorianDateTT(run.year, 6, 3, 0, 0, 0.0));
            (run.iso ? window.menu()->isoDateAction() : window.menu()->julianDayDateAction())->setChecked(true);
            (run.sexagesimal ? window.menu()->sexagesimalAction() : window.menu()->decimalAction())
                ->setChecked(true);
            (run.utc ? window.utcRadioButton() : window.ttRadioButton())->setChecked(true);
            for (QTreeWidgetItem* leaf : leaves) {
                const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
                const std::string where = trace + " " + item.tableName + " " + std::to_string(item.id);
                const std::vector<Results> records = guitest::computeLeaf(window, leaf);
                ASSERT_EQ(records.size(), 1u) << where;
                const Results& record = records.front();
                ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
                EXPECT_EQ(record.timeScale, run.utc ? "UTC" : "TT") << where;
                const bool duration = item.tableName == "rts_twilight_duration_topocentric";
                // The durations leave out the dates without any twilight (the polar night).
                if (!duration) {
                    ASSERT_GE(record.table.size(), 3u) << where;
                }
                for (const auto& row : record.table) {
                    const double date = daysOf(row.at(record.name[0]));
                    for (std::size_t c = 1; c < record.name.size(); ++c) {
                        const std::string& cell = row.at(record.name[c]);
                        if (cell.empty())
                            continue;
                        if (duration) {
                            const double minutes = minutesOfHms(cell);
                            EXPECT_TRUE(minutes > 0 && minutes < 24 * 60) << where << " " << cell;
                            ++durations;
                        } else if (record.unit[c] == record.unit[0]) {
                            // An event after its row date, within the following day.
                            const double t = daysOf(cell);
                            EXPECT_TRUE(t > date && t <= date + 1.0 + 1e-6) << where << " " << cell;
                            ++events;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(events, 300);
    EXPECT_GT(durations, 20);
}

TEST_F(ShippedRiseSetFixture, VisibilityTablesInBothLanguages)
{
    for (const char* language : {"en", "fr"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const std::vector<QTreeWidgetItem*> leaves = leavesNamed(window, "vis_");
        // Mercury to Neptune, three tables each.
        ASSERT_EQ(leaves.size(), 21u) << language;
        window.setCoordinate("Ombrel, Station");
        window.setStartDate(GregorianDateTT(2024, 1, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(2024, 12, 31, 0, 0, 0.0));
        window.menu()->isoDateAction()->setChecked(true);
        window.utcRadioButton()->setChecked(true);
        std::set<std::string> texts;
        int visible = 0, invisible = 0;
        std::size_t heliacalShown = 0;
        for (QTreeWidgetItem* leaf : leaves) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            const std::string where = std::string(language) + " " + item.tableName + " " + std::to_string(item.id);
            // The heliacal search walks day by day: Mercury and Venus only, in English.
            const bool heliacal = item.tableName == "vis_heliacal_topocentric";
            if (heliacal && (item.id > 299 || std::string(language) != "en"))
                continue;
            const std::vector<Results> records = guitest::computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u) << where;
            const Results& record = records.front();
            ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
            if (heliacal) {
                // Mercury shows three to seven heliacal phenomena a year, Venus one or two.
                std::size_t shown = 0;
                for (const auto& row : record.table)
                    for (std::size_t c = 1; c < record.name.size(); ++c)
                        if (!row.at(record.name[c]).empty()) {
                            EXPECT_EQ(row.at(record.name[c]).substr(0, 4), "2024") << where;
                            ++shown;
                        }
                EXPECT_GE(shown, 1u) << where;
                heliacalShown += shown;
            } else if (item.tableName == "vis_visibility_topocentric") {
                ASSERT_EQ(record.table.size(), 366u) << where;
                for (const auto& row : record.table) {
                    const std::string& flag = row.at(record.name[1]);
                    EXPECT_TRUE(flag == "0" || flag == "1") << where << " '" << flag << "'";
                    ++(flag == "1" ? visible : invisible);
                }
            } else {
                // Mercury crosses 15 degrees a dozen times a year; every row is a crossing.
                if (item.id == 199) {
                    EXPECT_GE(record.table.size(), 8u) << where;
                }
                for (const auto& row : record.table) {
                    EXPECT_EQ(row.at(record.name[1]).substr(0, 4), "2024") << where;
                    texts.insert(row.at(record.name[3]));
                }
            }
        }
        const std::set<std::string> expected =
            std::string(language) == "en" ? std::set<std::string>{"Start of visibility", "End of visibility"}
                                          : std::set<std::string>{"Début de visibilité", "Fin de visibilité"};
        EXPECT_EQ(texts, expected) << language;
        EXPECT_GT(visible, 100) << language;
        if (std::string(language) == "en") {
            EXPECT_GE(heliacalShown, 4u);
        }
        EXPECT_GT(invisible, 100) << language;
    }
}

TEST_F(ShippedRiseSetFixture, FrenchHeadersAndDurationsFromThePrintedTwilights)
{
    QSettings().setValue("Interface/Language", "fr");
    Interface window;
    window.setCoordinate("Ombrel, Station");
    window.setStartDate(GregorianDateTT(2024, 1, 10, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2024, 1, 20, 0, 0, 0.0));
    window.menu()->isoDateAction()->setChecked(true);
    window.ttRadioButton()->setChecked(true);
    const auto compute = [&](const std::string& table) {
        for (QTreeWidgetItem* leaf : leavesNamed(window, "rts_")) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            if (item.tableName == table) {
                return guitest::computeLeaf(window, leaf).at(0);
            }
        }
        ADD_FAILURE() << table;
        return Results();
    };
    const Results events = compute("rts_sun_twilight_topocentric");
    const Results lengths = compute("rts_twilight_duration_topocentric");
    ASSERT_EQ(events.header.at(0), "Lever");
    ASSERT_EQ(lengths.header.at(3), "Crépuscule civil");
    ASSERT_EQ(events.table.size(), lengths.table.size());
    // Civil dawn (column 5) to sunrise (column 1), sunset (3) to civil dusk (8),
    // to the printed second.
    for (std::size_t r = 0; r < events.table.size(); ++r) {
        const auto& e = events.table[r];
        const auto& l = lengths.table[r];
        const double dawn = (daysOf(e.at(events.name[1])) - daysOf(e.at(events.name[5]))) * 1440.0;
        const double dusk = (daysOf(e.at(events.name[8])) - daysOf(e.at(events.name[3]))) * 1440.0;
        EXPECT_NEAR(minutesOfHms(l.at(lengths.name[3])), dawn, 1.5 / 60.0) << r;
        EXPECT_NEAR(minutesOfHms(l.at(lengths.name[4])), dusk, 1.5 / 60.0) << r;
    }
}

// The place of the window set field by field: whole degrees, height 0.
void setPlace(Interface& window, int latitude, int longitude)
{
    for (int field = 0; field < 3; ++field) {
        window.latitudeSpinBox(field)->setValue(field == 0 ? latitude : 0);
        window.longitudeSpinBox(field)->setValue(field == 0 ? longitude : 0);
    }
    window.latitudeHemisphereBox()->setCurrentIndex(window.latitudeHemisphereBox()->findData("N"));
    window.longitudeHemisphereBox()->setCurrentIndex(window.longitudeHemisphereBox()->findData("E"));
    window.altitudeField()->setText("0");
    ASSERT_DOUBLE_EQ(window.getLatitude(), latitude);
    ASSERT_DOUBLE_EQ(window.getLongitude(), longitude);
    ASSERT_DOUBLE_EQ(window.getAltitude(), 0.0);
}

// A year of risings and settings printed as TT Julian days (0.0864 s) against
// Skyfield's with the upper limb 34' below the horizon on the same ephemeris,
// UT1 and pole; the twilights with the centre of the Sun 6, 12 and 18 degrees
// below it; the transit elevations (to 1e-6 degree) refracted by Bennett. The
// searches run to 0.01 s, so every date lies within half its last printed
// digit and 0.01 s of Skyfield's (Bennett's 34.5' at the horizon would move
// the Sun's at 60 N by seconds; a search to 1 s by up to 1 s).
TEST_F(ShippedRiseSetFixture, AlmanacHorizonAgreesWithSkyfieldThroughAYear)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    window.setStartDate(GregorianDateTT(2022, 1, 1, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2023, 1, 1, 0, 0, 0.0));
    window.setEpochPreferences("TT", "1", "day");
    window.menu()->julianDayDateAction()->setChecked(true);
    window.menu()->decimalAction()->setChecked(true);
    constexpr double kEnd = 2459945.5; // TT 2023-01-01: the reference ends there
    constexpr double kSeconds = 0.0432 + 0.01 + 0.01;
    const struct {
        int place;
        int latitude, longitude;
        const char* table;
        int id;
        // The printed column of each kind, in RiseSetPhenomena order.
        std::vector<std::size_t> columns;
        const char* what;
    } cases[] = {
        {0, 60, 25, "rts_sun_twilight_topocentric", 10, {1, 3, 5, 6, 7, 8, 9, 10}, "Sun, 60 N, twilights"},
        {0, 60, 25, "rts_rise_transit_set_topocentric", 10, {1, 5}, "Sun, 60 N"},
        {1, 90, 0, "rts_rise_transit_set_topocentric", 10, {1, 5}, "Sun, North Pole"},
        {2, 80, 15, "rts_rise_transit_set_topocentric", 301, {1, 5}, "Moon, 80 N"},
    };
    const auto leafOf = [&](const std::string& table, int id) -> QTreeWidgetItem* {
        for (QTreeWidgetItem* leaf : leavesNamed(window, "rts_")) {
            const EphemerideTreeItemData item = leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
            if (item.tableName == table && item.id == id)
                return leaf;
        }
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setPlace(window, c.latitude, c.longitude);
        ASSERT_FALSE(HasFatalFailure());
        QTreeWidgetItem* leaf = leafOf(c.table, c.id);
        ASSERT_NE(leaf, nullptr);
        const std::vector<Results> records = guitest::computeLeaf(window, leaf);
        ASSERT_EQ(records.size(), 1u);
        const Results& record = records.front();
        // A row per date, and one more for each second event of a kind in a day.
        ASSERT_GE(record.table.size(), 366u);
        const auto printed = [&](std::size_t column) {
            std::vector<double> dates;
            for (const auto& row : record.table)
                if (const std::string& cell = row.at(record.name.at(column)); !cell.empty())
                    if (const double jd = std::stod(cell); jd < kEnd)
                        dates.push_back(jd);
            std::sort(dates.begin(), dates.end());
            return dates;
        };
        for (std::size_t kind = 0; kind < c.columns.size(); ++kind) {
            std::vector<double> expected;
            for (const SkyfieldHorizonEvent& event : skyfieldHorizonEvents)
                if (event.place == c.place && event.kind == static_cast<int>(kind))
                    expected.push_back(event.jd);
            ASSERT_FALSE(expected.empty()) << kind;
            const std::vector<double> dates = printed(c.columns[kind]);
            ASSERT_EQ(dates.size(), expected.size()) << "kind " << kind;
            for (std::size_t k = 0; k < dates.size(); ++k) {
                EXPECT_LE(std::fabs(dates[k] - expected[k]) * 86400.0, kSeconds) << "kind " << kind << " " << dates[k];
            }
        }
        if (c.place == 0 && c.columns.size() == 2) {
            // The transits: the dates, and the elevations refracted by Bennett.
            std::map<double, double> elevations;
            for (const auto& row : record.table)
                if (const std::string& cell = row.at(record.name.at(3)); !cell.empty())
                    if (const double jd = std::stod(cell); jd < kEnd)
                        elevations.emplace(jd, std::stod(row.at(record.name.at(4))));
            ASSERT_EQ(elevations.size(), std::size(skyfieldSunTransitsAtSixty));
            auto it = elevations.begin();
            for (const SkyfieldTransit& transit : skyfieldSunTransitsAtSixty) {
                EXPECT_LE(std::fabs(it->first - transit.jd) * 86400.0, kSeconds) << it->first;
                // Half the printed 1e-6 degree, the inversion's convergence and the models.
                EXPECT_LE(std::fabs(it->second - transit.elevation) * 3600.0, 0.01) << it->first;
                ++it;
            }
        }
    }
}

} // namespace
