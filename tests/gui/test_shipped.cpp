// The shipped configuration beside the executable: the tree parses after tag
// replacement in both languages, every named file exists, both translations
// share their tags, headers fit the columns, each table computes through the
// window's road on the shipped data with cells printed as its units say, and
// the topocentric tables (right ascension and declination, azimuth and
// elevation, hour angle and declination) agree with Skyfield
// (reference/topocentric_skyfield_reference.inc, made by
// reference/make_topocentric_reference.py) to their printed precision; the
// constellation column shows names in both languages, the tables relative
// to the Moon and to the Sun follow the phases of the Moon and an opposition,
// and the physical tables give the side of an elongation in both languages
// and values that follow published circumstances; their magnitude column is
// the engine's magnitude query on the printed dates.
#include "appenvironment.h"
#include "ephemeridetree.h"
#include "guitestsupport.h"
#include "helper.h"
#include "interface.h"
#include "logdlg.h"
#include "menu.h"
#include "shippedtreesupport.h"
#include "resultdlg.h"
#include "startup.h"

#include "base/fileutils.h"
#include "config/appliedmodel.h"
#include "config/configwriter.h"
#include "engine/ambrix.h"
#include "tablegenerator/aliasmodels.h"
#include "tablegenerator/generatorvectordate.h"

#include <QAction>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SkyfieldPlace {
    int body;
    double jdTT;
    double ra, dec;               // radians, true equator and equinox of date
    double distance;              // au
    double azimuth, elevation;    // radians, without refraction
    double hourAngle, declination; // radians, local meridian
};
#include "reference/topocentric_skyfield_reference.inc"

struct ShippedFixture : guitest::ShippedTreeFixture {};

std::set<std::string> keysOf(const std::map<std::string, std::string>& map)
{
    std::set<std::string> keys;
    for (const auto& entry : map)
        keys.insert(entry.first);
    return keys;
}

TEST_F(ShippedFixture, BothLanguagesParseAndShareTheirTags)
{
    EXPECT_NO_THROW(throwAssertIsConfigJsonFilesExist());
    std::map<std::string, std::set<std::string>> keys;
    for (const char* language : {"fr", "en"}) {
        QSettings().setValue("Interface/Language", language);
        Interface window;
        const ConfigData& config = window.configuration();
        keys[language] = keysOf(config.translation);
        EXPECT_EQ(window.menu()->logWindow()->textEdit()->toPlainText(), "") << language;
        for (const auto& [name, table] : config.table) {
            EXPECT_EQ(table.displayedText.find('+'), std::string::npos) << name;
            EXPECT_EQ(table.info.find("+INFO"), std::string::npos) << name;
            for (const std::string& header : table.header)
                EXPECT_EQ(header.find('+'), std::string::npos) << name;
        }
        for (const TreeNode& node : config.tree)
            EXPECT_EQ(node.path.find('+'), std::string::npos) << node.path;
        EXPECT_GT(window.ephemerideTree()->topLevelItemCount(), 0);
        // Under each theme and category the bodies come once each, in the order
        // of their codes, then the categories.
        std::vector<const QTreeWidgetItem*> parents;
        for (QTreeWidgetItemIterator it(window.ephemerideTree()); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).userType() != qMetaTypeId<EphemerideTreeItemData>())
                parents.push_back(*it);
        EXPECT_GE(parents.size(), 4u);
        for (const QTreeWidgetItem* theme : parents) {
            std::vector<int> ids;
            bool category = false;
            for (int k = 0; k < theme->childCount(); ++k) {
                const QVariant data = theme->child(k)->data(0, Qt::UserRole);
                const bool body = data.userType() == qMetaTypeId<EphemerideTreeItemData>() &&
                                  data.value<EphemerideTreeItemData>().id != -1 &&
                                  data.value<EphemerideTreeItemData>().tableName.empty();
                if (body) {
                    EXPECT_FALSE(category) << language << " " << theme->child(k)->text(0).toStdString();
                    ids.push_back(data.value<EphemerideTreeItemData>().id);
                } else {
                    category = true;
                }
            }
            EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<int>()) == ids.end())
                << language << " " << theme->text(0).toStdString();
        }
    }
    EXPECT_EQ(keys["fr"], keys["en"]);
}

// The leaves of the tree: every (body, table) item the user can compute.
std::vector<QTreeWidgetItem*> leavesOf(Interface& window)
{
    return guitest::leavesWhere(window, [](const std::string& table) { return !table.empty(); });
}

EphemerideTreeItemData itemOf(const QTreeWidgetItem* leaf)
{
    return leaf->data(0, Qt::UserRole).value<EphemerideTreeItemData>();
}

using guitest::computeLeaf;

// The whole text of a cell as its column unit prints it: right ascensions and
// hour angles to 0.01 s, declinations and other angles to 0.1", decimal
// degrees to 1e-6, distances and coordinates in au to 1e-9.
const std::map<std::string, QRegularExpression>& cellPatterns()
{
    static const std::map<std::string, QRegularExpression> patterns = {
        {"YMDhms", QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")},
        {"JD", QRegularExpression("^\\d{7}\\.\\d{6}$")},
        {"HMS24", QRegularExpression("^\\d\\dh \\d\\dm \\d\\d\\.\\d\\ds$")},
        {"DMS180", QRegularExpression(QString::fromUtf8("^[+-]\\d\\d° \\d\\d' \\d\\d\\.\\d\"$"))},
        {"DMS360", QRegularExpression(QString::fromUtf8("^\\d{3}° \\d\\d' \\d\\d\\.\\d\"$"))},
        {"Deg360", QRegularExpression("^\\d{1,3}\\.\\d{6}$")},
        {"Deg180", QRegularExpression("^[+-]\\d{1,3}\\.\\d{6}$")},
        {"Deg", QRegularExpression("^[+-]\\d{1,3}\\.\\d{6}$")},
        {"Arcmin", QRegularExpression("^[+-]?\\d+\\.\\d{3}$")},
        {"Arcsec", QRegularExpression("^\\d+\\.\\d{3}$")},
        {"Scalar", QRegularExpression("^[01]\\.\\d{6}$")},
        {"Minute", QRegularExpression("^\\d+\\.\\d{6}$")},
        // A translated name, without the blanks of a padded format.
        {"String", QRegularExpression("^\\S(.*\\S)?$")},
        {"AU", QRegularExpression("^[+-]?\\d+\\.\\d{9}$")},
        {"Integer", QRegularExpression("^\\d+$")},
        // Time differences and small angles in seconds of time.
        {"Second", QRegularExpression("^[+-]?\\d+\\.\\d+$")},
        // The age of the Moon in days.
        {"Day", QRegularExpression("^\\d{1,2}\\.\\d{5}$")},
    };
    return patterns;
}

// The pattern of a cell by its column: an apparent magnitude (a "Scalar"
// column) to 0.01, signed when negative; any other column as its unit prints.
const QRegularExpression* cellPattern(const std::string& name, const std::string& unit)
{
    static const QRegularExpression magnitude("^-?\\d{1,2}\\.\\d\\d$");
    if (name.rfind("Magnitude-", 0) == 0)
        return &magnitude;
    // The pole coordinates and the nutation in signed arcseconds, the day of
    // a Carrington rotation, an eccentricity below 1.
    static const QRegularExpression signedArcsec("^[+-]\\d+\\.\\d{5}$");
    static const QRegularExpression dayOfMonth("^\\d\\d\\.\\d\\d$");
    static const QRegularExpression eccentricity("^0\\.\\d{8}$");
    if (name.rfind("CIP-", 0) == 0 || name.rfind("Nutation-", 0) == 0)
        return &signedArcsec;
    // The offsets of a satellite from its planet on the tangent plane, signed, to 0.001".
    static const QRegularExpression planeArcsec("^[+-]\\d+\\.\\d{3}$");
    if (name.rfind("PosPlaneCartesian-", 0) == 0 && unit == "Arcsec")
        return &planeArcsec;
    if (name.rfind("FractionalDay-", 0) == 0)
        return &dayOfMonth;
    // (The columns keep the names of the order a, e, i, omega, Omega, M whatever
    // the order: the eccentricity is the column in "Scalar".)
    if (name.rfind("OsculatingElement-", 0) == 0 && unit == "Scalar")
        return &eccentricity;
    const auto pattern = cellPatterns().find(unit);
    return pattern == cellPatterns().end() ? nullptr : &pattern->second;
}

// The texts of the constellation tags (the 89 abbreviations of the boundary
// file) in the interface language.
std::map<std::string, std::string> constellationNames(const ConfigData& config)
{
    const QRegularExpression tag("^\\+[A-Z]{3}[12]?\\+$");
    std::map<std::string, std::string> names;
    for (const auto& [key, text] : config.translation)
        if (tag.match(QString::fromStdString(key)).hasMatch())
            names.emplace(key.substr(1, key.size() - 2), text);
    return names;
}

// "12h 34m 56.78s" in seconds of time; "-01° 02' 03.4\"" in arcseconds.
double hmsSeconds(const std::string& text)
{
    int h = 0, m = 0;
    double s = 0.0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%dh %dm %lfs", &h, &m, &s), 3) << text;
    return h * 3600.0 + m * 60.0 + s;
}

double dmsArcseconds(const std::string& text)
{
    if (text.empty()) {
        ADD_FAILURE() << "empty angle";
        return std::nan("");
    }
    int d = 0, m = 0;
    double s = 0.0;
    EXPECT_EQ(std::sscanf(text.c_str() + 1, "%d\u00b0 %d' %lf\"", &d, &m, &s), 3) << text;
    const double value = d * 3600.0 + m * 60.0 + s;
    return text.front() == '-' ? -value : value;
}

double decimalDegrees(const std::string& text) { return std::stod(text); }

TEST_F(ShippedFixture, EveryTableComputesInBothMenuChoicesScalesAndPlaces)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const std::vector<QTreeWidgetItem*> leaves = leavesOf(window);
    // Ten bodies with eight position tables each, eight bodies relative to the
    // Moon, eight relative to the Sun, the calendar, and the physical tables:
    // two of the Sun, two of the Moon, two of each of the eight planets; the
    // time scales, sidereal times and Earth orientation; two tables of
    // osculating elements for each of nine bodies; the four Galilean satellites relative to Jupiter.
    // The event tables (phenomena, of Jupiter's satellites too, extrema, nodes) list the events of a span
    // and are computed over a year in test_shippedevents.cpp; the rise, transit,
    // set and twilight tables and the visibility tables in test_shippedriseset.cpp; the eclipse and
    // occultation tables in test_shippedeclipses.cpp; the starts of the Carrington rotations, every
    // shipped table over whole years, in test_shippedall.cpp.
    ASSERT_EQ(leaves.size(), 269u);
    ResultDlg* results = window.menu()->resultWindow();
    const struct {
        int year;
        bool iso;
        bool sexagesimal;
        bool utc;
    } runs[] = {{1965, true, true, true},   {2024, false, false, false}, {2024, true, false, true},
                {1965, false, true, false}, {1965, false, false, true}};
    const struct {
        const char* place;
        double latitude;
    } places[] = {{"Ombrel, Station", 48.836389}, {"Syowa Station", -69.006944}};
    int emptyRefracted = 0;
    int refracted = 0;
    int emptyPlane = 0;
    int plane = 0;
    std::set<std::string> shownNames;
    std::set<std::string> namesOfTags;
    for (const auto& entry : constellationNames(window.configuration()))
        namesOfTags.insert(entry.second);
    ASSERT_EQ(namesOfTags.size(), 89u);
    // The side of an elongation is the other translated column.
    const std::set<std::string> sides = {"East", "West"};
    std::set<std::string> shownSides;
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
            // Julian days only for TT dates: UTC dates print as calendar dates.
            const std::string dateUnit = run.iso || run.utc ? "YMDhms" : "JD";
            for (QTreeWidgetItem* leaf : leaves) {
                const EphemerideTreeItemData item = itemOf(leaf);
                if (item.tableName.rfind("phen_", 0) == 0 || item.tableName == "time_equation_of_time_extrema" ||
                    item.tableName == "phys_sun_carrington" ||
                    item.tableName.rfind("rts_", 0) == 0 || item.tableName.rfind("vis_", 0) == 0 ||
                    item.tableName.rfind("ecl_", 0) == 0 || item.tableName.rfind("occ_", 0) == 0)
                    continue;
                const std::string where = trace + " " + item.tableName + " " + std::to_string(item.id);
                const std::vector<Results> records = computeLeaf(window, leaf);
                ASSERT_EQ(records.size(), 1u) << where;
                const Results& record = records.front();
                ASSERT_EQ(record.table.size(), 3u) << where;
                ASSERT_EQ(record.name.size(), record.header.size() + 1) << where;
                ASSERT_EQ(record.unit.size(), record.name.size()) << where;
                EXPECT_EQ(record.timeScale, run.utc ? "UTC" : "TT") << where;
                EXPECT_EQ(record.unit.front(), dateUnit) << where;
                // The place is shown exactly for the tables seen from it.
                EXPECT_EQ(record.advancedLocation, item.tableName.find("topocentric") != std::string::npos) << where;
                const bool azel = item.tableName == "pos_azel_topocentric";
                const bool moonPlane = item.tableName == "pos_relative_moon_apparent_topocentric";
                for (const auto& row : record.table) {
                    if (moonPlane) {
                        // Beyond 90 degrees from the Moon the four plane cells are empty together.
                        int empty = 0;
                        for (std::size_t c = 1; c < record.name.size(); ++c)
                            empty += row.at(record.name[c]).empty() ? 1 : 0;
                        EXPECT_TRUE(empty == 0 || empty == 4) << where;
                        ++(empty == 0 ? plane : emptyPlane);
                        if (empty == 4)
                            continue;
                    }
                    for (std::size_t c = 0; c < record.name.size(); ++c) {
                        const std::string& cell = row.at(record.name[c]);
                        // Only a refracted elevation (the azimuth table's third column) may be empty.
                        if (cell.empty() && azel && c == 2)
                            continue;
                        if (record.unit[c] == "String" && item.tableName == "phys_planet_illumination_geocentric") {
                            EXPECT_EQ(sides.count(cell), 1u) << where << " '" << cell << "'";
                            shownSides.insert(cell);
                        } else if (record.unit[c] == "String") {
                            EXPECT_EQ(namesOfTags.count(cell), 1u) << where << " '" << cell << "'";
                            shownNames.insert(cell);
                        }
                        const QRegularExpression* pattern = cellPattern(record.name[c], record.unit[c]);
                        ASSERT_NE(pattern, nullptr) << where << " " << record.unit[c];
                        EXPECT_TRUE(pattern->match(QString::fromStdString(cell)).hasMatch())
                            << where << " " << record.name[c] << " '" << cell << "'";
                    }
                    if (azel) {
                        const std::string& withAir = row.at(record.name[2]);
                        const std::string& airless = row.at(record.name[3]);
                        const double e = run.sexagesimal ? dmsArcseconds(airless) / 3600.0 : decimalDegrees(airless);
                        // Bennett's refraction lifts by at most about 0.6 degree.
                        if (e < -1.0) {
                            EXPECT_EQ(withAir, "") << where;
                        }
                        if (!withAir.empty()) {
                            const double r =
                                run.sexagesimal ? dmsArcseconds(withAir) / 3600.0 : decimalDegrees(withAir);
                            EXPECT_GE(r, e) << where;
                            EXPECT_LT(r - e, 0.7) << where;
                            ++refracted;
                        } else {
                            EXPECT_LT(e, 0.0) << where;
                            ++emptyRefracted;
                        }
                    }
                }
                EXPECT_NO_THROW(results->addResult(record, "", "", "", run.iso, run.sexagesimal)) << where;
            }
            results->closeTabs();
        }
    }
    EXPECT_GT(emptyRefracted, 0);
    EXPECT_GT(refracted, 0);
    EXPECT_GT(emptyPlane, 0);
    EXPECT_GT(plane, 0);
    EXPECT_GT(shownNames.size(), 5u);
    EXPECT_EQ(shownSides, sides);
}

QTreeWidgetItem* leafOf(Interface& window, const std::string& table, int id)
{
    for (QTreeWidgetItem* leaf : leavesOf(window))
        if (itemOf(leaf).tableName == table && itemOf(leaf).id == id)
            return leaf;
    ADD_FAILURE() << "no leaf " << table << " " << id;
    return nullptr;
}

// A run's rows begin at the start date and end at the end date, in both date
// displays; among them the window's 17:00 to 22:00 by the hour, in both scales
// (the stepped day of 22:00 lands a bit above the end's).
TEST_F(ShippedFixture, EachRunRunsFromTheStartDateToTheEndDate)
{
    QSettings().setValue("Interface/Language", "fr");
    Interface window;
    const struct {
        int body;
        const char* title;
        GregorianDateTT start, stop;
        const char* scale;
        const char* stepHours;
        bool iso;
        std::size_t rows;
        const char* first;
        const char* last;
    } cases[] = {
        {10, "Soleil", GregorianDateTT(2024, 3, 5, 0, 0, 0.0), GregorianDateTT(2024, 3, 6, 0, 0, 0.0), "TT", "6", true,
         5, "2024-03-05 00:00:00", "2024-03-06 00:00:00"},
        {10, "Soleil", GregorianDateTT(2024, 3, 5, 0, 0, 0.0), GregorianDateTT(2024, 3, 6, 0, 0, 0.0), "TT", "6", false,
         5, "2460374.500000", "2460375.500000"},
        {499, "Mars", GregorianDateTT(2026, 12, 29, 17, 0, 0.0), GregorianDateTT(2026, 12, 29, 22, 0, 0.0), "UTC", "1",
         true, 6, "2026-12-29 17:00:00", "2026-12-29 22:00:00"},
        {499, "Mars", GregorianDateTT(2026, 12, 29, 17, 0, 0.0), GregorianDateTT(2026, 12, 29, 22, 0, 0.0), "TT", "1",
         true, 6, "2026-12-29 17:00:00", "2026-12-29 22:00:00"},
        {499, "Mars", GregorianDateTT(2026, 12, 29, 17, 0, 0.0), GregorianDateTT(2026, 12, 29, 22, 0, 0.0), "TT", "1",
         false, 6, "2461404.208333", "2461404.416667"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.scale);
        QTreeWidgetItem* leaf = leafOf(window, "pos_azel_topocentric", c.body);
        ASSERT_NE(leaf, nullptr);
        window.setStartDate(c.start);
        window.setStopDate(c.stop);
        window.setEpochPreferences(c.scale, c.stepHours, "hour");
        (c.iso ? window.menu()->isoDateAction() : window.menu()->julianDayDateAction())->setChecked(true);
        const std::vector<Results> records = computeLeaf(window, leaf);
        ASSERT_EQ(records.size(), 1u);
        const Results& record = records.front();
        EXPECT_EQ(record.title, c.title);
        EXPECT_EQ(record.displayedText, "Azimut et hauteur");
        ASSERT_EQ(record.table.size(), c.rows);
        EXPECT_EQ(record.table.front().at(record.name.front()), c.first);
        EXPECT_EQ(record.table.back().at(record.name.front()), c.last);
    }
}

TEST_F(ShippedFixture, TopocentricTablesAgreeWithSkyfieldToThePrintedPrecision)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    // The first-start place, as the window writes it into the request.
    ASSERT_EQ(QString::asprintf("%f %f %f", window.getLongitude(), window.getLatitude(), window.getAltitude()),
              "2.337222 48.836389 0.067000");
    window.setStartDate(GregorianDateTT(2020, 1, 1, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2020, 12, 30, 0, 0, 0.0));
    window.setEpochPreferences("TT", "7", "day");
    window.menu()->isoDateAction()->setChecked(true);
    window.menu()->sexagesimalAction()->setChecked(true);

    // Half the last printed unit, plus 2 mas for the models (the two differ by
    // less than 1 mas; Skyfield also deflects by the planets) and 1e-10 au
    // (15 m) for the distance.
    constexpr double kSlackArcsec = 0.002;
    const double timeTolerance = 0.005 + kSlackArcsec / 15.0; // seconds of time
    const double angleTolerance = 0.05 + kSlackArcsec;        // arcseconds
    const double distanceTolerance = 0.5e-9 + 1e-10;          // au
    constexpr double kRadToArcsec = 180.0 * 3600.0 / std::numbers::pi;
    const auto wrapped = [](double difference, double turn) {
        return std::fabs(difference - turn * std::round(difference / turn));
    };
    for (const int body : {301, 499}) {
        SCOPED_TRACE(body);
        std::vector<SkyfieldPlace> expected;
        for (const SkyfieldPlace& place : skyfieldTopocentric)
            if (place.body == body)
                expected.push_back(place);
        ASSERT_EQ(expected.size(), 53u);
        std::map<std::string, Results> tables;
        for (QTreeWidgetItem* leaf : leavesOf(window)) {
            const EphemerideTreeItemData item = itemOf(leaf);
            if (item.id != body || (item.tableName != "pos_radec_apparent_topocentric" &&
                                    item.tableName != "pos_azel_topocentric" &&
                                    item.tableName != "pos_hadec_topocentric"))
                continue;
            std::vector<Results> records = computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u);
            const Results& record = records.front();
            ASSERT_EQ(record.table.size(), expected.size()) << item.tableName;
            EXPECT_EQ(record.table.front().at(record.name[0]), "2020-01-01 00:00:00");
            EXPECT_EQ(record.table.back().at(record.name[0]), "2020-12-30 00:00:00");
            tables.emplace(item.tableName, std::move(records.front()));
        }
        ASSERT_EQ(tables.size(), 3u);
        const Results& radec = tables.at("pos_radec_apparent_topocentric");
        const Results& azel = tables.at("pos_azel_topocentric");
        const Results& hadec = tables.at("pos_hadec_topocentric");
        ASSERT_EQ(radec.name.size(), 4u);
        ASSERT_EQ(azel.name.size(), 4u);
        ASSERT_EQ(hadec.name.size(), 3u);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k);
            const SkyfieldPlace& reference = expected[k];
            const auto cell = [k](const Results& record, std::size_t column) {
                return record.table[k].at(record.name[column]);
            };
            EXPECT_LE(wrapped(hmsSeconds(cell(radec, 1)) - reference.ra * kRadToArcsec / 15.0, 86400.0), timeTolerance)
                << cell(radec, 1);
            EXPECT_LE(std::fabs(dmsArcseconds(cell(radec, 2)) - reference.dec * kRadToArcsec), angleTolerance)
                << cell(radec, 2);
            EXPECT_LE(std::fabs(std::stod(cell(radec, 3)) - reference.distance), distanceTolerance) << cell(radec, 3);
            // The azimuth prints like the positive elevation, without sign.
            EXPECT_LE(wrapped(dmsArcseconds("+" + cell(azel, 1)) - reference.azimuth * kRadToArcsec, 1296000.0),
                      angleTolerance)
                << cell(azel, 1);
            EXPECT_LE(std::fabs(dmsArcseconds(cell(azel, 3)) - reference.elevation * kRadToArcsec), angleTolerance)
                << cell(azel, 3);
            EXPECT_LE(wrapped(hmsSeconds(cell(hadec, 1)) - reference.hourAngle * kRadToArcsec / 15.0, 86400.0),
                      timeTolerance)
                << cell(hadec, 1);
            EXPECT_LE(std::fabs(dmsArcseconds(cell(hadec, 2)) - reference.declination * kRadToArcsec), angleTolerance)
                << cell(hadec, 2);
        }
    }
}

// The Sun stands in Taurus from 14 May to 21 June 2024 (IAU boundaries); the
// column shows the name of the interface language, never the abbreviation.
TEST_F(ShippedFixture, ConstellationColumnShowsNamesInBothLanguages)
{
    const struct {
        const char* language;
        const char* taurus;
    } cases[] = {{"fr", "Taureau"}, {"en", "Taurus"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        QSettings().setValue("Interface/Language", c.language);
        Interface window;
        const std::map<std::string, std::string> names = constellationNames(window.configuration());
        ASSERT_EQ(names.size(), 89u);
        EXPECT_EQ(names.at("TAU"), c.taurus);
        std::set<std::string> distinct;
        for (const auto& [abbreviation, name] : names) {
            EXPECT_NE(name, abbreviation);
            distinct.insert(name);
        }
        EXPECT_EQ(distinct.size(), 89u);
        window.setStartDate(GregorianDateTT(2024, 6, 1, 0, 0, 0.0));
        window.setStopDate(GregorianDateTT(2024, 6, 3, 0, 0, 0.0));
        window.setEpochPreferences("TT", "1", "day");
        QTreeWidgetItem* sun = leafOf(window, "pos_constellation_astrometric_geocentric", 10);
        ASSERT_NE(sun, nullptr);
        const std::vector<Results> records = computeLeaf(window, sun);
        ASSERT_EQ(records.size(), 1u);
        const Results& record = records.front();
        ASSERT_EQ(record.name.size(), 4u);
        EXPECT_EQ(record.unit[3], "String");
        ASSERT_EQ(record.table.size(), 3u);
        for (const auto& row : record.table)
            EXPECT_EQ(row.at(record.name[3]), c.taurus);
    }
}

// Published instants (UTC): new Moon 2024-06-06 12:38, full Moon 2024-06-22
// 01:08, opposition of Mars 2025-01-16 02:32. At the new Moon the Sun lies
// within a few degrees of the Moon on the tangent plane and within a degree
// of its longitude; at the full Moon the plane cells are empty and the
// longitude difference is near 180 degrees, as it is for Mars at opposition.
TEST_F(ShippedFixture, RelativeTablesFollowThePhasesAndAnOpposition)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    window.setEpochPreferences("TT", "1", "hour");
    window.menu()->isoDateAction()->setChecked(true);
    const auto compute = [&window](const char* table, int id, GregorianDateTT date) {
        window.setStartDate(date);
        window.setStopDate(date);
        QTreeWidgetItem* leaf = leafOf(window, table, id);
        std::vector<std::string> cells;
        if (leaf == nullptr)
            return cells;
        const std::vector<Results> records = computeLeaf(window, leaf);
        EXPECT_EQ(records.size(), 1u);
        if (records.size() != 1 || records.front().table.size() != 1) {
            ADD_FAILURE() << table << " " << id;
            return cells;
        }
        const Results& record = records.front();
        for (std::size_t c = 1; c < record.name.size(); ++c)
            cells.push_back(record.table.front().at(record.name[c]));
        return cells;
    };
    const char* const plane = "pos_relative_moon_apparent_topocentric";
    const char* const difference = "pos_relative_sun_apparent_geocentric";

    const std::vector<std::string> newMoon = compute(plane, 10, GregorianDateTT(2024, 6, 6, 12, 40, 0.0));
    ASSERT_EQ(newMoon.size(), 4u);
    const double x = std::stod(newMoon[0]);
    const double y = std::stod(newMoon[1]);
    const double distance = std::stod(newMoon[2]);
    const double angle = std::stod(newMoon[3]);
    EXPECT_LT(distance, 6.0 * 60.0);
    EXPECT_NEAR(std::hypot(x, y), distance, 0.002);
    EXPECT_GE(angle, 0.0);
    EXPECT_LT(angle, 360.0);
    EXPECT_NEAR(std::atan2(x, y), std::remainder(angle, 360.0) * std::numbers::pi / 180.0, 1e-4);
    EXPECT_EQ(compute(plane, 10, GregorianDateTT(2024, 6, 22, 1, 10, 0.0)),
              std::vector<std::string>(4, std::string()));

    const std::vector<std::string> conjunction = compute(difference, 301, GregorianDateTT(2024, 6, 6, 12, 40, 0.0));
    ASSERT_EQ(conjunction.size(), 2u);
    EXPECT_LT(std::fabs(std::stod(conjunction[0])), 1.0) << conjunction[0];
    EXPECT_LT(std::fabs(std::stod(conjunction[1])), 5.3) << conjunction[1];
    for (const auto& [id, date] : {std::pair{301, GregorianDateTT(2024, 6, 22, 1, 10, 0.0)},
                                   std::pair{499, GregorianDateTT(2025, 1, 16, 2, 30, 0.0)}}) {
        const std::vector<std::string> opposition = compute(difference, id, date);
        ASSERT_EQ(opposition.size(), 2u);
        EXPECT_GT(std::fabs(std::stod(opposition[0])), 179.9) << id << " " << opposition[0];
        EXPECT_LE(std::fabs(std::stod(opposition[0])), 180.0) << id << " " << opposition[0];
    }
}

// Published greatest elongations: Venus west of the Sun on 2025-06-01 (45.9
// degrees, morning sky), Mercury east of it on 2024-03-24 (18.7 degrees,
// evening sky).
TEST_F(ShippedFixture, PhysicalTablesGiveTheSideInBothLanguages)
{
    const struct {
        const char* language;
        const char* east;
        const char* west;
    } languages[] = {{"fr", "Est", "Ouest"}, {"en", "East", "West"}};
    const struct {
        int id;
        GregorianDateTT date;
        double elongation;
        bool east;
    } cases[] = {{299, GregorianDateTT(2025, 6, 1, 0, 0, 0.0), 45.9, false},
                 {199, GregorianDateTT(2024, 3, 24, 0, 0, 0.0), 18.7, true}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        QSettings().setValue("Interface/Language", l.language);
        Interface window;
        window.setEpochPreferences("TT", "1", "day");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            window.setStartDate(c.date);
            window.setStopDate(c.date);
            QTreeWidgetItem* leaf = leafOf(window, "phys_planet_illumination_geocentric", c.id);
            ASSERT_NE(leaf, nullptr);
            const std::vector<Results> records = computeLeaf(window, leaf);
            ASSERT_EQ(records.size(), 1u);
            const Results& record = records.front();
            ASSERT_EQ(record.name.size(), 8u);
            ASSERT_EQ(record.table.size(), 1u);
            const auto& row = record.table.front();
            EXPECT_NEAR(std::stod(row.at(record.name[4])), c.elongation, 0.2);
            EXPECT_EQ(row.at(record.name[5]), c.east ? l.east : l.west);
            // The phase angle and the illuminated fraction agree: k = (1 + cos i) / 2.
            const double phase = std::stod(row.at(record.name[2])) * std::numbers::pi / 180.0;
            EXPECT_NEAR(std::stod(row.at(record.name[3])), (1.0 + std::cos(phase)) / 2.0, 2e-6);
        }
    }
}

// The engine of a shipped table as the window holds it, and the model aliases
// of its engine configuration.
struct ShippedEngine {
    std::shared_ptr<ambrix::Ambrix> engine;
    std::map<std::string, std::vector<std::string>> aliases;
};

ShippedEngine shippedEngineOf(Interface& window, const std::string& table)
{
    const ConfigData& config = window.configuration();
    const std::string path = getFilesPath(config.table.at(table).libraryFile, config);
    std::string text = ambrix::getDataFromFileAsString(path);
    std::string directory = AppEnvironment::applicationDir().toUtf8().toStdString();
    replaceJsonTag(text, {{"($SOURCE_DIR)", escapeDoubleQuote(directory)}});
    ambrix::ConfigReader reader = window.getConfig("{}", text, "request", path);
    ShippedEngine shipped;
    shipped.engine = window.getAmbrix(path, reader.getConfigReader("library"));
    ambrix::ConfigReader aliases = reader.getConfigReader("aliasModels");
    aliases >> shipped.aliases;
    return shipped;
}

// The last column of the illumination tables is the apparent magnitude to
// 0.01: each cell is the engine's date-list query on the printed dates (TT
// from the request's texts), seen from the Earth's centre on the true equator
// with light time only, the body orientations and sub-points of the physical
// tables, and the law the body should get: Saturn Mallama 2018 with its rings,
// the Moon Liu 2023, the other planets the Astronomical Almanac 2013.
TEST_F(ShippedFixture, SatellitePositionsRelativeToJupiterInArcseconds)
{
    // Io's greatest distance from the planet's centre over January 2024: its
    // orbital radius 421 700 km seen from 4.2 to 4.9 au (Jupiter's distance
    // that month), 118 to 138 arcseconds; the offsets east and north make the
    // distance and the position angle of the same row.
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const std::vector<QTreeWidgetItem*> leaves = guitest::leavesWhere(
        window, [](const std::string& name) { return name == "pos_relative_jupiter_apparent_geocentric"; });
    ASSERT_EQ(leaves.size(), 4u);
    window.setStartDate(GregorianDateTT(2024, 1, 1, 0, 0, 0.0));
    window.setStopDate(GregorianDateTT(2024, 1, 31, 0, 0, 0.0));
    window.setEpochPreferences("TT", "1", "hour");
    const EphemerideTreeItemData io = itemOf(leaves.front());
    ASSERT_EQ(io.id, 501);
    const std::vector<Results> records = computeLeaf(window, leaves.front());
    ASSERT_EQ(records.size(), 1u);
    const Results& record = records.front();
    ASSERT_EQ(record.name.size(), 5u);
    double greatest = 0;
    for (const auto& row : record.table) {
        const double x = std::stod(row.at(record.name[1])), y = std::stod(row.at(record.name[2]));
        const double d = std::stod(row.at(record.name[3])), pa = std::stod(row.at(record.name[4]));
        greatest = std::max(greatest, d);
        EXPECT_NEAR(std::hypot(x, y), d, 0.02);
        if (d > 5) {
            constexpr double kDeg = 3.14159265358979323846 / 180;
            EXPECT_NEAR(d * std::sin(pa * kDeg), x, 0.05) << pa;
            EXPECT_NEAR(d * std::cos(pa * kDeg), y, 0.05) << pa;
        }
    }
    EXPECT_GT(greatest, 118.0);
    EXPECT_LT(greatest, 138.0);
}

TEST_F(ShippedFixture, MagnitudeColumnIsTheMagnitudeQuery)
{
    QSettings().setValue("Interface/Language", "en");
    Interface window;
    const auto lawOf = [](int id) {
        return id == 699 ? "Magnitude-Mallama-2018"
                         : id == 301 ? "Magnitude-Liu-2023" : "Magnitude-AstronomicalAlmanac-2013";
    };
    std::vector<QTreeWidgetItem*> leaves;
    for (QTreeWidgetItem* leaf : leavesOf(window))
        if (itemOf(leaf).tableName == "phys_planet_illumination_geocentric" ||
            itemOf(leaf).tableName == "phys_moon_illumination_geocentric")
            leaves.push_back(leaf);
    ASSERT_EQ(leaves.size(), 9u);
    const struct {
        const char* place;
        double latitude;
    } places[] = {{"Ombrel, Station", 48.836389}, {"Syowa Station", -69.006944}};
    const struct {
        bool iso;
        bool sexagesimal;
    } choices[] = {{true, true}, {false, false}};
    const ambrix::Observer geocentre(ambrix::NaifIdBody(399), ambrix::Frame(ambrix::TrueOfDate{}));
    std::set<std::string> magnitudes;
    int cells = 0;
    for (const auto& place : places) {
        window.setCoordinate(place.place);
        ASSERT_NEAR(window.getLatitude(), place.latitude, 1e-6) << place.place;
        for (const int year : {1965, 2024})
            for (const bool utc : {true, false})
                for (const auto& choice : choices) {
                    window.setStartDate(GregorianDateTT(year, 6, 1, 0, 0, 0.0));
                    window.setStopDate(GregorianDateTT(year, 6, 3, 0, 0, 0.0));
                    window.setEpochPreferences(utc ? "UTC" : "TT", "1", "day");
                    (choice.iso ? window.menu()->isoDateAction() : window.menu()->julianDayDateAction())
                        ->setChecked(true);
                    (choice.sexagesimal ? window.menu()->sexagesimalAction() : window.menu()->decimalAction())
                        ->setChecked(true);
                    for (QTreeWidgetItem* leaf : leaves) {
                        const EphemerideTreeItemData item = itemOf(leaf);
                        const std::string where = std::string(place.place) + " " + std::to_string(year) +
                                                  (utc ? " UTC" : " TT") + (choice.iso ? " iso" : " jd") + " " +
                                                  item.tableName + " " + std::to_string(item.id);
                        const std::vector<Results> records = computeLeaf(window, leaf);
                        ASSERT_EQ(records.size(), 1u) << where;
                        const Results& record = records.front();
                        ASSERT_EQ(record.table.size(), 3u) << where;
                        ASSERT_EQ(record.name.size(), 8u) << where;
                        EXPECT_EQ(record.header.back(), "Magnitude") << where;
                        EXPECT_EQ(record.name.back(), "Magnitude-8") << where;
                        EXPECT_EQ(record.unit.back(), "Scalar") << where;

                        ShippedEngine shipped = shippedEngineOf(window, item.tableName);
                        ambrix::tablegenerator::AliasModelExpansion expansion(shipped.aliases);
                        const ambrix::AppliedModel models(
                            shipped.engine->getModels(expansion.expand(
                                {"TIME", "OrientationBody-Collection", "Aberration-LightTime-Newton",
                                 "SubObserverPoint-Center", "SubSolarPoint-Center", lawOf(item.id)})));
                        std::vector<ambrix::JulianDay<double, ambrix::TT>> dates;
                        for (int day = 1; day <= 3; ++day) {
                            char text[32];
                            std::snprintf(text, sizeof text, "%04d %02d %02d 00 00 00", year, 6, day);
                            dates.push_back(ambrix::toJulianDay(text, "GregorianDate", utc ? "UTC" : "TT", models));
                        }
                        const std::vector<double> expected = shipped.engine->getAppMagnitude(
                            dates, ambrix::Place(ambrix::NaifIdBody(item.id)), geocentre, models);
                        ASSERT_EQ(expected.size(), 3u) << where;
                        for (std::size_t k = 0; k < 3; ++k) {
                            char text[32];
                            std::snprintf(text, sizeof text, "%.2f", expected[k]);
                            EXPECT_EQ(record.table[k].at(record.name.back()), text) << where << " row " << k;
                            magnitudes.insert(text);
                            ++cells;
                        }
                    }
                }
    }
    EXPECT_EQ(cells, 2 * 2 * 2 * 2 * 9 * 3);
    // The cells follow the body and the year, not one constant.
    EXPECT_GT(magnitudes.size(), 2u * 9u);
}

} // namespace
