// The main window on the shipped configuration: fields and their getters, the
// epoch check, the status mark, and the compute road to the result window.
#include "appenvironment.h"
#include "guitestsupport.h"
#include "interface.h"
#include "logdlg.h"
#include "menu.h"
#include "resultdlg.h"
#include "startup.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the real main window over the shipped application directory and compares its fields, menu,
// log mark and result tables with fixed expectations. The fixture clears the settings, pins the
// directory, release year and clock, and stores the defaults; a test then adjusts settings or
// locale and only afterwards constructs its Interface, whose first field values come from them. A
// computation goes from the selected tree leaf through compute to a tab of the menu's result
// window. Settings, AppEnvironment and the default locale are shared by the whole process, so the
// destructor puts them back.
struct WindowFixture : ::testing::Test {
    QTemporaryDir dir;
    // Default-constructed before the constructor body runs, so it holds the default locale from
    // before English is set.
    QLocale previousLocale;
    WindowFixture()
    {
        guitest::clearSettings();
        AppEnvironment::setApplicationDir(QUELVAR_APP_DIR);
        AppEnvironment::setReleaseYear("2024");
        // The time of day shows up in the log stamps as 14:07:09, while the start button shows the
        // same day at 00:00:00.
        AppEnvironment::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        setDefaultSettings();
        // Written after the defaults so that they cannot replace it; the texts compared below are
        // the English ones.
        QSettings().setValue("Interface/Language", "en");
        QLocale::setDefault(QLocale("en"));
    }
    ~WindowFixture() override
    {
        QLocale::setDefault(previousLocale);
        // These values live outside the fixture; left in place they would carry over into
        // whichever test runs next.
        AppEnvironment::setApplicationDir(QString());
        AppEnvironment::setClock(nullptr);
        AppEnvironment::setReleaseYear(QString());
        guitest::clearSettings();
    }
    // A locations file of the user's own, selected in the settings.
    void useLocations(const std::string& content)
    {
        const QString path = dir.filePath("places.dat");
        guitest::writeFile(path, content);
        QSettings().setValue("Data/Place", path);
        // The path and this flag go together: the flag marks the path as the user's choice instead
        // of the default file.
        QSettings().setValue("Data/defaultLocationChanged", true);
    }
};

TEST_F(WindowFixture, FieldsFromSettingsAndTheLocationsFile)
{
    Interface window;
    EXPECT_EQ(window.windowTitle(), "Quelvar - Quelvar Almanac");
    EXPECT_EQ(window.epochGroupBox()->title(), "Epoch [1963 .. 2025]");
    EXPECT_EQ(window.startButton()->text(), "2024-03-05 00:00:00");
    EXPECT_EQ(window.stopButton()->text(), "2024-03-06 00:00:00");
    // The getters give decimal degrees: 2° 20' 14" is 2 + 20/60 + 14/3600 = 2.337222. The
    // tolerance matches the six decimals written here.
    EXPECT_NEAR(window.getLongitude(), 2.337222, 1e-6);
    EXPECT_NEAR(window.getLatitude(), 48.836389, 1e-6);
    // The getter gives kilometres, the text below metres: 67 m is 0.067.
    EXPECT_DOUBLE_EQ(window.getAltitude(), 0.067);
    EXPECT_EQ(window.getLongitudeText(), QString::fromUtf8("002° 20' 14\" E"));
    EXPECT_EQ(window.getLatitudeText(), QString::fromUtf8("48° 50' 11\" N"));
    EXPECT_EQ(window.getAltitudeText(), "67 m");
    EXPECT_TRUE(window.utcRadioButton()->isChecked());
    EXPECT_EQ(window.getStep(), std::make_pair(1.0, std::string("day")));
    EXPECT_FALSE(window.isHorizontalLayout());

    window.setCoordinate("Syowa Station");
    // A southern latitude comes out negative: 69° 0' 25" S is -(69 + 25/3600), about -69.006944.
    EXPECT_NEAR(window.getLatitude(), -(69 + 25 / 3600.0), 1e-9);
    // A name the locations file does not hold leaves the fields as they were, so the latitude is
    // still that of Syowa Station.
    window.setCoordinate("Not a place");
    EXPECT_NEAR(window.getLatitude(), -(69 + 25 / 3600.0), 1e-9);

    window.stepEdit()->setText("0,5");
    // The step is passed as text, and its comma reads as the decimal separator even under the
    // English locale: 0,5 gives 0.5.
    window.setEpochPreferences("TT", "0,5", "hour");
    EXPECT_TRUE(window.ttRadioButton()->isChecked());
    EXPECT_EQ(window.getStep(), std::make_pair(0.5, std::string("hour")));
    // No unit of the box matches week: the number 2 is still taken, and the unit comes back as an
    // empty string.
    window.setEpochPreferences("UTC", "2", "week");
    EXPECT_EQ(window.getStep(), std::make_pair(2.0, std::string()));
}

TEST_F(WindowFixture, OddPlacesAndFrenchAltitude)
{
    // The two names differ only in letter case and must stay two places. The second has an
    // altitude that is no number, which reads as 0.
    useLocations("[A]\nlongitude=0 30 0 W\nlatitude=10 20 30 N\naltitude=67.5\n\n[a]\nlongitude=1 0 0 E\n"
                 "latitude=1 0 0 N\naltitude=x\n");
    QSettings().setValue("Ephemerides/Place", "A");
    // Set before the window is built, so that the altitude taken from the file, 67.5, is shown
    // with the French comma.
    QLocale::setDefault(QLocale("fr"));
    Interface window;
    // The degrees are 0 here, so the sign can come only from the hemisphere: 0° 30' W is -(30/60)
    // = -0.5.
    EXPECT_DOUBLE_EQ(window.getLongitude(), -0.5);
    EXPECT_DOUBLE_EQ(window.getLatitude(), 10.0 + 20.0 / 60.0 + 30.0 / 3600.0);
    EXPECT_EQ(window.altitudeField()->text(), "67,5");
    EXPECT_DOUBLE_EQ(window.getAltitude(), 0.0675);
    window.setCoordinate("a");
    EXPECT_DOUBLE_EQ(window.getAltitude(), 0.0);
    // The menu lists both places, the stored one checked, then a separator
    // and the locations manager.
    const QList<QAction*> places = window.menu()->locationsMenu()->actions();
    ASSERT_EQ(places.size(), 4);
    EXPECT_TRUE(places[0]->isChecked());
    EXPECT_FALSE(places[1]->isChecked());
    EXPECT_TRUE(places[2]->isSeparator());
    EXPECT_EQ(places[3], window.menu()->locationManagerAction());
}

// Typed key by key under either interface language: a point and a comma both
// stand for the decimal separator; a blank, which would make a digit group
// read as another number, is refused.
TEST_F(WindowFixture, AltitudeAndStepTypedAsRealNumbers)
{
    // The shown text is what remains in the field after the keys: for 1 000 the blank is dropped
    // and the digits go in, giving 1000.
    const struct {
        const char* language;
        const char* typed;
        const char* shown;
        double value;
    } cases[] = {
        {"fr", "-35.5", "-35.5", -35.5}, {"fr", "-35,5", "-35,5", -35.5}, {"fr", "1 000", "1000", 1000.0},
        {"en", "-35.5", "-35.5", -35.5}, {"en", "-35,5", "-35,5", -35.5}, {"en", "1 000", "1000", 1000.0},
    };
    for (const auto& c : cases) {
        // Only the number locale changes between cases; the interface language in the settings
        // stays English. A new window per case creates its fields under that locale.
        QLocale::setDefault(QLocale(c.language));
        Interface window;
        EXPECT_EQ(guitest::typeInto(window.altitudeField(), c.typed), c.shown) << c.language << " " << c.typed;
        // The altitude getter divides by 1000, so -35.5 m gives -0.0355, while the step below
        // comes back as typed. A negative step is readable here; refusing it is left to the epoch
        // check.
        EXPECT_DOUBLE_EQ(window.getAltitude(), c.value / 1000.0) << c.language << " " << c.typed;
        EXPECT_EQ(guitest::typeInto(window.stepEdit(), c.typed), c.shown) << c.language << " " << c.typed;
        EXPECT_DOUBLE_EQ(window.getStep().first, c.value) << c.language << " " << c.typed;
        // Here the validator gets the whole text at once. Two separators make it Invalid, not
        // merely Intermediate, so that the number cannot be finished by further typing.
        for (QLineEdit* field : {window.altitudeField(), window.stepEdit()})
            EXPECT_EQ(guitest::validated(field, "2,451,545"), QValidator::Invalid) << c.language;
    }
}

TEST_F(WindowFixture, PlacesTheFileCannotGiveWholeAreSaidAndNotUsed)
{
    useLocations("[Ombrel%2C%20Station]\nlongitude=2 20 14 E\nlatitude=48 50 11 N\naltitude=67\n\n"
                 "[Calern\nlongitude=6 55 22 E\nlatitude=43 45 12 N\naltitude=1270\n\n"
                 "not a key\n\n"
                 "[Mauna Kea]\nlongitude=155 28\n");
    const QString path = QSettings().value("Data/Place").toString();
    Interface window;
    const QString log = window.menu()->logWindow()->textEdit()->toPlainText();
    const QString stamp = "2024-03-05T14:07:09: ";
    // The order counts: first the problems tied to a line, in file order, then those of a place.
    // Mauna Kea gets one entry for each of its two faults.
    EXPECT_EQ(log, stamp + "Locations file '" + path +
                       "', line 6: the group header [Calern is cut short; its place is not used.\n" + stamp +
                       "Locations file '" + path + "', line 11 cannot be read: not a key\n" + stamp +
                       "Locations file '" + path +
                       "': the place \"Mauna Kea\" is not used: its longitude \"155 28\" lacks a field.\n" +
                       stamp + "Locations file '" + path +
                       "': the place \"Mauna Kea\" is not used: it has no latitude.");

    // Neither offered in the menu nor taken by the main window: the fields keep
    // the place before, with its hemispheres.
    const QList<QAction*> entries = window.menu()->locationsMenu()->actions();
    // One usable place, the separator and the locations manager.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "Ombrel, Station");
    for (const char* place : {"Mauna Kea", "Calern"}) {
        window.setCoordinate(place);
        EXPECT_NEAR(window.getLongitude(), 2.337222, 1e-6) << place;
        EXPECT_NEAR(window.getLatitude(), 48.836389, 1e-6) << place;
        EXPECT_EQ(window.longitudeHemisphereBox()->currentData().toString(), "E") << place;
        EXPECT_EQ(window.latitudeHemisphereBox()->currentData().toString(), "N") << place;
    }
    // Said once, however often the unchanged file is read again.
    EXPECT_EQ(window.menu()->logWindow()->textEdit()->toPlainText(), log);
}

TEST_F(WindowFixture, NamesWrittenInUtf8ReadAsWritten)
{
    useLocations("[Z\xC3\xBCrich]\nlongitude=8 32 30 E\nlatitude=47 22 40 N\naltitude=408\n\n"
                 "[Caf\xC3\xA9 du Port, quai 2]\nlongitude=1 0 0 W\nlatitude=45 0 0 N\naltitude=2.5\n");
    QSettings().setValue("Ephemerides/Place", QString::fromUtf8("Zürich"));
    Interface window;
    EXPECT_NEAR(window.getLongitude(), 8 + 32 / 60.0 + 30 / 3600.0, 1e-9);
    EXPECT_NEAR(window.getLatitude(), 47 + 22 / 60.0 + 40 / 3600.0, 1e-9);
    QStringList entries;
    // The loop keeps the place entries only. They come in name order: Café du Port stands before
    // Zürich, although the file has Zürich first.
    for (QAction* action : window.menu()->locationsMenu()->actions())
        if (!action->isSeparator() && action != window.menu()->locationManagerAction())
            entries << action->text();
    EXPECT_EQ(entries, (QStringList{QString::fromUtf8("Café du Port, quai 2"), QString::fromUtf8("Zürich")}));
    window.setCoordinate(QString::fromUtf8("Café du Port, quai 2"));
    EXPECT_DOUBLE_EQ(window.getLongitude(), -1.0);
    EXPECT_DOUBLE_EQ(window.getAltitude(), 0.0025);
    EXPECT_TRUE(window.menu()->logWindow()->textEdit()->toPlainText().isEmpty());
}

TEST_F(WindowFixture, WithoutAStoredPlaceTheFirstStartPlaceIsTaken)
{
    // Not the first group of the file: the place that the first start stores.
    useLocations("[A]\nlongitude=0 30 0 W\nlatitude=10 0 0 N\naltitude=1\n\n"
                 "[Ombrel%2C%20Station]\nlongitude=2 20 14 E\nlatitude=48 50 11 N\naltitude=67\n");
    // The defaults may have stored a place; without the key the window has no name to look up.
    // Taking the first group instead would give -0.5 and 10 degrees.
    QSettings().remove("Ephemerides/Place");
    Interface window;
    EXPECT_NEAR(window.getLongitude(), 2.337222, 1e-6);
    EXPECT_NEAR(window.getLatitude(), 48.836389, 1e-6);
    EXPECT_EQ(window.getAltitudeText(), "67 m");
}

TEST_F(WindowFixture, LaterYearsAndHorizontalLayout)
{
    // Replaces the fixture's clock before the window is built; the fixture's destructor resets
    // this one as well.
    AppEnvironment::setClock([] { return QDateTime(QDate(2026, 2, 1), QTime(1, 0)); });
    QSettings().setValue("Interface/HorizontalLayout", true);
    // With no stored unit the box falls back to Day. The box shows a capitalised text, whereas
    // getStep returns the lower-case day.
    QSettings().remove("Ephemerides/StepUnit");
    Interface window;
    // The clock says 1 February 2026, yet the proposed dates are the last day of 2025 and the day
    // after it, in line with the 2025 that ends the epoch range in the title.
    EXPECT_EQ(window.startButton()->text(), "2025-12-31 00:00:00");
    EXPECT_EQ(window.stopButton()->text(), "2026-01-01 00:00:00");
    EXPECT_TRUE(window.isHorizontalLayout());
    EXPECT_EQ(window.stepUnitBox()->currentText(), "Day");
}

TEST_F(WindowFixture, EpochCheckAndStatusMark)
{
    Interface window;
    // Equal dates are enough to fail: the stop date must come strictly after the start date.
    window.setStopDate(window.getStartDate());
    // An empty step counts as not positive. Both faults are present at once, so the check must
    // collect the messages and not stop at the first.
    window.stepEdit()->clear();
    EXPECT_FALSE(window.isEpochDefined());
    EXPECT_EQ(window.getEpochMessages(),
              QStringList({"Please make sure that the stop date is after the start date.",
                           "Please make sure that the time step is strictly positive."}));
    guitest::MessageRecord record;
    // Arranged before compute, because a modal message box holds up the caller until it is
    // answered.
    guitest::answerNextMessageBox(record);
    window.compute();
    EXPECT_TRUE(record.shown);
    EXPECT_EQ(record.text, "<b>Epoch not well defined</b>");
    EXPECT_EQ(record.informative, "Please make sure that the stop date is after the start date.<br>Please make sure "
                                  "that the time step is strictly positive.<br>");

    // The mark is empty until something is logged, and opening the log window through the menu
    // clears it again.
    EXPECT_TRUE(window.logMark()->pixmap(Qt::ReturnByValue).isNull());
    window.menu()->logWindow()->add(LogDlg::InfoLevel, "x");
    EXPECT_FALSE(window.logMark()->pixmap(Qt::ReturnByValue).isNull());
    window.menu()->showLogs();
    EXPECT_TRUE(window.logMark()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(window.menu()->logWindow()->isVisible());
    window.menu()->logWindow()->hide();
}

TEST_F(WindowFixture, NothingSelected)
{
    Interface window;
    guitest::MessageRecord record;
    guitest::answerNextMessageBox(record);
    window.compute();
    EXPECT_EQ(record.text, "<b>No ephemeride selected</b>");
    // Leaving early must not keep a busy cursor on the application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Returns the first item, in tree order, whose data names the table, or null when there is none;
// callers assert on that before they use it.
QTreeWidgetItem* findLeaf(QTreeWidget* tree, const std::string& tableName)
{
    QTreeWidgetItemIterator it(tree);
    while (*it) {
        const QVariant data = (*it)->data(0, Qt::UserRole);
        // The type is compared first because QVariant gives a default-constructed value, not an
        // error, when it holds something else.
        if (data.userType() == qMetaTypeId<EphemerideTreeItemData>() &&
            data.value<EphemerideTreeItemData>().tableName == tableName)
            return *it;
        ++it;
    }
    return nullptr;
}

TEST_F(WindowFixture, CalendarTableThroughTheRoad)
{
    Interface window;
    // The time of day is dropped: the first row below is 2024-02-27 00:00:00, not 13:45:10.
    window.setStartDate(GregorianDateTT(2024, 2, 27, 13, 45, 10.0));
    window.setStopDate(GregorianDateTT(2024, 3, 2, 0, 0, 0.0));
    QTreeWidgetItem* leaf = findLeaf(window.ephemerideTree(), "calendar_integers");
    ASSERT_NE(leaf, nullptr);
    leaf->setSelected(true);
    window.compute();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ResultDlg* results = window.menu()->resultWindow();
    ASSERT_EQ(results->tabs()->count(), 1);
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(window.menu()->resultsAction()->isChecked());
    auto* page = qobject_cast<ResultPage*>(results->tabs()->widget(0));
    // Both end dates have a row, and the leap day is counted: 29 February is day 31 + 29 = 60.
    // Tuesday 27 February has weekday 1, so Monday is 0.
    EXPECT_EQ(page->getContent(TableContent::CsvFormat).toStdString(),
              "\"Date\",\"Day of week \",\"Day of year \",\n"
              "\"2024-02-27 00:00:00\",\"1\",\"58\",\n"
              "\"2024-02-28 00:00:00\",\"2\",\"59\",\n"
              "\"2024-02-29 00:00:00\",\"3\",\"60\",\n"
              "\"2024-03-01 00:00:00\",\"4\",\"61\",\n"
              "\"2024-03-02 00:00:00\",\"5\",\"62\",\n");
    EXPECT_EQ(window.engineCount(), 1u);

    // Julian-day dates in TT, a step of 2.7 days counting 2 whole days.
    window.menu()->julianDayDateAction()->setChecked(true);
    window.ttRadioButton()->setChecked(true);
    // With 2 days counted, the rows are 27 February, 29 February and 2 March, that is 2460367.5,
    // 2460369.5 and 2460371.5.
    window.stepEdit()->setText("2.7");
    window.compute();
    // A second computation adds a tab and keeps the first, hence index 1 below. The engine count
    // stays at 1, so the engine is reused.
    ASSERT_EQ(results->tabs()->count(), 2);
    page = qobject_cast<ResultPage*>(results->tabs()->widget(1));
    EXPECT_EQ(page->getContent(TableContent::CsvFormat).toStdString(),
              "\"Date\",\"Day of week \",\"Day of year \",\n"
              "\"2460367.500000\",\"1\",\"58\",\n"
              "\"2460369.500000\",\"3\",\"60\",\n"
              "\"2460371.500000\",\"5\",\"62\",\n");
    EXPECT_EQ(page->getDetails()[3].second, "TT");
    EXPECT_EQ(window.engineCount(), 1u);
    results->closeTabs();
    results->hide();
}

} // namespace
