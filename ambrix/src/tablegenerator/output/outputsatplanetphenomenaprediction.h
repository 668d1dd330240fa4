// "SatPhenomenaPrediction": the phenomena of natural satellites ("satellites",
// an array of NAIF codes, required) with the table's target planet, seen by
// the table's observer (Ambrix::getSatPlanetPhenomenaPrediction with the
// accuracy getAccuracy(0)). Rows "Date" (the observed instant, YMDhms),
// "Satellite" (its code), "Phenomena" ("ECD", "ECR", "OCD", "OCR", "TRI",
// "TRE", "SHI", "SHE"); the table always asks for the minimal level. The
// structured form writes "satPlanetPhenomena", one object per phenomenon, at
// the level of "details" ("Minimal", the default, or "DetailedContact"), with
// the fifteen-key unit map of satphenomenastructured.h. The event dates are
// not published.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "phenomena/satplanetphenomena.h"

#include <map>
#include <string>
#include <vector>

namespace ambrix {
struct FormatStructuredTextJsonOptions;
}

namespace ambrix::tablegenerator {

class OutputSatPlanetPhenomenaPrediction : public OutputObserver {
public:
    using Description = SatPlanetPhenomenaDescription<JulianDay<double, TT>>;
    using Event = SatPlanetPhenomenaEvent<JulianDay<double, TT>>;

    // The texts of the kinds: the "type" and "subType" of the structured
    // objects (looked up strictly: std::out_of_range "map::at").
    static const std::map<SatPlanetPhenomenaType, std::string> maptype;
    static const std::map<SatPlanetPhenomenaType, std::string> mapsubtype;
    // "DetailedContact" 1, "Minimal" 0.
    static const std::map<std::string, SatPlanetPhenomenaRequest> mapdetails;

    OutputSatPlanetPhenomenaPrediction();
    ~OutputSatPlanetPhenomenaPrediction() override;
    using OutputBase::generateobsStructured;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds,
                               NaifIdBody target, const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    // The common keys, then "satellites" (required) and "details" (optional;
    // another text than the two levels: "Possible values for 'details' are :
    // [ 'DetailedContact', 'Minimal' ]").
    void loadConfig(ConfigReader& reader) override;
    // The common keys, "satellites" and "details", always.
    void saveConfig(ConfigWriter& writer) const override;

    // The object of one phenomenon and of one event.
    ConfigWriter generateJsonPh(const FormatStructuredTextJsonOptions& options, const Description& phenomenon,
                                Ambrix& engine, const AppliedModel& models) const;
    ConfigWriter generateJsonEvent(const FormatStructuredTextJsonOptions& options, const Event& event,
                                   Ambrix& engine, const AppliedModel& models) const;

    const std::vector<NaifIdBody>& getSatellites() const { return satellites_; }
    SatPlanetPhenomenaRequest getDetails() const { return details_; }

private:
    std::vector<Description> search(Ambrix& engine, const BoundDates& bounds, NaifIdBody planet,
                                    const Observer& observer, SatPlanetPhenomenaRequest request,
                                    const AppliedModel& models) const;

    std::vector<NaifIdBody> satellites_;
    SatPlanetPhenomenaRequest details_ = SatPlanetPhenomenaRequest::Minimal;
};

} // namespace ambrix::tablegenerator
