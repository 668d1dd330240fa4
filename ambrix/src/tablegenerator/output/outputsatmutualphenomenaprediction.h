// "SatMutualPhenomenaPrediction": the mutual eclipses and occultations of the
// satellites of the table's target planet (Ambrix::getSatMutualPhenomenaPrediction).
// The ordered pairs are (a, b) for a of "listSatellites1" and b of
// "listSatellites2", in list order, a != b (a loses the light, b causes the
// loss); both keys are required arrays of NAIF codes. One row per event, filed
// under the row date before its begin contact, fourteen columns: "DateBegin",
// "DateGreatest", "DateEnd" ("YMDhms"), "EclipsingSatellite" (integer),
// "Phenomena" (type text padded to 11), "EclipsedSatellite" (integer),
// "SubType" (padded to 9), "DistanceLimbGreatest" and
// "SeparationSatelliteGreatest" ("Arcsec"), "PositionAngleSatelliteGreatest"
// ("Deg360"), "ImpactFactor", "CombinedMagnitudeBegin",
// "DeltaCombinedMagnitude", "DropNormalizedFlux" (percent). The structured
// form writes "satMutualPhenomena", one object per event.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "astro/satmutual/satmutualphenomenarecords.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace ambrix {
struct FormatStructuredTextJsonOptions;
}

namespace ambrix::tablegenerator {

class OutputSatMutualPhenomenaPrediction : public OutputObserver {
public:
    OutputSatMutualPhenomenaPrediction();
    ~OutputSatMutualPhenomenaPrediction() override;

    using OutputBase::generateobsStructured;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    static std::vector<NaifIdBody> loadListSatellites(ConfigReader& reader, const char* key);
    static void saveListSatellites(ConfigWriter& writer, const char* key, const std::vector<NaifIdBody>& list);
    // The ordered pairs of the two lists (duplicates kept, no self pair).
    static std::vector<std::array<NaifIdBody, 2>> formPairs(const std::vector<NaifIdBody>& first,
                                                            const std::vector<NaifIdBody>& second);

    std::vector<SatMutualPhenomenaDescription> computePrediction(Ambrix& engine, const BoundDates& bounds,
                                                                 NaifIdBody target, const Observer& observer,
                                                                 const AppliedModel& models) const;
    ConfigWriter generateJsonPh(const FormatStructuredTextJsonOptions& options,
                                const SatMutualPhenomenaDescription& description, Ambrix& engine,
                                const AppliedModel& models) const;
    ConfigWriter generateJsonEvent(const FormatStructuredTextJsonOptions& options, const SatMutualPhenomenaEvent& event,
                                   Ambrix& engine, const AppliedModel& models) const;

private:
    std::vector<NaifIdBody> listSatellites1_;
    std::vector<NaifIdBody> listSatellites2_;
    std::map<SatMutualPhenomenaType, std::string> typeTexts_;
    std::map<SatMutualPhenomenaSubType, std::string> subTypeTexts_;
    std::size_t typeWidth_ = 0;
    std::size_t subTypeWidth_ = 0;
};

} // namespace ambrix::tablegenerator
