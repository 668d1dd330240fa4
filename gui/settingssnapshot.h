// The application's settings as they stand, to be put back in memory when a
// write of them cannot reach the disk.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// After a failed sync the settings store keeps the new values in memory and
// every later reader of this run would take them as stored; restore() makes
// what this run reads match what the file holds again.
class SettingsSnapshot {
public:
    // Every key of the application's settings with its value.
    SettingsSnapshot();
    // Every key as it was taken, and the keys added since removed.
    void restore() const;

private:
    QMap<QString, QVariant> values_;
};

class QSettings;

// Forces the settings to disk; false when they could not be written (a
// read-only file or directory, a directory in the file's place). A syntax
// error met while reading the file is no failure of the write.
bool syncSettings(QSettings& settings);
