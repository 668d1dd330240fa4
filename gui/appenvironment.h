// What the application takes from its surroundings: its own directory, the
// local clock and the release year. Each has an override for the tests; the
// program itself never sets one.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class AppEnvironment {
public:
    // The directory of the executable (forward slashes, no trailing slash),
    // or the directory set by setApplicationDir.
    static QString applicationDir();
    static void setApplicationDir(const QString& dir); // empty: back to the executable's

    // The local date and time, or what the injected clock gives.
    static QDateTime currentDateTime();
    static void setClock(std::function<QDateTime()> clock); // empty: back to the system clock

    // The release year as text (the build year), or the injected one.
    static QString releaseYearText();
    static int releaseYear();
    static void setReleaseYear(const QString& year); // empty: back to the build year

    // Settings identity: organisation "ombrel", application "quelvar".
    static void setSettingsIdentity();
    // The support address shown in error blocks and the two web addresses.
    static QString supportAddress();
    static QString productWebPage();
    static QString makerWebSite();
};
