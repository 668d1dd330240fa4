// "VisibilitySolarEclipse": for every Earth-wide solar eclipse of the
// table's span (WGS84 built in place), whether it is seen from at least one
// place of "locations" (Ambrix::getSolarEclipseVisibility): rows "Date"
// (the greatest phase, rounded as its date unit says) and "Visibility" (1
// seen, 0 not seen; 0 for an empty list), each under the last row date
// before the greatest phase. The greatest-phase dates are published as the
// table's dates of events, also when there is none.
//
// "locations" (required): an array of geodetic place records ("body",
// "longitude", "latitude", "altitude", "celestiodeticFrame"), read as the
// table request reads them; their values are checked by
// GeneratorBase::getObserver after the Earth-wide search, for every place
// before the first visibility test.
//
// Checks, in order and before any search: the target (10, "The target must be
// located the Sun"), an observer off the ground ("The observer must be
// located at the center of Earth" for a celestiodetic position or an
// observatory code), then OutputBase::checkParamsEarthObserver. The search
// tolerance is OutputBase::getAccuracy(0).
//
// Cut into checks, the search (Search, the engine's entries by default) and
// the layout of the eclipses with their codes.
#pragma once

#include "tablegenerator/outputobserver.h"

#include "astro/solareclipse/solareclipserecords.h"
#include "base/celestiodeticframeproperty.h"
#include "tablegenerator/configtablegenerator.h"

#include <functional>
#include <vector>

namespace ambrix::tablegenerator {

class OutputVisibilitySolarEclipse : public OutputObserver {
public:
    using Eclipse = SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>;

    struct Search {
        std::function<std::vector<Eclipse>(const BoundDates&, const CelestiodeticFrameProperty<double>&,
                                           ScalarQuantity<double, Second>, const Frame&, const AppliedModel&)>
            earthWide;
        std::function<bool(const Eclipse&, const std::vector<Observer>&, const Frame&, const AppliedModel&)>
            visible;
    };
    static Search engineSearch(Ambrix& engine);

    OutputVisibilitySolarEclipse();
    ~OutputVisibilitySolarEclipse() override;

    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

    static void checkParams(NaifIdBody target, const Observer& observer);
    void compute(const Search& search, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                 const Observer& observer, const AppliedModel& models, VectorResultComputation& result) const;
    // The two columns of the eclipses and their codes (same positions), and
    // the dates of events.
    void layout(const VectorDates& dates, const std::vector<Eclipse>& eclipses, const std::vector<int>& codes,
                const AppliedModel& models, VectorResultComputation& result) const;

    const std::vector<ConfigTableGenerator::CelestiodeticObserver>& getLocations() const { return locations_; }

private:
    std::vector<ConfigTableGenerator::CelestiodeticObserver> locations_;
};

} // namespace ambrix::tablegenerator
