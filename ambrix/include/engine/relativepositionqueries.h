// The relative positions of two targets, the residuals of observed positions and the constellations.
// Members of the engine (engine/ambrix.h: class Ambrix derives from RelativePositionQueries);
// no state of their own, they reach the rest of the engine through engine().

#pragma once

#include "base/frame.h"
#include "base/naifidbody.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "base/proj.h"
#include "engine/residual.h"
#include "units/unittags.h"

#include <map>
#include <string>
#include <vector>

namespace ambrix {

class Ambrix;
class AppliedModel;

class RelativePositionQueries {
public:
    // ---- Relative positions of two targets seen by one observer, and the
    // constellation of a target (relativeposition.cpp, constellation.cpp).
    // Directions are getPos's observed positions with the caller's models, as
    // longitude and latitude in radians in the observer's frame.

    // The target on the plane tangent to the sky at the reference's direction
    // (FieldProjSphere with the projection, tangent point and centre the
    // reference, no rotation, unlimited extent); the reference is computed
    // before the target. xi along increasing longitude, eta along increasing
    // latitude; the gnomonic projection gives (+inf, +inf) beyond 90 degrees.
    // Single date: Result is the plane distance and azimuth, sqrt(xi^2 +
    // eta^2) and atan2(xi, eta) in (-pi, pi], radians. Date list (U = Radian):
    // one plane rectangular Pos per date in "Rad" with the observer's frame,
    // through transformVector.
    template <class JD, class Target, class Reference, class Result>
    void getPosPlane(JD date, Target target, Reference reference, Observer observer, const Proj<double>& proj,
                     const AppliedModel& models, Result& result);
    template <class JD, class Target, class Reference, class U>
    std::vector<Pos<double>> getPosPlane(const std::vector<JD>& dates, Target target, Reference reference,
                                         Observer observer, const Proj<double>& proj, U unit,
                                         const AppliedModel& models);

    // First minus second in longitude and latitude (first computed first).
    // The longitude difference is reduced by whole turns: into [-180, 180)
    // for the degree form (DegreeRaw<9>, latitude too), into [-pi, pi) for the
    // radian forms (an optional pair, always engaged on return, and the date
    // list through transformVector); the radian latitude difference is not
    // reduced. No cosine of latitude is applied.
    template <class JD, class Result>
    void getPosDiffDelta(JD date, const Place& first, const Place& second, Observer observer,
                         const AppliedModel& models, Result& result);
    template <class JD, class U>
    std::vector<TupleAngleQuantity<double, Radian, Radian, SpecializeDiffLonLat<double, Radian, Radian>>>
    getPosDiffDelta(const std::vector<JD>& dates, const Place& first, const Place& second, Observer observer, U unit,
                    const AppliedModel& models);

    // Observed minus computed direction of target, in degrees of [-180, 180)
    // (both directions and both differences reduced); Residual::LongitudeCosLatitude
    // multiplies the longitude difference by the cosine of the computed
    // latitude. Another kind: std::logic_error "Ambrix::getPosResidual :
    // Unknown kind of computed residuals" (after the computed position).
    template <class JD, class U1, class U2>
    TupleAngleQuantity<double, U1, U2, SpecializeDiffLonLat<double, U1, U2>>
    getPosResidual(JD date, const PosDirLonLat<double, U1, U2, SpecializePosLonLat>& observed, Residual kind,
                   NaifIdBody target, Observer observer, const AppliedModel& models);

    // The population statistics of a residual list (T double, U
    // DegreeRaw<7>): two passes, nothing else read (engine/residual.h).
    template <class T, class U>
    static StatisticPosResidual<T, U> getStatisticsPosResidual(const std::vector<ResidualPair<T, U>>& residuals);

    // The first loaded constellation-boundary provider's boundaries (one
    // name: its points as read, unknown names refused), frame, and the
    // abbreviation of the constellation holding a direction of that frame.
    // Without a provider: "No available provider  (DataManager::getProvider)".
    const std::vector<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>&
    getConstellationBoundaryPos(const std::string& name) const;
    const std::map<std::string, std::vector<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>>&
    getConstellationBoundaryPos() const;
    const Frame& getConstellationBoundaryFrame() const;
    std::string getConstellationShortNameFromPosition(
        PosDirLonLat<double, Radian, Radian, SpecializePosLonLat> direction) const;
    // The constellation of target seen from the Earth's centre (399) in the
    // boundary frame with the models (no precession to another equinox); the
    // list form through transformVector, in date order.
    template <class JD>
    std::string getConstellationShortNameFromPosition(JD date, const Place& target, const AppliedModel& models);
    template <class JD>
    std::vector<std::string> getConstellationShortNameFromPosition(const std::vector<JD>& dates, const Place& target,
                                                                   const AppliedModel& models);

private:
    // The engine this group of queries belongs to (defined in engine/ambrix.h).
    Ambrix& engine();
    const Ambrix& engine() const;
};

} // namespace ambrix
