// One named observing place of a locations file, as every reader of the file
// and the locations manager take it.
#pragma once

#include <QString>

class QSettings;

// Longitude and latitude as whole degrees, minutes and seconds with a
// hemisphere letter, altitude in metres.
struct Location {
    QString name;
    int lonDegrees = 0;
    int lonMinutes = 0;
    int lonSeconds = 0;
    QString lonHemisphere;
    int latDegrees = 0;
    int latMinutes = 0;
    int latSeconds = 0;
    QString latHemisphere;
    double altitude = 0.0;

    QString getLongitudeString() const;
    QString getLatitudeString() const;
    QString getAltitudeString() const;
    QString getToolTip() const;

    // The group `name` of an open locations file. A value with fewer than four
    // fields gives 0 for the missing numbers and no hemisphere; a missing key, 0.
    static Location read(QSettings& file, const QString& name);
    // "longitude" or "latitude" as the file stores it: "%1 %2 %3 %4".
    QString longitudeValue() const;
    QString latitudeValue() const;
};
