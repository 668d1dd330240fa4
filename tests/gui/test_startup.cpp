// Start-up: default settings, the locations file following the application
// directory, the release reminder, the check of configured files, translators.
#include "application.h"
#include "appenvironment.h"
#include "guitestsupport.h"
#include "newreleasedlg.h"
#include "quelvardatapath.h"
#include "startup.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Gives each test cleared settings and its own temporary application directory. AppEnvironment is
// set through static calls, so an override left behind would reach the next test; the destructor
// therefore resets the directory, clock and release year, whichever of them the test changed. Its
// body runs before the member dir is destroyed, so the application directory stops pointing there
// while the folder still exists.
struct StartupFixture : ::testing::Test {
    QTemporaryDir dir;
    StartupFixture()
    {
        guitest::clearSettings();
        AppEnvironment::setApplicationDir(dir.path());
    }
    ~StartupFixture() override
    {
        AppEnvironment::setApplicationDir(QString());
        AppEnvironment::setClock(nullptr);
        AppEnvironment::setReleaseYear(QString());
        guitest::clearSettings();
    }
};

TEST_F(StartupFixture, FirstStartWritesDefaults)
{
    initSettings();
    QSettings settings;
    EXPECT_EQ(settings.value("Interface/Language").toString(), "fr");
    EXPECT_FALSE(settings.value("Interface/HorizontalLayout").toBool());
    EXPECT_TRUE(settings.value("Format/Result").toBool());
    EXPECT_TRUE(settings.value("Format/Date").toBool());
    EXPECT_EQ(settings.value("Ephemerides/TimeScale").toString(), "UTC");
    EXPECT_EQ(settings.value("Ephemerides/StepValue").toInt(), 1);
    EXPECT_EQ(settings.value("Ephemerides/StepUnit").toString(), "day");
    EXPECT_EQ(settings.value("Ephemerides/Place").toString(), "Ombrel, Station");
    EXPECT_FALSE(settings.value("Data/defaultLocationChanged").toBool());
    EXPECT_EQ(settings.value("Data/Place").toString(), dir.path() + "/data/Quelvar-coor-regions.dat");
    EXPECT_TRUE(QuelvarDataPath::isDefaultlocationPath());
}

TEST_F(StartupFixture, LocationsFileFollowsTheApplicationUnlessChosen)
{
    // The first call stores the locations path of the fixture's directory, which gives the second
    // call an old value to replace.
    initSettings();
    QSettings().setValue("Ephemerides/Place", "Elsewhere");
    QTemporaryDir moved;
    AppEnvironment::setApplicationDir(moved.path());
    // With defaultLocationChanged still false, a repeated start rewrites Data/Place for the new
    // directory but keeps the place already stored, here "Elsewhere".
    initSettings();
    EXPECT_EQ(QSettings().value("Data/Place").toString(), moved.path() + "/data/Quelvar-coor-regions.dat");
    EXPECT_EQ(QSettings().value("Ephemerides/Place").toString(), "Elsewhere");

    // Once this flag is true, initSettings leaves the stored path alone, even though it lies
    // outside the application directory.
    QSettings().setValue("Data/defaultLocationChanged", true);
    QSettings().setValue("Data/Place", "/home/me/places.dat");
    initSettings();
    EXPECT_EQ(QSettings().value("Data/Place").toString(), "/home/me/places.dat");
    EXPECT_FALSE(QuelvarDataPath::isDefaultlocationPath());
    // This path differs from the default only in the case of "QUELVAR", and the flag is still
    // true; it does not count as the default location.
    QSettings().setValue("Data/Place", (moved.path() + "/data/QUELVAR-coor-regions.dat"));
    EXPECT_FALSE(QuelvarDataPath::isDefaultlocationPath());
    // With no stored path, resolving falls back to the application's own locations file, although
    // the flag still says that the location was changed.
    QSettings().remove("Data/Place");
    EXPECT_EQ(QuelvarDataPath::resolveLocationPath(), QuelvarDataPath::getLocationPath());
}

TEST_F(StartupFixture, ReleaseReminderAfterTheNextYear)
{
    AppEnvironment::setReleaseYear("2024");
    // The release year plus one is still quiet: for 2024, a clock in 2025 shows nothing, while
    // 2026 and 2031 bring the dialog.
    for (const auto& [year, expected] : {std::pair{2025, false}, std::pair{2026, true}, std::pair{2031, true}}) {
        // The init-capture copies year because C++17 does not let a lambda capture a structured
        // binding by name.
        AppEnvironment::setClock([year = year] { return QDateTime(QDate(year, 6, 1), QTime(10, 0)); });
        bool shown = false;
        QString title;
        // Must be registered before the check, since a modal dialog blocks its caller until
        // closed; the callback closes it. It holds references to shown and title, so it has to be
        // used up within this pass of the loop.
        guitest::onNextModal([&](QWidget* widget) {
            shown = qobject_cast<NewReleaseDlg*>(widget) != nullptr;
            title = widget->windowTitle();
            widget->close();
        });
        checkNewRelease();
        if (!expected) {
            // Nothing modal came: a box of our own takes the pending watcher.
            QMessageBox box;
            // Since this box is no NewReleaseDlg, the cast in the watcher gives null and shown
            // stays false.
            box.exec();
        }
        EXPECT_EQ(shown, expected) << year;
        if (expected) {
            EXPECT_EQ(title, "New release of the Quelvar");
        }
    }
}

// Writes a configuration in which fr.json and /nowhere/engine.json are absent, and engine.json too
// unless withEngineFile is true.
void writeConfig(const QString& dir, bool withEngineFile)
{
    guitest::writeFile(dir + "/jsonquelvar/quelvarconfig.json", R"json({
      "jsonPath": {"quelvar_dir": "($JSON_DIR)", "eph_dir": "($JSON_DIR)", "translation_dir": "($JSON_DIR)",
                   "translations": {"fr": "($JSON_DIR)fr.json", "en": "($JSON_DIR)en.json"}},
      "tree": [],
      "table": {"b": {"ephFile": "($JSON_EPH_DIR)b.json", "libraryFile": "($JSON_DIR)engine.json",
                      "quelvarFile": "($JSON_QUELVAR_DIR)tags.json", "displayedText": "", "info": "", "header": []},
                "a": {"ephFile": "($JSON_EPH_DIR)a.json", "libraryFile": "/nowhere/engine.json",
                      "quelvarFile": "($JSON_QUELVAR_DIR)tags.json", "displayedText": "", "info": "", "header": []}},
      "icons": {}})json");
    for (const char* name : {"en.json", "b.json", "a.json", "tags.json"})
        guitest::writeFile(dir + "/jsonquelvar/" + name, "{}");
    if (withEngineFile)
        guitest::writeFile(dir + "/jsonquelvar/engine.json", "{}");
}

TEST_F(StartupFixture, MissingConfiguredFilesAreListedInOrder)
{
    writeConfig(dir.path(), false);
    // The message is compared as text, so the doubled slash left by expanding ($JSON_DIR) counts.
    // The expected order is translations first, then table entry "a" before "b", although the JSON
    // text has "b" first.
    const std::string json = dir.path().toStdString() + "/jsonquelvar//";
    try {
        throwAssertIsConfigJsonFilesExist();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "These files, in quelvarconfig.json, are invalid: [ '" + json +
                                                 "fr.json', '/nowhere/engine.json', '" + json + "engine.json' ]");
    }
    // Supplying fr.json and engine.json leaves one bad entry, the absolute path of "a".
    guitest::writeFile(dir.path() + "/jsonquelvar/fr.json", "{}");
    writeConfig(dir.path(), true);
    try {
        throwAssertIsConfigJsonFilesExist();
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "These files, in quelvarconfig.json, are invalid: [ '/nowhere/engine.json' ]");
    }
}

TEST_F(StartupFixture, TranslatorsFromTheLocaleDirectory)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    AppEnvironment::setApplicationDir(QUELVAR_APP_DIR);
    EXPECT_TRUE(installTranslators(*app, "en").empty());
    {
        // The returned container keeps the translators installed: when it goes out of scope, the
        // lookup after the block gives the source text again.
        const auto translators = installTranslators(*app, "fr");
        EXPECT_EQ(translators.size(), 3u);
        EXPECT_EQ(QCoreApplication::translate("Interface", "Compute Ephemerides"), "Calculer les éphémérides");
    }
    EXPECT_EQ(QCoreApplication::translate("Interface", "Compute Ephemerides"), "Compute Ephemerides");

    // A locale directory without "qt_fr.qm": the two others are installed.
    QDir().mkpath(dir.path() + "/locale");
    for (const char* name : {"qtbase_fr.qm", "quelvar_fr.qm"})
        QFile::copy(QString(QUELVAR_APP_DIR) + "/locale/" + name, dir.path() + "/locale/" + name);
    AppEnvironment::setApplicationDir(dir.path());
    // The result is a temporary, so these two translators last only until the end of this
    // statement.
    EXPECT_EQ(installTranslators(*app, "fr").size(), 2u);
}

TEST(StyleSheet, HoldsTheRules)
{
    // Each check looks for an exact substring, so a change of spacing in the style sheet also
    // fails it.
    const QString sheet = getApplicationStyleSheet();
    EXPECT_TRUE(sheet.contains("QHeaderView::section { color: black; font: bold; }"));
    EXPECT_TRUE(sheet.contains("image: url(:/quelvar/arrow-expand.svg)"));
    EXPECT_TRUE(sheet.contains("dialogbuttonbox-buttons-have-icons: 1;"));
}

} // namespace
