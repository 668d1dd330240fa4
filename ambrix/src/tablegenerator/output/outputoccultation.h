// "Occultation": the occultations of the target (a star or a body centre,
// not the Moon: "The target cannot be the moon") by the body of "occulting"
// in the table's span, one row each under the last row date before its
// greatest phase: "Type" (a text of maptype) and the dates of the contacts
// P1, U1, U2, greatest, U3, U4 and P4. An observer on the ground (a
// celestiodetic position or an observatory code) gets the occultations it
// sees; any other observer the body-wide ones on the engine's ellipsoid of
// the observer's body. The search tolerance is the accuracy member (1 s
// without "accuracy").
//
// Keys: "occulting" (required text of decimal digits only, else "'occulting'
// should be a NAIF identification number"; beyond 32 bits std::out_of_range),
// "produceGeoJsonLines" (required boolean) and "stepLine" (eclipsecolumns.h);
// all three are written back.
//
// The structured form (outputoccultationstructured.cpp) writes the same
// occultations under "occultation": one object per occultation with
// "type", "duration" ("total" null for the partial types 1 and 6,
// "partial"), "physicalData", "bodies", "events" (every contact the record
// has, by name), "calendarDate", "visibilityPaths" and "visibilityLines".
// For body-wide occultations with "produceGeoJsonLines" true the ground
// lines come from Search::lines (the engine's getOccultationVisibilityLimit
// at the "stepLine" step): "visibilityPaths" holds the shadow paths, null
// when there is none; "visibilityLines" the umbra's central line and the
// penumbra's rise, set and limit lines, then the same lines cut by sky
// brightness (named with "Night", "Twilight" or "Daylight" appended), null
// when there is no line. Without ground lines both are null.
//
// Cut into checks, the search (Search, the engine's entries by default) and
// the layout of the records.
#pragma once

#include "tablegenerator/outputobserver.h"
#include "tablegenerator/output/eclipsecolumns.h"

#include "astro/solareclipse/eclipselinerecords.h"
#include "astro/solareclipse/occultationrecords.h"
#include "base/celestiodeticframeproperty.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class OutputOccultation : public OutputObserver {
public:
    using EarthWideOccultation = Occultation<JulianDay<double, TT>, OccultationEventData>;
    using LocalOccultation = Occultation<JulianDay<double, TT>, OccultationEventDataLocal>;

    // The searches over a span (start, end) of the occulted place by the
    // occulting place, tolerance in seconds; the ellipsoid of a body.
    struct Search {
        std::function<std::vector<EarthWideOccultation>(const BoundDates&, const Place&, const Place&,
                                                        const CelestiodeticFrameProperty<double>&,
                                                        ScalarQuantity<double, Second>, const Frame&,
                                                        const AppliedModel&)>
            earthWide;
        std::function<std::vector<LocalOccultation>(const BoundDates&, const Place&, const Place&, const Observer&,
                                                    ScalarQuantity<double, Second>, const Frame&,
                                                    const AppliedModel&)>
            local;
        std::function<CelestiodeticFrameProperty<double>(NaifIdBody)> ellipsoid;
        // The ground lines of one body-wide occultation of the occulted place
        // by the occulting place at the angular step.
        std::function<OccultationLines(const Place&, const Place&, const EarthWideOccultation&,
                                       ScalarQuantity<double, Radian>, const CelestiodeticFrameProperty<double>&,
                                       const Frame&, const AppliedModel&)>
            lines;
    };
    static Search engineSearch(Ambrix& engine);

    // Types 0 to 8 and their texts.
    static const std::map<OccultationType, std::string> maptype;

    OutputOccultation();
    ~OutputOccultation() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static void checkParams(const Place& target);
    // The body code of an "occulting" text.
    static NaifIdBody parseOcculting(const std::string& text);

    void compute(const Search& search, const VectorDates& dates, const BoundDates& bounds, const Place& target,
                 const Observer& observer, const AppliedModel& models, VectorResultComputation& result) const;
    // The eight columns of the records.
    template <class EventData>
    void layout(const VectorDates& dates,
                const std::vector<Occultation<JulianDay<double, TT>, EventData>>& occultations,
                const AppliedModel& models, VectorResultComputation& result) const;

    using OutputBase::generateobsStructured;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    // The Place form through the virtual table.
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    using OutputBase::generateStructured;
    // checkParams, the search and the trees, set under "occultation".
    void generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds, const Place& target,
                            const Observer& observer, const AppliedModel& models, StructuredWriter& writer) const;
    // One occultation; lines null when none were computed.
    template <class EventData>
    ConfigWriter generateJsonOccultation(const FormatStructuredTextJsonOptions& options, const Place& target,
                                         const Occultation<JulianDay<double, TT>, EventData>& occultation,
                                         const OccultationLines* lines, Ambrix& engine,
                                         const AppliedModel& models) const;
    ConfigWriter generateJsonEvent(const FormatStructuredTextJsonOptions& options, JulianDay<double, TT> date,
                                   const OccultationEventData& contact, Ambrix& engine,
                                   const AppliedModel& models) const;
    ConfigWriter generateJsonEvent(const FormatStructuredTextJsonOptions& options, JulianDay<double, TT> date,
                                   const OccultationEventDataLocal& contact, Ambrix& engine,
                                   const AppliedModel& models) const;
    ConfigWriter generateJsonBody(const FormatStructuredTextJsonOptions& options,
                                  const OccultationEventBodyData& body) const;
    // The umbra's and the penumbra's path, a MultiPolygon feature each.
    static ConfigWriter generateJsonPath(const OccultationLines& lines);
    // The written lines in the map's order (umbra central line, then the
    // penumbra's lines by kind), then for Night, Twilight and Daylight in turn
    // the written lines of that light in the map's order, the name followed by
    // the light's; one MultiLineString feature per non-empty line.
    static ConfigWriter generateJsonLines(const OccultationLines& lines);

    const Place& getOcculting() const { return occulting_; }
    bool getProduceGeoJsonLines() const { return produceGeoJsonLines_; }
    const GroundLineStep& getStepLine() const { return stepLine_; }

private:
    // "Sun", "occultingBody", "occultedBody" and "bodiesElongation" of a contact.
    template <class Contact>
    void writeBodies(ConfigWriter& object, const FormatStructuredTextJsonOptions& options,
                     const Contact& contact) const;

    GroundLineStep stepLine_;
    bool produceGeoJsonLines_ = false;
    Place occulting_{NaifIdBody(std::numeric_limits<std::int32_t>::min())};
    std::string occultingText_;
};

} // namespace ambrix::tablegenerator
