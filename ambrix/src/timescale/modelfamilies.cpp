#include "timescale/modelfamilies.h"

#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "timescale/taimutcmodel.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

namespace ambrix {

constexpr ModelFamily geocentricTTmTDBFamily =
    singleModelFamily<GeocentricTTmTDBModel, &AppliedModel::geocentricTTmTDB>("Geocentric TT-TDB");
constexpr ModelFamily taiMinusUtcFamily = singleModelFamily<TAImUTCModel, &AppliedModel::taiMinusUtc>("TAI-UTC");
constexpr ModelFamily ut1MinusTtFamily = singleModelFamily<UT1mTTModel, &AppliedModel::ut1MinusTt>("UT1-TT");
constexpr ModelFamily timeZoneFamily = singleModelFamily<TimeZoneModel, &AppliedModel::timeZone>("TimeZone");

} // namespace ambrix
