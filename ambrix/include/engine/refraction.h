// The atmospheric refraction models ("Refraction-..."): the refraction R(z) in
// radians at an apparent zenith distance z (positive when the object is
// lifted) for an observer on the Earth in its local frame, and the inversion
// that finds the apparent zenith distance of a true one.
//
// Every model checks the observer first (Ambrix::checkTerrestrialObserverLocalFrame
// with the name "computeRefraction"), then evaluates its own formula; zenith
// distances outside a model's domain give NaN, not an error. The models are
// read-only after loadConfig and keep no state between calls.
#pragma once

#include "base/observer.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "config/modelbase.h"
#include "engine/ambrix.h"
#include "units/angleconstants.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace ambrix {

class AppliedModel;

// The keys every refraction model reads: the largest number of refraction
// evaluations of the inversion and its convergence limit in arcseconds.
struct RefractionConfigData {
    int maxIteration = 10;
    ScalarQuantity<double, Arcsecond> tolerance{1.0, Arcsecond()};
};

// "maxIteration" (integer) then "tolerance" (number); both required.
ConfigReader& operator>>(ConfigReader& reader, RefractionConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const RefractionConfigData& data);

class Refraction : public ModelBase {
public:
    ~Refraction() override = 0;

    // The common record.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The refraction at the apparent zenith distance z, in radians.
    virtual ScalarQuantity<double, Radian> compute(ScalarQuantity<double, Radian> z, Observer observer,
                                                   Ambrix& engine, const AppliedModel& models) const = 0;
    virtual ScalarQuantity<long double, Radian> compute(ScalarQuantity<long double, Radian> z, Observer observer,
                                                        Ambrix& engine, const AppliedModel& models) const = 0;
    // The largest apparent zenith distance the inversion explores, in degrees.
    virtual ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const = 0;

    // The apparent zenith distance whose refraction brings it back to zTrue:
    // the fixed point of z = zTrue - R(z), started at zTrue (or at zmax when
    // zTrue lies above zmax but within zmax + R(zmax)), every iterate capped
    // at zmax. Returns the first estimate that moved by no more than
    // "tolerance" arcseconds; NaN above zmax + R(zmax), when "maxIteration"
    // evaluations do not settle, or when an evaluation gives NaN. The model's
    // failures pass unchanged.
    template <class T>
    ScalarQuantity<T, Radian> computeApparentFromTrue(ScalarQuantity<T, Radian> zTrue, const Observer& observer,
                                                      Ambrix& engine, const AppliedModel& models) const;

    const RefractionConfigData& getRefractionConfig() const { return config_; }

protected:
    RefractionConfigData config_;
};

inline Refraction::~Refraction() = default;

namespace internal {
template <class T>
struct RefractionInversionConstants;
template <>
struct RefractionInversionConstants<double> {
    static constexpr double degree = 0.017453292519943295;
    static constexpr double arcsecondsPerRadian = 206264.80624709636;
};
template <>
struct RefractionInversionConstants<long double> {
    static constexpr long double degree = 0.0174532925199432957691L;
    static constexpr long double arcsecondsPerRadian = 206264.806247096355L;
};
} // namespace internal

template <class T>
ScalarQuantity<T, Radian> Refraction::computeApparentFromTrue(ScalarQuantity<T, Radian> zTrue,
                                                              const Observer& observer, Ambrix& engine,
                                                              const AppliedModel& models) const
{
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, long double>);
    using C = internal::RefractionInversionConstants<T>;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const T zt = zTrue.data();
    const T zmax = T(getMaximumIncludedZenithDistance().data()) * C::degree;
    T za = zt;
    if (zt > zmax) {
        const T atBound = compute(ScalarQuantity<T, Radian>(zmax, Radian()), observer, engine, models).data();
        if (zt > zmax + atBound)
            return ScalarQuantity<T, Radian>(nan, Radian());
        za = zmax;
    }
    const T tolerance = T(config_.tolerance.data());
    for (int i = 0; i < config_.maxIteration; ++i) {
        const T r = compute(ScalarQuantity<T, Radian>(za, Radian()), observer, engine, models).data();
        T znew = zt - r;
        if (znew > zmax)
            znew = zmax;
        // A NaN change is not larger than the tolerance: the NaN is returned.
        if (!(std::fabs(znew - za) * C::arcsecondsPerRadian > tolerance))
            return ScalarQuantity<T, Radian>(znew, Radian());
        za = znew;
    }
    return ScalarQuantity<T, Radian>(nan, Radian());
}

// Implements the family's operations from Derived::computeModel<T>(z, observer,
// engine, models), called after the observer check.
namespace internal {
// The computation name of the observer check, made once (it is too long for
// the short-string buffer, and a refraction evaluation allocates nothing).
inline const std::string& refractionCheckName()
{
    static const std::string name("computeRefraction");
    return name;
}
} // namespace internal

template <class Derived>
class RefractionChild : public Refraction {
public:
    ScalarQuantity<double, Radian> compute(ScalarQuantity<double, Radian> z, Observer observer, Ambrix& engine,
                                           const AppliedModel& models) const override
    {
        Ambrix::checkTerrestrialObserverLocalFrame(observer, internal::refractionCheckName());
        return static_cast<const Derived&>(*this).template computeModel<double>(z, observer, engine, models);
    }
    ScalarQuantity<long double, Radian> compute(ScalarQuantity<long double, Radian> z, Observer observer,
                                                Ambrix& engine, const AppliedModel& models) const override
    {
        Ambrix::checkTerrestrialObserverLocalFrame(observer, internal::refractionCheckName());
        return static_cast<const Derived&>(*this).template computeModel<long double>(z, observer, engine, models);
    }
};

} // namespace ambrix
