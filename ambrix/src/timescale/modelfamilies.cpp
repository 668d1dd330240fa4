/*
 * Defines one constant descriptor per time-scale model family, pairing a label with a key, and the
 * typed getters of AppliedModel. Each getter forwards to getSafe, where the template argument
 * alone selects the model.
 */
#include "timescale/modelfamilies.h"

#include "config/appliedmodel.h"
#include "config/modellibrary.h"
#include "timescale/taimutcmodel.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

namespace ambrix {

// The header declares these constants extern, which gives the constexpr definitions external
// linkage; without that declaration in view they would be local to this file.
constexpr ModelFamily geocentricTTmTDBFamily = slotModelFamily<GeocentricTTmTDBModel>("Geocentric TT-TDB", "TimeScale-GeocentricTTmTDB");
constexpr ModelFamily taiMinusUtcFamily = slotModelFamily<TAImUTCModel>("TAI-UTC", "TimeScale-TAImUTC");
constexpr ModelFamily ut1MinusTtFamily = slotModelFamily<UT1mTTModel>("UT1-TT", "TimeScale-UT1mTT");
constexpr ModelFamily timeZoneFamily = slotModelFamily<TimeZoneModel>("TimeZone", "TimeScale-TimeZone");

const GeocentricTTmTDBModel& AppliedModel::getSafeGeocentricTTmTDB() const { return getSafe<GeocentricTTmTDBModel>(); }
const TAImUTCModel& AppliedModel::getSafeTAImUTC() const { return getSafe<TAImUTCModel>(); }
const UT1mTTModel& AppliedModel::getSafeUT1mTT() const { return getSafe<UT1mTTModel>(); }
const TimeZoneModel& AppliedModel::getSafeTimeZone() const { return getSafe<TimeZoneModel>(); }

} // namespace ambrix
