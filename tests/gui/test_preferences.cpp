// The preferences dialog: what it reads, what counts as a change, the ten
// keys written on Save only, the restart advice, the languages found in the
// locale directory, and the menu bar's road through it.
#include "appdirfixture.h"
#include "appenvironment.h"
#include "elidingcombobox.h"
#include "guitestsupport.h"
#include "logdlg.h"
#include "menu.h"
#include "preferencesdlg.h"
#include "quelvardatapath.h"
#include "resultdlg.h"
#include "startup.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Exercises the preferences dialog from stored settings to saved settings, then the menu that
// opens it. The fixture prepares a second locations file, a locale directory and default settings;
// each test adjusts the settings, builds a dialog and changes its widgets. Where the dialog runs
// modally, a ModalScript is filled first, because exec() returns only once the dialog has ended.
// Results are read through fresh QSettings objects, so a test sees what was stored and not what
// the widgets show.
const char* const otherPlaces = "[Pic]\nlongitude=0 8 32 E\nlatitude=42 56 11 N\naltitude=2877\n\n"
                                "[Calern]\nlongitude=6 55 22 E\nlatitude=43 45 12 N\naltitude=1270\n";

struct PreferencesFixture : guitest::AppDirFixture {
    PreferencesFixture()
    {
        guitest::writeFile(otherPath(), otherPlaces);
        // The locale directory: two fixture languages, the shipped French one,
        // an unreadable file, and entries the list must pass over.
        const QString locale = app.path() + "/locale/";
        QDir().mkpath(locale);
        // QFile::copy reports failure only by its return value, which is not looked at here; a
        // fixture file that did not arrive shows up as a missing entry in
        // LanguagesFromTheTranslationFiles.
        for (const char* name : {"quelvar_de.qm", "quelvar_xx.qm"})
            QFile::copy(QString(QUELVAR_QM_FIXTURE_DIR) + "/" + name, locale + name);
        QFile::copy(QString(QUELVAR_APP_DIR) + "/locale/quelvar_fr.qm", locale + "quelvar_fr.qm");
        guitest::writeFile(locale + "quelvar_zz.qm", "not a translation file");
        guitest::writeFile(locale + "qtbase_fr.qm", "not listed");
        guitest::writeFile(locale + "quelvar_fr.qm.orig", "not listed");
        // A directory whose name has the form of a translation file: a listing by name alone would
        // offer it as a language.
        QDir().mkpath(locale + "quelvar_dir.qm");
        setDefaultSettings();
        // Written after the defaults so that it prevails over any language they set. Tests that
        // need another language overwrite it before they build a dialog.
        QSettings().setValue("Interface/Language", "en");
    }
    QString otherPath() const { return dir.filePath("other.dat"); }
};

// Lists the (shown text, stored data) pairs in the order of the box, so one comparison covers
// labels, keys and order together.
std::vector<std::pair<QString, QString>> entries(const QComboBox* box)
{
    std::vector<std::pair<QString, QString>> list;
    for (int k = 0; k < box->count(); ++k)
        list.emplace_back(box->itemText(k), box->itemData(k).toString());
    return list;
}

// Gives the first group in the order QSettings reports, which need not be the order of the file:
// otherPlaces begins with Pic, yet a test must not assume that Pic comes first. A file without
// groups gives an empty string.
QString firstGroup(const QString& path)
{
    return QSettings(path, QSettings::IniFormat).childGroups().value(0);
}

TEST_F(PreferencesFixture, ReadsTheStoredPreferences)
{
    QSettings settings;
    // These values differ from the ones the dialog falls back on with empty settings (step 1, day,
    // both formats true, English, vertical layout; see SaveWritesTheTenKeys), so a key that was
    // not read would be noticed.
    settings.setValue("Ephemerides/Place", "Mauna Kea");
    settings.setValue("Ephemerides/StepValue", "2.5");
    settings.setValue("Ephemerides/StepUnit", "minute");
    settings.setValue("Ephemerides/TimeScale", "TT");
    settings.setValue("Format/Date", false);
    settings.setValue("Format/Result", false);
    settings.setValue("Interface/Language", "fr");
    settings.setValue("Interface/HorizontalLayout", true);
    settings.sync();

    PreferencesDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Quelvar Preferences");
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    ASSERT_EQ(dialog.tabs()->count(), 3);
    EXPECT_EQ(dialog.tabs()->currentIndex(), 0);
    EXPECT_EQ(dialog.tabs()->tabText(0), "Data files");
    EXPECT_EQ(dialog.tabs()->tabText(1), "Ephemerides");
    EXPECT_EQ(dialog.tabs()->tabText(2), "Interface");
    // Filling the widgets from the settings must not count as a change by the user.
    EXPECT_FALSE(dialog.saveButton()->isEnabled());

    EXPECT_EQ(dialog.dataTab()->getLocationPath(), QuelvarDataPath::getLocationPath());
    const EphemeridesTab* eph = dialog.ephemeridesTab();
    EXPECT_EQ(eph->placeBox()->currentText(), "Mauna Kea");
    EXPECT_EQ(eph->placeBox()->count(), 2);
    EXPECT_EQ(eph->stepEdit()->text(), "2.5");
    EXPECT_EQ(eph->stepUnitBox()->currentData().toString(), "minute");
    // The data, not the label, is what is stored: "Minute" is shown while "minute" is the key in
    // the settings.
    EXPECT_EQ(entries(eph->stepUnitBox()),
              (std::vector<std::pair<QString, QString>>{
                  {"Day", "day"}, {"Hour", "hour"}, {"Minute", "minute"}, {"Second", "second"}}));
    EXPECT_TRUE(eph->ttButton()->isChecked());
    // Format/Date false stands for Julian days, and on the next line Format/Result false stands
    // for decimal values.
    EXPECT_TRUE(eph->jdButton()->isChecked());
    EXPECT_TRUE(eph->decimalButton()->isChecked());
    EXPECT_EQ(dialog.interfaceTab()->languageBox()->currentData().toString(), "fr");
    EXPECT_TRUE(dialog.interfaceTab()->horizontalButton()->isChecked());
    // French was already stored when the dialog opened, so showing it calls for no restart.
    EXPECT_FALSE(dialog.interfaceTab()->isRestartRequired());
}

TEST_F(PreferencesFixture, LanguagesFromTheTranslationFiles)
{
    PreferencesDlg dialog;
    const auto list = entries(dialog.interfaceTab()->languageBox());
    // Has to stop the test when it fails, since front() and begin() + 1 below need at least one
    // entry.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), (std::pair<QString, QString>{"English", "en"}));
    // The directory's own order: compared as a set.
    const std::set<std::pair<QString, QString>> found(list.begin() + 1, list.end());
    // A file is offered under its code even when no language name can be shown for it: the
    // unreadable zz file appears with an empty text. The qtbase file, the .orig file and the
    // directory must be absent.
    const std::set<std::pair<QString, QString>> expected{
        {"Français", "fr"}, {"Deutsch", "de"}, {"", "xx"}, {"", "zz"}};
    EXPECT_EQ(found, expected);
    // A set would hide an entry listed twice; English plus the four files must make exactly five.
    EXPECT_EQ(list.size(), 5u);
}

TEST_F(PreferencesFixture, StoredLanguageWithoutFileSelectsEnglish)
{
    // The fixture has no quelvar_it.qm. The box falls back on English, and saving an unrelated
    // change then replaces "it" with "en" in the settings. No restart advice may appear, although
    // the stored text differs, because the user did not touch the language.
    QSettings().setValue("Interface/Language", "it");
    guitest::ModalScript script;
    script.then([](QWidget* widget) {
        auto* dialog = qobject_cast<PreferencesDlg*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->interfaceTab()->languageBox()->currentData().toString(), "en");
        dialog->ephemeridesTab()->ttButton()->click();
        dialog->saveButton()->click();
    });
    PreferencesDlg dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(QSettings().value("Interface/Language").toString(), "en");
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(script.unexpected, 0);
}

TEST_F(PreferencesFixture, CancelWritesNothing)
{
    // The whole settings are compared, not just the keys edited below, so a stray write to another
    // key fails too.
    const auto before = guitest::settingsSnapshot();
    {
        guitest::ModalScript script;
        script.then([](QWidget* widget) {
            auto* dialog = qobject_cast<PreferencesDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            dialog->ephemeridesTab()->ttButton()->click();
            QTest::keyClicks(dialog->ephemeridesTab()->stepEdit(), "5");
            dialog->interfaceTab()->horizontalButton()->click();
            dialog->dataTab()->restoreDefaultsButton()->click();
            // Shows that the edits were noticed; without this, unchanged settings could simply
            // mean that the clicks had no effect.
            EXPECT_TRUE(dialog->saveButton()->isEnabled());
            dialog->cancelButton()->click();
        });
        PreferencesDlg dialog;
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(guitest::settingsSnapshot(), before);
    }
    // Escape ends it the same way.
    guitest::ModalScript escape;
    escape.then([](QWidget* widget) {
        auto* dialog = qobject_cast<PreferencesDlg*>(widget);
        ASSERT_NE(dialog, nullptr);
        dialog->ephemeridesTab()->ttButton()->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    PreferencesDlg again;
    EXPECT_EQ(again.exec(), QDialog::Rejected);
    EXPECT_EQ(escape.unexpected, 0);
    EXPECT_EQ(guitest::settingsSnapshot(), before);
}

TEST_F(PreferencesFixture, SaveWritesTheTenKeys)
{
    // From empty settings: every key is written, whichever tab changed.
    guitest::clearSettings();
    guitest::ModalScript script;
    script.then([](QWidget* widget) {
        auto* dialog = qobject_cast<PreferencesDlg*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->saveButton()->isEnabled());
        dialog->ephemeridesTab()->ttButton()->click();
        EXPECT_TRUE(dialog->saveButton()->isEnabled());
        dialog->saveButton()->click();
    });
    PreferencesDlg dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(script.messages.empty()) << "no restart advice";
    // Only the time scale is touched, yet the other nine keys must be written as well. Equality of
    // the maps makes a missing key and an additional one both fail. The values are compared as
    // text, hence "true" and "false" for the booleans.
    const std::map<QString, QString> expected{
        {"Data/Place", QuelvarDataPath::getLocationPath()},
        {"Data/defaultLocationChanged", "false"},
        {"Ephemerides/Place", "Ombrel, Station"},
        {"Ephemerides/StepValue", "1"},
        {"Ephemerides/StepUnit", "day"},
        {"Ephemerides/TimeScale", "TT"},
        {"Format/Date", "true"},
        {"Format/Result", "true"},
        {"Interface/Language", "en"},
        {"Interface/HorizontalLayout", "false"},
    };
    EXPECT_EQ(guitest::settingsSnapshot(), expected);
}

TEST_F(PreferencesFixture, RestartAdvisedOnlyOnARealChange)
{
    const struct {
        const char* what;
        std::function<void(InterfaceTab*)> change;
        bool restart;
        const char* language;
        bool horizontal;
    } cases[] = {
        {"language changed", [](InterfaceTab* t) { t->languageBox()->setCurrentIndex(t->languageBox()->findData("de")); },
         true, "de", false},
        {"language changed and back",
         [](InterfaceTab* t) {
             // Looked up by its data because the languages after English come in directory order,
             // so a fixed index could select another one. Index 0 on the next line is English, the
             // language stored for each case.
             t->languageBox()->setCurrentIndex(t->languageBox()->findData("de"));
             t->languageBox()->setCurrentIndex(0);
         },
         false, "en", false},
        {"layout changed", [](InterfaceTab* t) { t->horizontalButton()->click(); }, true, "en", true},
        {"layout changed and back",
         [](InterfaceTab* t) {
             t->horizontalButton()->click();
             t->verticalButton()->click();
         },
         false, "en", false},
    };
    for (const auto& c : cases) {
        // The previous case has saved its choice: after the first one "de" is stored. Both keys go
        // back to the same start before the dialog is built, as that is what a change is measured
        // against.
        QSettings().setValue("Interface/Language", "en");
        QSettings().setValue("Interface/HorizontalLayout", false);
        guitest::ModalScript script;
        script.then([&c](QWidget* widget) {
            auto* dialog = qobject_cast<PreferencesDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            c.change(dialog->interfaceTab());
            // Holds for the "and back" cases too: Save stays enabled once something was touched,
            // even if the old value is selected again. Only the restart advice depends on the
            // final difference.
            EXPECT_TRUE(dialog->saveButton()->isEnabled()) << c.what;
            dialog->saveButton()->click();
        });
        // The answer is queued only where a message is due. A queued answer that nobody asks for
        // would leave the script unfinished, and a message without an answer would have nobody to
        // close it.
        if (c.restart)
            script.answer(QMessageBox::Ok);
        PreferencesDlg dialog;
        EXPECT_EQ(dialog.exec(), QDialog::Accepted) << c.what;
        EXPECT_EQ(script.unexpected, 0) << c.what;
        // Stops the test on a mismatch, because the entries at index 0 are read next.
        ASSERT_EQ(script.messages.size(), c.restart ? 1u : 0u) << c.what;
        if (c.restart) {
            EXPECT_EQ(script.messages[0], "<b>Preferences saved</b>");
            EXPECT_EQ(script.informatives[0], "Please restart Quelvar to take into account your modifications.");
        }
        EXPECT_EQ(QSettings().value("Interface/Language").toString(), c.language) << c.what;
        EXPECT_EQ(QSettings().value("Interface/HorizontalLayout").toBool(), c.horizontal) << c.what;
    }
}

TEST_F(PreferencesFixture, WhatEnablesSave)
{
    const struct {
        const char* what;
        std::function<void(PreferencesDlg*)> change;
    } cases[] = {
        {"place",
         [](PreferencesDlg* d) {
             QComboBox* box = d->ephemeridesTab()->placeBox();
             // Moves to the neighbouring place and wraps at the end: with two places, index 0 goes
             // to 1 and index 1 to 0. Selecting the current index again would send no change
             // signal from QComboBox.
             box->setCurrentIndex((box->currentIndex() + 1) % box->count());
         }},
        {"step unit", [](PreferencesDlg* d) { d->ephemeridesTab()->stepUnitBox()->setCurrentIndex(2); }},
        {"step typed", [](PreferencesDlg* d) { QTest::keyClicks(d->ephemeridesTab()->stepEdit(), "2"); }},
        {"time scale", [](PreferencesDlg* d) { d->ephemeridesTab()->ttButton()->click(); }},
        {"date format", [](PreferencesDlg* d) { d->ephemeridesTab()->jdButton()->click(); }},
        {"result format", [](PreferencesDlg* d) { d->ephemeridesTab()->decimalButton()->click(); }},
        {"language", [](PreferencesDlg* d) { d->interfaceTab()->languageBox()->setCurrentIndex(2); }},
        {"layout", [](PreferencesDlg* d) { d->interfaceTab()->horizontalButton()->click(); }},
        {"restore defaults", [](PreferencesDlg* d) { d->dataTab()->restoreDefaultsButton()->click(); }},
    };
    for (const auto& c : cases) {
        // A new dialog for each case, since Save does not become disabled again after a change.
        // Nothing is saved, so all cases start from the same settings.
        PreferencesDlg dialog;
        EXPECT_FALSE(dialog.saveButton()->isEnabled()) << c.what;
        c.change(&dialog);
        EXPECT_TRUE(dialog.saveButton()->isEnabled()) << c.what;
    }
    // Filled by the program, not typed: no change.
    PreferencesDlg dialog;
    // QLineEdit sends textChanged for setText as well as for keys, but textEdited only for keys;
    // the dialog must react to the second kind alone.
    dialog.ephemeridesTab()->stepEdit()->setText("7");
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
}

TEST_F(PreferencesFixture, UnknownStepUnitSelectsDay)
{
    // The stored text is matched against the data of the box, with case: "Hour" equals a label but
    // not the key "hour", so it falls back on day just like the unknown "fortnight".
    for (const auto& [stored, selected] : {std::pair{"fortnight", "day"}, std::pair{"Hour", "day"},
                                           std::pair{"hour", "hour"}, std::pair{"second", "second"}}) {
        QSettings().setValue("Ephemerides/StepUnit", stored);
        guitest::ModalScript script;
        script.then([](QWidget* widget) {
            auto* dialog = qobject_cast<PreferencesDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            dialog->ephemeridesTab()->ttButton()->click();
            dialog->saveButton()->click();
        });
        PreferencesDlg dialog;
        EXPECT_EQ(dialog.ephemeridesTab()->stepUnitBox()->currentData().toString(), selected) << stored;
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        // Saving writes the unit that was selected, so an unknown stored text is replaced by "day"
        // and does not survive.
        EXPECT_EQ(QSettings().value("Ephemerides/StepUnit").toString(), selected) << stored;
    }
}

TEST_F(PreferencesFixture, ChoosingTheLocationsFile)
{
    // Another file: the place list is refilled with its first place selected.
    {
        guitest::ModalScript script;
        script.then([this](QWidget* widget) {
            auto* dialog = qobject_cast<PreferencesDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            // The click returns only after the file dialog it opens has ended, so the checks below
            // already see the new path and the refilled place list.
            dialog->dataTab()->openButton()->click();
            EXPECT_EQ(dialog->dataTab()->getLocationPath(), otherPath());
            EXPECT_EQ(dialog->ephemeridesTab()->placeBox()->count(), 2);
            EXPECT_EQ(dialog->ephemeridesTab()->placeBox()->currentText(), firstGroup(otherPath()));
            EXPECT_TRUE(dialog->saveButton()->isEnabled());
            dialog->saveButton()->click();
        });
        // Queued after the step for the preferences dialog, in the order in which the two dialogs
        // open, and before exec() starts to block.
        script.chooseFile(otherPath());
        PreferencesDlg dialog;
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected, 0);
    }
    EXPECT_EQ(QSettings().value("Data/Place").toString(), otherPath());
    EXPECT_TRUE(QSettings().value("Data/defaultLocationChanged").toBool());
    EXPECT_EQ(QSettings().value("Ephemerides/Place").toString(), firstGroup(otherPath()));

    // Restore Defaults, then the default file chosen with the open button.
    {
        // This dialog is dropped without saving, so the settings still name the other file when
        // the next block opens its own dialog.
        PreferencesDlg restore;
        restore.dataTab()->restoreDefaultsButton()->click();
        EXPECT_EQ(restore.dataTab()->getLocationPath(), QuelvarDataPath::getLocationPath());
        EXPECT_EQ(restore.ephemeridesTab()->placeBox()->currentText(),
                  firstGroup(QuelvarDataPath::getLocationPath()));
        EXPECT_TRUE(restore.saveButton()->isEnabled());
    }
    {
        // The dialog is not run with exec() here: the only modal window is the file dialog, so the
        // script has a single answer, and save() is called directly with its outcome read from
        // result().
        PreferencesDlg chosen;
        guitest::ModalScript open;
        open.chooseFile(QuelvarDataPath::getLocationPath());
        chosen.dataTab()->openButton()->click();
        EXPECT_EQ(open.fileDialogs.size(), 1u);
        EXPECT_EQ(chosen.dataTab()->getLocationPath(), QuelvarDataPath::getLocationPath());
        chosen.save();
        EXPECT_EQ(chosen.result(), QDialog::Accepted);
        // The flag follows the chosen path and not the button used: picking the default file by
        // hand brings it back to false after the first block had stored true.
        EXPECT_FALSE(QSettings().value("Data/defaultLocationChanged").toBool());
    }

    // Cancelling the file dialog changes nothing.
    PreferencesDlg cancelled;
    guitest::ModalScript cancel;
    // An empty name is what Qt's file dialogs return when the user cancels.
    cancel.chooseFile(QString());
    cancelled.dataTab()->openButton()->click();
    // Makes sure that the file dialog was really opened, so that the disabled Save below is the
    // result of the cancelling.
    EXPECT_EQ(cancel.fileDialogs.size(), 1u);
    EXPECT_FALSE(cancelled.saveButton()->isEnabled());
}

TEST_F(PreferencesFixture, EmptyLocationsFileGivesAnEmptyPlace)
{
    // Replaces the two places written by the fixture, so the file exists but has no group to
    // offer.
    guitest::writeFile(otherPath(), "");
    QSettings().setValue("Data/Place", otherPath());
    PreferencesDlg dialog;
    EXPECT_EQ(dialog.ephemeridesTab()->placeBox()->count(), 0);
    dialog.ephemeridesTab()->ttButton()->click();
    dialog.save();
    EXPECT_EQ(QSettings().value("Ephemerides/Place").toString(), "");
}

TEST_F(PreferencesFixture, StepTypedWithAPointOrAComma)
{
    const struct {
        const char* language;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"fr", "0.5", "0.5"}, {"fr", "0,5", "0,5"}, {"fr", "1 000", "1000"},
        {"en", "0,5", "0,5"}, {"en", "1 000", "1000"},
    };
    for (const auto& c : cases) {
        // Set before the dialog is built, because Qt objects take the default locale when they are
        // created.
        QLocale::setDefault(QLocale(c.language));
        PreferencesDlg dialog;
        // The field keeps the decimal sign as typed, point or comma, in both languages, and drops
        // the blank of a grouped number: "1 000" becomes "1000".
        EXPECT_EQ(guitest::typeInto(dialog.ephemeridesTab()->stepEdit(), c.typed), c.shown)
            << c.language << " " << c.typed;
        // Two commas cannot be a decimal sign, so a number grouped by commas must be refused and
        // not be read as some other value.
        EXPECT_EQ(guitest::validated(dialog.ephemeridesTab()->stepEdit(), "2,451,545"), QValidator::Invalid)
            << c.language;
    }
}

// The menu bar runs the dialog modally and applies a saved one at once.
struct MenuHolder {
    Menu menu;
    // The result and log windows are deleted by hand. The destructor body runs before the menu
    // member is destroyed, so the menu can still be asked for them.
    ~MenuHolder()
    {
        delete menu.resultWindow();
        delete menu.logWindow();
    }
};

TEST_F(PreferencesFixture, MenuAppliesSavedPreferencesOnly)
{
    MenuHolder holder;
    Menu& menu = holder.menu;
    EXPECT_EQ(menu.preferencesAction()->text(), "&Preferences...");
    QSignalSpy places(&menu, &Menu::locationChanged);
    QSignalSpy epochs(&menu, &Menu::epochPreferencesChanged);
    // Changes the mark in the menu only, while the settings keep the sexagesimal format. The mark
    // therefore tells whether the settings were read again: it must survive a cancelled dialog and
    // give way after a saved one.
    menu.decimalAction()->setChecked(true);

    // Cancelled: nothing read, nothing sent, the marks as they were.
    {
        guitest::ModalScript script;
        script.then([](QWidget* widget) {
            auto* dialog = qobject_cast<PreferencesDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            dialog->ephemeridesTab()->ttButton()->click();
            dialog->cancelButton()->click();
        });
        menu.preferencesAction()->trigger();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_EQ(places.count(), 0);
    EXPECT_EQ(epochs.count(), 0);
    EXPECT_TRUE(menu.decimalAction()->isChecked());

    // Saved: the marks are read again and the place and epoch sent.
    {
        guitest::ModalScript script;
        script.then([](QWidget* widget) {
            auto* dialog = qobject_cast<PreferencesDlg*>(widget);
            ASSERT_NE(dialog, nullptr);
            dialog->ephemeridesTab()->placeBox()->setCurrentText("Mauna Kea");
            dialog->ephemeridesTab()->ttButton()->click();
            dialog->ephemeridesTab()->jdButton()->click();
            // Index 1 is Hour, which arrives below as its key "hour" in the third argument of the
            // epoch signal.
            dialog->ephemeridesTab()->stepUnitBox()->setCurrentIndex(1);
            dialog->saveButton()->click();
        });
        menu.preferencesAction()->trigger();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_TRUE(menu.sexagesimalAction()->isChecked());
    EXPECT_TRUE(menu.julianDayDateAction()->isChecked());
    // Exactly one signal for one saved dialog; the ASSERT also protects the access to the first
    // entry.
    ASSERT_EQ(places.count(), 1);
    EXPECT_EQ(places.at(0).at(0).toString(), "Mauna Kea");
    ASSERT_EQ(epochs.count(), 1);
    EXPECT_EQ(epochs.at(0).at(0).toString(), "TT");
    EXPECT_EQ(epochs.at(0).at(1).toString(), "1");
    EXPECT_EQ(epochs.at(0).at(2).toString(), "hour");
    // The stored place is checked in the rebuilt submenu.
    int checked = 0;
    // Counting the checked entries catches both a submenu without a mark and one where the former
    // place has kept its mark.
    for (QAction* action : menu.locationsMenu()->actions())
        if (action->isChecked()) {
            ++checked;
            EXPECT_EQ(action->text(), "Mauna Kea");
        }
    EXPECT_EQ(checked, 1);
}

// The settings cannot be written: the failure message with the settings
// file's path instead of "Preferences saved", the dialog kept open, nothing
// sent to the main window, and the rest of the run reading what the file holds.
TEST_F(PreferencesFixture, FailedWriteIsSaidAndNothingApplied)
{
    MenuHolder holder;
    Menu& menu = holder.menu;
    // Created after the menu and kept to the end of the test, so that saving and the readings
    // after it happen under the same condition.
    const guitest::UnwritableSettings unwritable;
    QSignalSpy places(&menu, &Menu::locationChanged);
    QSignalSpy epochs(&menu, &Menu::epochPreferencesChanged);
    bool openAfterSave = false;
    guitest::ModalScript script;
    script.then([&openAfterSave](QWidget* widget) {
        auto* dialog = qobject_cast<PreferencesDlg*>(widget);
        ASSERT_NE(dialog, nullptr);
        dialog->ephemeridesTab()->ttButton()->click();
        dialog->interfaceTab()->horizontalButton()->click();
        dialog->saveButton()->click();
        // Has to be noted inside the script, between Save and Cancel: once trigger() has returned,
        // the dialog is closed in either case.
        openAfterSave = dialog->isVisible();
        // A failed save leaves the dialog running, so it needs this click to end.
        dialog->cancelButton()->click();
    });
    script.answer(QMessageBox::Ok);
    menu.preferencesAction()->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected, 0);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], "<b>Can't write the file : '" + unwritable.fileName() + "'</b>");
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(places.count(), 0);
    EXPECT_EQ(epochs.count(), 0);
    // QSettings objects of one process share unsaved values for the same file, so a rejected "TT"
    // could still be read here. The fallback "UTC" covers a file that does not hold the key.
    EXPECT_EQ(QSettings().value("Ephemerides/TimeScale", "UTC").toString(), "UTC");
    EXPECT_FALSE(QSettings().value("Interface/HorizontalLayout", false).toBool());
}

TEST_F(PreferencesFixture, LongNamesFitShortOnesShowWhole)
{
    std::string longName;
    // The piece has 13 characters, so the loop stops at 24 pieces, or 312 characters. The cut to
    // 300 keeps 23 whole pieces (299) and one "O", so the name does not end in a blank that
    // reading the file could trim.
    while (longName.size() < 300)
        longName += "Observatoire ";
    longName.resize(300);
    const QString name = QString::fromStdString(longName);
    // Adds two groups to Pic and Calern: the long name with complete coordinates, and Cut, whose
    // longitude is incomplete and whose altitude is absent. Three places are therefore to be
    // offered.
    guitest::writeFile(otherPath(), std::string(otherPlaces) + "\n[" + longName +
                                        "]\nlongitude=1 2 3 E\nlatitude=4 5 6 N\naltitude=7\n\n"
                                        "[Cut]\nlongitude=1 2\nlatitude=4 5 6 N\n");
    QSettings().setValue("Data/Place", otherPath());
    QSettings().setValue("Ephemerides/Place", name);

    // The dialog keeps a width that a 1,280-pixel screen shows whole; the
    // list holds the whole name, the closed box shows it cut short.
    {
        PreferencesDlg dialog;
        dialog.show();
        // Lets the pending layout events run, so the widths measured below are those of the shown
        // dialog.
        QCoreApplication::processEvents();
        EXPECT_LE(dialog.frameGeometry().width(), 1280);
        auto* places = qobject_cast<ElidingComboBox*>(dialog.ephemeridesTab()->placeBox());
        ASSERT_NE(places, nullptr);
        EXPECT_EQ(places->count(), 3) << "a place the file cannot give whole is not offered";
        EXPECT_EQ(places->currentText(), name);
        const QString shown = places->shownText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // Without its last character, the ellipsis, the shown text must be an unaltered beginning
        // of the name.
        EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(places->fontMetrics().horizontalAdvance(shown), places->width());
        // Goes to a short name and back, which shows that the cut is made for the current entry
        // and that a name with enough room gets no ellipsis.
        places->setCurrentText("Calern");
        EXPECT_EQ(places->shownText(), "Calern");
        places->setCurrentText(name);
        dialog.ephemeridesTab()->ttButton()->click();
        dialog.save();
        EXPECT_EQ(QSettings().value("Ephemerides/Place").toString(), name);
    }

    // The menu's entry: cut short, checked, and sending the whole name.
    MenuHolder holder;
    QSignalSpy sent(&holder.menu, &Menu::locationChanged);
    QAction* entry = nullptr;
    QStringList texts;
    // Separators and the location manager entry share the submenu with the places and are left out
    // of the count.
    for (QAction* action : holder.menu.locationsMenu()->actions())
        if (!action->isSeparator() && action != holder.menu.locationManagerAction()) {
            texts << action->text();
            // The entry is found by its data, which holds the whole name, because its text has
            // been shortened.
            if (action->data().toString() == name)
                entry = action;
        }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.contains("Calern"));
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(entry->text().endsWith(QChar(0x2026)));
    EXPECT_LT(entry->text().size(), 100);
    EXPECT_EQ(entry->toolTip(), name);
    // The entry is already checked, and choosing it must still send the place once, with all 300
    // characters.
    entry->trigger();
    ASSERT_EQ(sent.count(), 1);
    EXPECT_EQ(sent.at(0).at(0).toString(), name);
}

} // namespace
