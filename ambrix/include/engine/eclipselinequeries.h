// The ground lines of one Earth-wide solar eclipse or occultation.
// Members of the engine (engine/ambrix.h: class Ambrix derives from EclipseLineQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/celestiodeticframeproperty.h"
#include "base/frame.h"
#include "base/place.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <list>
#include <map>
#include <utility>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;
struct EclipseEventBodyData;
template <class BodyData>
struct EclipseEventData;
template <class Date, class EventData>
struct SolarEclipse;
struct OccultationEventData;
template <class Date, class EventData>
struct Occultation;
enum class EclipseShadow : std::int32_t;
enum class EclipseLineType : std::int32_t;
enum class OccultationLineType : std::int32_t;
struct EclipseLines;
struct OccultationLines;
struct EclipseCentralLimit;

class EclipseLineQueries {
public:
    // ---- Ground lines of one Earth-wide solar eclipse (defined in
    // astro/solareclipse/eclipselineentries.cpp; the records in
    // astro/solareclipse/eclipselinerecords.h). Each builds the eclipse's
    // ground-line search, runs one operation and returns its result; the
    // angular step (radians) spaces the lines, the ellipsoid is the Earth's.
    // Fails as AppliedModel::getSafeSolarEclipse when no solar-eclipse model
    // is applied. Every ground line and both shadow paths:
    EclipseLines getSolarEclipseVisibilityLimit(
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    // The outline of each shadow on the ground at t (empty off the Earth).
    std::map<EclipseShadow, std::vector<PosCelestiodetic<double, Radian, Radian, Km>>> getSolarEclipseShadowOutline(
        JulianDay<double, TT> t,
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    // The same outlines cut into runs of beginning (beginSunRiseSet) and end
    // (endSunRiseSet); all four keys always present.
    std::map<std::pair<EclipseShadow, EclipseLineType>,
             std::list<std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>>
    getSolarEclipseSplitShadowOutline(
        JulianDay<double, TT> t,
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    // The central point, the limit points, the umbral width (km) and the
    // central point's speed (km/s) at t.
    EclipseCentralLimit getSolarEclipseCentralLimit(
        JulianDay<double, TT> t,
        const SolarEclipse<JulianDay<double, TT>, EclipseEventData<EclipseEventBodyData>>& eclipse,
        CelestiodeticFrameProperty<double> ellipsoid, Frame frame, const AppliedModel& models);
    // ---- Ground lines of one Earth-wide occultation of occulted by occulting
    // (same file): the occultation twins of the entries above; an occulting
    // Moon (301) is replaced by the applied occultation model's centre of the
    // Moon (failing as AppliedModel::getSafeOccultation without one).
    // Every ground line, the lines cut by sky brightness and both shadow paths:
    OccultationLines getOccultationVisibilityLimit(Place occulted, Place occulting,
                                                   const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
                                                   ScalarQuantity<double, Radian> angularStep,
                                                   CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                                   const AppliedModel& models);
    std::map<EclipseShadow, std::vector<PosCelestiodetic<double, Radian, Radian, Km>>> getOccultationShadowOutline(
        JulianDay<double, TT> t, Place occulted, Place occulting,
        const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
        ScalarQuantity<double, Radian> angularStep, CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
        const AppliedModel& models);
    std::map<std::pair<EclipseShadow, OccultationLineType>,
             std::list<std::vector<PosCelestiodetic<double, Radian, Radian, Km>>>>
    getOccultationSplitShadowOutline(JulianDay<double, TT> t, Place occulted, Place occulting,
                                     const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
                                     ScalarQuantity<double, Radian> angularStep,
                                     CelestiodeticFrameProperty<double> ellipsoid, Frame frame,
                                     const AppliedModel& models);
    EclipseCentralLimit getOccultationCentralLimit(
        JulianDay<double, TT> t, Place occulted, Place occulting,
        const Occultation<JulianDay<double, TT>, OccultationEventData>& occultation,
        CelestiodeticFrameProperty<double> ellipsoid, Frame frame, const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
