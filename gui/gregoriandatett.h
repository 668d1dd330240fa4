// GregorianDate<TT> under the name it carries in Qt signals and slots.
#pragma once

#include "timescale/gregoriandate.h"
#include "timescale/timescaletags.h"

#include <QMetaType>

using GregorianDateTT = ambrix::GregorianDate<ambrix::TT>;
Q_DECLARE_METATYPE(GregorianDateTT)
