// The model library: the one list of the engine's model families, in the
// order the applied-model set tries them, and of its models, in the order the
// registry takes them. Each family is defined in its own area
// (<area>/modelfamilies.cpp); adding a family or a model adds a line here.
#include "astro/modelfamilies.h"
#include "astro/solareclipse/centreoffiguremodels.h"
#include "astro/solareclipse/centreofmassmodels.h"
#include "config/modellibrary.h"
#include "engine/airmass.h"
#include "engine/equationoftime.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/modelfamilies.h"
#include "engine/properdirection.h"
#include "engine/refractionclosedforms.h"
#include "engine/refractionhohenkerk1985.h"
#include "engine/refractionvrta2021numerical.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"
#include "frames/modelfamilies.h"
#include "models/orientationbodycollection.h"
#include "models/orientationbodyearthiau.h"
#include "models/orientationbodytabulix.h"
#include "models/ttmtdbtabulix.h"
#include "models/ut1mtteopmodels.h"
#include "phenomena/heliacalrisesetgadre2008.h"
#include "phenomena/magnitudeallen1976.h"
#include "phenomena/magnitudeastronomicalalmanac2013.h"
#include "phenomena/magnitudeliu2023.h"
#include "phenomena/magnitudemallama2018.h"
#include "phenomena/magnitudetabulix.h"
#include "phenomena/modelfamilies.h"
#include "phenomena/risesetcache.h"
#include "phenomena/risesetfixedsize.h"
#include "phenomena/risesetsearchzero.h"
#include "phenomena/scatteringcollection.h"
#include "phenomena/scatteringlambert.h"
#include "phenomena/scatteringminnaert.h"
#include "phenomena/transitrecurrence.h"
#include "phenomena/transitsearchzero.h"
#include "phenomena/visibilitybelokrylov2011.h"
#include "phenomena/visibilityelongation.h"
#include "phenomena/visibilityfixedarcusvisionis.h"
#include "phenomena/visibilitymagnitudearcusvisionis.h"
#include "phenomena/visibilityschaefer1993.h"
#include "phenomena/visibilitytime.h"
#include "timescale/modelfamilies.h"
#include "timescale/taimutcmodels.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

namespace ambrix {

// Gives access to the one table of families and models. The two lists inside it are independent: a
// model row holds a name and a function, with no pointer to its family, so positions need not
// correspond. For example, the solar eclipse models open the second list while solarEclipseFamily
// stands next to last in the first. Moving a line in one list therefore calls for no move in the
// other, but it does change the order met by whoever walks that list. A row ties a name to a class
// only by standing on the same line, as with "Aberration-LightTime-Newton" and
// LightTimeTravelNewton.
const ModelLibrary& modelLibrary()
{
    // A function-local static is initialised on the first call, once, even when several threads
    // arrive together; the others wait until it is complete. If the initialiser throws, the next
    // call starts it again. Nothing reached from the initialiser may call modelLibrary(), because
    // re-entering it is undefined behaviour. The rows take addresses only: &createModel<X> names a
    // function for later use, so no model is built here. A misspelt class fails to compile and a
    // family without a definition fails to link, but a misspelt name string passes both, so check
    // the strings by eye when editing a row.
    static const ModelLibrary library{
        {
            &lightTimeTravelFamily,
            &lightDeflectionFamily,
            &properDirectionFamily,
            &geocentricTTmTDBFamily,
            &taiMinusUtcFamily,
            &ut1MinusTtFamily,
            &timeZoneFamily,
            &magnitudeFamily,
            &orientationBodyFamily,
            &refractionFamily,
            &equationOfTimeFamily,
            &transitFamily,
            &riseSetFamily,
            &scatteringFamily,
            &subObserverPointFamily,
            &subSolarPointFamily,
            &airMassFamily,
            &visibilityFamily,
            &heliacalRiseSetFamily,
            &solarEclipseFamily,
            &occultationFamily,
        },
        {
            {"SolarEclipse-VRTA2021-CenterOfMass", &createModel<SolarEclipseVRTA2021CenterOfMass>},
            {"Occultation-VRTA2021-CenterOfMass", &createModel<OccultationVRTA2021CenterOfMass>},
            {"SolarEclipse-VRTA2021-CenterOfFigure", &createModel<SolarEclipseVRTA2021CenterOfFigure>},
            {"Occultation-VRTA2021-CenterOfFigure", &createModel<OccultationVRTA2021CenterOfFigure>},
            {"Aberration-LightTime-Newton", &createModel<LightTimeTravelNewton>},
            {"Aberration-ProperDirection-Relativity1", &createModel<ProperDirectionRelativity1>},
            {"Aberration-LightDeflection-Relativity1", &createModel<LightDeflectionRelativity1>},
            {"TimeScale-GeocentricTTmTDB-Zero", &createModel<GeocentricTTmTDB_Zero>},
            {"TimeScale-GeocentricTTmTDB-SOFA", &createModel<GeocentricTTmTDB_SOFA>},
            {"TimeScale-GeocentricTTmTDB-Tabulixprovider", &createModel<GeocentricTTmTDB_Tabulix>},
            {"TimeScale-TAImUTC-SOFA", &createModel<TAImUTC_SOFA>},
            {"TimeScale-UT1mTT-noUT1mUTC", &createModel<UT1mTT_noUT1mUTC>},
            {"TimeScale-UT1mTT-FixedDifference", &createModel<UT1mTT_FixedDifference>},
            {"TimeScale-UT1mTT-EOPUT1mUTC", &createModel<UT1mTT_EOPUT1mUTC>},
            {"TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm", &createModel<UT1mTT_EOPUT1mUTCSplineLongTerm>},
            {"TimeScale-TimeZone-IANA", &createModel<TimeZone_IANA>},
            {"Refraction-Bennett-G", &createModel<RefractionBennettG>},
            {"Refraction-Radau", &createModel<RefractionRadau>},
            {"Refraction-Nautical", &createModel<RefractionNautical>},
            {"Refraction-VRTA2021-Analytic", &createModel<RefractionVRTA2021Analytic>},
            {"Refraction-SOFA", &createModel<RefractionSOFA>},
            {"Refraction-Hohenkerk-1985", &createModel<RefractionHohenkerk1985>},
            {"Refraction-VRTA2021-Numerical", &createModel<RefractionVRTA2021Numerical>},
            {"OrientationBody-Earth-IAU2000A", &createModel<OrientationBodyEarthIAU2000A>},
            {"OrientationBody-Earth-IAU2000B", &createModel<OrientationBodyEarthIAU2000B>},
            {"OrientationBody-Earth-IAU2006A", &createModel<OrientationBodyEarthIAU2006A>},
            {"OrientationBody-Tabulixprovider", &createModel<OrientationBodyTabulix>},
            {"OrientationBody-Collection", &createModel<OrientationBodyCollection>},
            {"SubObserverPoint-Center", &createModel<SubObserverPointCenter>},
            {"SubObserverPoint-Surface", &createModel<SubObserverPointSurface>},
            {"AirMass-Pickering2002", &createModel<AirMassPickering2002>},
            {"SubSolarPoint-Center", &createModel<SubSolarPointCenter>},
            {"EquationOfTime-Hughes1989", &createModel<EquationOfTimeHughes1989>},
            {"Magnitude-AstronomicalAlmanac-2013", &createModel<MagnitudeAstronomicalAlmanac2013>},
            {"Magnitude-Mallama-2018", &createModel<MagnitudeMallama2018>},
            {"Magnitude-Liu-2023", &createModel<MagnitudeLiu2023>},
            {"Magnitude-Allen-1976", &createModel<MagnitudeAllen1976>},
            {"Magnitude-Tabulixprovider", &createModel<MagnitudeTabulix>},
            {"Scattering-Lambert", &createModel<ScatteringLambert>},
            {"Scattering-Minnaert", &createModel<ScatteringMinnaert>},
            {"Scattering-Collection", &createModel<ScatteringCollection>},
            {"RiseSet-SearchZero", &createModel<RiseSetSearchZero>},
            {"RiseSet-Cache", &createModel<RiseSetCache>},
            {"RiseSet-FixedSize", &createModel<RiseSetFixedSize>},
            {"Transit-SearchZero", &createModel<TransitSearchZero>},
            {"Transit-Recurrence", &createModel<TransitRecurrence>},
            {"HeliacalRiseSet-Gadre2008", &createModel<HeliacalRiseSetGadre2008>},
            {"Visibility-MagnitudeArcusVisionis", &createModel<VisibilityMagnitudeArcusVisionis>},
            {"Visibility-FixedArcusVisionis", &createModel<VisibilityFixedArcusVisionis>},
            {"Visibility-Elongation", &createModel<VisibilityElongation>},
            {"Visibility-Time", &createModel<VisibilityTime>},
            {"Visibility-Belokrylov2011", &createModel<VisibilityBelokrylov2011>},
            {"Visibility-Schaefer1993", &createModel<VisibilitySchaefer1993>},
        }};
    // The reference names the same object on each call, so callers can hold on to it, or to
    // entries in it, instead of copying the lists. The object is const and this function does not
    // touch it after the initialisation, so a new family or model has to be added in the
    // initialiser above and cannot be registered through this reference. It lives until static
    // objects are destroyed at program exit; a destructor of another static that might run later
    // than that must not use it.
    return library;
}

} // namespace ambrix
