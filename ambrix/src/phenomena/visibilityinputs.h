// What the visibility criteria ask of the engine, behind one interface, so
// that each criterion's rules and the order of its questions can be checked on
// given values. EngineVisibilityInputs answers from an engine; every failure
// of the engine's queries passes through unchanged.
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "phenomena/phenomenastatus.h"
#include "phenomena/visibility.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <utility>

namespace ambrix {

class Ambrix;
class AppliedModel;

class VisibilityInputs {
public:
    using Date = JulianDay<double, TT>;

    virtual ~VisibilityInputs() = default;

    // The engine the criteria pass to the operations that take it.
    virtual Ambrix& engine() = 0;
    // The apparent elevation of place, degrees in [-180, 180): Ambrix::getPos
    // in azimuth-elevation form, refracted when models hold a refraction model
    // (NaN where it gives none).
    virtual double elevationDegrees(Date date, const Place& place, const Observer& observer,
                                    const AppliedModel& models) = 0;
    // The same elevation in radians.
    virtual double elevationRadians(Date date, const Place& place, const Observer& observer,
                                    const AppliedModel& models) = 0;
    // Longitude and latitude (rad) of the direction of place in the observer's frame.
    virtual std::pair<double, double> longitudeLatitude(Date date, const Place& place, const Observer& observer,
                                                        const AppliedModel& models) = 0;
    // Ambrix::getAppMagnitude.
    virtual double magnitude(Date date, const Place& place, const Observer& observer, const AppliedModel& models) = 0;
    // Ambrix::getAirMass.
    virtual double airMass(Date date, const Place& place, const Observer& observer, const AppliedModel& models) = 0;
    // Ambrix::getElongation in radians, [0, pi] (airless; 0 for equal places).
    virtual double elongationRadians(Date date, const Place& first, const Place& second, const Observer& observer,
                                     const AppliedModel& models) = 0;
    // The record of the one interval [t0, t1] of Ambrix::getRiseSet's grid
    // form for the kinds Rising and Setting.
    virtual RiseSetStatus<Date> riseSetDay(Date t0, Date t1, const Place& place, const Observer& observer,
                                           RiseSetDisk disk, ScalarQuantity<double, Second> precision,
                                           const AppliedModel& models) = 0;
};

class EngineVisibilityInputs final : public VisibilityInputs {
public:
    explicit EngineVisibilityInputs(Ambrix& engine) : engine_(engine) {}

    Ambrix& engine() override { return engine_; }
    double elevationDegrees(Date date, const Place& place, const Observer& observer,
                            const AppliedModel& models) override;
    double elevationRadians(Date date, const Place& place, const Observer& observer,
                            const AppliedModel& models) override;
    std::pair<double, double> longitudeLatitude(Date date, const Place& place, const Observer& observer,
                                                const AppliedModel& models) override;
    double magnitude(Date date, const Place& place, const Observer& observer, const AppliedModel& models) override;
    double airMass(Date date, const Place& place, const Observer& observer, const AppliedModel& models) override;
    double elongationRadians(Date date, const Place& first, const Place& second, const Observer& observer,
                             const AppliedModel& models) override;
    RiseSetStatus<Date> riseSetDay(Date t0, Date t1, const Place& place, const Observer& observer, RiseSetDisk disk,
                                   ScalarQuantity<double, Second> precision, const AppliedModel& models) override;

private:
    Ambrix& engine_;
};

// The base of the criteria that decide on given answers: the family's
// isVisible asks Criterion::decide(date, target, observer, inputs, models)
// on the engine's answers.
template <class Criterion>
class VisibilityOnInputs : public Visibility {
public:
    bool isVisible(JulianDay<double, TT> date, const Place& target, Observer observer, Ambrix& engine,
                   const AppliedModel& models) const override
    {
        EngineVisibilityInputs inputs(engine);
        return static_cast<const Criterion&>(*this).decide(date, target, observer, inputs, models);
    }
};

} // namespace ambrix
