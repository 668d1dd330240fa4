// Geometric and observed positions (Ambrix::getPosGeometric, getPos and their
// companions). The providers are asked at TDB dates, the rotations evaluated at
// TT dates.
#include "engine/ambrix.h"

#include "base/distanceunit.h"
#include "base/evaluationmemo.h"
#include "base/exceptions.h"
#include "base/geodesy.h"
#include "config/appliedmodel.h"
#include "data/placeposition.h"
#include "data/posephprovider.h"
#include "data/starcatalogprovider.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/position.h"
#include "engine/providerdate.h"
#include "engine/properdirection.h"
#include "engine/refraction.h"
#include "frames/coordinatetransformation.h"
#include "frames/matrixrotation.h"
#include "frames/modelfamilies.h"
#include "frames/orientationbody.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/modelfamilies.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"
#include "units/convertunitdyntostatic.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace ambrix {

namespace {

template <class T>
PosCartesian<T, Km> widen(const PosCartesian<double, Km>& p)
{
    return PosCartesian<T, Km>(static_cast<T>(p.x()), static_cast<T>(p.y()), static_cast<T>(p.z()));
}

// The provider's position of body relative to the centre of the observer's
// body; the long double date goes through the provider's rounding overload.
// A double date goes through the calling thread's memo of the last answers
// while the provider names its positions (getPositionsMemoId): the light time
// and the observed position ask the same bodies at the same dates (the
// observer's body at the date, the target at the last light-time date), and
// the solutions of one date for several bodies and observers (a lunar
// eclipse's Moon and Sun from the Earth, the Earth from the Moon and the Sun)
// ask the same bodies at that date: a table that holds the answers of
// several solutions.
template <class T>
PosCartesian<T, Km> providerPos(PosEphProvider& provider, const JulianDay<T, TDB>& date, NaifIdBody body,
                                const Observer& centre)
{
    if constexpr (std::is_same_v<T, double>) {
        thread_local ProviderAnswerTable memo;
        const ProviderAnswer p = memoisedProviderAnswer(memo, provider, date, body, centre, [&] {
            const PosCartesian<double, Km> q = provider.getPos(date, body, centre, Km());
            return ProviderAnswer{q.x(), q.y(), q.z()};
        });
        return PosCartesian<double, Km>(p.x, p.y, p.z);
    } else {
        return provider.getPos(date, body, centre, Km());
    }
}

// An angle of a run-time unit in the static unit U.
template <class T, class U>
T angleIn(const Angle<T>& angle)
{
    T value{};
    U tag;
    convertUnitDynToStatic<T, U>(value, tag, angle.getValue(), angle.getUnit());
    return value;
}

// The body-fixed Cartesian offset of a celestiodetic place or observatory code.
template <class T>
PosCartesian<T, Km> surfaceOffset(const Place& place, const DataManager& data)
{
    PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> held;
    getPosCelestiodetic(place, data, held);
    const T lon = angleIn<T, Radian>(held.getLongitude());
    const T lat = angleIn<T, Radian>(held.getLatitude());
    const T height = convertDistanceUnit<T>(held.getHeight(), held.getHeightUnit(), Unit::eUnit::Km);
    const PosCelestiodetic<T, Radian, Radian, Km> position(PosCelestiodeticRaw<T, Radian, Radian, Km>(lon, lat, height),
                                                           held.ellipsoid);
    PosCartesian<T, Km> out;
    convertCelestiodeticToCartesian(position, out);
    return out;
}

// The memo key of a celestiodetic place in decimal angles: every input of
// surfaceOffset (the components' bits and units, the ellipsoid's radius,
// flattening and body; its name is not read). False for any other place (an
// observatory code, a sexagesimal angle, long double components).
bool surfaceOffsetKey(const Place& place, std::array<std::uint64_t, 7>& key)
{
    std::array<std::uint64_t, 3> words{};
    const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>* held = nullptr;
    if (!internal::decimalCelestiodeticWords(place, words, &held))
        return false;
    const auto unitCode = [](auto unit) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(unit)); };
    key = {words[0],
           words[1],
           memoBits(held->cvalue<2>()),
           words[2] | unitCode(held->cunit<2>().getUnit()) << 32,
           memoBits(held->ellipsoid.equatorialRadius.data()),
           memoBits(held->ellipsoid.flattening),
           static_cast<std::uint64_t>(static_cast<std::int64_t>(held->ellipsoid.body.getCode()))};
    return true;
}

// surfaceOffset of a double place through the calling thread's memo: one
// observed position turns the observer's place several times (from the
// barycentre, from the Sun, from its body's centre), the same place at every
// date of a search.
PosCartesian<double, Km> surfaceOffsetMemoised(const Place& place, const DataManager& data)
{
    struct Xyz {
        double x, y, z;
    };
    std::array<std::uint64_t, 7> key{};
    const bool ready = surfaceOffsetKey(place, key);
    thread_local EvaluationMemo<std::array<std::uint64_t, 7>, Xyz, 2> memo;
    const Xyz p = memoised(memo, ready, key, [&] {
        const PosCartesian<double, Km> q = surfaceOffset<double>(place, data);
        return Xyz{q.x(), q.y(), q.z()};
    });
    return PosCartesian<double, Km>(p.x, p.y, p.z);
}

[[noreturn, gnu::cold, gnu::noinline]] void throwNotSupported(const Place& target, const Observer& observer)
{
    std::ostringstream text;
    text << "Ambrix::getPosGeometric is not supporting " << target << "finalTarget.isPosFixedGeometric()"
         << (target.isPosFixedGeometric() ? "1" : "0") << "observer" << observer;
    throw internalErrorSpaced(text.str());
}

constexpr double kHalfPi = 1.5707963267948966;

// The refusals of the observed positions, out of line: the light-time solutions
// of a search run through observedBarycentric's code many times a date, and
// the texts' construction would lengthen it.
[[noreturn, gnu::cold, gnu::noinline]] void throwObserverNotBarycentric()
{
    throw std::runtime_error("The observer in the function getPos (TDB...) should be in the frame BCRF");
}

[[noreturn, gnu::cold, gnu::noinline]] void throwAberrationWithoutLightTime()
{
    throw std::runtime_error("A light-Time Model is required for the Light Aberration model");
}

} // namespace

template <class T, class TS, class U>
PosCartesian<T, U> Ambrix::getPosGeometric(JulianDay<T, TS> date, const Place& target, const Observer& observer,
                                           U unit, const AppliedModel& models)
{
    static_assert(std::is_same_v<U, Km>, "positions are in km");

    // Dates: the TDB date for the provider; the TT date only for rotations.
    const JulianDay<T, TDB> tdb = providerDateOf(date, models);
    const auto ttDate = [&]() -> JulianDay<T, TT> {
        if constexpr (std::is_same_v<TS, TT>) {
            return date;
        } else if constexpr (std::is_same_v<T, double>) {
            // The places on a body of one observed position (the observer's
            // place from the barycentre, from the Sun, from its body's centre)
            // share their TDB date: the calling thread's memo of its TT date.
            const GeocentricTTmTDBModel& model = models.getSafeGeocentricTTmTDB();
            const std::uint64_t id = model.memoId();
            using Parts = std::array<double, 2>;
            thread_local EvaluationMemo<std::array<std::uint64_t, 3>, Parts, 2> memo;
            const Parts parts = memoised(memo, id != 0, {id, memoBits(date.date1()), memoBits(date.date2())},
                                         [&] { return convertTimeScale(date, TT(), model).data(); });
            return JulianDay<double, TT>(parts, TT());
        } else {
            return convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB());
        }
    };

    // A star named by its identifier becomes its catalogue record.
    if (target.index() == 5)
        return getPosGeometric(date,
                               Place(dataManager_.getProvider<StarCatalogProvider>().getSafeStarPosData(
                                   std::get<StarId>(target.getPlace()))),
                               observer, unit, models);

    const Observer centre = observer.getAtCenterOfBody();
    PosCartesian<T, Km> term;
    switch (target.index()) {
    case 0: {
        PosEphProvider& provider = getPosEphProvider();
        term = providerPos(provider, tdb, std::get<0>(target.getPlace()), centre);
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4: {
        PosEphProvider& provider = getPosEphProvider();
        const NaifIdBody body = target.getNaifIdBody();
        PosCartesian<T, Km> offset;
        Frame source;
        if (target.isPosCelestiodetic()) {
            if constexpr (std::is_same_v<T, double>)
                offset = surfaceOffsetMemoised(target, dataManager_);
            else
                offset = surfaceOffset<T>(target, dataManager_);
            source = BodyFixed{};
        } else {
            const Place::ConstantVector& vector = std::get<Place::ConstantVector>(target.getPlace());
            PosCartesian<double, Km> km;
            vector.position.getConvertTo(km);
            offset = widen<T>(km);
            source = vector.position.getFrame();
        }
        // An offset on the observer's own body seen in its body-fixed frame
        // stays in the place's frame (and the provider refuses that observer).
        const bool keep = observer.getFrame() == Frame(BodyFixed{}) &&
                          body.getCode() == centre.getPlace().getNaifIdBody().getCode();
        if (!keep) {
            const auto rotate = [&] {
                const JulianDay<T, TT> tt = ttDate();
                PosCartesian<T, Km> rotated =
                    getCoordinateTransformationMatrix(tt, source, Observer(body, BCRF{}), models) * offset;
                return PosCartesian<T, Km>(getCoordinateTransformationMatrix(tt, BCRF{}, centre, models) * rotated);
            };
            if constexpr (std::is_same_v<T, double>) {
                // The places on a body of one observed position (the observer
                // from the barycentre, from the Sun, from its body's centre for
                // the deflection and the aberration) turn the same body-fixed
                // offset at the same date: the calling thread's memo of the
                // turned offset, keyed by the offset itself, the date and the
                // models the rotation depends on.
                const OrientationBody* orientation = models.find<OrientationBody>();
                const GeocentricTTmTDBModel* ttMinusTdb = models.find<GeocentricTTmTDBModel>();
                const UT1mTTModel* ut1MinusTt = models.find<UT1mTTModel>();
                const std::uint64_t a = orientation ? orientation->memoId(body) : 0;
                const std::uint64_t b = ttMinusTdb ? ttMinusTdb->memoId() : 0;
                const std::uint64_t c = ut1MinusTt ? ut1MinusTt->memoId() : 0;
                const bool ready = a != 0 && b != 0 && c != 0 && source == Frame(BodyFixed{}) &&
                                   centre.getFrame() == Frame(BCRF{});
                struct Xyz {
                    double x, y, z;
                };
                using Key = std::array<std::uint64_t, 9>;
                thread_local EvaluationMemo<Key, Xyz> memo;
                const Xyz turned = memoised(
                    memo, ready,
                    {a, b, c, memoBits(tdb.date1()), memoBits(tdb.date2()),
                     static_cast<std::uint64_t>(static_cast<std::int64_t>(body.getCode())), memoBits(offset.x()),
                     memoBits(offset.y()), memoBits(offset.z())},
                    [&] {
                        const PosCartesian<double, Km> q = rotate();
                        return Xyz{q.x(), q.y(), q.z()};
                    });
                offset = PosCartesian<double, Km>(turned.x, turned.y, turned.z);
            } else {
                offset = rotate();
            }
        }
        term = providerPos(provider, tdb, body, centre) + offset;
        break;
    }
    case 6:
        if constexpr (std::is_same_v<T, double>) {
            // The catalogue gives the star from the barycentre; the barycentre
            // seen from the observer's body centre completes the vector.
            const StarCatalogProvider& stars = dataManager_.getProvider<StarCatalogProvider>();
            const PosCartesian<double, Km> fromBarycentre = stars.getPos(
                tdb, std::get<StarPosData>(target.getPlace()), observer.createAtCenterOfBody(NaifIdBody(0)), Km());
            term = fromBarycentre + getPosGeometric(date, Place(NaifIdBody(0)), centre, unit, models);
            break;
        } else {
            // The catalogue positions are double only.
            throwNotSupported(target, observer);
        }
    default:
        throwNotSupported(target, observer);
    }

    if (observer.getPlace().isPosNotAtCenter()) {
        const PosCartesian<T, Km> own = getPosGeometric(date, observer.getPlace(), centre, unit, models);
        return term - own;
    }
    return term;
}

namespace {

// The TDB form of getPos; with a light-time model (not for a star) the light time of its solution, in
// days, goes to *tau when tau is not null. The position before deflection and aberration (the
// astrometric one) goes to *astrometricOut when that is not null.
template <class T, class U>
Pos<T> observedBarycentric(Ambrix& engine, JulianDay<T, TDB> date, const Place& target, const Observer& observer,
                           U unit, const AppliedModel& models, ScalarQuantity<T, Day>* tauOut,
                           Pos<T>* astrometricOut = nullptr)
{
    static_assert(std::is_same_v<U, Km>, "positions are in km");
    if (!(observer.getFrame() == Frame(BCRF{})))
        throwObserverNotBarycentric();

    PosCartesian<T, Km> position;
    if (!models.lightTimeTravel || target.isStar()) {
        position = engine.getPosGeometric(date, target, observer, unit, models);
    } else {
        const Observer barycentre = observer.createAtCenterOfBody(NaifIdBody(0));
        // The geometric models as geometricModels gives them, the copy made only when none is kept.
        std::optional<AppliedModel> scratch;
        const AppliedModel* geometric = models.keptGeometricModels();
        if (geometric == nullptr)
            geometric = &scratch.emplace(models.selectGeometricModels());
        const ScalarQuantity<T, Day> tau = models.lightTimeTravel->compute(
            date, target, observer, engine, *geometric, LightTimeTravel::Mode::ObserverReceives);
        if (tauOut)
            *tauOut = tau;
        const PosCartesian<T, Km> from = engine.getPosGeometric(date, observer.getPlace(), barycentre, unit, models);
        const PosCartesian<T, Km> to = engine.getPosGeometric(date - tau, target, barycentre, unit, models);
        position = to - from;
    }
    if (astrometricOut)
        *astrometricOut = Pos<T>(position, observer.getFrame());
    if (models.lightDeflection)
        position = models.lightDeflection->compute(date, position, target, observer, engine, models);
    if (models.properDirection && observer.getPlace().getNaifIdBody().getCode() != 0) {
        if (!models.lightTimeTravel)
            throwAberrationWithoutLightTime();
        position = models.properDirection->compute(date, position, observer, engine, models);
    }
    return Pos<T>(position, observer.getFrame());
}

// The TT form of getPos, passing tauOut to the TDB form; *astrometricOut, when not null, the
// astrometric position in the observer's frame, rotated as the astrometric models' call rotates it.
template <class T, class U>
Pos<T> observedAt(Ambrix& engine, JulianDay<T, TT> date, const Place& target, const Observer& observer, U unit,
                  const AppliedModel& models, ScalarQuantity<T, Day>* tauOut, Pos<T>* astrometricOut = nullptr)
{
    const GeocentricTTmTDBModel& ttMinusTdb = models.getSafeGeocentricTTmTDB();
    const JulianDay<T, TDB> tdb = convertTimeScale(date, TDB(), ttMinusTdb);
    // The observer in BCRF: the given one when it is already (no copy of its place). The
    // index is compared here, the frame's check (an empty frame refused) after the solution.
    const bool inBarycentricAxes = observer.getFrame().index() == Frame(BCRF{}).index();
    std::optional<Observer> moved;
    if (!inBarycentricAxes)
        moved.emplace(observer.getPlace(), BCRF{});
    const Pos<T> barycentric = observedBarycentric(engine, tdb, target, inBarycentricAxes ? observer : *moved, unit,
                                                   models, tauOut, astrometricOut);
    if (observer.getFrame() == Frame(BCRF{}))
        return barycentric;

    const MatrixMN<T, 3, 3> m = engine.getCoordinateTransformationMatrix(date, BCRF{}, observer, models);
    if (astrometricOut)
        *astrometricOut = Pos<T>(m * astrometricOut->getCartesianKm(), observer.getFrame());
    const PosCartesian<T, Km> rotated = m * barycentric.getCartesianKm();
    if (models.refraction && observer.getFrame() == Frame(LocalCelestiodeticENU{})) {
        const Pos<T> trueAzEl =
            Pos<T>(rotated, observer.getFrame()).convertToAzEl({Unit::eUnit::Rad, Unit::eUnit::Rad});
        const auto& form = std::get<typename Pos<T>::AzEl>(trueAzEl.getPos());
        const T azimuth = angleIn<T, Radian>(form.getFirstAngle());
        const T elevation = angleIn<T, Radian>(form.getSecondAngle());
        const T halfPi = static_cast<T>(kHalfPi);
        const ScalarQuantity<T, Radian> apparent = models.getSafeRefraction().computeApparentFromTrue(
            ScalarQuantity<T, Radian>(halfPi - elevation, Radian()), observer, engine, models);
        const UnitAngle rad(Unit::eUnit::Rad);
        return Pos<T>(typename Pos<T>::AzEl(azimuth, halfPi - apparent.data(), rad, rad), observer.getFrame());
    }
    return Pos<T>(rotated, observer.getFrame());
}

} // namespace

template <class T, class U>
Pos<T> Ambrix::getPos(JulianDay<T, TDB> date, Place target, Observer observer, U unit, const AppliedModel& models)
{
    return observedBarycentric<T>(*this, date, target, observer, unit, models, nullptr);
}

template <class T, class U>
Pos<T> Ambrix::getPos(JulianDay<T, TT> date, Place target, Observer observer, U unit, const AppliedModel& models)
{
    return observedAt<T>(*this, date, std::move(target), observer, unit, models, nullptr);
}

namespace {

// The typed forms' conversions.
template <class T>
void convertTyped(const Pos<T>& pos, PosCartesian<T, Km>& out)
{
    pos.getConvertTo(out);
}

template <class T>
void convertTyped(const Pos<T>& pos, PosDirLonLat<T, Radian, Radian, SpecializePosLonLat>& out)
{
    pos.getConvertTo(out);
}

template <class T, class U1, class U2>
void convertTyped(const Pos<T>& pos, PosDirLonLat<T, U1, U2, SpecializePosAzEl>& out)
{
    const Pos<T> azEl =
        pos.convertToAzEl({static_cast<Unit::eUnit>(U1::id), static_cast<Unit::eUnit>(U2::id)});
    const auto& form = std::get<typename Pos<T>::AzEl>(azEl.getPos());
    out = PosDirLonLat<T, U1, U2, SpecializePosAzEl>(angleIn<T, U1>(form.getFirstAngle()),
                                                     angleIn<T, U2>(form.getSecondAngle()));
}

template <class T>
void convertTyped(const Pos<T>& pos, PosLonLatDist<T, Radian, Radian, Km>& out)
{
    const Pos<T> spherical = pos.convertToLonLatDist({Unit::eUnit::Rad, Unit::eUnit::Rad, Unit::eUnit::Km});
    const auto& form = std::get<typename Pos<T>::LonLatDist>(spherical.getPos());
    out = PosLonLatDist<T, Radian, Radian, Km>(
        angleIn<T, Radian>(form.getLongitude()), angleIn<T, Radian>(form.getLatitude()),
        convertDistanceUnit<T>(form.getDistance(), form.getDistanceUnit(), Unit::eUnit::Km));
}

} // namespace

template <class JD, class Out>
void Ambrix::getPos(JD date, Place target, Observer observer, const AppliedModel& models, Out& out)
{
    convertTyped(getPos(date, std::move(target), std::move(observer), Km(), models), out);
}

template <class Out>
void getPosWithLightTime(Ambrix& engine, JulianDay<double, TT> date, const Place& target, const Observer& observer,
                         const AppliedModel& models, Out& out, ScalarQuantity<double, Second>& lightTime)
{
    ScalarQuantity<double, Day> tau(std::numeric_limits<double>::quiet_NaN(), Day());
    convertTyped(observedAt<double>(engine, date, target, observer, Km(), models, &tau), out);
    // The same expression as getLightTimeFrom's.
    lightTime = ScalarQuantity<double, Second>(86400.0 * tau.data(), Second());
}

template <class Out>
void getPosWithAstrometric(Ambrix& engine, JulianDay<double, TT> date, const Place& target, const Observer& observer,
                           const AppliedModel& models, Out& out, PosCartesian<double, Km>& astrometric)
{
    Pos<double> withoutLightPath(PosCartesian<double, Km>(), observer.getFrame());
    convertTyped(observedAt<double>(engine, date, target, observer, Km(), models, nullptr, &withoutLightPath), out);
    convertTyped(withoutLightPath, astrometric);
}

template <class JD, class U>
std::vector<Pos<typename JD::float_type>> Ambrix::getPos(const std::vector<JD>& dates, Place target,
                                                         Observer observer, U unit, const AppliedModel& models)
{
    // A position has no empty state: the slots of the loop are optionals.
    using P = Pos<typename JD::float_type>;
    const std::vector<std::optional<P>> slots =
        transformVector(dates, [this, &target, &observer, unit, &models](const JD& date) {
            return std::optional<P>(getPos(date, target, observer, unit, models));
        });
    std::vector<P> positions;
    positions.reserve(slots.size());
    for (const std::optional<P>& slot : slots)
        positions.push_back(*slot);
    return positions;
}

template <class T>
PosDirLonLat<T, Radian, Radian, SpecializePosAzEl>
Ambrix::getPosApparentFromTrue(const PosDirLonLat<T, Radian, Radian, SpecializePosAzEl>& direction,
                               Observer observer, const AppliedModel& models)
{
    const Refraction& refraction = models.getSafeRefraction();
    const T halfPi = static_cast<T>(kHalfPi);
    const T elevation = direction.template cvalue<1>();
    const ScalarQuantity<T, Radian> apparent = refraction.computeApparentFromTrue(
        ScalarQuantity<T, Radian>(halfPi - elevation, Radian()), observer, *this, models);
    return PosDirLonLat<T, Radian, Radian, SpecializePosAzEl>(direction.template cvalue<0>(),
                                                              halfPi - apparent.data());
}

template <class JD>
ScalarQuantity<double, Second> Ambrix::getLightTimeFrom(JD date, NaifIdBody body, Observer observer,
                                                        const AppliedModel& models)
{
    static_assert(std::is_same_v<JD, JulianDay<double, TT>>);
    const JulianDay<double, TDB> tdb = convertTimeScale(date, TDB(), models.getSafeGeocentricTTmTDB());
    const Observer barycentric(observer.getPlace(), BCRF{});
    const LightTimeTravel& lightTime = models.getSafeLightTimeTravel();
    const ScalarQuantity<double, Day> tau = lightTime.compute(tdb, Place(body), barycentric, *this, models,
                                                              LightTimeTravel::Mode::ObserverReceives);
    return ScalarQuantity<double, Second>(86400.0 * tau.data(), Second());
}

template <class JD>
std::vector<ScalarQuantity<double, Second>> Ambrix::getLightTimeFrom(const std::vector<JD>& dates, NaifIdBody body,
                                                                     Observer observer, const AppliedModel& models)
{
    return transformVector(dates, [this, body, &observer, &models](const JD& date) {
        return getLightTimeFrom(date, body, observer, models);
    });
}

// The instances the engine offers.
template PosCartesian<double, Km> Ambrix::getPosGeometric(JulianDay<double, TDB>, const Place&, const Observer&, Km,
                                                          const AppliedModel&);
template PosCartesian<double, Km> Ambrix::getPosGeometric(JulianDay<double, TT>, const Place&, const Observer&, Km,
                                                          const AppliedModel&);
template PosCartesian<long double, Km> Ambrix::getPosGeometric(JulianDay<long double, TDB>, const Place&, const Observer&, Km,
                                                               const AppliedModel&);

template Pos<double> Ambrix::getPos(JulianDay<double, TT>, Place, Observer, Km, const AppliedModel&);
template Pos<long double> Ambrix::getPos(JulianDay<long double, TT>, Place, Observer, Km, const AppliedModel&);
template Pos<double> Ambrix::getPos(JulianDay<double, TDB>, Place, Observer, Km, const AppliedModel&);
template Pos<long double> Ambrix::getPos(JulianDay<long double, TDB>, Place, Observer, Km, const AppliedModel&);

template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&, PosCartesian<double, Km>&);
template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&,
                             PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>&);
template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&,
                             PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>&);
template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&,
                             PosDirLonLat<double, DegreeRaw<7>, DegreeRaw<7>, SpecializePosAzEl>&);
template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&,
                             PosDirLonLat<double, DegreeRaw<8>, DegreeRaw<9>, SpecializePosAzEl>&);
template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&,
                             PosDirLonLat<double, DegreeRaw<9>, DegreeRaw<9>, SpecializePosAzEl>&);
template void Ambrix::getPos(JulianDay<double, TT>, Place, Observer, const AppliedModel&,
                             PosLonLatDist<double, Radian, Radian, Km>&);
template void Ambrix::getPos(JulianDay<double, TDB>, Place, Observer, const AppliedModel&, PosCartesian<double, Km>&);
template void Ambrix::getPos(JulianDay<long double, TT>, Place, Observer, const AppliedModel&,
                             PosCartesian<long double, Km>&);
template void Ambrix::getPos(JulianDay<long double, TT>, Place, Observer, const AppliedModel&,
                             PosDirLonLat<long double, Radian, Radian, SpecializePosLonLat>&);

template void getPosWithLightTime(Ambrix&, JulianDay<double, TT>, const Place&, const Observer&, const AppliedModel&,
                                  PosCartesian<double, Km>&, ScalarQuantity<double, Second>&);
template void getPosWithLightTime(Ambrix&, JulianDay<double, TT>, const Place&, const Observer&, const AppliedModel&,
                                  PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>&,
                                  ScalarQuantity<double, Second>&);

template void getPosWithAstrometric(Ambrix&, JulianDay<double, TT>, const Place&, const Observer&, const AppliedModel&,
                                    PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>&,
                                    PosCartesian<double, Km>&);
template void getPosWithAstrometric(Ambrix&, JulianDay<double, TT>, const Place&, const Observer&, const AppliedModel&,
                                    PosCartesian<double, Km>&, PosCartesian<double, Km>&);

template std::vector<Pos<double>> Ambrix::getPos(const std::vector<JulianDay<double, TT>>&, Place, Observer, Km,
                                                 const AppliedModel&);

template PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>
Ambrix::getPosApparentFromTrue(const PosDirLonLat<double, Radian, Radian, SpecializePosAzEl>&, Observer,
                               const AppliedModel&);

template ScalarQuantity<double, Second> Ambrix::getLightTimeFrom(JulianDay<double, TT>, NaifIdBody, Observer,
                                                                 const AppliedModel&);
template std::vector<ScalarQuantity<double, Second>>
Ambrix::getLightTimeFrom(const std::vector<JulianDay<double, TT>>&, NaifIdBody, Observer, const AppliedModel&);

} // namespace ambrix
