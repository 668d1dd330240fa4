/*
 * Takes the application from launch to its event loop. runQuelvar sets up the style, language and
 * translators, then fills in or refreshes the settings, and checks the age of the release and the
 * files named in the configuration before it opens the main window. An exception on the way, such
 * as one for missing files, is shown in a log window instead.
 */
#include "startup.h"

#include "application.h"
#include "appenvironment.h"
#include "base.h"
#include "helper.h"
#include "interface.h"
#include "logdlg.h"
#include "newreleasedlg.h"
#include "quelvardatapath.h"

#include "base/fileutils.h"
#include "config/configwriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const settingsInitialisedKey = "Settings/initialised";

} // namespace

// The branch rules build on each other: the first three cover the lines with a blank image, and
// the arrow rules must cancel that with border-image: none to show their own.
QString getApplicationStyleSheet()
{
    return "QTreeView::branch:has-siblings:!adjoins-item { border-image: url(:/quelvar/noimg.svg) 0; }\n"
           "QTreeView::branch:has-siblings:adjoins-item { border-image: url(:/quelvar/noimg.svg) 0; }\n"
           "QTreeView::branch:!has-children:!has-siblings:adjoins-item { border-image: url(:/quelvar/noimg.svg) 0; }\n"
           "QTreeView::branch:has-children:!has-siblings:closed, QTreeView::branch:closed:has-children:has-siblings "
           "{ border-image: none; image: url(:/quelvar/arrow-expand.svg); }\n"
           "QTreeView::branch:open:has-children:!has-siblings, QTreeView::branch:open:has-children:has-siblings "
           "{ border-image: none; image: url(:/quelvar/arrow-collapse.svg); }\n"
           "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }\n"
           "QHeaderView::section { color: black; font: bold; }\n";
}

std::vector<std::unique_ptr<QTranslator>> installTranslators(Application& app, const QString& language)
{
    std::vector<std::unique_ptr<QTranslator>> translators;
    if (language == "en")
        return translators;
    // Qt searches the translator installed last first, so the application's own texts take
    // precedence over Qt's.
    for (const char* prefix : {"qtbase_", "qt_", "quelvar_"}) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(prefix + language, QuelvarDataPath::getLocalePath(), QString(), ".qm")) {
            // installTranslator does not take ownership; the returned vector must outlive the use
            // of the translations. A file that fails to load is skipped.
            app.installTranslator(translator.get());
            translators.push_back(std::move(translator));
        }
    }
    return translators;
}

void setDefaultSettings()
{
    QSettings settings;
    settings.setValue(settingsInitialisedKey, true);
    settings.beginGroup("Interface");
    settings.setValue("Language", "fr");
    settings.setValue("HorizontalLayout", false);
    settings.endGroup();
    settings.beginGroup("Format");
    settings.setValue("Result", true);
    settings.setValue("Date", true);
    settings.endGroup();
    settings.beginGroup("Ephemerides");
    settings.setValue("TimeScale", "UTC");
    settings.setValue("StepValue", 1);
    settings.setValue("StepUnit", "day");
    settings.setValue("Place", "Ombrel, Station");
    settings.endGroup();
    settings.beginGroup("Data");
    settings.setValue("defaultLocationChanged", false);
    settings.setValue("Place", QuelvarDataPath::getLocationPath());
    settings.endGroup();
}

void initSettings()
{
    QSettings settings;
    if (!settings.value(settingsInitialisedKey, false).toBool()) {
        setDefaultSettings();
    } else if (!settings.value("Data/defaultLocationChanged", false).toBool()) {
        // The default path lies under the application directory, so it is written again at each
        // start until the user picks another file; a moved installation then still finds its data.
        settings.setValue("Data/Place", QuelvarDataPath::getLocationPath());
        settings.sync();
    }
}

void throwAssertIsConfigJsonFilesExist()
{
    const std::string path =
        AppEnvironment::applicationDir().toUtf8().toStdString() + "/jsonquelvar//quelvarconfig.json";
    ConfigData config;
    loadConfigFile(path, config);

    // A directory that leads back to its own placeholder is refused here, used or not.
    for (const std::string* dir : {&config.jsonPath.eph_dir, &config.jsonPath.quelvar_dir,
                                   &config.jsonPath.translation_dir})
        if (dir->find("($") != std::string::npos)
            getFilesPath(*dir, config);

    std::vector<std::string> files;
    for (const auto& [language, file] : config.jsonPath.translations)
        files.push_back(getFilesPath(file, config));
    for (const auto& [name, table] : config.table) {
        files.push_back(getFilesPath(table.ephFile, config));
        files.push_back(getFilesPath(table.libraryFile, config));
        files.push_back(getFilesPath(table.quelvarFile, config));
    }
    std::vector<std::string> missing;
    // The missing files are all collected first, so that one message names them together.
    for (const std::string& file : files)
        if (!QFile::exists(QString::fromUtf8(file.c_str())))
            missing.push_back(file);
    if (!missing.empty())
        throw std::runtime_error(
            QCoreApplication::translate("main", "These files, in quelvarconfig.json, are invalid: ").toUtf8().toStdString() +
            ambrix::buildStringFromVectorString(missing));
}

void checkNewRelease()
{
    // A release of 2020 stays quiet through 2021 and brings up the dialog from 2022 on.
    if (AppEnvironment::currentDateTime().date().year() > AppEnvironment::releaseYear() + 1) {
        NewReleaseDlg dialog(nullptr);
        dialog.exec();
    }
}

int runQuelvar(Application& app)
{
    // Must precede the first QSettings(), which takes the organisation and application names set
    // at that moment.
    AppEnvironment::setSettingsIdentity();
    app.setStyleSheet(getApplicationStyleSheet());

    // Read before initSettings has run, so a first start relies on the fallback "fr", the same
    // value setDefaultSettings writes.
    const QString language = QSettings().value("Interface/Language", "fr").toString();
    QLocale::setDefault(QLocale(language));
    // Keeps the point as decimal separator in C functions such as strtod and printf, whatever the
    // user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Held here until the event loop has ended, since destroying a translator removes it from the
    // application.
    const auto translators = installTranslators(app, language);

    initSettings();
    checkNewRelease();

    try {
        throwAssertIsConfigJsonFilesExist();
        Interface window;
        window.show();
        return app.exec();
    } catch (const std::exception& error) {
        // The main window is already gone by now, so the log runs an event loop of its own to stay
        // on screen.
        LogDlg log(nullptr);
        log.add(LogDlg::ErrorLevel, QString::fromUtf8(error.what()));
        log.show();
        return app.exec();
    } catch (...) {
        LogDlg log(nullptr);
        log.add(LogDlg::ErrorLevel, QCoreApplication::translate("main", "Unexpected error"));
        log.show();
        return app.exec();
    }
}
