// The phenomena of natural satellites with their planet: eclipses by the
// planet's shadow, occultations behind its disc, transits across it and the
// transits of the satellites' shadows.
//
// EqEvalPhPredSat evaluates, at one date, the equations whose zeros are those
// contacts, on the planet taken as an oblate ellipsoid (radii a, a, c from the
// first ephemeris provider) in its body-fixed frame; the Sun and the observer
// are points, the satellite its centre (its radius enters only the contact
// half-duration). Every vector is in km relative to the planet's centre on its
// body-fixed axes; with M = diag(1, 1, 1/(1 - f)^2) and R = a,
//   Phi(P, Q) = P . (M Q) - R^2        (the surface is Phi(X, X) = 0),
//   T(P, S) = Phi(P, S)^2 - Phi(S, S) Phi(P, P)  (km^4): > 0 when the line
//       through P and S crosses the surface, 0 tangent, < 0 missing it;
//   L(P, S, O) = 2 F G Phi(P, S) + F^2 Phi(P, P) + G^2 Phi(S, S) with
//       F = -Phi(O, S), G = Phi(O, P) (km^6): the sign of Phi where the line
//       through P and S meets the plane Phi(O, X) = 0 (the limb seen from O).
// Positions are geometric and barycentric; light time moves each body's date
// by its own light time. Every operation only reads the evaluator, so one
// evaluator serves every thread of a prediction; the position caches and the
// normal-plane lists belong to the caller.
//
// Failures pass unchanged: no ephemeris provider "No available provider
// (DataManager::getProvider)" (two blanks), no light-time or body-orientation
// model (the applied models' messages), and the errors of the positions, light
// times, rotations and time scales.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "phenomena/satplanetphenomena.h"
#include "phenomena/searcheventlocalzero.h"
#include "timescale/julianday.h"

#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace ambrix {

class LightTimeTravel;
class OrientationBody;

// The planet's ellipsoid x^2 + y^2 + k z^2 = R^2 (k = 1/(1 - f)^2) in its
// body-fixed frame, and the three forms the equations are written with (km).
struct SatPlanetEllipsoid {
    double radius = 0; // R, km
    double k = 1;      // 1/(1 - f)^2

    // Phi(P, Q) = P . (M Q) - R^2, M = diag(1, 1, k).
    double phi(const PosCartesian<double, Km>& p, const PosCartesian<double, Km>& q) const;
    // T(P, S) = Phi(P, S)^2 - Phi(S, S) Phi(P, P).
    double tangency(const PosCartesian<double, Km>& p, const PosCartesian<double, Km>& s) const;
    // L(P, S, O) = 2 F G Phi(P, S) + F^2 Phi(P, P) + G^2 Phi(S, S),
    // F = -Phi(O, S), G = Phi(O, P).
    double limbPlane(const PosCartesian<double, Km>& p, const PosCartesian<double, Km>& s,
                     const PosCartesian<double, Km>& o) const;
};

class EqEvalPhPredSat {
public:
    using JD = JulianDay<double, TT>;
    using Description = SatPlanetPhenomenaDescription<JD>;
    using Event = SatPlanetPhenomenaEvent<JD>;
    // The satellite, the Sun and the centre of the observer's body.
    using PosSet = std::array<PosCartesian<double, Km>, 3>;
    // Position sets by exact date (both parts equal).
    using PosCache = std::map<JD, PosSet>;
    // (start date, flag) in ascending date order, never empty; a flag holds
    // from its date to the next entry's.
    using NormalPlane = std::vector<std::pair<JD, bool>>;
    using Difference = std::function<ScalarQuantity<double, Km>(JD)>;

    // Takes the models' geometric subset, light-time and body-orientation
    // models, and the planet's radii from the first ephemeris provider.
    EqEvalPhPredSat(Ambrix& engine, NaifIdBody planet, Observer observer, SatPlanetPhenomenaRequest request,
                    const AppliedModel& models);

    // ---- Equations.

    // Shadow set at t, the instant at the planet: the satellite and the Sun
    // where the light reaching the planet's centre at t left them, the
    // observer's body where the light from the planet reaches it.
    PosSet getShadowPos(JD t, NaifIdBody satellite) const;
    PosSet getShadowPos(JD t, NaifIdBody satellite, PosCache& cache) const;
    // Transit set at t, the instant of observation: the satellite and the
    // planet as the observer sees them at t, the Sun where its light reaching
    // the planet then left it, the observer's body at t.
    PosSet getTransitPos(JD t, NaifIdBody satellite) const;
    PosSet getTransitPos(JD t, NaifIdBody satellite, PosCache& cache) const;

    // T(U, S) and S . U, applicable where the shadow list's flag is false.
    PredictionData getShadowEquation2(JD t, NaifIdBody satellite, const NormalPlane& list, PosCache& cache) const;
    // L(U, S, O) and S . U, applicable where the shadow list's flag is true.
    PredictionData getShadowEquation4(JD t, NaifIdBody satellite, const NormalPlane& list, PosCache& cache) const;
    // T(O, S) and S . O, applicable where the transit list's flag is false.
    PredictionData getTransitEquation3(JD t, NaifIdBody satellite, const NormalPlane& list, PosCache& cache) const;
    // L(O, S, U) and S . O, applicable where the transit list's flag is true.
    PredictionData getTransitEquation5(JD t, NaifIdBody satellite, const NormalPlane& list, PosCache& cache) const;
    // Eclipse: T(U, S) and S . U at t, the instant at the satellite.
    PredictionData getEquation2(JD t, NaifIdBody satellite) const;
    // Occultation: T(O, S) and S . O at t, the instant of observation.
    PredictionData getEquation3(JD t, NaifIdBody satellite) const;
    // Whether the satellite's centre lies inside the planet's shadow at t,
    // the instant at the satellite: between an ECD and its ECR, where the
    // eclipse equation's line from the Sun crosses the planet (T(U, S) > 0)
    // on the side away from the Sun (S . U < 0).
    bool isInShadow(JD t, NaifIdBody satellite) const;

    // The flag in force at t: that of the entry before the first entry not
    // earlier than t, or the first entry's (an entry dated exactly t gives
    // the one before it). An empty list gives false.
    static bool isNormalPlaneFirstSun(JD t, const NormalPlane& list);

    // The contact half-duration at the TDB date (seconds, either sign): the
    // time the satellite's centre takes to move by its own equatorial radius
    // across the edge of the planet's shadow (ECD to ECR, SHI, SHE: source the
    // Sun) or of its disc (OCD to TRE: source the observer's body). NaN with
    // the source on the planet's pole axis. A type outside 0 to 7 throws
    // std::out_of_range "map::at".
    ScalarQuantity<double, Second> getEquationLieskeTq(JulianDay<double, TDB> t, NaifIdBody satellite,
                                                       SatPlanetPhenomenaType type) const;

    // The planet's ellipsoid (radius a, k = 1/(1 - f)^2, f = (a - c)/a).
    const SatPlanetEllipsoid& getEllipsoid() const { return ellipsoid_; }

    // ---- Normal-plane lists.

    // On the line from b through a: the distance from b to the plane through
    // the centre normal to b minus that to the plane normal to c (km).
    static ScalarQuantity<double, Km> getDifferenceNormalPlaneQS(PosCartesian<double, Km> a, PosCartesian<double, Km> b,
                                                                 PosCartesian<double, Km> c);
    // The list of fn's sign over [t0, t1]: zeros found on 0.1-day windows
    // (the last one may end after t1) refined to one second; entries t0 and
    // every zero, each flagged fn >= 0 at the middle of its interval (one
    // minute after the last entry).
    static NormalPlane searchNormalPlaneFirst(JD t0, JD t1, const Difference& fn);
    // Transit list: true where, along the line from the observer's body
    // through the satellite, the plane normal to the Sun's direction comes no
    // later than that normal to the observer's. Shadow list: the same along
    // the line from the Sun, the observer's plane against the Sun's.
    NormalPlane searchTransitNormalPlaneFirst(JD t0, JD t1, NaifIdBody satellite) const;
    NormalPlane searchShadowNormalPlaneFirst(JD t0, JD t1, NaifIdBody satellite) const;

    // ---- Observed times and contact details.

    // A zero t of an equation written at the body where the phenomenon
    // happens: observed at t plus the light time from lightBody (emitted at
    // t); at the detailed level the contacts at t -+ |Tq| likewise.
    Description getObservedTimeAtDistance(JD t, NaifIdBody lightBody, NaifIdBody satellite,
                                          SatPlanetPhenomenaType type) const;
    // Eclipse zeros (instant at the satellite).
    Description getObservedTimeEquation2(JD t, NaifIdBody satellite, SatPlanetPhenomenaType type) const;
    // Shadow zeros (instant at the planet).
    Description getObservedTimeShadowEquation4(JD t, NaifIdBody satellite, SatPlanetPhenomenaType type) const;
    // Occultation and transit zeros: t is the observed instant; the contacts
    // at t -+ |Tq|, Tq taken at the emission date at the planet.
    Description getObservedTimeEquation3(JD t, NaifIdBody satellite, SatPlanetPhenomenaType type) const;
    // The event's magnitude, plane position and limb distances at its date.
    // Without an ephemeris provider it fails after storing the magnitude and
    // the plane position.
    void fillSatPlanetPhenomenaEvent(NaifIdBody body, Event& event) const;
    // At the detailed level: the duration, the three events and the
    // magnitude drop of a description whose three dates are set.
    void fillSatPlanetPhenomenaDescription(Description& description) const;

    double getEquatorialRadius() const { return equatorialRadius_; }
    double getFlattening() const { return flattening_; }
    SatPlanetPhenomenaRequest getRequest() const { return request_; }

private:
    Description makeDescription(NaifIdBody satellite, SatPlanetPhenomenaType type) const;
    ScalarQuantity<double, Day> lightTime(NaifIdBody target, const Observer& from, JulianDay<double, TDB> date,
                                          unsigned mode) const;
    PosCartesian<double, Km> pos(NaifIdBody body, JulianDay<double, TDB> date) const;
    MatrixMN<double, 3, 3> rotation(JulianDay<double, TDB> date) const;
    JulianDay<double, TDB> toTdb(JD t) const;
    NaifIdBody observerBody() const { return observer_.getPlace().getNaifIdBody(); }

    Ambrix& engine_;
    NaifIdBody planet_;
    Observer observer_;
    // The observer's place in BCRF, for the light times (the providers answer
    // only observers in BCRF, whatever the table's frame).
    Observer lightObserver_;
    SatPlanetPhenomenaRequest request_;
    const AppliedModel& appliedModel_;
    AppliedModel geometricModels_;
    const LightTimeTravel* lightTimeModel_;
    const OrientationBody* orientationModel_;
    SatPlanetEllipsoid ellipsoid_;
    double equatorialRadius_;
    double flattening_;
};

// The result set of one prediction (or of one satellite's search), sorted
// and trimmed by the observed instant greatest.date, and cleared of the
// eclipse and occultation events hidden by the other phenomenon.
class SearchPhenomenaPredictionSat
    : public SearchEventLocalZero<double, SatPlanetPhenomenaType, PredictionData, EqEvalPhPredSat::Description,
                                  ScalarQuantity<double, Day>, EqEvalPhPredSat::JD> {
    using Base = SearchEventLocalZero<double, SatPlanetPhenomenaType, PredictionData, EqEvalPhPredSat::Description,
                                      ScalarQuantity<double, Day>, EqEvalPhPredSat::JD>;

public:
    // Parallel switch off; tolerance in days.
    explicit SearchPhenomenaPredictionSat(ScalarQuantity<double, Day> tolerance) : Base(std::nullopt, tolerance) {}

    // Ascending greatest.date (unstable).
    void sortResult();
    // Drops the results whose greatest.date is before t0 or after t1.
    void removeOutsideRange(const EqEvalPhPredSat::JD& t0, const EqEvalPhPredSat::JD& t1);
    // Sorts, then walks the results with the eclipse / occultation status
    // (the initial status from the first ECR and OCR) and erases the events
    // the observer cannot see. An order of events the walk cannot follow
    // throws std::logic_error "Internal Error :
    // RemoveInvisiblePhenomenaPrediction - invalid phenomena with EC status"
    // (or "... OC status").
    void RemoveInvisiblePhenomenaPrediction();

    // Appends one result through the writer (used to gather satellites).
    void add(EqEvalPhPredSat::Description description) { append(std::move(description)); }
    std::vector<EqEvalPhPredSat::Description>& results() { return results_; }
};

} // namespace ambrix
