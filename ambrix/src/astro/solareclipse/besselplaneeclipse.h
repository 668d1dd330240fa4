// The Besselian fundamental-plane geometry of one configuration: a source of
// light (the Sun, a star or a body), an occulting place that casts the shadow
// (possibly off its body's centre, such as the Moon's centre of figure) and a
// target body with its reference ellipsoid, all positions computed with the
// caller's models less refraction.
//
// Lengths on the fundamental plane are in equatorial radii of the target (the
// ephemeris provider's radius), angles in radians, dates TT. For an Earth
// target the elements, mu and the ground points are computed in the true
// equator and equinox of date whatever the frame given (mu is Greenwich
// apparent sidereal time less the axis's right ascension, both of date); the
// frame given is the frame of the observers the owner builds and of the
// first direction of a body record. Other targets keep the frame given.
//
// The object is immutable after construction and every operation is const,
// so several threads may evaluate it at once (the engine's positions are
// thread-safe when its parallel switch is on). Nothing is cached.
// Degenerate geometry raises nothing: it gives NaN or infinite values.
#pragma once

#include "astro/solareclipse/eclipselinerecords.h"
#include "astro/solareclipse/solareclipserecords.h"
#include "base/celestiodeticframeproperty.h"
#include "base/frame.h"
#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

class Ambrix;

class BesselPlaneEclipse {
public:
    // x, y, z: the occulting centre in the fundamental system (x towards
    // increasing longitude, y towards the frame's north, z along the axis
    // towards the source); d the latitude of the axis direction; mu = GAST -
    // the axis's longitude (not reduced; NaN unless the target is the Earth);
    // l1, l2 the penumbral and umbral radii on the plane (l2 signed with
    // tanF2); tanF1 >= 0, tanF2 <= 0 the cone half-angle tangents.
    struct BesselianElements {
        double x, y, z, sinD, cosD, mu, l1, l2, tanF1, tanF2;
    };
    // rho1 = sqrt(1 - e2 cos2 d), rho2 = sqrt(1 - e2 sin2 d), d1, d2 the
    // latitudes of the scaled systems, m = sqrt(x2 + y2), angleM = atan2(x, y).
    struct AuxiliaryElements {
        double rho1, rho2, cosD1, sinD1, sinD2, cosD1MinusD2, sinD1MinusD2, m, angleM;
    };
    // Rates per unit of the interval given to computeDerivativesBessel, for
    // one cone (l, tan f): a = -l' - mu' x tan f cos d + d' y tan f,
    // b = -y' + mu' x sin d + d' l tan f, c = x' + mu' y sin d + mu' l tan f cos d.
    struct DerivativeBesselianElements {
        double dx, dy, dmu, a, b, c, dd;
    };
    // A point of the fundamental system, target radii.
    struct PosBessel {
        double xi, eta, zeta;
    };
    using Radians = ScalarQuantity<double, Radian>;
    using Date = JulianDay<double, TT>;
    // One entry of a contact table: the date and its elements.
    using TableEntry = std::tuple<Date, BesselianElements, AuxiliaryElements>;
    using Table = std::vector<TableEntry>;
    // A contact function of a table entry: negative while its condition holds.
    using ContactFunction = std::function<double(const TableEntry&)>;
    using Contact = std::tuple<Date, EclipseEvent>;

    // Reads the equatorial radii of the source (0 for a star), of the
    // occulting place's body and of the target from the first ephemeris
    // provider ("No available provider  (DataManager::getProvider)" without
    // one; the provider's error for a body without radius). ignoreParallax
    // is read only by the Earth-wide eclipse test.
    BesselPlaneEclipse(Ambrix& engine, Place source, Place occulting, NaifIdBody target, bool ignoreParallax,
                       CelestiodeticFrameProperty<double> ellipsoid, const Frame& frame, const AppliedModel& models);

    // The elements at t; without mu (left NaN) when withMu is false, which
    // spares the sidereal time, for callers that never read it.
    BesselianElements computeBesselianElements(JulianDay<double, TT> t, bool withMu = true) const;
    BesselianElements computeBesselianElementsStar(JulianDay<double, TT> t, bool withMu = true) const;
    BesselianElements computeBesselianElementsBody(JulianDay<double, TT> t, bool withMu = true) const;
    // The elements at t with mu left NaN, and the axis direction that mu is
    // computed from: computeBesselianElements(t) is these elements with mu =
    // computeBesselianElementsMu(t, axis), bit for bit, so a caller that
    // needs mu at some dates only adds it there.
    std::pair<BesselianElements, PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>
    computeBesselianElementsAndAxis(JulianDay<double, TT> t) const;
    // x, y, z, sin d, cos d (the last five stay as they are) for the axis
    // direction and the occulting direction; lightTime is the occulting
    // body's light time solved with its apparent direction (seconds).
    BesselianElements computeBesselianElementsXYZ(JulianDay<double, TT> t,
                                                  const PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>& axis,
                                                  const PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>& occulting,
                                                  ScalarQuantity<double, Second> lightTime) const;
    Radians computeBesselianElementsMu(JulianDay<double, TT> t,
                                       const PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>& axis) const;
    AuxiliaryElements computeAuxiliaryElements(BesselianElements elements) const;
    std::tuple<BesselianElements, AuxiliaryElements> computeElements(JulianDay<double, TT> t) const;
    // computeElements without mu (NaN): the contact functions' elements, the
    // rest to the last bit the same.
    std::tuple<BesselianElements, AuxiliaryElements> computeShadowElements(JulianDay<double, TT> t) const;

    // m2 - (1 + L m / m0)2, m2 = x2 + (y / rho1)2: zero when a circle of
    // signed radius L about the shadow axis touches the target's outline
    // (from outside for L > 0, from inside for L < 0).
    static double evalDiscrimantContact(const BesselianElements& elements, const AuxiliaryElements& auxiliary,
                                        double L);
    // The rates of the elements at t from those at t - h and t + h, per unit
    // of interval (= 2h), for the cone of shadow (any value but the umbra
    // takes the penumbra); the step of mu is brought across its 2 pi wrap.
    static DerivativeBesselianElements computeDerivativesBessel(const BesselianElements& atT,
                                                                const BesselianElements& before,
                                                                const BesselianElements& after, double interval,
                                                                EclipseShadow shadow);
    // The rate at which the outline point at position angle Q and height
    // zeta moves across the outline of the cone of the derivatives.
    static double computeDerivativeP(const BesselianElements& elements, const DerivativeBesselianElements& rates,
                                     double zeta, double angleQ);
    // The rates (xi', eta', zeta') of a point fixed on the rotating target.
    static PosBessel getVelocityObserver(const BesselianElements& elements, const DerivativeBesselianElements& rates,
                                         const PosBessel& point);

    // The check of two consecutive samples of a contact function: 2 when the
    // first is 0, 1 when they have strictly opposite signs, else 0 (also for NaN).
    static int checkSolution(double first, double second);
    static int checkSolutionRadian(Radians first, Radians second);

    // The ground point (height 0, longitude in [-pi, pi), geodetic latitude
    // on the geometry's ellipsoid) of the point (xi, eta1, zeta1) of the
    // scaled fundamental system.
    PosCelestiodetic<double, Radian, Radian, Km> convertPosFundSystemToGeodetic(double xi, double eta1, double zeta1,
                                                                                const BesselianElements& elements,
                                                                                const AuxiliaryElements& auxiliary) const;

    // The ground point of the target's limb seen along the axis at position
    // angle Q (from the north, towards increasing x).
    PosCelestiodetic<double, Radian, Radian, Km> convertPosFundPlaneToGeodetic(Radians angleQ,
                                                                               const BesselianElements& elements,
                                                                               const AuxiliaryElements& auxiliary) const;
    // The fundamental-system point of a ground point (longitude east,
    // geodetic latitude, height km) on the point's own ellipsoid.
    static PosBessel toPosBessel(BesselianElements elements, const PosCelestiodetic<double, Radian, Radian, Km>& point);

    // Whether the shadow can touch the target at t: the separation of the
    // occulting place and the source seen from the target's centre is less
    // than the sum of their apparent radii, plus (unless ignoreParallax) the
    // target's apparent radius seen from the occulting place less that seen
    // from the source (0 for a star).
    bool isEclipse(Date t) const;

    // The contacts of codes around the greatest phase t (the minute tables
    // outward from t, each contact refined to precision within its minute),
    // in the order of codes; a contact that does not occur is absent, and
    // nothing is found when the penumbra misses the target at t. A code
    // outside 0 to 10: std::logic_error. A table stops at the first minute
    // outside the penumbra, at a value that is not a number, or after ten
    // days; a contact not bracketed in it is absent.
    std::vector<Contact> getEvent(Date t, ScalarQuantity<double, Second> precision,
                                  const std::vector<EclipseEvent>& codes) const;
    // The table from t0 by step (negative backwards) to the first entry at
    // which f is positive, a value of f that is not finite, or ten days.
    Table findLimitEvent(Date t0, ScalarQuantity<double, Minute> step, const ContactFunction& f) const;
    // The contact of code bracketed by the farthest entry of table at which
    // f is negative and the next one.
    std::optional<Date> findSingleEvent(Date t, EclipseEvent code, const Table& table, const ContactFunction& f,
                                        ScalarQuantity<double, Second> precision) const;
    // The root of f in [start, end] (the nearest t of several).
    std::optional<Date> findAccuratelySingleEvent(Date t, EclipseEvent code, Date start, Date end,
                                                  const ContactFunction& f,
                                                  ScalarQuantity<double, Second> precision) const;
    static Contact convToResult(Date t, EclipseEvent code, double value);

    // The minutes from the first contact of code first to the first of code
    // second in list (triples code, date, data); 0 when one is missing.
    template <class Code, class List>
    static ScalarQuantity<double, Minute> findDuration(Code first, Code second, const List& list)
    {
        const auto p = std::find_if(list.begin(), list.end(),
                                    [&](const auto& triple) { return std::get<0>(triple) == first; });
        const auto q = std::find_if(list.begin(), list.end(),
                                    [&](const auto& triple) { return std::get<0>(triple) == second; });
        if (p == list.end() || q == list.end())
            return ScalarQuantity<double, Minute>(0.0, Minute());
        return ScalarQuantity<double, Minute>((std::get<1>(*q) - std::get<1>(*p)).data() * 1440.0, Minute());
    }

    // False for a surface observer whose longitude or latitude is not a number.
    bool isValidLocation(const Observer& observer) const;
    // (separation of the occulting place from the source, apparent radius of
    // the occulting place, of the source (0 for a star)), seen by the observer.
    std::tuple<Radians, Radians, Radians> computeLocalCircumstancesQuantities(JulianDay<double, TT> t,
                                                                             Observer observer) const;
    // The two local contact functions at t for the observer (radians): the
    // separation less the sum of the two radii (outer: P1, P4), less their
    // difference (inner: U1, U4).
    Radians outerContact(JulianDay<double, TT> t, const Observer& observer) const;
    Radians innerContact(JulianDay<double, TT> t, const Observer& observer) const;
    // The record of place seen by the observer; all zero for an invalid location.
    EclipseEventBodyData getEventBodyData(JulianDay<double, TT> t, Place place, Observer observer) const;

    const EclipsePhysicalData& getPhysicalData() const { return physicalData; }

protected:
    // The frame of the elements: true of date for an Earth target, else frame.
    Frame elementsFrame() const;
    // The elements without mu of a star or a body source, with the axis direction.
    BesselianElements computeBesselianElementsStar(JulianDay<double, TT> t,
                                                   PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>& axis) const;
    BesselianElements computeBesselianElementsBody(JulianDay<double, TT> t,
                                                   PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>& axis) const;

    Ambrix& engine;
    Place source;
    Place occulting;
    NaifIdBody target;
    bool ignoreParallax;
    Frame frame;
    AppliedModel models;
    CelestiodeticFrameProperty<double> ellipsoid;
    EclipsePhysicalData physicalData;
    bool sourceIsStar;
};

} // namespace ambrix
