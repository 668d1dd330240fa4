/*
 * Converts a place between the text stored in a locations file and the text shown to the user.
 * read() enters the place's group, cuts each coordinate into its fields, takes the altitude and
 * leaves the group again; it reports no failure, since unreadable numbers become 0.
 * longitudeValue() and latitudeValue() build the stored form that read() can cut again.
 */
#include "location.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

namespace {

// A field of a stored value: a base-10 integer, 0 when it is none.
int readInteger(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

// "%g": at most six significant digits, point as decimal separator.
QString formatAltitude(double altitude)
{
    // For example, 35.50 gives "35.5" and 1234567 gives "1.23457e+06".
    return QString::number(altitude, 'g', 6);
}

QString sexagesimalText(int degrees, int minutes, int seconds, const QString& hemisphere)
{
    return QString("%1° %2' %3\" %4").arg(degrees).arg(minutes).arg(seconds).arg(hemisphere);
}

} // namespace

QString Location::getLongitudeString() const
{
    return sexagesimalText(lonDegrees, lonMinutes, lonSeconds, lonHemisphere);
}

QString Location::getLatitudeString() const
{
    return sexagesimalText(latDegrees, latMinutes, latSeconds, latHemisphere);
}

QString Location::getAltitudeString() const
{
    return QString("%1 m").arg(formatAltitude(altitude));
}

QString Location::getToolTip() const
{
    // One arg() call fills all four markers at once, so a "%2" inside a name stays as it is. The
    // name is escaped because the text is HTML.
    return QCoreApplication::translate("LocationManagerDlg", "%1<br>Longitude: %2<br>Latitude: %3<br>Altitude: %4")
        .arg(name.toHtmlEscaped(), getLongitudeString(), getLatitudeString(), getAltitudeString());
}

QString Location::longitudeValue() const
{
    return QString("%1 %2 %3 %4").arg(lonDegrees).arg(lonMinutes).arg(lonSeconds).arg(lonHemisphere);
}

QString Location::latitudeValue() const
{
    return QString("%1 %2 %3 %4").arg(latDegrees).arg(latMinutes).arg(latSeconds).arg(latHemisphere);
}

Location Location::read(QSettings& file, const QString& name)
{
    Location place;
    place.name = name;
    file.beginGroup(name);
    const auto fields = [&file](const char* key, int& degrees, int& minutes, int& seconds, QString& hemisphere) {
        // Split at every single space: the fields must be one space apart.
        const QStringList parts = file.value(key).toString().split(' ', Qt::KeepEmptyParts);
        int* numbers[] = {&degrees, &minutes, &seconds};
        // With "2 20 E" the third field is no integer, so the seconds become 0, and the hemisphere
        // stays empty for want of a fourth field.
        for (int k = 0; k < 3; ++k)
            *numbers[k] = k < parts.size() ? readInteger(parts[k]) : 0;
        hemisphere = parts.size() > 3 ? parts[3] : QString();
    };
    fields("longitude", place.lonDegrees, place.lonMinutes, place.lonSeconds, place.lonHemisphere);
    fields("latitude", place.latDegrees, place.latMinutes, place.latSeconds, place.latHemisphere);
    bool ok = false;
    const double altitude = file.value("altitude").toString().toDouble(&ok);
    place.altitude = ok ? altitude : 0.0;
    // Must match beginGroup(), or the caller's next key would be looked up inside this place.
    file.endGroup();
    return place;
}
