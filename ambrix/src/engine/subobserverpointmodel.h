// The sub-observer point models ("SubObserverPoint-..."): the point of a
// body's reference ellipsoid on the line from the body's centre towards the
// observer, as planetocentric body-fixed longitude in (-pi, pi], latitude and
// distance from the centre (km), at a TDB date.
//
// Reference ellipsoid: WGS84 for the Earth (a = 6378.137 km, f =
// 1/298.257223563, whatever the ephemeris holds); for another body a = r1 and
// f = (r1 - r3) / r1 from the ephemeris provider's three radii.
//
// "SubObserverPoint-Center": with a light-time model among the astrometric
// models, the light time tau from the body's centre to the observer
// (ObserverReceives); the direction from the body's centre at t - tau to the
// observer at t, rotated into the body-fixed frame of t - tau, meets the
// ellipsoid. Without a light-time model tau = 0.
// "SubObserverPoint-Surface": the same pass repeated with the light time
// taken from the previous pass's surface point, while fewer than
// "maxIteration" passes were made and the light time changed by more than
// "tolerance" days; a "maxIteration" of 1 or less gives the centre model's
// point exactly.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"

namespace ambrix {

class AppliedModel;

class SubObserverPointModel : public ModelBase {
public:
    ~SubObserverPointModel() override = 0;

    virtual PosLonLatDist<double, Radian, Radian, Km> compute(JulianDay<double, TDB> date, NaifIdBody body,
                                                              Observer observer, Ambrix& engine,
                                                              const AppliedModel& models) const = 0;
    virtual PosLonLatDist<long double, Radian, Radian, Km> compute(JulianDay<long double, TDB> date, NaifIdBody body,
                                                                   Observer observer, Ambrix& engine,
                                                                   const AppliedModel& models) const = 0;
};

inline SubObserverPointModel::~SubObserverPointModel() = default;

template <class M>
class SubObserverPointModelChild : public SubObserverPointModel {
public:
    PosLonLatDist<double, Radian, Radian, Km> compute(JulianDay<double, TDB> date, NaifIdBody body, Observer observer,
                                                      Ambrix& engine, const AppliedModel& models) const override
    {
        return static_cast<const M&>(*this).template computeSOP<double>(date, body, observer, engine, models);
    }
    PosLonLatDist<long double, Radian, Radian, Km> compute(JulianDay<long double, TDB> date, NaifIdBody body,
                                                           Observer observer, Ambrix& engine,
                                                           const AppliedModel& models) const override
    {
        return static_cast<const M&>(*this).template computeSOP<long double>(date, body, observer, engine, models);
    }
};

class SubObserverPointCenter : public SubObserverPointModelChild<SubObserverPointCenter> {
public:
    template <class T>
    PosLonLatDist<T, Radian, Radian, Km> computeSOP(JulianDay<T, TDB> date, NaifIdBody body, Observer observer,
                                                    Ambrix& engine, const AppliedModel& models) const;
};

struct SubObserverPointSurfaceConfigData {
    int maxIteration = 3;
    double tolerance = 1e-20; // days
};
// Both keys in one get, both required.
ConfigReader& operator>>(ConfigReader& reader, SubObserverPointSurfaceConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const SubObserverPointSurfaceConfigData& data);

class SubObserverPointSurface : public SubObserverPointModelChild<SubObserverPointSurface> {
public:
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    template <class T>
    PosLonLatDist<T, Radian, Radian, Km> computeSOP(JulianDay<T, TDB> date, NaifIdBody body, Observer observer,
                                                    Ambrix& engine, const AppliedModel& models) const;
    const SubObserverPointSurfaceConfigData& getConfig() const { return config_; }

private:
    SubObserverPointSurfaceConfigData config_;
};

// The reference ellipsoid of a body: (a in km, f).
template <class T>
struct BodyEllipsoid {
    T equatorialRadius;
    T flattening;
};
template <class T>
BodyEllipsoid<T> getSubPointEllipsoid(NaifIdBody body, Ambrix& engine);

} // namespace ambrix
