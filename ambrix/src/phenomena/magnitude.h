// The family base of the apparent-magnitude models ("Magnitude-..."), and
// MagnitudeMap, the common implementation holding one phase law per target
// NAIF code.
//
// A Magnitude model accepts the targets and the observers' bodies of its
// ranges (isValid) and computes the apparent magnitude of a target seen by an
// observer at a TT date (computeApparent). Models are written only while the
// engine is configured (loadConfig, finishConfig) and read afterwards, so
// isValid and computeApparent may run on several threads at once.
#pragma once

#include "base/naifidbody.h"
#include "base/observer.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace ambrix {

class AppliedModel;

// The phase law of one body: (date, observer-target distance Delta in km,
// Sun-target distance r in km, phase angle alpha in degrees) -> apparent
// magnitude. Delta always comes before r.
using MagnitudeLaw = std::function<double(JulianDay<double, TT>, ScalarQuantity<double, Km>,
                                          ScalarQuantity<double, Km>, ScalarQuantity<double, DegreeRaw<7>>)>;

namespace magnitude {

// Kilometres to astronomical units, as km / 1.495978707e11 * 1000 (the
// astronomical unit in metres), in that order of operations.
inline double toAu(double km) { return km / 1.495978707e11 * 1000; }

// The length of a position, in km.
inline double normKm(const PosCartesian<double, Km>& p)
{
    return std::sqrt(p.x() * p.x() + p.y() * p.y() + p.z() * p.z());
}

// 5 log10(Delta_au r_au) + P(alpha), P evaluated from its highest coefficient
// down (Horner); alpha in degrees, N from 1 to 4 (N = 1 ignores alpha).
template <std::size_t N>
double polynomialLaw(const std::array<double, N>& c, double deltaAu, double rAu, double alphaDeg)
{
    static_assert(N >= 1 && N <= 4, "a polynomial law has 1 to 4 coefficients");
    double p = c[N - 1];
    for (std::size_t k = N - 1; k-- > 0;)
        p = p * alphaDeg + c[k];
    return 5 * std::log10(deltaAu * rAu) + p;
}

} // namespace magnitude

class Magnitude : public ModelBase {
public:
    using Ranges = std::vector<std::pair<NaifIdBody, NaifIdBody>>;

    ~Magnitude() override = 0;

    // The magnitude of target seen by observer at the TT date.
    virtual double computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer, Ambrix& engine,
                                   const AppliedModel& models) const = 0;

    // Whether target lies in a target range and the body of the observer's
    // place in an observer range (inclusive ranges; an empty list accepts
    // nothing). The observer's frame plays no part; a star observer throws
    // std::bad_variant_access once an observer range is tested.
    bool isValid(NaifIdBody target, const Observer& observer) const;

    void addValidTarget(int code);
    void addValidTarget(const std::vector<int>& codes);
    void addValidObserver(const std::vector<int>& codes);

    const Ranges& getValidTargets() const { return validTargets_; }
    const Ranges& getValidObservers() const { return validObservers_; }

private:
    Ranges validTargets_;
    Ranges validObservers_;
};

inline Magnitude::~Magnitude() = default;

class MagnitudeMap : public Magnitude {
public:
    ~MagnitudeMap() override = 0;

    // Runs fillMap on the law table; the reader is not consulted.
    void loadConfig(ConfigReader& reader) override;

    // Delta from the observer and r from the Sun's centre (getPos with the
    // models unchanged; an observer frame attached to a body is replaced by
    // TrueOfDate), alpha from Ambrix::getPhase in degrees (measured at the
    // centre of the observer's body), then the target's law. A target without
    // law throws std::out_of_range; the Sun throws RuntimeError kind 6 after
    // both positions.
    double computeApparent(JulianDay<double, TT> date, NaifIdBody target, Observer observer, Ambrix& engine,
                           const AppliedModel& models) const override;

    // Enters law under code unless code has a law already (the first wins);
    // the valid targets are not touched.
    void addValidtargetFunction(int code, MagnitudeLaw law);
    // Enters the polynomial law of the coefficients (first wins) and appends
    // code to the valid targets in any case.
    template <std::size_t N>
    void addValidTargetCoeff(int code, std::array<double, N> coefficients)
    {
        addValidtargetFunction(code, [coefficients](JulianDay<double, TT>, ScalarQuantity<double, Km> delta,
                                                    ScalarQuantity<double, Km> r,
                                                    ScalarQuantity<double, DegreeRaw<7>> alpha) {
            return magnitude::polynomialLaw(coefficients, magnitude::toAu(delta.data()), magnitude::toAu(r.data()),
                                            alpha.data());
        });
        addValidTarget(code);
    }

    const std::map<int, MagnitudeLaw>& getLaws() const { return laws_; }

    // The distances of the standard evaluation, in km: (Delta, r).
    static std::pair<ScalarQuantity<double, Km>, ScalarQuantity<double, Km>>
    computeDistances(JulianDay<double, TT> date, NaifIdBody target, const Observer& observer, Ambrix& engine,
                     const AppliedModel& models);
    // Ambrix::getPhase in degrees.
    static ScalarQuantity<double, DegreeRaw<7>> computePhase(JulianDay<double, TT> date, NaifIdBody target,
                                                             const Observer& observer, Ambrix& engine,
                                                             const AppliedModel& models);

protected:
    // Each concrete model enters its laws and its valid targets and observers here.
    virtual void fillMap(std::map<int, MagnitudeLaw>& laws) = 0;
    std::map<int, MagnitudeLaw>& laws() { return laws_; }

private:
    std::map<int, MagnitudeLaw> laws_;
};

inline MagnitudeMap::~MagnitudeMap() = default;

} // namespace ambrix
