// The fixture of the dialog tests that read and write the user's files: an
// application directory of its own holding the two-place location file,
// English, no settings; the locale, directory and settings put back after.
#pragma once

#include "appenvironment.h"
#include "guitestsupport.h"
#include "quelvardatapath.h"

#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace guitest {

struct AppDirFixture : ::testing::Test {
    QTemporaryDir app;
    QTemporaryDir dir;
    QLocale previousLocale;
    AppDirFixture()
    {
        clearSettings();
        QLocale::setDefault(QLocale("en"));
        AppEnvironment::setApplicationDir(app.path());
        writeFile(QuelvarDataPath::getLocationPath(), defaultPlaces);
    }
    ~AppDirFixture() override
    {
        QLocale::setDefault(previousLocale);
        AppEnvironment::setApplicationDir(QString());
        clearSettings();
    }
};

} // namespace guitest
