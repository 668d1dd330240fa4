// The start-up of the program: settings, translations, the release reminder,
// the check of the configured files, then the main window and the event loop.
#pragma once

#include <QString>
#include <QTranslator>

#include <memory>
#include <vector>

class Application;

// The application's style sheet.
QString getApplicationStyleSheet();

// Loads "qtbase_", "qt_" and "quelvar_" followed by the language from the
// locale directory and installs each one that loaded, in that order; none for "en".
std::vector<std::unique_ptr<QTranslator>> installTranslators(Application& app, const QString& language);

// Writes every default setting and the settings-initialised marker.
void setDefaultSettings();
// First start: the defaults; later starts: "Data/Place" follows the
// application directory unless the user chose a locations file.
void initSettings();
// Throws when a file named by the main configuration does not exist.
void throwAssertIsConfigJsonFilesExist();
// Shows the new-release notice modally when the year is past the release year plus one.
void checkNewRelease();

// Steps 2 to 9 of the start-up on an existing application object; returns the exit code.
int runQuelvar(Application& app);
