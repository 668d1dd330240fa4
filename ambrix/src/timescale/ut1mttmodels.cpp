/*
 * Computes UT1-TT in seconds from UTC taken as UT1, from a configured constant, from an
 * Earth-orientation table, or from that table extended by a long-term spline. The configuration
 * methods must run before evaluation, since they set the constant, the evaluators, the offset and
 * a fresh memo id. A missing table or spline is no error at configuration; it throws when a date
 * needs it. Dates in TT and in UT1 have separate overloads, and the spline, which takes UT1, has
 * to be solved by iteration for a TT date.
 */
#include "timescale/ut1mttmodels.h"

#include "base/operatoroutputstream.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/eopprovider.h"
#include "data/ut1mttsplinelongtermprovider.h"
#include "engine/ambrix.h"
#include "timescale/timemessage.h"

#include <erfa.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

template <class T>
ScalarQuantity<T, Second> notANumber()
{
    return internal::seconds<T>(std::numeric_limits<T>::quiet_NaN());
}

// The date is the sum of its two parts, so one NaN part is enough to spoil it.
template <class T, class TS>
bool hasNaNPart(const JulianDay<T, TS>& date)
{
    return std::isnan(date.date1()) || std::isnan(date.date2());
}

} // namespace

// --- UT1 = UTC -------------------------------------------------------------

template <class T>
ScalarQuantity<T, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<T, TT>& date) const
{
    // A NaN date gives a NaN result here, before the ERFA routines see it.
    if (hasNaNPart(date))
        return notANumber<T>();
    double tai1 = 0, tai2 = 0, utc1 = 0, utc2 = 0;
    // Status +1 (dubious year) is accepted; a refused date has no UTC.
    if (eraTttai(static_cast<double>(date.date1()), static_cast<double>(date.date2()), &tai1, &tai2) < 0 ||
        eraTaiutc(tai1, tai2, &utc1, &utc2) < 0)
        return notANumber<T>();
    // With UT1 equal to UTC, UT1-TT is UTC-TT. Subtracting part from part cancels the large day
    // numbers first and keeps the digits that one summed date would lose. With TAI-UTC at 37 s the
    // result is about -69.184 s.
    return internal::seconds<T>(((static_cast<T>(utc1) - date.date1()) + (static_cast<T>(utc2) - date.date2())) *
                                T(86400));
}

template <class T>
ScalarQuantity<T, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<T, UT1>& date) const
{
    if (hasNaNPart(date))
        return notANumber<T>();
    double tai1 = 0, tai2 = 0;
    // The UT1 date is handed over as UTC unchanged. ERFA works in double, so a long double date is
    // narrowed here; the steps after it run in T.
    if (eraUtctai(static_cast<double>(date.date1()), static_cast<double>(date.date2()), &tai1, &tai2) < 0)
        return notANumber<T>();
    const JulianDay<T, TAI> tai(makeJulianDayRaw(static_cast<T>(tai1), static_cast<T>(tai2)), TAI());
    // TT - TAI = 32.184 s; in double the shift is 0.00037249999999999995 day.
    const JulianDay<T, TAI> tt = tai + internal::seconds<T>(static_cast<T>(32.184L));
    return internal::seconds<T>(((date.date1() - tt.date1()) + (date.date2() - tt.date2())) * T(86400));
}

// The template bodies live in this file, so other files can link only to the types instantiated
// here.
template ScalarQuantity<double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<double, TT>&) const;
template ScalarQuantity<long double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<long double, TT>&) const;
template ScalarQuantity<double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<double, UT1>&) const;
template ScalarQuantity<long double, Second> UT1mTT_noUT1mUTC::computeModel(const JulianDay<long double, UT1>&) const;

std::uint64_t UT1mTT_noUT1mUTC::memoId() const
{
    // The result depends on the date alone, with no configuration, so all instances can share one
    // id.
    static const std::uint64_t id = nextEvaluationMemoId();
    return id;
}

// --- Fixed difference --------------------------------------------------------

void UT1mTT_FixedDifference::loadConfig(ConfigReader& reader)
{
    double difference = 0;
    reader.get("UT1mTT", difference);
    difference_ = internal::seconds(difference);
    // A new id keeps values memoized under the previous difference from being taken for the new
    // one.
    memoId_ = nextEvaluationMemoId();
}

void UT1mTT_FixedDifference::saveConfig(ConfigWriter& writer) const
{
    // Uses the same key as loadConfig, so a saved difference can be read back.
    writer.set("UT1mTT", difference_.data());
}

// --- Earth-orientation table ---------------------------------------------------

void UT1mTT_EOPUT1mUTC::finishConfig(Ambrix& engine)
{
    memoId_ = nextEvaluationMemoId();
    // Without a provider eop_ stays empty, and computeDouble reports it at the first evaluation.
    if (const std::shared_ptr<EopProvider> provider = engine.getDataManager().getPtrEopProvider())
        eop_ = provider->getEvaluator();
}

ScalarQuantity<double, Second> UT1mTT_EOPUT1mUTC::computeDouble(const JulianDay<double, TT>& date) const
{
    if (!eop_)
        throw std::runtime_error("No EOP ephemeris is provided : : missing 'eopprovider'");
    ScalarQuantity<double, Second> value;
    return eop_->interpolate(date, EOPDerived::UT1mTT, value);
}

ScalarQuantity<double, Second> UT1mTT_EOPUT1mUTC::computeDouble(const JulianDay<double, UT1>& date) const
{
    if (!eop_)
        throw std::runtime_error("No EOP ephemeris is provided");
    ScalarQuantity<double, Second> value;
    return eop_->interpolate(date, EOPDerived::UT1mTT, value);
}

// --- Earth-orientation table and long-term spline ---------------------------------

void UT1mTT_EOPUT1mUTCSplineLongTerm::finishConfig(Ambrix& engine)
{
    // The spline is fetched before the table because the offset computed further down needs both
    // evaluators.
    memoId_ = nextEvaluationMemoId();
    const DataManager& data = engine.getDataManager();
    if (const std::shared_ptr<UT1mTTSplineLongTermProvider> provider = data.getPtrUT1mTTSplineLongTermProvider())
        spline_ = provider->getEvaluator();
    if (const std::shared_ptr<EopProvider> provider = data.getPtrEopProvider()) {
        eop_ = provider->getEvaluator();
        if (eop_) {
            switchDate_ = eop_->getLastDateUT1();
            // The same switch is also kept in TT, so that computeSpline can choose the side for a
            // TT date before it knows the UT1 date.
            if (switchDate_)
                switchDateTT_ = eop_->getDatesTT()[eop_->getFirstLastCenteredPoint().second];
            if (switchDate_ && spline_) {
                ScalarQuantity<double, Second> table;
                ScalarQuantity<double, Second> spline;
                eop_->interpolate(*switchDate_, EOPDerived::UT1mTT, table);
                spline_->interpolate(*switchDate_, spline);
                // The offset makes the spline meet the table at the switch. If the table gives
                // -69.2 s and the spline -69.5 s there, the offset is 0.3 s and the shifted spline
                // gives -69.2 s too.
                offset_ = internal::seconds(table.data() - spline.data());
            }
        }
    }
}

template <class TS>
ScalarQuantity<double, Second> UT1mTT_EOPUT1mUTCSplineLongTerm::computeDouble(const JulianDay<double, TS>& date) const
{
    if (eop_) {
        const auto [first, last] = eop_->getFirstLastCenteredPoint();
        const std::vector<JulianDay<double, TS>>* dates = nullptr;
        // The branch is taken at compile time: the table dates must be in the scale of the
        // argument, or the pointer types would not match.
        if constexpr (std::is_same_v<TS, TT>)
            dates = &eop_->getDatesTT();
        else
            dates = &eop_->getDatesUT1();
        // Both bounds are strict, so a date on either end point goes to the spline. When first is
        // not above 0 the table is passed over for every date.
        if (first > 0 && (*dates)[first] < date && date < (*dates)[last]) {
            ScalarQuantity<double, Second> value;
            return eop_->interpolate(date, EOPDerived::UT1mTT, value);
        }
    }
    return computeSpline(date);
}

template ScalarQuantity<double, Second>
UT1mTT_EOPUT1mUTCSplineLongTerm::computeDouble(const JulianDay<double, TT>&) const;
template ScalarQuantity<double, Second>
UT1mTT_EOPUT1mUTCSplineLongTerm::computeDouble(const JulianDay<double, UT1>&) const;

// The caller decides on the shift, because this UT1 date may be a mere iterate that has not
// settled on its side of the switch.
ScalarQuantity<double, Second> UT1mTT_EOPUT1mUTCSplineLongTerm::splineValue(const JulianDay<double, UT1>& date,
                                                                          bool shifted) const
{
    if (!spline_)
        throw std::runtime_error("No Spline/Parabola ephemeris is provided : missing 'ut1mttsplineprovider'");
    ScalarQuantity<double, Second> value;
    spline_->interpolate(date, value);
    if (shifted)
        value = internal::seconds(value.data() + offset_.data());
    return value;
}

ScalarQuantity<double, Second> UT1mTT_EOPUT1mUTCSplineLongTerm::computeSpline(const JulianDay<double, UT1>& date) const
{
    // The switch date itself counts as shifted. Earlier dates, including those before the table,
    // use the plain spline, as does every date when there is no switch.
    return splineValue(date, switchDate_ && !(date < *switchDate_));
}

// Finds x = UT1-TT with x = spline(TT + x) by repeated substitution from x = 0. It converges fast
// because the spline changes slowly: at 1 ms per day, a first value of -69.2 s moves the date by
// 0.0008 day and the next value by only about 8e-7 s.
ScalarQuantity<double, Second> UT1mTT_EOPUT1mUTCSplineLongTerm::computeSpline(const JulianDay<double, TT>& date) const
{
    constexpr double tolerance = 2.220446049250313e-16; // 2^-52 s
    constexpr double lastTolerance = 0.00125;           // s, for the eleventh evaluation
    constexpr int evaluations = 11;
    // The side of the switch is taken once, from the TT date: an iterate whose
    // UT1 date falls a rounding short of the switch would otherwise leave out
    // the offset, and the iteration would alternate between the two sides.
    const bool shifted = switchDateTT_ && !(date < *switchDateTT_);
    double x = 0.0;
    for (int k = 1;; ++k) {
        // The sum still carries the TT tag; its value is relabelled as UT1 on the next line, since
        // adding UT1-TT to TT gives UT1.
        const JulianDay<double, TT> ut1 = date + internal::seconds(x);
        const double y = splineValue(JulianDay<double, UT1>(ut1.data(), UT1()), shifted).data();
        const double change = std::fabs(y - x);
        // NaN fails both tolerance tests, so without this exit it would run to the last evaluation
        // and be reported as no convergence.
        if (std::isnan(y))
            return internal::seconds(y);
        // Doubles near 69 are about 1.4e-14 apart, so for such values this test passes only when x
        // and y are equal.
        if (change <= tolerance)
            return internal::seconds(k == evaluations ? (x + y) / 2.0 : y);
        if (k == evaluations) {
            // Iterates may keep swinging between neighbouring values. On the last evaluation a
            // swing of up to 1.25 ms is accepted and its midpoint returned: -69.1840 and -69.1830
            // give -69.1835. A wider one throws with both values.
            if (change <= lastTolerance)
                return internal::seconds((x + y) / 2.0);
            std::ostringstream text;
            text << internal::locatedText("src/timescale/ut1mttmodels", 114,
                                          ": no convergence in UT1-TT=f(UT1) iterations")
                 << "Julian day : " << date << " Last value: " << "( ";
            operatorOutputStream(text, internal::seconds(y));
            text << ")" << "Previous value: " << "( ";
            operatorOutputStream(text, internal::seconds(x));
            text << ")";
            throw std::logic_error(text.str());
        }
        x = y;
    }
}

} // namespace ambrix
