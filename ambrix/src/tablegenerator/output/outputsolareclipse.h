// "SolarEclipse": the solar eclipses of the table's span, one row each under
// the last row date before its greatest phase: "Type" (a text of maptype),
// "Magnitude", and the dates of the contacts P1, U1, U2, greatest, U3, U4
// and P4 ("P1-Date" ... "P4-Date"; C1, P2, P3 and C2 have no column). The
// target must be the Sun ("The target must be located the Sun"), then the
// observer on the Earth (OutputBase::checkParamsEarthObserver), both before
// any search. An observer on the ground (a celestiodetic position or an
// observatory code) gets the eclipses it sees (types 8 to 10); any other
// Earth observer the Earth-wide eclipses on WGS84 (types 1 to 7). The search
// tolerance is the accuracy member (1 s without "accuracy"). Key
// "stepLine" (eclipsecolumns.h), used only by the structured form.
//
// The structured form (outputsolareclipsestructured.cpp) writes the same
// eclipses under "solareclipse": one object per eclipse with "type",
// "magnitude", "obscuration" (local: percent; Earth-wide: null), "duration"
// ("umbral" null for the partial types 1 and 8, "penumbral"),
// "physicalData", "events" (every contact the record has, by name),
// "calendarDate", and for Earth-wide eclipses the GeoJSON feature
// collections "visibilityPaths" (the umbra's and penumbra's path) and
// "visibilityLines" (the umbra's central line, the penumbra's rise, set and
// limit lines), both null without paths. The Earth-wide ground lines come
// from Search::lines (the engine's getSolarEclipseVisibilityLimit on WGS84 at
// the "stepLine" step).
//
// The computation is cut into its checks, the search (Search, the engine's
// two entries by default) and the layout of the records, so that the layout
// can be given any records.
#pragma once

#include "tablegenerator/outputobserver.h"
#include "tablegenerator/output/eclipsecolumns.h"

#include "astro/solareclipse/solareclipserecords.h"
#include "base/celestiodeticframeproperty.h"

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace ambrix {
struct EclipseLines;
}

namespace ambrix::tablegenerator {

class OutputSolarEclipse : public OutputObserver {
public:
    using EarthWideEclipse = SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>;
    using LocalEclipse = SolarEclipse<JulianDay<double, TT>, EclipseEventDataLocal<EclipseEventBodyData>>;

    // The two searches over a span (start, end), tolerance in seconds.
    struct Search {
        std::function<std::vector<EarthWideEclipse>(const BoundDates&, const CelestiodeticFrameProperty<double>&,
                                                    ScalarQuantity<double, Second>, const Frame&,
                                                    const AppliedModel&)>
            earthWide;
        std::function<std::vector<LocalEclipse>(const BoundDates&, const Observer&, ScalarQuantity<double, Second>,
                                                const Frame&, const AppliedModel&)>
            local;
        // The ground lines of one Earth-wide eclipse at the angular step.
        std::function<EclipseLines(const EarthWideEclipse&, ScalarQuantity<double, Radian>,
                                   const CelestiodeticFrameProperty<double>&, const Frame&, const AppliedModel&)>
            lines;
    };
    static Search engineSearch(Ambrix& engine);

    // Types 1 to 10 and their texts (0, no eclipse, has none).
    static const std::map<SolarEclipseType, std::string> maptype;

    OutputSolarEclipse();
    ~OutputSolarEclipse() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static void checkParams(NaifIdBody target, const Observer& observer);
    // checkParams, the search, layout.
    void compute(const Search& search, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                 const Observer& observer, const AppliedModel& models, VectorResultComputation& result) const;
    // The nine columns of the records.
    template <class EventData>
    void layout(const VectorDates& dates,
                const std::vector<SolarEclipse<JulianDay<double, TT>, EventData>>& eclipses,
                const AppliedModel& models, VectorResultComputation& result) const;

    using OutputBase::generateobsStructured;
    void generateobsStructured(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                               const Observer& observer, const AppliedModel& models,
                               StructuredWriter& writer) const override;
    using OutputBase::generateStructured;
    // checkParams, the search and the trees, set under "solareclipse".
    void generateStructured(const Search& search, Ambrix& engine, const BoundDates& bounds, NaifIdBody target,
                            const Observer& observer, const AppliedModel& models, StructuredWriter& writer) const;
    // One eclipse; lines null for a local eclipse.
    template <class EventData>
    ConfigWriter generateJsonEclipse(const FormatStructuredTextJsonOptions& options,
                                     const SolarEclipse<JulianDay<double, TT>, EventData>& eclipse,
                                     const EclipseLines* lines, Ambrix& engine, const AppliedModel& models) const;
    ConfigWriter generateJsonEvent(const FormatStructuredTextJsonOptions& options, JulianDay<double, TT> date,
                                   const EclipseEventData<EclipseEventBodyData>& contact, Ambrix& engine,
                                   const AppliedModel& models) const;
    ConfigWriter generateJsonEvent(const FormatStructuredTextJsonOptions& options, JulianDay<double, TT> date,
                                   const EclipseEventDataLocal<EclipseEventBodyData>& contact, Ambrix& engine,
                                   const AppliedModel& models) const;
    ConfigWriter generateJsonPhysicalData(const FormatStructuredTextJsonOptions& options,
                                          const EclipsePhysicalData& data) const;
    // The shadow paths: one MultiPolygon feature per shadow present, the
    // umbra first.
    static ConfigWriter generateJsonPath(const EclipseLines& lines);
    // The written lines, in the map's order (umbra central line, then the
    // penumbra's lines by kind), one MultiLineString feature per non-empty
    // line.
    static ConfigWriter generateJsonLines(const EclipseLines& lines);

    const GroundLineStep& getStepLine() const { return stepLine_; }

private:
    GroundLineStep stepLine_;
};

} // namespace ambrix::tablegenerator
