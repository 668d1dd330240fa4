#include "timescale/ttmtdbmodels.h"

#include "base/chebyshevsegments.h"
#include "base/operatoroutputstream.h"
#include "timescale/timemessage.h"
#include "timescale/ttmtdbsegmentstable.h"

#include <erfa.h>

#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace internal {

void throwNoConvergenceTTmTDB(double last, double previous)
{
    std::ostringstream text;
    text << locatedText("include/timescale/ttmtdbmodels", 52, ": no convergence in TT-TDB=f(TT) iterations")
         << "Last value: " << "( ";
    operatorOutputStream(text, ScalarQuantity<double, Second>(last, Second()));
    text << ")" << "Previous value: " << "( ";
    operatorOutputStream(text, ScalarQuantity<double, Second>(previous, Second()));
    text << ")";
    throw std::logic_error(text.str());
}

} // namespace internal

namespace {

// SOFA's TDB - TT (s) at the date d1 + d2, from one set of Chebyshev segments
// for every floating type with the evaluation memo switch on, else the series.
// The segments of 1900-2100 are those computed when the program was built
// (timescale/ttmtdbsegmentstable.h), the others built as they are reached.
double sofaTDBminusTT(std::uint64_t id, double d1, double d2)
{
    if (!isEvaluationMemoEnabled())
        return eraDtdb(d1, d2, 0.0, 0.0, 0.0, 0.0);
    static constinit ChebyshevSegments<1> segments(internal::kTTmTDBPresetCoefficients, internal::kTTmTDBPresetFirst,
                                         internal::kTTmTDBPresetCount);
    return segments.evaluate(id, d1, d2, internal::sofaTDBminusTTSeries)[0];
}

} // namespace

template <class T>
ScalarQuantity<T, Second> GeocentricTTmTDB_SOFA::computeModel(const JulianDay<T, TDB>& date) const
{
    // Dtdb gives TDB - TT; the arguments are the TDB date's parts as double.
    // With the evaluation memo switch on, the series comes from its Chebyshev
    // segments (base/chebyshevsegments.h).
    const double tdbMinusTT =
        sofaTDBminusTT(memoId(), static_cast<double>(date.date1()), static_cast<double>(date.date2()));
    return ScalarQuantity<T, Second>(-static_cast<T>(tdbMinusTT), Second());
}

std::uint64_t GeocentricTTmTDB_SOFA::memoId() const
{
    static const std::uint64_t id = nextEvaluationMemoId();
    return id;
}

template ScalarQuantity<double, Second> GeocentricTTmTDB_SOFA::computeModel(const JulianDay<double, TDB>&) const;
template ScalarQuantity<long double, Second>
GeocentricTTmTDB_SOFA::computeModel(const JulianDay<long double, TDB>&) const;

} // namespace ambrix
