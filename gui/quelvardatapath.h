// Fixed paths under the application directory and the locations file in use.
#pragma once

#include <QString>

class QuelvarDataPath {
public:
    // <application directory>/data/Quelvar-coor-regions.dat: the default locations file.
    static QString getLocationPath();
    // <application directory>/locale//: the Qt translation files.
    static QString getLocalePath();
    // The setting "Data/Place", else getLocationPath().
    static QString resolveLocationPath();
    // Whether the two texts above are equal (exact comparison).
    static bool isDefaultlocationPath();
};
