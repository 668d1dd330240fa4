/*
 * Each call builds its path afresh from the application directory or reads the settings again, so
 * a change to "Data/Place" shows at the next call.
 */
#include "quelvardatapath.h"

#include "appenvironment.h"

#include <QSettings>

QString QuelvarDataPath::getLocationPath()
{
    return AppEnvironment::applicationDir() + "/data/Quelvar-coor-regions.dat";
}

QString QuelvarDataPath::getLocalePath()
{
    return AppEnvironment::applicationDir() + "/locale//";
}

QString QuelvarDataPath::resolveLocationPath()
{
    QSettings settings;
    return settings.value("Data/Place", getLocationPath()).toString();
}

bool QuelvarDataPath::isDefaultlocationPath()
{
    return getLocationPath() == resolveLocationPath();
}
