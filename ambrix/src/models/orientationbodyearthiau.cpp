/*
 * Computes the rotation between the celestial frame and the Earth-fixed frame, and related Earth
 * angles, by feeding dates and measured corrections to the base functions B. Loading reads two
 * switches, finishing fetches the evaluator of Earth orientation parameters if a switch needs it,
 * and a matrix request then goes from TDB to TT to UT1, collects the corrections in computeEOP and
 * calls B. The double forms of the matrix and the corrections pass through per-thread memos keyed
 * by model identities and dates, while long double is computed afresh. The explicit instantiations
 * at the end make the templates available to other sources.
 */
#include "models/orientationbodyearthiau.h"

#include "base/evaluationmemo.h"
#include "config/appliedmodel.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/eopevaluator.h"
#include "data/eopprovider.h"
#include "engine/ambrix.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/modelfamilies.h"

#include <array>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace ambrix {

ConfigReader& operator>>(ConfigReader& reader, OrientationBodyEarthIAUConfigData& data)
{
    reader.getSingle("polarMotion", data.polarMotion);
    reader.getSingle("celestialPoleOffset", data.celestialPoleOffset);
    return reader;
}

// The keys must stay the same as those read by operator>>, or a saved configuration would not load
// back.
ConfigWriter& operator<<(ConfigWriter& writer, const OrientationBodyEarthIAUConfigData& data)
{
    writer.set("polarMotion", data.polarMotion, "celestialPoleOffset", data.celestialPoleOffset);
    return writer;
}

namespace {

template <class T>
constexpr T radiansPerArcsecond()
{
    if constexpr (std::is_same_v<T, double>)
        return 4.84813681109536e-6;
    else
        return std::numbers::pi_v<T> / T(648000);
}

// Guards the matrix requests, which are the ones that name a body; the CIP, sidereal time and
// nutation methods take none.
void checkEarth(NaifIdBody body)
{
    if (body.getCode() != 399)
        throw std::runtime_error("OrientationBody-Earth-IAU... should be associated only to the body 399");
}

// The column requests, built once; the results go to a buffer of the calling
// thread, so that a request allocates nothing after the thread's first one.
const std::vector<EOPColumn>& columnsFor(bool polarMotion, bool celestialPoleOffset)
{
    // The order within each list is a contract with computeEOP, which unpacks by position: the
    // pole pair first, then the offset pair.
    static const std::vector<EOPColumn> both{EOPColumn::X, EOPColumn::Y, EOPColumn::DX, EOPColumn::DY};
    static const std::vector<EOPColumn> pole{EOPColumn::X, EOPColumn::Y};
    static const std::vector<EOPColumn> offsets{EOPColumn::DX, EOPColumn::DY};
    // With both switches off this would still return the offsets, so the caller has to rule that
    // case out first, as computeEOP does.
    return polarMotion ? (celestialPoleOffset ? both : pole) : offsets;
}

// The buffer is shared by all models used on the thread, so values must be copied out before the
// next request overwrites them.
std::vector<ScalarQuantity<double, Arcsecond>>& eopBuffer()
{
    thread_local std::vector<ScalarQuantity<double, Arcsecond>> buffer = [] {
        std::vector<ScalarQuantity<double, Arcsecond>> b;
        b.reserve(4);
        return b;
    }();
    return buffer;
}

} // namespace

template <class B>
void OrientationBodyEarthIAU<B>::loadConfig(ConfigReader& reader)
{
    reader >> config_;
    // The memo keys hold this identity but not the switches, so a new one is needed to keep
    // results made under the former configuration from being found again.
    memoId_ = nextEvaluationMemoId();
}

template <class B>
void OrientationBodyEarthIAU<B>::finishConfig(Ambrix& engine)
{
    // Renewed again because the evaluator may change too. Doing it before the early return and the
    // throw means that each way out leaves the older results unreachable.
    memoId_ = nextEvaluationMemoId();
    // With both corrections off no provider is asked for, so the model can be configured without
    // Earth orientation data.
    if (!config_.polarMotion && !config_.celestialPoleOffset)
        return;
    std::shared_ptr<const EopEvaluator> evaluator = engine.getDataManager().getProvider<EopProvider>().getEvaluator();
    if (!evaluator)
        throw std::runtime_error("No available provider  (DataManager::getProvider)");
    eop_ = std::move(evaluator);
}

template <class B>
void OrientationBodyEarthIAU<B>::saveConfig(ConfigWriter& writer) const
{
    writer << config_;
}

// Fills the four corrections in radians for a TT date. A correction that is switched off comes
// back as zero, so callers can pass on or add the results without looking at the switches.
template <class B>
template <class T>
void OrientationBodyEarthIAU<B>::computeEOP(JulianDay<T, TT> date, ScalarQuantity<T, Radian>& xp,
                                            ScalarQuantity<T, Radian>& yp, ScalarQuantity<T, Radian>& dX,
                                            ScalarQuantity<T, Radian>& dY) const
{
    xp = yp = dX = dY = ScalarQuantity<T, Radian>(T(0), Radian());
    if (!config_.polarMotion && !config_.celestialPoleOffset)
        return;
    // Reached when a correction is switched on but finishConfig has not yet obtained an evaluator.
    if (!eop_)
        throw std::runtime_error("No available provider  (DataManager::getProvider)");
    // The evaluator is asked with a double date. Each part is narrowed on its own, not summed
    // first, so the split keeps its extra precision. For long double the columns are therefore
    // still double values; only the conversion to radians is done in T.
    const JulianDay<double, TT> d({static_cast<double>(date.date1()), static_cast<double>(date.date2())}, TT());
    // The interpolated columns, in arcseconds. The double form goes through
    // the calling thread's memo keyed by the TT date: the orientation matrix
    // and the CIP of the observer's velocity ask the same date.
    using Columns = std::array<double, 4>;
    const auto interpolate = [&] {
        std::vector<ScalarQuantity<double, Arcsecond>>& values = eopBuffer();
        eop_->interpolate(d, columnsFor(config_.polarMotion, config_.celestialPoleOffset), values);
        // One value per column asked, at most four.
        Columns columns{};
        // Both sizes bound the loop, and columns starts zeroed, so a column for which no value
        // came back counts as zero.
        for (std::size_t k = 0; k < values.size() && k < columns.size(); ++k)
            columns[k] = values[k].data();
        return columns;
    };
    Columns columns;
    if constexpr (std::is_same_v<T, double>) {
        thread_local EvaluationMemo<std::array<std::uint64_t, 3>, Columns> memo;
        // An identity of 0 turns the memo off. The date parts enter the key separately, so the
        // same instant split differently is another entry.
        columns = memoised(memo, memoId_ != 0, {memoId_, memoBits(d.date1()), memoBits(d.date2())}, interpolate);
    } else {
        columns = interpolate();
    }
    const T factor = radiansPerArcsecond<T>();
    auto radians = [&](std::size_t k) {
        return ScalarQuantity<T, Radian>(static_cast<T>(columns.at(k)) * factor, Radian());
    };
    // k counts the columns actually requested. With both corrections on, xp, yp, dX and dY take
    // columns 0 to 3; with only the pole offsets on, dX and dY take columns 0 and 1.
    std::size_t k = 0;
    if (config_.polarMotion) {
        xp = radians(k++);
        yp = radians(k++);
    }
    if (config_.celestialPoleOffset) {
        dX = radians(k++);
        dY = radians(k++);
    }
}

// Builds the BCRF to body-fixed matrix that the four public matrix methods share. The TDB date is
// taken to TT, and that TT date then yields both UT1 and the corrections, so all inputs of the
// base functions belong to one instant.
template <class B>
template <class T>
MatrixMN<T, 3, 3> OrientationBodyEarthIAU<B>::bcrfToTerrestrial(const JulianDay<T, TDB>& date, NaifIdBody body,
                                                                const AppliedModel& models) const
{
    // Must come before the memo lookup: the body is not part of the key, so another body could
    // otherwise be given a stored Earth matrix.
    checkEarth(body);
    const auto fromTT = [&](const JulianDay<T, TT>& t) {
        const JulianDay<T, UT1> u = convertTimeScale(t, UT1(), models.getSafeUT1mTT());
        ScalarQuantity<T, Radian> xp, yp, dX, dY;
        computeEOP(t, xp, yp, dX, dY);
        return baseFunctions_.template computeMatrixBCRFGTRFModel<T>(t, u, xp, yp, dX, dY);
    };
    if constexpr (std::is_same_v<T, double>) {
        // A missing model is not memoised: compute reports it in its own order.
        // Two TDB dates an ulp apart (a TT date taken to TDB and back) often
        // share their TT date, and with it the matrix: a second memo keyed by
        // the TT date serves the other TDB date.
        thread_local EvaluationMemo<std::array<std::uint64_t, 5>, MatrixMN<double, 3, 3>> memo;
        thread_local EvaluationMemo<std::array<std::uint64_t, 4>, MatrixMN<double, 3, 3>> memoTT;
        const std::uint64_t a = memoId_;
        const GeocentricTTmTDBModel* ttMinusTdb = models.find<GeocentricTTmTDBModel>();
        const UT1mTTModel* ut1MinusTt = models.find<UT1mTTModel>();
        const std::uint64_t b = ttMinusTdb ? ttMinusTdb->memoId() : 0;
        const std::uint64_t c = ut1MinusTt ? ut1MinusTt->memoId() : 0;
        // The result depends on this model and on both time scale models, so each must have a
        // nonzero identity before anything is stored or reused.
        const bool ready = a != 0 && b != 0 && c != 0;
        return memoised(memo, ready, {a, b, c, memoBits(date.date1()), memoBits(date.date2())}, [&] {
            const JulianDay<T, TT> t = convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB());
            // The identity b is left out of this key on purpose: once t is known, the TT minus TDB
            // model has no further influence on the matrix.
            return memoised(memoTT, ready, {a, c, memoBits(t.date1()), memoBits(t.date2())},
                            [&] { return fromTT(t); });
        });
    } else {
        return fromTT(convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB()));
    }
}

template <class B>
MatrixMN<double, 3, 3> OrientationBodyEarthIAU<B>::computeCoordinateTransformationMatrix(
    const BodyFixed&, const BCRF&, const JulianDay<double, TDB>& date, NaifIdBody body, Ambrix&,
    const AppliedModel& models) const
{
    // The inverse of a rotation is its transpose, so both directions draw on the same memoised
    // matrix.
    return transpose(bcrfToTerrestrial(date, body, models));
}
template <class B>
MatrixMN<long double, 3, 3> OrientationBodyEarthIAU<B>::computeCoordinateTransformationMatrix(
    const BodyFixed&, const BCRF&, const JulianDay<long double, TDB>& date, NaifIdBody body, Ambrix&,
    const AppliedModel& models) const
{
    return transpose(bcrfToTerrestrial(date, body, models));
}
template <class B>
MatrixMN<double, 3, 3> OrientationBodyEarthIAU<B>::computeCoordinateTransformationMatrix(
    const BCRF&, const BodyFixed&, const JulianDay<double, TDB>& date, NaifIdBody body, Ambrix&,
    const AppliedModel& models) const
{
    return bcrfToTerrestrial(date, body, models);
}
template <class B>
MatrixMN<long double, 3, 3> OrientationBodyEarthIAU<B>::computeCoordinateTransformationMatrix(
    const BCRF&, const BodyFixed&, const JulianDay<long double, TDB>& date, NaifIdBody body, Ambrix&,
    const AppliedModel& models) const
{
    return bcrfToTerrestrial(date, body, models);
}

// Adds the celestial pole offsets to the base x and y, which are thus in radians. The polar motion
// values come along from computeEOP but are not used; with the offsets switched off, zeros are
// added.
template <class B>
void OrientationBodyEarthIAU<B>::computeCIP(JulianDay<double, TT> date, double& x, double& y) const
{
    baseFunctions_.computeCIP(date, x, y);
    ScalarQuantity<double, Radian> xp, yp, dX, dY;
    computeEOP(date, xp, yp, dX, dY);
    x += dX.data();
    y += dY.data();
}
template <class B>
void OrientationBodyEarthIAU<B>::computeCIP(JulianDay<long double, TT> date, long double& x, long double& y) const
{
    baseFunctions_.computeCIP(date, x, y);
    ScalarQuantity<long double, Radian> xp, yp, dX, dY;
    computeEOP(date, xp, yp, dX, dY);
    x += dX.data();
    y += dY.data();
}
// Uses x and y as passed and adds no offsets. To stay consistent with the matrix, pass the pair
// that computeCIP returned for the same date.
template <class B>
double OrientationBodyEarthIAU<B>::computeCIO(JulianDay<double, TT> date, double x, double y) const
{
    return baseFunctions_.computeCIO(date, x, y);
}
template <class B>
long double OrientationBodyEarthIAU<B>::computeCIO(JulianDay<long double, TT> date, long double x,
                                                   long double y) const
{
    return baseFunctions_.computeCIO(date, x, y);
}
// No correction is fetched here or in the sidereal time and rotation angle methods below: the UT1
// date is used as given, so the caller converts it, and ut1 and tt must denote the same instant.
template <class B>
double OrientationBodyEarthIAU<B>::computeGreenwichApparentSiderealTime(JulianDay<double, UT1> ut1,
                                                                        JulianDay<double, TT> tt) const
{
    return baseFunctions_.computeGreenwichApparentSiderealTime(ut1, tt);
}
template <class B>
long double OrientationBodyEarthIAU<B>::computeGreenwichApparentSiderealTime(JulianDay<long double, UT1> ut1,
                                                                             JulianDay<long double, TT> tt) const
{
    return baseFunctions_.computeGreenwichApparentSiderealTime(ut1, tt);
}
template <class B>
double OrientationBodyEarthIAU<B>::computeGreenwichMeanSiderealTime(JulianDay<double, UT1> ut1,
                                                                    JulianDay<double, TT> tt) const
{
    return baseFunctions_.computeGreenwichMeanSiderealTime(ut1, tt);
}
template <class B>
long double OrientationBodyEarthIAU<B>::computeGreenwichMeanSiderealTime(JulianDay<long double, UT1> ut1,
                                                                         JulianDay<long double, TT> tt) const
{
    return baseFunctions_.computeGreenwichMeanSiderealTime(ut1, tt);
}
template <class B>
double OrientationBodyEarthIAU<B>::computeEarthRotationAngle(JulianDay<double, UT1> ut1) const
{
    return baseFunctions_.computeEarthRotationAngle(ut1);
}
template <class B>
long double OrientationBodyEarthIAU<B>::computeEarthRotationAngle(JulianDay<long double, UT1> ut1) const
{
    return baseFunctions_.computeEarthRotationAngle(ut1);
}
template <class B>
double OrientationBodyEarthIAU<B>::computeEquationOfTheEquinoxes(JulianDay<double, TT> tt) const
{
    return baseFunctions_.computeEquationOfTheEquinoxes(tt);
}
template <class B>
long double OrientationBodyEarthIAU<B>::computeEquationOfTheEquinoxes(JulianDay<long double, TT> tt) const
{
    return baseFunctions_.computeEquationOfTheEquinoxes(tt);
}
// Returns the angles of the base functions alone; unlike in computeCIP, the configured pole
// offsets are not added.
template <class B>
std::tuple<double, double> OrientationBodyEarthIAU<B>::computeNutationAngle(JulianDay<double, TT> tt) const
{
    return baseFunctions_.computeNutationAngle(tt);
}
template <class B>
std::tuple<long double, long double> OrientationBodyEarthIAU<B>::computeNutationAngle(
    JulianDay<long double, TT> tt) const
{
    return baseFunctions_.computeNutationAngle(tt);
}

// P is a class template, passed on by name. Instantiating the class covers its ordinary members
// but not its member templates, so computeEOP is listed separately for double and long double.
#define AMBRIX_EARTH_MODEL(P)                                                                                  \
    template class OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<P>>;                              \
    template void OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<P>>::computeEOP<double>(           \
        JulianDay<double, TT>, ScalarQuantity<double, Radian>&, ScalarQuantity<double, Radian>&,               \
        ScalarQuantity<double, Radian>&, ScalarQuantity<double, Radian>&) const;                               \
    template void OrientationBodyEarthIAU<ReferenceFrameBaseFunctions_IAUxx<P>>::computeEOP<long double>(      \
        JulianDay<long double, TT>, ScalarQuantity<long double, Radian>&, ScalarQuantity<long double, Radian>&, \
        ScalarQuantity<long double, Radian>&, ScalarQuantity<long double, Radian>&) const;

// A further base function set needs its own line here, or code using that model from another
// source would fail to link.
AMBRIX_EARTH_MODEL(ReferenceFrameBaseFunctions_IAU2000A)
AMBRIX_EARTH_MODEL(ReferenceFrameBaseFunctions_IAU2000B)
AMBRIX_EARTH_MODEL(ReferenceFrameBaseFunctions_IAU2006A)

#undef AMBRIX_EARTH_MODEL

} // namespace ambrix
