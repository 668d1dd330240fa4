// The position residuals of a body, observed minus computed ("PosResidual"):
// three angle columns per date, the residual in longitude, that residual times
// the cosine of the computed latitude, and the residual in latitude (default
// "Arcsec", "%23.16fN"), each in [-180, 180) degrees before the column's unit.
// The computed direction is Ambrix::getPos's for the observer of the date, in
// that observer's frame, with the output's models.
//
// Keys besides the common ones:
//   "observationsUnit"      two angle-text parser names (longitude, latitude)
//   "observationsData"      one [longitude, latitude] pair of texts per date
//                           (a JSON number is taken in its printed form)
//   "observationsLocation"  [] (the part's observer for every date) or one
//                           location object ("frame", "observer") per date;
//                           then the part's observer must be the body 0 and
//                           every location's frame the part's frame.
// The observations are parsed and the locations made observers when the keys
// are read. The structured form writes "positionResiduals": the residuals of
// every date and their statistics (Ambrix::getStatisticsPosResidual), the
// covariances rescaled to the map units; the writer is touched only at the end.
// A star target is refused by the base.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "config/configreader.h"
#include "engine/residual.h"
#include "tablegenerator/configtablegenerator.h"
#include "tablegenerator/outputobserver.h"

#include <array>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class OutputPosResidual : public OutputObserver {
public:
    using ResidualDeg = ResidualPair<double, DegreeRaw<7>>;
    using Statistics = StatisticPosResidual<double, DegreeRaw<7>>;

    OutputPosResidual();
    ~OutputPosResidual() override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    using OutputBase::generateobsStructured;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                               NaifIdBody target, const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // Throws on the first mismatch of the request with the dates and the
    // part's observer (counts, main observer 0, frames).
    void checkParams(const VectorDates& dates, const Observer& observer) const;
    // Both lists emptied, then one residual per date of each kind (plain
    // longitude first, longitude times cos(latitude) second), in degrees.
    void computeResiduals(Ambrix& engine, const VectorDates& dates, NaifIdBody target, const Observer& observer,
                          const AppliedModel& models, std::vector<ResidualDeg>& first,
                          std::vector<ResidualDeg>& second) const;
    // "data" and "statistics" of the document into object.
    void generateJson(const FormatStructuredTextJsonOptions& options, Ambrix& engine, const AppliedModel& models,
                      const VectorDates& dates, const std::vector<ResidualDeg>& first,
                      const std::vector<ResidualDeg>& second, const Statistics& firstStatistics,
                      const Statistics& secondStatistics, ConfigWriter& object) const;
    // {"deltaRA": first's longitude-type component, "deltaDEC": first's
    // latitude, "deltaRAcosDEC": second's longitude-type component} under key.
    void generateJsonDiffLonLat(const FormatStructuredTextJsonOptions& options, const char* key,
                                const ResidualDeg& first, const ResidualDeg& second, ConfigWriter& object) const;

    // The covariance C x k_lon x k_lat, k the number of map units (of
    // longitudeName, then of "deltaDEC") in one degree; NaN when a map unit
    // is sexagesimal.
    double covarianceInMapUnits(const Statistics& statistics, const char* longitudeName) const;

private:
    ConfigReader observationsData_;
    std::vector<PosDirLonLat<double, UnitAngle, UnitAngle, SpecializePosLonLat>> observations_;
    std::array<std::string, 2> observationsUnit_;
    std::vector<ConfigTableGenerator::Location> observationsLocation_;
    std::vector<Observer> observers_;
};

} // namespace ambrix::tablegenerator
