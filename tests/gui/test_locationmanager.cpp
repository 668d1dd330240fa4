// The locations file and its manager: reading odd values, adding, replacing
// and removing places, the bounds and name checks, the bytes of a saved file,
// the default file kept, a failed write, and the unsaved-changes question with
// the dialog kept open when the save it asked for did not happen.
#include "application.h"
#include "appdirfixture.h"
#include "appenvironment.h"
#include "guitestsupport.h"
#include "locationfile.h"
#include "locationmanagerdlg.h"
#include "logdlg.h"
#include "menu.h"
#include "quelvardatapath.h"
#include "resultdlg.h"
#include "startup.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <unistd.h>

namespace {

// Works the locations manager dialog as a user would and checks four things against each other:
// its list, its table, the bytes of the file and the settings that name that file. Most tests
// choose a file through the settings, build the dialog, fill its fields and click its buttons.
// Message boxes and file dialogs are modal, so a ModalScript with the answers has to exist before
// the click or exec that opens them. Its record of messages, file dialogs and unexpected windows
// is then compared with what should have appeared.
const char* const boundsMessage = "<b>Longitude should be less or equal than 180°00'00\"W/E and latitude should be less "
                                  "or equal than 90°00'00\"N/S</b>";

// The base class has set up its directories by the time this constructor body stores the default
// settings. Those lead to the default locations file with two places, Mauna Kea and Ombrel,
// Station.
struct LocationFixture : guitest::AppDirFixture {
    LocationFixture() { setDefaultSettings(); }
    // A locations file of the user's own, in use.
    QString useOwnFile(const std::string& content, const QString& name = "mine.dat")
    {
        const QString path = dir.filePath(name);
        guitest::writeFile(path, content);
        // The dialog finds its file through these two keys, so they must be stored before it is
        // constructed. The flag tells a file of the user's own, which a save may overwrite, from
        // the default one, for which a save asks for another name.
        QSettings().setValue("Data/Place", path);
        QSettings().setValue("Data/defaultLocationChanged", true);
        return path;
    }
};

// One filling of the dialog's set-up fields. The hemispheres are the stored letters, not the
// displayed ones, and the altitude is text so that a test can enter a comma, a point or nothing.
struct Fields {
    const char* name;
    int lon[3];
    const char* lonHemisphere;
    int lat[3];
    const char* latHemisphere;
    const char* altitude;
};

// Overwrites every set-up field but does not press Add, so a test can look at the dialog or
// prepare a script in between.
void fill(LocationManagerDlg& dialog, const Fields& f)
{
    dialog.nameField()->setText(QString::fromUtf8(f.name));
    // Index 0 is the degrees, 1 the minutes and 2 the seconds.
    for (int k = 0; k < 3; ++k) {
        dialog.longitudeSpinBox(k)->setValue(f.lon[k]);
        dialog.latitudeSpinBox(k)->setValue(f.lat[k]);
    }
    // The entry is found by its data because the shown letter depends on the language: in French
    // the entry with data W reads O.
    dialog.longitudeHemisphereBox()->setCurrentIndex(dialog.longitudeHemisphereBox()->findData(f.lonHemisphere));
    dialog.latitudeHemisphereBox()->setCurrentIndex(dialog.latitudeHemisphereBox()->findData(f.latHemisphere));
    dialog.altitudeField()->setText(QString::fromUtf8(f.altitude));
}

// The place most tests add: Calern, entered and added to the list.
void addCalern(LocationManagerDlg& dialog)
{
    fill(dialog, {"Calern", {6, 55, 22}, "E", {43, 45, 12}, "N", "1270"});
    // The click runs the whole addition before it returns. The default places do not include
    // Calern, so no replace question comes up.
    dialog.addButton()->click();
}

QStringList column(const QTableWidget* table, int c)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, c)->text();
    return texts;
}

// The comparison is exact, letter case included, since names that differ only in case are
// different places. Gives -1 when no row has the name.
int rowOf(const QTableWidget* table, const QString& name)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 0)->text() == name)
            return row;
    return -1;
}

// The pointer leads into the list that locations gives, so it holds only while that list is
// unchanged; the tests call find again after an addition, replacement or removal. Null means the
// place is absent.
const Location* find(const LocationManagerDlg& dialog, const QString& name)
{
    for (const Location& place : dialog.locations())
        if (place.name == name)
            return &place;
    return nullptr;
}

TEST_F(LocationFixture, LoadsTheFileIntoListAndTable)
{
    LocationManagerDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QuelvarDataPath::getLocationPath() + " - Location Manager");
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Nothing is modified, typed or selected yet, so none of the three buttons has anything to act
    // on.
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    EXPECT_FALSE(dialog.addButton()->isEnabled());
    EXPECT_FALSE(dialog.removeButton()->isEnabled());
    EXPECT_EQ(dialog.altitudeField()->text(), "0");
    ASSERT_EQ(dialog.locations().size(), 2);

    QTableWidget* table = dialog.table();
    EXPECT_EQ(column(table, 0), (QStringList{"Mauna Kea", "Ombrel, Station"}));
    const int row = rowOf(table, "Ombrel, Station");
    EXPECT_EQ(table->item(row, 1)->text(), "2° 20' 14\" E");
    EXPECT_EQ(table->item(row, 2)->text(), "48° 50' 11\" N");
    EXPECT_EQ(table->item(row, 3)->text(), "67 m");
    // Each cell of the row carries the same tooltip, and the flags leave out editing: a place is
    // changed through the set-up fields only.
    for (int c = 0; c < 4; ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        EXPECT_EQ(item->toolTip(), "Ombrel, Station<br>Longitude: 2° 20' 14\" E<br>Latitude: 48° 50' 11\" N"
                                   "<br>Altitude: 67 m");
        EXPECT_EQ(item->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        EXPECT_EQ(item->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    }
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Name");
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), "Altitude");
    EXPECT_FALSE(table->verticalHeader()->isVisible());

    // A click fills the set-up fields and enables Add and Remove.
    table->setCurrentCell(rowOf(table, "Mauna Kea"), 1);
    // Called directly in place of a mouse click. The current cell lies in the longitude column,
    // which shows that the place is found from a cell other than its name.
    dialog.setLocationSetupFields(table->currentItem());
    EXPECT_EQ(dialog.nameField()->text(), "Mauna Kea");
    EXPECT_EQ(dialog.longitudeSpinBox(0)->value(), 155);
    EXPECT_EQ(dialog.longitudeSpinBox(2)->value(), 34);
    EXPECT_EQ(dialog.longitudeHemisphereBox()->currentData().toString(), "W");
    EXPECT_EQ(dialog.latitudeSpinBox(1)->value(), 49);
    EXPECT_EQ(dialog.latitudeHemisphereBox()->currentData().toString(), "N");
    EXPECT_EQ(dialog.altitudeField()->text(), "4205");
    EXPECT_TRUE(dialog.addButton()->isEnabled());
    EXPECT_TRUE(dialog.removeButton()->isEnabled());
}

TEST_F(LocationFixture, OddValuesReadWithoutFailing)
{
    // Short lacks the seconds and the hemispheres, which read as 0 and empty. In Spaced the double
    // blank splits the longitude into 1, nothing, 2, 3 and E, so the minutes are 0, the seconds 2
    // and the hemisphere 3; the fifth field is not kept. Its seconds 6.5 are no whole number and
    // read as 0, as does the altitude high. The manager lists such places even though computations
    // may not use them.
    useOwnFile("[Short]\nlongitude=10 5\nlatitude=7\n\n"
               "[Spaced]\nlongitude=1  2 3 E\nlatitude=4 5 6.5 S\naltitude=high\n\n"
               "[Bare]\nnote=no place keys\n\n"
               "[Fine]\nlongitude=1 2 3 E\nlatitude=4 5 6 N\naltitude=1234.5678\n");
    const struct {
        const char* name;
        Location expected;
        const char* lonText;
        const char* altitudeText;
    } cases[] = {
        {"Short", {"Short", 10, 5, 0, "", 7, 0, 0, "", 0.0}, "10° 5' 0\" ", "0 m"},
        // Fields are one space apart: the empty field reads 0 and the rest shifts.
        {"Spaced", {"Spaced", 1, 0, 2, "3", 4, 5, 0, "S", 0.0}, "1° 0' 2\" 3", "0 m"},
        {"Bare", {"Bare", 0, 0, 0, "", 0, 0, 0, "", 0.0}, "0° 0' 0\" ", "0 m"},
        {"Fine", {"Fine", 1, 2, 3, "E", 4, 5, 6, "N", 1234.5678}, "1° 2' 3\" E", "1234.57 m"},
    };
    LocationManagerDlg dialog;
    ASSERT_EQ(dialog.locations().size(), 4);
    for (const auto& c : cases) {
        const Location* place = find(dialog, c.name);
        ASSERT_NE(place, nullptr) << c.name;
        const Location& e = c.expected;
        // Tying the four fields compares a coordinate in one step, with one failure message for
        // the place.
        EXPECT_EQ(std::tie(place->lonDegrees, place->lonMinutes, place->lonSeconds, place->lonHemisphere),
                  std::tie(e.lonDegrees, e.lonMinutes, e.lonSeconds, e.lonHemisphere))
            << c.name;
        EXPECT_EQ(std::tie(place->latDegrees, place->latMinutes, place->latSeconds, place->latHemisphere),
                  std::tie(e.latDegrees, e.latMinutes, e.latSeconds, e.latHemisphere))
            << c.name;
        EXPECT_EQ(place->altitude, e.altitude) << c.name;
        const int row = rowOf(dialog.table(), c.name);
        EXPECT_EQ(dialog.table()->item(row, 1)->text(), QString::fromUtf8(c.lonText)) << c.name;
        EXPECT_EQ(dialog.table()->item(row, 3)->text(), c.altitudeText) << c.name;
    }

    // The field shows six significant digits in the locale's notation; the
    // list keeps the full value.
    QLocale::setDefault(QLocale("fr"));
    // The locale changed after the dialog was built, so the French comma shows that the field is
    // written in the locale in force when it is filled.
    dialog.table()->setCurrentCell(rowOf(dialog.table(), "Fine"), 0);
    dialog.setLocationSetupFields();
    EXPECT_EQ(dialog.altitudeField()->text(), "1234,57");
    // Filling the field must not round the place itself: the list still has 1234.5678 where the
    // field shows 1234,57.
    EXPECT_EQ(find(dialog, "Fine")->altitude, 1234.5678);
    // No hemisphere stored: no entry selected.
    dialog.table()->setCurrentCell(rowOf(dialog.table(), "Short"), 0);
    dialog.setLocationSetupFields();
    EXPECT_EQ(dialog.longitudeHemisphereBox()->currentIndex(), -1);
}

TEST_F(LocationFixture, MissingFileLoadsEmpty)
{
    useOwnFile("");
    // Points the settings at a file that was never written, in place of the empty one just made.
    // The flag set by useOwnFile stays.
    QSettings().setValue("Data/Place", dir.filePath("absent.dat"));
    LocationManagerDlg dialog;
    EXPECT_TRUE(dialog.locations().isEmpty());
    EXPECT_EQ(dialog.table()->rowCount(), 0);
}

TEST_F(LocationFixture, AddReplaceAndRemove)
{
    LocationManagerDlg dialog;
    // Counts the signal over the whole test. Additions, replacements and removals must leave it at
    // 0, since the file has not changed yet.
    QSignalSpy changes(&dialog, &LocationManagerDlg::contentChanged);

    // Added: trimmed name, both decimal separators, E and N stored.
    fill(dialog, {"  Pic du Midi  ", {0, 8, 32}, "E", {42, 56, 11}, "N", "2877,5"});
    EXPECT_TRUE(dialog.addButton()->isEnabled());
    dialog.addButton()->click();
    ASSERT_EQ(dialog.locations().size(), 3);
    const Location& added = dialog.locations().last();
    EXPECT_EQ(added.name, "Pic du Midi");
    EXPECT_EQ(added.lonHemisphere, "E");
    EXPECT_EQ(added.latHemisphere, "N");
    EXPECT_EQ(added.altitude, 2877.5);
    EXPECT_EQ(column(dialog.table(), 0), (QStringList{"Mauna Kea", "Ombrel, Station", "Pic du Midi"}));
    // The new place becomes the current row, wherever in the table it landed.
    EXPECT_EQ(dialog.table()->currentRow(), rowOf(dialog.table(), "Pic du Midi"));
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    EXPECT_TRUE(dialog.isModified());

    // The same name once trimmed: the replace question. No changes nothing.
    fill(dialog, {" Pic du Midi", {0, 8, 33}, "W", {42, 56, 12}, "S", "2877.5"});
    {
        // Each script sits in a block of its own, so that it is gone before the next one takes
        // over the answers.
        guitest::ModalScript script;
        script.answer(QMessageBox::No);
        dialog.addButton()->click();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0], "<b>Location already exists</b>");
        EXPECT_EQ(script.informatives[0], "The location \"Pic du Midi\" already exists. Do you want to replace it?");
    }
    EXPECT_EQ(dialog.locations().size(), 3);
    // The refused entry had 33 seconds and the hemisphere W. List and table must both still show
    // 32 and E.
    EXPECT_EQ(find(dialog, "Pic du Midi")->lonSeconds, 32);
    EXPECT_EQ(dialog.table()->item(rowOf(dialog.table(), "Pic du Midi"), 1)->text(), "0° 8' 32\" E");

    // Yes replaces the place and its row; a point reads as the comma did.
    {
        guitest::ModalScript script;
        script.answer(QMessageBox::Yes);
        // The fields are not filled again: they kept the entry after the No, so the same click now
        // goes through with the Yes.
        dialog.addButton()->click();
        EXPECT_EQ(script.messages.size(), 1u);
    }
    // A replacement does not add: the count stays at 3, in the list and in the table.
    ASSERT_EQ(dialog.locations().size(), 3);
    const Location* replaced = find(dialog, "Pic du Midi");
    EXPECT_EQ(replaced->lonSeconds, 33);
    EXPECT_EQ(replaced->lonHemisphere, "W");
    EXPECT_EQ(replaced->latHemisphere, "S");
    EXPECT_EQ(replaced->altitude, 2877.5);
    EXPECT_EQ(dialog.table()->rowCount(), 3);
    EXPECT_EQ(dialog.table()->item(rowOf(dialog.table(), "Pic du Midi"), 2)->text(), "42° 56' 12\" S");

    // Names differ in letter case: two places. An empty altitude gives 0.
    fill(dialog, {"pic du midi", {1, 0, 0}, "E", {1, 0, 0}, "N", ""});
    {
        guitest::ModalScript script;
        // No answer is scripted. A replace question here would be counted as unexpected, so this
        // also proves that the name check respects letter case.
        dialog.addButton()->click();
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(script.unexpected, 0);
    }
    ASSERT_EQ(dialog.locations().size(), 4);
    EXPECT_EQ(find(dialog, "pic du midi")->altitude, 0.0);

    // Removing: the fields then show the row that became current.
    dialog.table()->setCurrentCell(rowOf(dialog.table(), "Ombrel, Station"), 0);
    // Selecting a cell from code is not the click that enables this button, and
    // QAbstractButton::click does nothing on a disabled button.
    dialog.removeButton()->setEnabled(true);
    dialog.removeButton()->click();
    EXPECT_EQ(find(dialog, "Ombrel, Station"), nullptr);
    EXPECT_EQ(dialog.table()->rowCount(), 3);
    ASSERT_GE(dialog.table()->currentRow(), 0);
    // The fields must follow the new current row; otherwise they would still show the place just
    // removed.
    EXPECT_EQ(dialog.nameField()->text(), dialog.table()->item(dialog.table()->currentRow(), 0)->text());
    // Each pass selects the first row anew and removes it. The button has to stay enabled while
    // rows remain and go off with the last one.
    while (dialog.table()->rowCount() > 0) {
        dialog.table()->setCurrentCell(0, 0);
        dialog.removeButton()->click();
    }
    EXPECT_TRUE(dialog.locations().isEmpty());
    EXPECT_FALSE(dialog.removeButton()->isEnabled());
    // An emptied list is a change like any other and can be saved.
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    EXPECT_EQ(changes.count(), 0) << "emitted by a save only";
}

TEST_F(LocationFixture, BoundsOfLongitudeAndLatitude)
{
    // The limit applies to the whole angle, not to the degrees alone: 180° 0' 0" is 648000 seconds
    // and just allowed, while 180° 0' 1" is 648001 and refused. The same holds at 90° for
    // latitudes, and the hemisphere makes no difference.
    const struct {
        int lon[3];
        const char* lonHemisphere;
        int lat[3];
        const char* latHemisphere;
        bool accepted;
    } cases[] = {
        {{180, 0, 0}, "W", {0, 0, 0}, "N", true},   {{180, 0, 1}, "W", {0, 0, 0}, "N", false},
        {{180, 1, 0}, "E", {0, 0, 0}, "N", false},  {{179, 59, 59}, "E", {89, 59, 59}, "S", true},
        {{0, 0, 0}, "E", {90, 0, 0}, "S", true},    {{0, 0, 0}, "E", {90, 0, 1}, "S", false},
        {{0, 0, 0}, "E", {90, 1, 0}, "N", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new dialog for each case, so that its modified state tells only whether this one place
        // was accepted.
        LocationManagerDlg dialog;
        const QString name = QString("Edge %1").arg(++n);
        fill(dialog, {"", {c.lon[0], c.lon[1], c.lon[2]}, c.lonHemisphere, {c.lat[0], c.lat[1], c.lat[2]},
                      c.latHemisphere, "0"});
        // Fields holds plain character pointers, so the generated name is set on its own after the
        // other fields.
        dialog.nameField()->setText(name);
        guitest::ModalScript script;
        // Scripted for each case, but used only by the refused ones; an accepted place must leave
        // the messages empty.
        script.answer(QMessageBox::Ok);
        dialog.addButton()->click();
        EXPECT_EQ(find(dialog, name) != nullptr, c.accepted) << name.toStdString();
        EXPECT_EQ(dialog.isModified(), c.accepted) << name.toStdString();
        if (c.accepted) {
            EXPECT_TRUE(script.messages.empty()) << name.toStdString();
        } else {
            ASSERT_EQ(script.messages.size(), 1u) << name.toStdString();
            EXPECT_EQ(script.messages[0], QString::fromUtf8(boundsMessage));
        }
    }
}

TEST_F(LocationFixture, NamesThatCannotBeGroupsAreRefused)
{
    // Names are trimmed before the check, so blanks alone count as empty. In a QSettings key a
    // slash separates groups: North/South would come back as a group North and not as one place.
    for (const char* name : {"", "   ", "North/South", "Back\\slash"}) {
        LocationManagerDlg dialog;
        // Typed, then the name to try (an empty field enables Add only once edited).
        dialog.nameField()->setText("x");
        fill(dialog, {name, {1, 0, 0}, "E", {1, 0, 0}, "N", "0"});
        guitest::ModalScript script;
        script.answer(QMessageBox::Ok);
        dialog.addButton()->click();
        // The two default places remain, and nothing was added.
        EXPECT_EQ(dialog.locations().size(), 2) << name;
        EXPECT_FALSE(dialog.isModified()) << name;
        ASSERT_EQ(script.messages.size(), 1u) << name;
        EXPECT_EQ(script.messages[0], "<b>Invalid location name</b>");
    }
}

TEST_F(LocationFixture, SaveWritesTheIniFile)
{
    const QString path = useOwnFile("[Old]\nlongitude=1 1 1 E\nlatitude=1 1 1 N\naltitude=1\n");
    LocationManagerDlg dialog;
    QSignalSpy changes(&dialog, &LocationManagerDlg::contentChanged);
    dialog.table()->setCurrentCell(0, 0);
    dialog.removeButton()->setEnabled(true);
    dialog.removeButton()->click();
    fill(dialog, {"Ombrel, Station", {2, 20, 14}, "E", {48, 50, 11}, "N", "67"});
    dialog.addButton()->click();
    fill(dialog, {"Zénith", {0, 0, 0}, "W", {0, 0, 0}, "S", "0.1"});
    dialog.addButton()->click();
    {
        // The file in use is the user's own: written without asking.
        guitest::ModalScript script;
        dialog.saveButton()->click();
        EXPECT_EQ(script.unexpected, 0);
    }
    // The exact bytes matter. Old is gone, so a save replaces the content and does not merge into
    // it. Groups and keys come in sorted order, the comma and blank are escaped as %2C and %20,
    // and é as %E9. Coordinates are written as the blank-separated fields that the reader splits
    // again.
    EXPECT_EQ(guitest::readFile(path), "[Ombrel%2C%20Station]\n"
                                       "altitude=67\n"
                                       "latitude=48 50 11 N\n"
                                       "longitude=2 20 14 E\n"
                                       "\n"
                                       "[Z%E9nith]\n"
                                       "altitude=0.1\n"
                                       "latitude=0 0 0 S\n"
                                       "longitude=0 0 0 W\n");
    // One save gives one signal; the removal and the two additions before it gave none.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(dialog.isModified());
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    // The settings still name the same file, since it was the user's own from the start.
    EXPECT_EQ(QSettings().value("Data/Place").toString(), path);
    EXPECT_TRUE(QSettings().value("Data/defaultLocationChanged").toBool());

    // Read back by a new dialog: the same places.
    LocationManagerDlg again;
    ASSERT_EQ(again.locations().size(), 2);
    EXPECT_NE(find(again, "Zénith"), nullptr);
    EXPECT_EQ(find(again, "Zénith")->altitude, 0.1);
    EXPECT_EQ(find(again, "Ombrel, Station")->getLongitudeString(), "2° 20' 14\" E");
}

// The places of a saved file as a new run reads them: from a copy, which the
// settings reader of this run has never seen.
QStringList namesOnRestart(const QString& path, const QString& directory)
{
    // Counts on across calls because QFile::copy does not overwrite: a copy name used twice in one
    // directory would leave the older content to be read.
    static int copies = 0;
    const QString copy = directory + QString("/restart%1.dat").arg(++copies);
    QFile::copy(path, copy);
    QStringList names;
    for (const Location& place : LocationFile::read(copy).usablePlaces())
        names << place.name;
    // Sorted so that callers can list the expected names without depending on the order in the
    // file.
    names.sort();
    return names;
}

TEST_F(LocationFixture, NamesWrittenInUtf8KeptBySave)
{
    const QString path = useOwnFile("[Z\xC3\xBCrich]\nlongitude=8 32 30 E\nlatitude=47 22 40 N\naltitude=408\n\n"
                                    "[Caf\xC3\xA9 du Port, quai 2]\nlongitude=1 0 0 W\nlatitude=45 0 0 N\n"
                                    "altitude=2\n");
    const QStringList written = {QString::fromUtf8("Café du Port, quai 2"), QString::fromUtf8("Zürich")};
    LocationManagerDlg dialog;
    EXPECT_EQ(column(dialog.table(), 0), written);
    // The first character lies beyond the 16-bit range. QString holds it as the two units D83D and
    // DD2D, which the file below shows as two escapes.
    fill(dialog, {"\xF0\x9F\x94\xAD Dome", {1, 0, 0}, "E", {1, 0, 0}, "N", "0"});
    dialog.addButton()->click();
    {
        guitest::ModalScript script;
        dialog.saveButton()->click();
        EXPECT_EQ(script.unexpected, 0);
    }
    // Written as every name is: characters beyond ASCII escaped.
    const std::string bytes = guitest::readFile(path);
    // Searched in the raw bytes, because reading through QSettings would decode the escapes and
    // hide how the name was written. The ü read from the two bytes C3 BC is now the single code
    // FC.
    EXPECT_NE(bytes.find("[Z%FCrich]\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("[Caf%E9%20du%20Port%2C%20quai%202]\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("[%UD83D%UDD2D%20Dome]\n"), std::string::npos) << bytes;
    EXPECT_EQ(namesOnRestart(path, dir.path()),
              (QStringList{QString::fromUtf8("Café du Port, quai 2"), QString::fromUtf8("Zürich"),
                           QString::fromUtf8("\xF0\x9F\x94\xAD Dome")}));
    // A second reading within the same run must agree with the one from the copy.
    LocationManagerDlg again;
    EXPECT_EQ(again.locations().size(), 3);
    EXPECT_NE(find(again, QString::fromUtf8("Zürich")), nullptr);
}

TEST_F(LocationFixture, GeneralInAnotherLetterCaseIsRefused)
{
    const QString path = useOwnFile(guitest::defaultPlaces);
    LocationManagerDlg dialog;
    // This spelling is accepted. In an INI file the section General holds the keys of no group, so
    // QSettings writes a group of that name as %General, which keeps the place apart from them.
    fill(dialog, {"General", {1, 0, 0}, "E", {1, 0, 0}, "N", "1"});
    {
        guitest::ModalScript script;
        dialog.addButton()->click();
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(script.unexpected, 0);
    }
    // The file's writer folds every letter case of this one name into one group.
    for (const char* name : {"general", "GENERAL"}) {
        // The values differ from those of the place already added, and the message is the
        // invalid-name one, not the replace question: the spelling is refused before it can
        // collide.
        fill(dialog, {name, {2, 0, 0}, "W", {2, 0, 0}, "S", "2"});
        guitest::ModalScript script;
        script.answer(QMessageBox::Ok);
        dialog.addButton()->click();
        ASSERT_EQ(script.messages.size(), 1u) << name;
        EXPECT_EQ(script.messages[0], "<b>Invalid location name</b>") << name;
        EXPECT_EQ(script.informatives[0],
                  QString("The locations file keeps the name \"%1\" only as \"General\".").arg(name))
            << name;
    }
    // The two default places and General; neither refused spelling got in.
    EXPECT_EQ(dialog.locations().size(), 3);
    {
        guitest::ModalScript script;
        dialog.saveButton()->click();
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_EQ(namesOnRestart(path, dir.path()), (QStringList{"General", "Mauna Kea", "Ombrel, Station"}));
}

TEST_F(LocationFixture, OpensWideEnoughForItsColumns)
{
    const std::string shipped = guitest::readFile(QString(QUELVAR_APP_DIR) + "/data/Quelvar-coor-regions.dat");
    // The helper returns this marker for a file it cannot read. Without the check, the widths
    // would be measured on an almost empty table.
    ASSERT_NE(shipped, "<missing>");
    std::string longName;
    while (longName.size() < 300)
        longName += "Station ";
    // The loop stops at 304 characters, 38 times 8. Cut to 300, the name ends in Stat and not in a
    // blank.
    longName.resize(300);
    const struct {
        const char* what;
        std::string content;
        // With the long name this is 1: the name column cannot show 300 characters inside the
        // allowed width, but the three columns after it must still fit.
        int firstWhole; // the columns from this one on show whole
    } cases[] = {
        {"shipped places", shipped, 0},
        {"a 300-character name",
         shipped + "\n[" + longName + "]\nlongitude=1 2 3 E\nlatitude=4 5 6 N\naltitude=7\n", 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        useOwnFile(c.content, QString("places%1.dat").arg(++n));
        LocationManagerDlg dialog;
        dialog.show();
        // Lets the pending show and layout events run, so that the sizes measured below are the
        // final ones.
        QCoreApplication::processEvents();
        // The frame counts too, so the limit covers the whole window on a screen 1280 pixels wide.
        EXPECT_LE(dialog.frameGeometry().width(), 1280) << c.what;
        const QHeaderView* header = dialog.table()->horizontalHeader();
        // Seen through the base class because sizeHintForColumn is public there but protected in
        // QTableView.
        const QAbstractItemView* view = dialog.table();
        for (int column = c.firstWhole; column < 4; ++column) {
            // A column is whole when it has room for its header and, in the next check, for its
            // widest cell.
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << c.what << ", column " << column;
            EXPECT_GE(header->sectionSize(column), view->sizeHintForColumn(column)) << c.what << ", column " << column;
        }
        // Even when it is cut, the name column keeps at least 100 pixels.
        EXPECT_GE(header->sectionSize(0), 100) << c.what;
    }
}

TEST_F(LocationFixture, DefaultFileIsNeverOverwrittenWithoutAName)
{
    const QString defaultFile = QuelvarDataPath::getLocationPath();
    LocationManagerDlg dialog;
    addCalern(dialog);

    // Cancelled: nothing written, still modified.
    {
        guitest::ModalScript script;
        // An empty path is what a cancelled file dialog returns.
        script.chooseFile(QString());
        dialog.saveButton()->click();
        ASSERT_EQ(script.fileDialogs.size(), 1u);
        EXPECT_EQ(script.fileDialogs[0], "Save the location file as");
    }
    // Compared byte for byte: the default file must not even be rewritten with the same places.
    EXPECT_EQ(guitest::readFile(defaultFile), guitest::defaultPlaces);
    EXPECT_TRUE(dialog.isModified());
    EXPECT_EQ(QSettings().value("Data/Place").toString(), defaultFile);

    // Named: written there, which becomes the file in use.
    const QString mine = dir.filePath("mine.dat");
    {
        guitest::ModalScript script;
        script.chooseFile(mine);
        dialog.saveButton()->click();
        EXPECT_EQ(script.fileDialogs.size(), 1u);
    }
    EXPECT_EQ(guitest::readFile(defaultFile), guitest::defaultPlaces);
    // The two default places and Calern. The new file gets the full list, not just the addition.
    EXPECT_EQ(QSettings(mine, QSettings::IniFormat).childGroups().size(), 3);
    // The dialog's path, its title and the settings must change together; if one lagged behind,
    // the next save or the next dialog would work on another file.
    EXPECT_EQ(dialog.editedPath(), mine);
    EXPECT_EQ(dialog.windowTitle(), mine + " - Location Manager");
    EXPECT_EQ(QSettings().value("Data/Place").toString(), mine);

    // The next save writes that file again without asking.
    dialog.table()->setCurrentCell(0, 0);
    dialog.removeButton()->setEnabled(true);
    dialog.removeButton()->click();
    {
        guitest::ModalScript script;
        dialog.saveButton()->click();
        EXPECT_TRUE(script.fileDialogs.empty());
        EXPECT_EQ(script.unexpected, 0);
    }
    // Three places less the one removed, which proves that the second save reached the file.
    EXPECT_EQ(QSettings(mine, QSettings::IniFormat).childGroups().size(), 2);
}

// A path the settings writer cannot write: a read-only directory, or, where
// that is still writable (the tests may run as root), a directory whose
// place is taken by a regular file.
struct UnwritablePath {
    QString directory;
    QString path;
    bool readOnlyDirectory = false;
    explicit UnwritablePath(const QString& base)
    {
        directory = base + "/locked";
        QDir().mkpath(directory);
        path = directory + "/places.dat";
        // Written before the directory is locked, since afterwards no file could be created in it.
        guitest::writeFile(path, guitest::defaultPlaces);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
        // Locking the file alone is not enough: a writer that makes a new file and renames it over
        // the old one needs write permission on the directory, not on the file.
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        // Asks the system what this process may do instead of looking at the permission bits,
        // because root may write in spite of them.
        readOnlyDirectory = ::access(directory.toLocal8Bit().constData(), W_OK) != 0;
        if (!readOnlyDirectory) {
            guitest::writeFile(base + "/plain", "a file, not a directory");
            // No file can be created or read under a path whose parent is a regular file, and this
            // holds for root too.
            path = base + "/plain/places.dat";
        }
    }
    ~UnwritablePath()
    {
        // Write permission comes back so that the temporary directory around it can be removed.
        // For this the object must be destroyed before that directory, as it is when it is
        // declared after it.
        QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(directory + "/places.dat", QFile::ReadOwner | QFile::WriteOwner);
    }
};

TEST_F(LocationFixture, FailedWriteAsksForANameAgain)
{
    const UnwritablePath locked(dir.path());
    QSettings().setValue("Data/Place", locked.path);
    QSettings().setValue("Data/defaultLocationChanged", true);
    LocationManagerDlg dialog;
    addCalern(dialog);
    {
        guitest::ModalScript script;
        script.answer(QMessageBox::Ok);
        dialog.saveButton()->click();
        // The first attempt goes straight to the user's own file. Only the failure makes the next
        // save ask for a name.
        EXPECT_TRUE(script.fileDialogs.empty());
        ASSERT_EQ(script.messages.size(), 1u) << (locked.readOnlyDirectory ? "read-only" : "under a file");
        EXPECT_EQ(script.messages[0], "<b>Can't write the file : '" + locked.path + "'</b>");
    }
    // A failed save leaves the dialog as it was: still modified, with the same path in the dialog
    // and in the settings.
    EXPECT_TRUE(dialog.isModified());
    EXPECT_EQ(dialog.editedPath(), locked.path);
    EXPECT_EQ(QSettings().value("Data/Place").toString(), locked.path);

    // The file in use is not the default one, yet a name is asked for.
    const QString mine = dir.filePath("mine.dat");
    {
        guitest::ModalScript script;
        script.chooseFile(mine);
        dialog.saveButton()->click();
        EXPECT_EQ(script.fileDialogs.size(), 1u);
        EXPECT_TRUE(script.messages.empty());
    }
    EXPECT_FALSE(dialog.isModified());
    // From the read-only directory the two default places could be read, and with Calern they make
    // 3. The path under a regular file gave nothing to read, so Calern is the only place.
    EXPECT_EQ(QSettings(mine, QSettings::IniFormat).childGroups().size(), locked.readOnlyDirectory ? 3 : 1);
    // The next save no longer asks.
    {
        guitest::ModalScript script;
        // Called directly because a successful save disables the button, whose click would then do
        // nothing. No window may appear: the request for a name ended with the save that worked.
        dialog.save();
        EXPECT_EQ(script.unexpected, 0);
    }
}

TEST_F(LocationFixture, UnsavedChangesQuestion)
{
    const QString path = useOwnFile(guitest::defaultPlaces);
    // Cancel keeps the dialog open; Escape asks too; Discard closes without writing.
    {
        guitest::ModalScript script;
        // The steps are handed over in advance because exec does not return until the dialog is
        // closed; they run inside it, on the dialog that is open.
        script.then([](QWidget* widget) {
            auto* dialog = qobject_cast<LocationManagerDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            addCalern(*dialog);
            dialog->closeButton()->click();
            EXPECT_TRUE(dialog->isVisible());
            QTest::keyClick(dialog, Qt::Key_Escape);
            EXPECT_TRUE(dialog->isVisible());
            dialog->close();
        });
        // One answer for each attempt, in order: the Close button, Escape, then close. The first
        // two keep the dialog open, the third lets it go.
        script.answer(QMessageBox::Cancel).answer(QMessageBox::Cancel).answer(QMessageBox::Discard);
        LocationManagerDlg dialog;
        dialog.exec();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected, 0);
        // Three attempts gave three questions, so a Cancel does not silence the next one.
        ASSERT_EQ(script.messages.size(), 3u);
        EXPECT_EQ(script.messages[0], "<b>List of locations modified</b>");
        EXPECT_EQ(script.informatives[0], "Do you want to save your changes?");
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(guitest::readFile(path), guitest::defaultPlaces);

    // Save writes, then closes.
    {
        guitest::ModalScript script;
        script.then([](QWidget* widget) {
            auto* dialog = qobject_cast<LocationManagerDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            addCalern(*dialog);
            dialog->closeButton()->click();
        });
        // One answer is enough: the file is the user's own, so the save asks for no name.
        script.answer(QMessageBox::Save);
        LocationManagerDlg dialog;
        dialog.exec();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).childGroups().size(), 3);

    // Unmodified: closes without a question.
    {
        guitest::ModalScript script;
        // Nothing was changed, so the close must go through without an answer being scripted.
        script.then([](QWidget* widget) { widget->close(); });
        LocationManagerDlg dialog;
        dialog.exec();
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(script.unexpected, 0);
    }
}

// Save answered to the unsaved-changes question, and no save made: the file
// dialog cancelled, the list's file or the settings that name it not written.
// The dialog stays open with its changes, whichever way it was closed, and the
// next close asks again; Discard then closes without writing.
TEST_F(LocationFixture, CloseAfterASaveThatDidNotHappenKeepsTheChanges)
{
    // Each failure is combined with each way of closing, nine runs in all, because the outcome
    // must not depend on how the dialog was closed.
    enum class Failure { Cancelled, FileWrite, SettingsWrite };
    enum class Closer { Button, WindowClose, Escape };
    // The roads differ inside Qt: Escape makes a QDialog call reject, while close sends it a close
    // event. Both have to reach the same question.
    const auto closeBy = [](LocationManagerDlg& dialog, Closer closer) {
        switch (closer) {
        case Closer::Button:
            dialog.closeButton()->click();
            break;
        case Closer::WindowClose:
            dialog.close();
            break;
        case Closer::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        }
    };
    const char* const question = "<b>List of locations modified</b>";
    for (const Failure failure : {Failure::Cancelled, Failure::FileWrite, Failure::SettingsWrite})
        for (const Closer closer : {Closer::Button, Closer::WindowClose, Closer::Escape}) {
            const std::string label =
                "failure " + std::to_string(int(failure)) + ", closer " + std::to_string(int(closer));
            QTemporaryDir scratch;
            // Declared after the scratch directory and so destroyed before it, which gives the
            // permissions back in time for the removal.
            const UnwritablePath locked(scratch.path());
            // Filled for one kind of failure only, and kept until the end of the run so that the
            // settings stay unwritable throughout.
            std::optional<guitest::UnwritableSettings> unwritableSettings;
            QString filePath = QuelvarDataPath::getLocationPath();
            if (failure == Failure::FileWrite)
                filePath = locked.path;
            if (failure == Failure::SettingsWrite)
                unwritableSettings.emplace();
            else {
                QSettings().setValue("Data/Place", filePath);
                // The flag is false for the cancelled case: with the default file in use the save
                // asks for a name, and only then is there a file dialog to cancel. For the failed
                // write it is true, so the save goes straight to the locked path.
                QSettings().setValue("Data/defaultLocationChanged", failure == Failure::FileWrite);
            }
            // Checks the starting point before anything is opened: the file that the run will use
            // is the one this case is about.
            ASSERT_EQ(QuelvarDataPath::resolveLocationPath(), filePath) << label;
            // When the path cannot be read this is the helper's marker for a missing file, and the
            // comparison at the end then proves that none was created.
            const std::string before = guitest::readFile(filePath);
            const QString mine = scratch.filePath("mine.dat");

            guitest::ModalScript script;
            script.then([&](QWidget* widget) {
                auto* dialog = qobject_cast<LocationManagerDlg*>(widget);
                ASSERT_NE(dialog, nullptr);
                addCalern(*dialog);
                const QStringList names = column(dialog->table(), 0);
                // The first close: the question is answered with Save, the save does not happen,
                // and the dialog must still be there with everything in place.
                closeBy(*dialog, closer);
                EXPECT_TRUE(dialog->isVisible()) << label;
                EXPECT_TRUE(dialog->isModified()) << label;
                EXPECT_TRUE(dialog->saveButton()->isEnabled()) << label;
                EXPECT_NE(find(*dialog, "Calern"), nullptr) << label;
                EXPECT_EQ(column(dialog->table(), 0), names) << label;
                EXPECT_EQ(dialog->nameField()->text(), "Calern") << label;
                EXPECT_EQ(dialog->editedPath(), filePath) << label;
                // The second close: the question comes again and is answered with Discard.
                closeBy(*dialog, closer);
            });
            // The answers are consumed in this order: Save, then what the failure brings, then
            // Discard. A cancelled name brings the file dialog only, a failed write one message,
            // and failed settings a file dialog followed by a message.
            script.answer(QMessageBox::Save);
            if (failure == Failure::Cancelled)
                script.chooseFile(QString());
            if (failure == Failure::FileWrite)
                script.answer(QMessageBox::Ok);
            if (failure == Failure::SettingsWrite)
                script.chooseFile(mine).answer(QMessageBox::Ok);
            script.answer(QMessageBox::Discard);
            LocationManagerDlg dialog;
            dialog.exec();
            EXPECT_TRUE(script.finished()) << label;
            EXPECT_EQ(script.unexpected, 0) << label;
            EXPECT_FALSE(dialog.isVisible()) << label;
            // The question appears twice. The two write failures put one error message between
            // them, while the file dialog does not count as a message.
            const std::size_t expected = failure == Failure::Cancelled ? 2 : 3;
            ASSERT_EQ(script.messages.size(), expected) << label;
            EXPECT_EQ(script.messages.front(), question) << label;
            EXPECT_EQ(script.messages.back(), question) << label;
            if (failure != Failure::Cancelled) {
                EXPECT_TRUE(script.messages[1].startsWith("<b>Can't write the file : '")) << label;
            }
            EXPECT_EQ(guitest::readFile(filePath), before) << label;
            EXPECT_EQ(QuelvarDataPath::resolveLocationPath(), filePath) << label;
        }
}

// The list written over an existing file of the user's, with a write that
// fails once the new file is open (the process may not grow a file past 64
// bytes, as on a full disk): the file stays byte for byte, nothing is left
// beside it, and the dialog keeps its changes.
TEST_F(LocationFixture, FailedWriteKeepsThePreviousFile)
{
    // A directory of its own, so that the listing below shows anything the failed write left
    // beside the file.
    QDir().mkpath(dir.filePath("places"));
    const QString path = useOwnFile(guitest::defaultPlaces, "places/mine.dat");
    LocationManagerDlg dialog;
    addCalern(dialog);
    {
        guitest::ModalScript script;
        script.answer(QMessageBox::Ok);
        // Set just before the save and lifted at the end of the block. The list is sure to exceed
        // it: the group of Ombrel, Station alone takes 22 + 12 + 20 + 20 = 74 bytes.
        const guitest::FileSizeLimit limit(64);
        dialog.saveButton()->click();
        EXPECT_TRUE(script.finished());
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0], "<b>Can't write the file : '" + path + "'</b>");
    }
    EXPECT_EQ(guitest::readFile(path), guitest::defaultPlaces);
    EXPECT_EQ(guitest::entries(dir.filePath("places")), QStringList{"mine.dat"});
    EXPECT_TRUE(dialog.isModified());
    EXPECT_NE(find(dialog, "Calern"), nullptr);
}

TEST_F(LocationFixture, FrenchLettersShownFixedLettersStored)
{
    const QString path = useOwnFile(guitest::defaultPlaces);
    QDir().mkpath(app.path() + "/locale");
    // The fixture's application directory starts without translations, so the shipped one is
    // copied to where installTranslators looks for it.
    QFile::copy(QString(QUELVAR_APP_DIR) + "/locale/quelvar_fr.qm", app.path() + "/locale/quelvar_fr.qm");
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // Kept in a variable until the end of the test, because a destroyed QTranslator no longer
    // translates.
    const auto translators = installTranslators(*application, "fr");
    // Without a translator the dialog would stay English, and the checks below would fail for a
    // misleading reason.
    ASSERT_FALSE(translators.empty());
    QLocale::setDefault(QLocale("fr"));

    LocationManagerDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), path + " - Gestionnaire de lieux");
    // The letter shown is O, for Ouest, while the data behind it stays W. The file takes the data,
    // so a list saved in French reads the same in English.
    EXPECT_EQ(dialog.longitudeHemisphereBox()->itemText(0), "O");
    EXPECT_EQ(dialog.longitudeHemisphereBox()->itemData(0).toString(), "W");
    fill(dialog, {"Ouest", {1, 0, 0}, "W", {2, 0, 0}, "S", "12,5"});
    dialog.addButton()->click();
    dialog.save();
    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value("Ouest/longitude").toString(), "1 0 0 W");
    EXPECT_EQ(file.value("Ouest/latitude").toString(), "2 0 0 S");
    // The comma typed is not stored: the file has a point whatever the language.
    EXPECT_EQ(file.value("Ouest/altitude").toString(), "12.5");
}

// The altitude is typed key by key under either interface language: a point
// and a comma both stand for the decimal separator, and a blank, which would
// make a digit group read as another number, is refused.
TEST_F(LocationFixture, AltitudeTypedWithAPointOrAComma)
{
    // The case with twelve decimals shows that typing is not cut to the six significant digits
    // used when a stored altitude fills the field.
    const struct {
        const char* language;
        const char* typed;
        const char* shown;
        double altitude;
    } cases[] = {
        {"fr", "-35.5", "-35.5", -35.5},
        {"fr", "-35,5", "-35,5", -35.5},
        {"fr", "0.000123456789", "0.000123456789", 0.000123456789},
        {"fr", "1 000", "1000", 1000.0},
        {"en", "-35.5", "-35.5", -35.5},
        {"en", "-35,5", "-35,5", -35.5},
        {"en", "1 000", "1000", 1000.0},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.language));
        LocationManagerDlg dialog;
        // The altitude is left empty here and then typed key by key, so that each key passes the
        // validator; setText would bypass it.
        fill(dialog, {"Calern", {6, 55, 22}, "E", {43, 45, 12}, "N", ""});
        EXPECT_EQ(guitest::typeInto(dialog.altitudeField(), c.typed), c.shown) << c.language << " " << c.typed;
        dialog.addButton()->click();
        ASSERT_NE(find(dialog, "Calern"), nullptr);
        EXPECT_DOUBLE_EQ(find(dialog, "Calern")->altitude, c.altitude) << c.language << " " << c.typed;
    }
    for (const char* language : {"fr", "en"}) {
        QLocale::setDefault(QLocale(language));
        LocationManagerDlg dialog;
        // Whole texts that must be refused outright: a blank, two commas, and a point together
        // with a comma. Each could be a grouped number and would otherwise be misread.
        for (const char* text : {"1 000", "2,451,545", "1.000,5"})
            EXPECT_EQ(guitest::validated(dialog.altitudeField(), text), QValidator::Invalid) << language << " " << text;
    }
}

// The list is written, but the settings that would name its file cannot be:
// the failure message names the settings file, and neither the dialog nor the
// rest of the run takes the new file as the one in use.
TEST_F(LocationFixture, FailedSettingsWriteIsSaid)
{
    const guitest::UnwritableSettings unwritable;
    const QString defaultFile = QuelvarDataPath::getLocationPath();
    // Makes sure the run starts from the default file, so that the save has to ask for a name and
    // then store it.
    ASSERT_EQ(QuelvarDataPath::resolveLocationPath(), defaultFile);
    const QString mine = dir.filePath("mine.dat");
    LocationManagerDlg dialog;
    addCalern(dialog);
    {
        guitest::ModalScript script;
        // The list goes to the chosen file first; the message answered with Ok comes from storing
        // its name in the settings.
        script.chooseFile(mine).answer(QMessageBox::Ok);
        dialog.saveButton()->click();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected, 0);
        ASSERT_EQ(script.messages.size(), 1u);
        // The message names the settings file, not the chosen one, because that is the write that
        // failed.
        EXPECT_EQ(script.messages[0], "<b>Can't write the file : '" + unwritable.fileName() + "'</b>");
    }
    EXPECT_TRUE(dialog.isModified());
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    // The dialog goes back to the default file with its changes still marked, so that they are not
    // taken for saved.
    EXPECT_EQ(dialog.editedPath(), defaultFile);
    EXPECT_EQ(dialog.windowTitle(), defaultFile + " - Location Manager");
    EXPECT_EQ(QuelvarDataPath::resolveLocationPath(), defaultFile);
    EXPECT_EQ(guitest::readFile(defaultFile), guitest::defaultPlaces);

    // A file the settings name already: nothing to store there, saved without a message.
    QSettings().setValue("Data/Place", mine);
    QSettings().setValue("Data/defaultLocationChanged", true);
    // Opens the list that the failed save had already written: the two default places and Calern.
    // Removing one leaves the 2 counted at the end.
    LocationManagerDlg own;
    own.table()->setCurrentCell(0, 0);
    own.removeButton()->setEnabled(true);
    own.removeButton()->click();
    {
        guitest::ModalScript script;
        own.saveButton()->click();
        EXPECT_EQ(script.unexpected, 0);
        EXPECT_TRUE(script.fileDialogs.empty());
    }
    EXPECT_FALSE(own.isModified());
    EXPECT_EQ(QSettings(mine, QSettings::IniFormat).childGroups().size(), 2);
}

// The file edited by hand while the dialog is open, with a line that is no
// key and a cut group header: the save reads it again and finds it
// ill-formed, which says nothing of the write over it.
TEST_F(LocationFixture, SavedOverAnIllFormedFile)
{
    const QString path = useOwnFile(guitest::defaultPlaces);
    LocationManagerDlg dialog;
    addCalern(dialog);
    // Appended after the dialog has read the file, so the list in memory knows nothing of these
    // lines.
    guitest::writeFile(path, std::string(guitest::defaultPlaces) + "not a key\n[Cut\n");
    {
        guitest::ModalScript script;
        dialog.saveButton()->click();
        // QSettings reports an ill-formed file by a status other than the one for a failed access,
        // so the bad lines must not bring up the write error.
        EXPECT_TRUE(script.messages.empty());
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_FALSE(dialog.isModified());
    // Reads the file afresh: the place added in the dialog is there, so the write did happen.
    EXPECT_TRUE(QSettings(path, QSettings::IniFormat).childGroups().contains("Calern"));
}

TEST_F(LocationFixture, MenuRebuildsItsPlacesAfterTheManager)
{
    // Deletes the menu's two windows by hand. The destructor body runs before the member is
    // destroyed, so the menu can still be asked for them.
    struct MenuHolder {
        Menu menu;
        ~MenuHolder()
        {
            delete menu.resultWindow();
            delete menu.logWindow();
        }
    } holder;
    Menu& menu = holder.menu;
    // Reads the entries anew at each call, since the manager's closing replaces them. The
    // separator and the manager's own entry are left out.
    const auto placeNames = [&menu] {
        QStringList names;
        for (QAction* action : menu.locationsMenu()->actions())
            if (!action->isSeparator() && action != menu.locationManagerAction())
                names << action->text();
        return names;
    };
    EXPECT_EQ(placeNames().size(), 2);
    ASSERT_NE(menu.locationManagerAction(), nullptr);
    EXPECT_EQ(menu.locationManagerAction()->text(), "Location &Manager...");
    EXPECT_EQ(menu.locationsMenu()->actions().last(), menu.locationManagerAction());

    const QString mine = dir.filePath("mine.dat");
    guitest::ModalScript script;
    script.then([](QWidget* widget) {
        auto* dialog = qobject_cast<LocationManagerDlg*>(widget);
        ASSERT_NE(dialog, nullptr);
        addCalern(*dialog);
        // The default file is in use, so this click opens the file dialog that the next scripted
        // step answers. The list is saved by then, and the close below asks nothing.
        dialog->saveButton()->click();
        dialog->closeButton()->click();
    });
    script.chooseFile(mine);
    // The manager runs modally inside the trigger, so when this returns the dialog is closed and
    // the menu is already rebuilt.
    menu.locationManagerAction()->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_EQ(QSettings().value("Data/Place").toString(), mine);
    EXPECT_EQ(placeNames().size(), 3);
    EXPECT_TRUE(placeNames().contains("Calern"));
    // The rebuild must keep the manager's entry at the end, behind the new places.
    EXPECT_EQ(menu.locationsMenu()->actions().last(), menu.locationManagerAction());
}

} // namespace
