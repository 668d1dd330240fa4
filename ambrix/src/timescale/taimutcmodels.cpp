/*
 * Turns the status codes of the SOFA routines into exceptions, and computes TAI-UTC at the start
 * of a UTC day and around its end. In the model methods a negative status from these routines
 * throws, while a positive one, such as a dubious year, is accepted. The text of each error names
 * the operation or the field at fault.
 */
#include "timescale/taimutcmodels.h"

#include "base/exceptions.h"

namespace ambrix {

namespace internal {

namespace {
constexpr const char* taimutcmodels = "include/timescale/taimutcmodels";
} // namespace

// Statuses -1 to -6 name the bad field in order from year to second. Status 3 is status 2 combined
// with the dubious-year warning, so both report a time after the end of the day. Each path throws,
// even for 0 or 1, which reach the default; call it only once the status is known to be an error.
void throwDtf2dError(int status, const GregorianCalendarDateRaw& d)
{
    switch (status) {
    case -1: throw std::logic_error(locatedText(taimutcmodels, 97, ": bad year (Dtf2d): ") + std::to_string(d.year));
    case -2: throw std::logic_error(locatedText(taimutcmodels, 100, ": bad month (Dtf2d): ") + std::to_string(d.month));
    case -3: throw std::logic_error(locatedText(taimutcmodels, 104, ": bad day (Dtf2d): ") + std::to_string(d.day));
    case -4: throw std::logic_error(locatedText(taimutcmodels, 108, ": bad hour (Dtf2d): ") + std::to_string(d.hour));
    case -5: throw std::logic_error(locatedText(taimutcmodels, 111, ": bad minute (Dtf2d): ") + std::to_string(d.minute));
    case -6: throw std::logic_error(locatedText(taimutcmodels, 115, ": bad second (Dtf2d): ") + fixedSix(d.second));
    case 2:
    case 3:
        throw std::logic_error(locatedText(taimutcmodels, 93, ": time is after end of day (Dtf2d): ") + fixedSix(d.second));
    default:
        throw std::logic_error(locatedText(taimutcmodels, 119, ": unknown output status (Dtf2d): ") +
                               std::to_string(status));
    }
}

void throwTaiToUtcError(int line, const char* text, const std::string& value)
{
    throw std::logic_error(locatedText(taimutcmodels, line, text) + value);
}

void throwSofaStatus(const char* operation, const char* call, int status)
{
    throw internalErrorAt(std::string("TAImUTC_SOFA::") + operation,
                          std::string("kelvo::") + call + " returns " + std::to_string(status));
}

} // namespace internal

void TAImUTC_SOFA::computeModel(const GregorianDate<UTC>& date, JulianDay<double, TT>& tt,
                                ScalarQuantity<double, Second>& taiMinusUtc) const
{
    const GregorianCalendarDateRaw& d = date.cvalue<0>();
    // The comparison is negated so that a NaN second is refused as well; up to 2^-52 s, about
    // 2.2e-16, still counts as midnight.
    if (d.hour != 0 || d.minute != 0 || !(d.second <= 0x1p-52))
        throw std::logic_error("Method is only accurate for dates at 00:00:00.000h");
    double dat = 0;
    const int status = eraDat(d.year, d.month, d.day, 0.0, &dat);
    if (status < 0)
        internal::throwSofaStatus("computeModel", "dat(Oh)", status);
    // The other overload gives TAI for the same date; TT then follows from the constant TT - TAI =
    // 32.184 s.
    JulianDay<double, TAI> tai;
    computeModel(date, tai);
    ensureWellFormated(tai.data());
    tt = JulianDay<double, TT>(tai.data() + ScalarQuantity<double, Second>(32.184, Second()), TT());
    taiMinusUtc = ScalarQuantity<double, Second>(dat, Second());
}

// Gives TAI-UTC at 0h, at 12h and at 0h of the next day. The first two show a drift within the
// day, the third a jump at its end: 2016-12-31 gives 36, 36 and 37, a leap second.
std::array<double, 3> TAImUTC_SOFA::datAroundEndOfDay(int year, int month, int day)
{
    std::array<double, 3> dat{0, 0, 0};
    int status = eraDat(year, month, day, 0.0, &dat[0]);
    if (status < 0)
        internal::throwSofaStatus("getSecondLimitModel", "dat(Oh)", status);
    status = eraDat(year, month, day, 0.5, &dat[1]);
    if (status < 0)
        internal::throwSofaStatus("getSecondLimitModel", "dat(12h)", status);
    double djm0 = 0;
    double djm = 0;
    status = eraCal2jd(year, month, day, &djm0, &djm);
    if (status < 0)
        internal::throwSofaStatus("getSecondLimitModel", "cal2jd()", status);
    int nextYear = 0;
    int nextMonth = 0;
    int nextDay = 0;
    double fraction = 0;
    // The Julian day pair stands at 0h, so adding 1.5 lands on noon of the next day, far from a
    // boundary where rounding could pick the wrong date. It also carries over month and year ends:
    // 2016-12-31 leads to 2017-01-01.
    status = eraJd2cal(djm0 + djm, 1.5, &nextYear, &nextMonth, &nextDay, &fraction);
    if (status < 0)
        internal::throwSofaStatus("getSecondLimitModel", "jd2cal()", status);
    status = eraDat(nextYear, nextMonth, nextDay, 0.0, &dat[2]);
    if (status < 0)
        internal::throwSofaStatus("getSecondLimitModel", "dat(24h)", status);
    return dat;
}

} // namespace ambrix
