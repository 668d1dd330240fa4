#include "config/appliedmodel.h"

#include "astro/solareclipse/occultationmodel.h"
#include "astro/solareclipse/solareclipsemodel.h"
#include "engine/airmass.h"
#include "engine/equationoftime.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/properdirection.h"
#include "engine/refraction.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"
#include "frames/orientationbody.h"
#include "phenomena/heliacalriseset.h"
#include "phenomena/magnitude.h"
#include "phenomena/risesetmodel.h"
#include "phenomena/scattering.h"
#include "phenomena/transit.h"
#include "phenomena/visibility.h"
#include "timescale/taimutcmodel.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

#include <stdexcept>
#include <string>

namespace ambrix {

namespace {

// Files model under member when it belongs to family F; true when it does.
template <class F>
bool file(const std::shared_ptr<ModelBase>& model, std::shared_ptr<const F>& member, const char* word)
{
    std::shared_ptr<const F> typed = std::dynamic_pointer_cast<const F>(model);
    if (!typed)
        return false;
    if (member)
        throw std::runtime_error(std::string("Two or more models for the ") + word +
                                 " are used. Only one model is required");
    member = std::move(typed);
    return true;
}

template <class F>
const F& safe(const std::shared_ptr<const F>& member, const char* word)
{
    if (!member)
        throw std::runtime_error(std::string("A ") + word + " model should be provided.");
    return *member;
}

} // namespace

struct AppliedModel::Derived {
    AppliedModel airless;
    AppliedModel astrometric;
    AppliedModel geometric;
};

AppliedModel::AppliedModel(const std::vector<Model>& models)
{
    for (const Model& handle : models) {
        const std::shared_ptr<ModelBase>& model = handle.get();
        // The order of the tests, not that of the members (scattering after rise/set).
        bool filed = false;
        filed |= file(model, lightTimeTravel, "Light-Time");
        filed |= file(model, lightDeflection, "Light Deflection");
        filed |= file(model, properDirection, "Light Aberration");
        filed |= file(model, geocentricTTmTDB, "Geocentric TT-TDB");
        filed |= file(model, taiMinusUtc, "TAI-UTC");
        filed |= file(model, ut1MinusTt, "UT1-TT");
        filed |= file(model, timeZone, "TimeZone");
        if (std::shared_ptr<const Magnitude> magnitude = std::dynamic_pointer_cast<const Magnitude>(model)) {
            magnitudes.push_back(std::move(magnitude));
            filed = true;
        }
        filed |= file(model, orientationBody, "Orientation Body");
        filed |= file(model, refraction, "Refraction");
        filed |= file(model, equationOfTime, "Equation of Time");
        filed |= file(model, transit, "Transit");
        filed |= file(model, riseSet, "RiseSet");
        filed |= file(model, scattering, "Scattering");
        filed |= file(model, subObserverPoint, "SubObserverPoint");
        filed |= file(model, subSolarPoint, "SubSolarPoint");
        filed |= file(model, airMass, "AirMass");
        filed |= file(model, visibility, "Visibility");
        filed |= file(model, heliacalRiseSet, "HeliacalRiseSet");
        filed |= file(model, solarEclipse, "SolarEclipse");
        filed |= file(model, occultation, "Occultation");
        if (!filed)
            throw std::logic_error("Unknown category for a model");
    }

    auto derived = std::make_shared<Derived>();
    derived->airless = selectAirlessModels();
    derived->astrometric = selectAstrometricModels();
    derived->geometric = selectGeometricModels();
    derived->airless.derived_.see(derived.get());
    derived->astrometric.derived_.see(derived.get());
    derived->geometric.derived_.see(derived.get());
    derived_ = DerivedRef(std::move(derived));
}

namespace {

// Whether two sets hold the same models apart from the light-path and
// refraction members (every other member is compared).
bool sameOutsideLightPath(const AppliedModel& a, const AppliedModel& b)
{
    return a.geocentricTTmTDB == b.geocentricTTmTDB && a.taiMinusUtc == b.taiMinusUtc &&
           a.ut1MinusTt == b.ut1MinusTt && a.timeZone == b.timeZone && a.magnitudes == b.magnitudes &&
           a.orientationBody == b.orientationBody && a.scattering == b.scattering &&
           a.equationOfTime == b.equationOfTime && a.transit == b.transit && a.riseSet == b.riseSet &&
           a.subObserverPoint == b.subObserverPoint && a.subSolarPoint == b.subSolarPoint &&
           a.airMass == b.airMass && a.visibility == b.visibility && a.heliacalRiseSet == b.heliacalRiseSet &&
           a.solarEclipse == b.solarEclipse && a.occultation == b.occultation;
}

} // namespace

const AppliedModel& AppliedModel::airlessModels(AppliedModel& scratch) const
{
    if (!refraction)
        return *this;
    const Derived* derived = derived_.get();
    if (derived != nullptr && sameOutsideLightPath(*this, derived->airless) &&
        lightTimeTravel == derived->airless.lightTimeTravel &&
        lightDeflection == derived->airless.lightDeflection && properDirection == derived->airless.properDirection)
        return derived->airless;
    scratch = selectAirlessModels();
    return scratch;
}

const AppliedModel& AppliedModel::astrometricModels(AppliedModel& scratch) const
{
    if (!refraction && !lightDeflection && !properDirection)
        return *this;
    const Derived* derived = derived_.get();
    if (derived != nullptr && sameOutsideLightPath(*this, derived->astrometric) &&
        lightTimeTravel == derived->astrometric.lightTimeTravel)
        return derived->astrometric;
    scratch = selectAstrometricModels();
    return scratch;
}

const AppliedModel& AppliedModel::geometricModels(AppliedModel& scratch) const
{
    if (!refraction && !lightDeflection && !properDirection && !lightTimeTravel)
        return *this;
    const Derived* derived = derived_.get();
    if (derived != nullptr && sameOutsideLightPath(*this, derived->geometric))
        return derived->geometric;
    scratch = selectGeometricModels();
    return scratch;
}

namespace {

template <class... F>
bool shareOneOf(const ModelBase& a, const ModelBase& b)
{
    return ((dynamic_cast<const F*>(&a) != nullptr && dynamic_cast<const F*>(&b) != nullptr) || ...);
}

} // namespace

bool AppliedModel::shareFamily(const ModelBase& a, const ModelBase& b)
{
    return shareOneOf<LightTimeTravel, LightDeflection, ProperDirection, GeocentricTTmTDBModel, TAImUTCModel,
                      UT1mTTModel, TimeZoneModel, Magnitude, OrientationBody, Refraction, EquationOfTime, Transit,
                      RiseSetModel, Scattering, SubObserverPointModel, SubSolarPointModel, AirMass, Visibility,
                      HeliacalRiseSet, SolarEclipseModel, OccultationModel>(a, b);
}

AppliedModel AppliedModel::selectAirlessModels() const
{
    AppliedModel copy(*this);
    copy.refraction.reset();
    return copy;
}

AppliedModel AppliedModel::selectAstrometricModels() const
{
    AppliedModel copy = selectAirlessModels();
    copy.lightDeflection.reset();
    copy.properDirection.reset();
    return copy;
}

AppliedModel AppliedModel::selectGeometricModels() const
{
    AppliedModel copy = selectAstrometricModels();
    copy.lightTimeTravel.reset();
    return copy;
}

const LightTimeTravel& AppliedModel::getSafeLightTimeTravel() const { return safe(lightTimeTravel, "Aberration-LightTime"); }
const GeocentricTTmTDBModel& AppliedModel::getSafeGeocentricTTmTDB() const
{
    return safe(geocentricTTmTDB, "TimeScale-GeocentricTTmTDB");
}
const TAImUTCModel& AppliedModel::getSafeTAImUTC() const { return safe(taiMinusUtc, "TimeScale-TAImUTC"); }
const UT1mTTModel& AppliedModel::getSafeUT1mTT() const { return safe(ut1MinusTt, "TimeScale-UT1mTT"); }
const TimeZoneModel& AppliedModel::getSafeTimeZone() const { return safe(timeZone, "TimeScale-TimeZone"); }
const OrientationBody& AppliedModel::getSafeOrientationBody() const { return safe(orientationBody, "OrientationBody"); }
const Refraction& AppliedModel::getSafeRefraction() const { return safe(refraction, "Refraction"); }
const Scattering& AppliedModel::getSafeScattering() const { return safe(scattering, "Scattering"); }
const EquationOfTime& AppliedModel::getSafeEquationOfTime() const { return safe(equationOfTime, "EquationOfTime"); }
const Transit& AppliedModel::getSafeTransit() const { return safe(transit, "Transit"); }
const RiseSetModel& AppliedModel::getSafeRiseSet() const { return safe(riseSet, "RiseSet"); }
const SubObserverPointModel& AppliedModel::getSafeSubObserverPoint() const
{
    return safe(subObserverPoint, "SubObserverPoint");
}
const SubSolarPointModel& AppliedModel::getSafeSubSolarPoint() const { return safe(subSolarPoint, "SubSolarPoint"); }
const AirMass& AppliedModel::getSafeAirMass() const { return safe(airMass, "AirMass"); }
const Visibility& AppliedModel::getSafeVisibility() const { return safe(visibility, "Visibility"); }
const HeliacalRiseSet& AppliedModel::getSafeHeliacalRiseSet() const { return safe(heliacalRiseSet, "HeliacalRiseSet"); }
const SolarEclipseModel& AppliedModel::getSafeSolarEclipse() const { return safe(solarEclipse, "SolarEclipse"); }
const OccultationModel& AppliedModel::getSafeOccultation() const { return safe(occultation, "Occultation"); }

const OrientationBodyEarth& AppliedModel::getSafeOrientationBodyEarth() const
{
    const OrientationBodyEarth* earth = getSafeOrientationBody().getOrientationBodyEarth();
    if (earth == nullptr)
        throw std::runtime_error("A OrientationBody model should be provided.");
    return *earth;
}

} // namespace ambrix
