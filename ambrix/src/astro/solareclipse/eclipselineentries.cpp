// The engine's entries for the ground lines of one Earth-wide solar eclipse
// or occultation: each builds one ground-line search, runs one of its
// operations and returns the result; the search lives only for the call.
#include "astro/solareclipse/eclipselineentries.h"

#include "astro/solareclipse/occultationrecords.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"

#include <utility>

namespace ambrix {

namespace {

using Date = JulianDay<double, TT>;
using EclipseRecord = SolarEclipse<Date, EclipseEventData<EclipseEventBodyData>>;
using OccultationRecord = Occultation<Date, OccultationEventData>;

} // namespace

// Shared construction step of the solar eclipse entries, so that they all build their search the
// same way. The ellipsoid and frame arrive by value and are moved on into the inner search; the
// step is in radians.
EclipseLineSearch<SolarEclipseSearch> createInstanceSolarEclipseLineSearch(
    Ambrix& engine, const EclipseRecord& eclipse, ScalarQuantity<double, Radian> angularStep,
    CelestiodeticFrameProperty<double> ellipsoid, Frame frame, const AppliedModel& models)
{
    // The models are used twice: the inner search of the eclipse geometry gets what
    // selectAirlessModels returns, while the line search around it gets the full set. Handing the
    // full set to both would change the geometry the lines are built on.
    return EclipseLineSearch<SolarEclipseSearch>(
        engine, createSolarEclipseSearch(engine, std::move(ellipsoid), std::move(frame), models.selectAirlessModels()),
        eclipse, angularStep, models);
}

// Occultation counterpart of the function above, with the two bodies as extra input. Both are of
// type Place, so the compiler cannot notice a swap: the occulted body comes first, the occulting
// one second, here and in each call below.
OccultationLineSearch createInstanceOccultationLineSearch(Ambrix& engine, const Place& occulted,
                                                          const Place& occulting, const OccultationRecord& occultation,
                                                          ScalarQuantity<double, Radian> angularStep,
                                                          CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                          const AppliedModel& models)
{
    // The same split of models as for a solar eclipse: airless selection inside, full set outside.
    return OccultationLineSearch(engine,
                                 createOccultationSearch(engine, occulted, occulting, std::move(ellipsoid),
                                                         std::move(frame), models.selectAirlessModels()),
                                 occultation, angularStep, models);
}

EclipseLines EclipseLineQueries::getSolarEclipseVisibilityLimit(const EclipseRecord& eclipse,
                                                                ScalarQuantity<double, Radian> angularStep,
                                                                CelestiodeticFrameProperty<double> ellipsoid,
                                                                Frame frame, const AppliedModel& models)
{
    // A named search, not a temporary as in the outline entries, because its result is still
    // repackaged below before it is returned.
    auto search = createInstanceSolarEclipseLineSearch(engine(), eclipse, angularStep, std::move(ellipsoid),
                                                       std::move(frame), models);
    auto lines = search.computeDateStampLines();
    // The result of computeDateStampLines is not returned directly: its lines and areas are moved
    // into the EclipseLines promised to the caller. A further member added to EclipseLines keeps
    // its default here until it is moved over as well.
    EclipseLines result;
    result.lines = std::move(lines.lines);
    result.areas = std::move(lines.areas);
    return result;
}

std::map<EclipseShadow, std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>
EclipseLineQueries::getSolarEclipseShadowOutline(Date t, const EclipseRecord& eclipse,
                                                 ScalarQuantity<double, Radian> angularStep,
                                                 CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                 const AppliedModel& models)
{
    // The search is a temporary that lives until the end of this return statement. The map is
    // returned by value, so the caller holds its own container of points once the search is gone.
    // Date is a TT Julian day, and t is passed on unchanged.
    return createInstanceSolarEclipseLineSearch(engine(), eclipse, angularStep, std::move(ellipsoid), std::move(frame),
                                                models)
        .computeShadowOutline(t);
}

// Unlike the plain outline, the key also carries the line type and each value is a list of point
// sequences, so one shadow can yield several separate pieces at the same instant t.
std::map<std::pair<EclipseShadow, EclipseLineType>,
         std::list<std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>>
EclipseLineQueries::getSolarEclipseSplitShadowOutline(Date t, const EclipseRecord& eclipse,
                                                      ScalarQuantity<double, Radian> angularStep,
                                                      CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                      const AppliedModel& models)
{
    return createInstanceSolarEclipseLineSearch(engine(), eclipse, angularStep, std::move(ellipsoid), std::move(frame),
                                                models)
        .computeSplitShadowOutline(t);
}

EclipseCentralLimit EclipseLineQueries::getSolarEclipseCentralLimit(Date t, const EclipseRecord& eclipse,
                                                                    CelestiodeticFrameProperty<double> ellipsoid,
                                                                    Frame frame, const AppliedModel& models)
{
    // This entry takes no angular step from its caller, so zero fills the constructor's argument.
    // Don't reuse a search built like this for the outline or limit operations, whose step is the
    // caller's choice.
    const auto search =
        createInstanceSolarEclipseLineSearch(engine(), eclipse, ScalarQuantity<double, Radian>(0.0, Radian()),
                                             std::move(ellipsoid), std::move(frame), models);
    // The central limit comes from a free function that takes the search, not from a member of it,
    // so the solar and occultation entries can share the one name.
    return computeEclipseCentralLimit(search, t);
}

// Here the result of computeLines is already the returned type, so no members are moved one by one
// as in the solar entry.
OccultationLines EclipseLineQueries::getOccultationVisibilityLimit(Place occulted, Place occulting,
                                                                   const OccultationRecord& occultation,
                                                                   ScalarQuantity<double, Radian> angularStep,
                                                                   CelestiodeticFrameProperty<double> ellipsoid,
                                                                   Frame frame, const AppliedModel& models)
{
    return createInstanceOccultationLineSearch(engine(), occulted, occulting, occultation, angularStep,
                                               std::move(ellipsoid), std::move(frame), models)
        .computeLines();
}

std::map<EclipseShadow, std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>
EclipseLineQueries::getOccultationShadowOutline(Date t, Place occulted, Place occulting,
                                                const OccultationRecord& occultation,
                                                ScalarQuantity<double, Radian> angularStep,
                                                CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                const AppliedModel& models)
{
    // Angular step, ellipsoid and frame have the same roles as in the solar outline; only the
    // search type and the two bodies differ.
    return createInstanceOccultationLineSearch(engine(), occulted, occulting, occultation, angularStep,
                                               std::move(ellipsoid), std::move(frame), models)
        .computeShadowOutline(t);
}

// The key uses OccultationLineType where the solar version uses EclipseLineType, so code reading
// one map cannot take its keys from the other.
std::map<std::pair<EclipseShadow, OccultationLineType>,
         std::list<std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>>
EclipseLineQueries::getOccultationSplitShadowOutline(Date t, Place occulted, Place occulting,
                                                     const OccultationRecord& occultation,
                                                     ScalarQuantity<double, Radian> angularStep,
                                                     CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                     const AppliedModel& models)
{
    return createInstanceOccultationLineSearch(engine(), occulted, occulting, occultation, angularStep,
                                               std::move(ellipsoid), std::move(frame), models)
        .computeSplitShadowOutline(t);
}

EclipseCentralLimit EclipseLineQueries::getOccultationCentralLimit(Date t, Place occulted, Place occulting,
                                                                   const OccultationRecord& occultation,
                                                                   CelestiodeticFrameProperty<double> ellipsoid,
                                                                   Frame frame, const AppliedModel& models)
{
    // Zero again stands in for the angular step that this entry does not receive.
    const auto search = createInstanceOccultationLineSearch(engine(), occulted, occulting, occultation,
                                                            ScalarQuantity<double, Radian>(0.0, Radian()),
                                                            std::move(ellipsoid), std::move(frame), models);
    return computeEclipseCentralLimit(search, t);
}

} // namespace ambrix
