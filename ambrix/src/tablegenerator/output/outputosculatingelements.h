// The osculating-elements output ("OsculatingElements"): the heliocentric
// two-body elements of the table's body target in the ecliptic and equinox of
// J2000 at every table date (Ambrix::getOsculatingElements, all dates in one
// engine call), as six columns or as a structured document.
//
// Columns, whatever the order: "OsculatingElement-SemiMajorAxis",
// "-Eccentricity", "-Inclination", "-ArgumentPeriapsis",
// "-LongitudeAscendingNode", "-MeanAnomaly" (defaults "Km" "%.03fN", "Scalar"
// "%.06fN", "Deg180", "Deg360", "Deg360", "Deg360" with "%.06fN"). The
// required key "elements" chooses the values:
//   "aeioOM"  a, e, i, omega, Omega, M
//   "toOiea"  T, omega, Omega, i, e, a
//   "toOieq"  T, omega, Omega, i, e, q (q = a (1 - e); a itself when e is 1)
// The T-first orders need their own "unit" list (column 0 a date unit, 1 to 3
// angle units): with the default list they fail on "Scalar" as an angle unit.
// Distances: "Km", "AU" or "TenMm"; T a date cell in the output's time scale.
//
// Checks of the table form, in order: the observer's frame must be
// EclipticJ2000 ("Osculating elements must be computed in the frame
// 'EclipticJ2000'"), the observer's place on the Sun ("Osculating elements
// must have an observer located at the center of Sun (10)"), the target not
// the Sun ("Osculating elements must have a target different from the Sun
// (10)"). An unknown "elements" fails at load time, before the common keys:
// "The order of the elements of the osculating elements is not supported. The
// accepted order are :[ 'aeioOM', 'toOiea', 'toOieq' ]".
//
// The structured form writes "osculatingElements": {"data": [one object per
// date]} with "date", "semiMajorAxis", "eccentricity", "inclination",
// "argumentPeriapsis", "longitudeAscendingNode", "meanAnomaly",
// "timePeriapsisPassage", "distancePeriapsis", "period", "meanMotion" (degrees
// per day), "distanceApoapsis" in the units of the unit map, and
// "standardGravitationalParameter" (km^3/s^2, unformatted); a, Q and the
// period are null where they have no meaning (a <= 0; e >= 1). Only the
// observer's frame is used; the Sun as target is refused with the table
// form's message (a zero state has no elements).
//
// The engine's failures come first, then the units; a failure appends (or
// assigns) nothing.
#pragma once

#include "engine/osculatingelements.h"
#include "tablegenerator/outputobserver.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class OutputOsculatingElements : public OutputObserver {
public:
    using Writer = std::function<void(const OutputOsculatingElements*, Ambrix&, const VectorDates&, NaifIdBody, Frame,
                                      const AppliedModel&, VectorResultComputation&)>;
    // 0: the last column is a; 1: q.
    enum class TypeX { SemiMajorAxis = 0, PeriapsisDistance = 1 };

    OutputOsculatingElements();
    ~OutputOsculatingElements() override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputBase::generateobsStructured;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    static void writeData_aeioOM(const OutputOsculatingElements* output, Ambrix& engine, const VectorDates& dates,
                                 NaifIdBody target, Frame frame, const AppliedModel& models,
                                 VectorResultComputation& result);
    static void writeData_toOiea(const OutputOsculatingElements* output, Ambrix& engine, const VectorDates& dates,
                                 NaifIdBody target, Frame frame, const AppliedModel& models,
                                 VectorResultComputation& result);
    static void writeData_toOieq(const OutputOsculatingElements* output, Ambrix& engine, const VectorDates& dates,
                                 NaifIdBody target, Frame frame, const AppliedModel& models,
                                 VectorResultComputation& result);
    void writeData_toOieX(Ambrix& engine,
                          const std::vector<KepEltAEIOOT<double, Radian, Km, JulianDay<double, TT>>>& elements,
                          TypeX type, const AppliedModel& models, VectorResultComputation& result) const;

    // The orders by name, built once.
    static const std::map<std::string, Writer> availableOrders;

private:
    std::string order_;
    Writer writer_;
};

} // namespace ambrix::tablegenerator
