// A Besselian source of known geometry for the ground-line tests: a shadow
// whose axis moves in a straight line on the fundamental plane at constant
// speed, with constant declination d, constant radii (cylindrical with
// tan f = 0 and l2 = -l1, or conical) and mu advancing at the Earth's
// rotation rate, reduced into [0, 2 pi) so that it wraps as the real mu does.
//
// StraightShadowSearch<Base> (Base SolarEclipseSearch or OccultationSearch)
// is the real search object with its element sources replaced: every other
// operation (auxiliary elements, ground points, contact discriminant, rates,
// outline rate P, observer velocity) is the real code of BesselPlaneEclipse
// on the ellipsoid the base was made with (a sphere or WGS84). Its contacts
// (makeRecord) are the roots of the real contact functions of these
// elements, the greatest phase at the least distance of the axis from the
// centre of the scaled disk, the ground points by the contact-point rule.
//
// Use: make the base search (makeSolarBase / makeOccultationBase), wrap it
// with the motion, then makeLineSearch(engine, fixture, step, models) gives
// an EclipseLineSearch over it with its record; the engine provides the
// radii, the Earth rotation angle of the grid size and transformVector.
#pragma once

#include "eclipsesupport.h"

#include "astro/solareclipse/eclipselines.h"
#include "astro/solareclipse/occultation.h"
#include "astro/solareclipse/solareclipse.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ambrix::test {

// The Earth's rotation rate, radians per SI second.
inline constexpr double kEarthRotationRate = 7.292115e-5;

// The shadow's motion: the axis at (x0, y0) at t0 moving by (dx, dy) per
// second (Earth radii); z constant; d the axis declination (radians); mu0
// the hour angle at t0; the radii and cone tangents constant. zPolynomial
// adds c[k] tau^(k+1) to z, tau the hours from t0 (zero by default; z plays
// no part in the contacts, so the grid tests give it any polynomial).
struct StraightShadow {
    JulianDay<double, TT> t0;
    double x0 = -1.2, y0 = 0.3;
    double dx = 1.5e-4, dy = 0.0;
    double z = 60.0;
    double d = 0.12;
    double mu0 = 1.0;
    double muRate = kEarthRotationRate;
    double l1 = 0.54, l2 = -0.01;
    double tanF1 = 0.0046, tanF2 = -0.0046;
    std::array<double, 7> zPolynomial{};

    // A cylindrical shadow (a star: tan f = 0, l2 = -l1) of radius r.
    static StraightShadow cylinder(JulianDay<double, TT> t0, double r)
    {
        StraightShadow s;
        s.t0 = t0;
        s.l1 = r;
        s.l2 = -r;
        s.tanF1 = 0.0;
        s.tanF2 = 0.0;
        return s;
    }
    // A conical shadow: penumbra l1, umbra l2 (negative: total, positive: annular).
    static StraightShadow cone(JulianDay<double, TT> t0, double l1, double l2)
    {
        StraightShadow s;
        s.t0 = t0;
        s.l1 = l1;
        s.l2 = l2;
        return s;
    }
};

inline bool isNonCentralType(SolarEclipseType type)
{
    const int code = static_cast<int>(type);
    return code >= 1 && code <= 4;
}
inline bool isNonCentralType(OccultationType type)
{
    const int code = static_cast<int>(type);
    return code >= 1 && code <= 3;
}

template <class Base>
class StraightShadowSearch : public Base {
public:
    using Date = JulianDay<double, TT>;
    using Elements = BesselPlaneEclipse::BesselianElements;
    using Auxiliary = BesselPlaneEclipse::AuxiliaryElements;
    using Record = typename EclipseLineRecord<Base>::type;
    using Type = decltype(Record{}.type);

    StraightShadowSearch(const Base& base, const StraightShadow& motion) : Base(base), motion(motion) {}

    // The polynomial part of z at tau hours from t0.
    double zPolynomialAt(double tau) const
    {
        double sum = 0.0;
        for (std::size_t k = motion.zPolynomial.size(); k-- > 0;)
            sum = (sum + motion.zPolynomial[k]) * tau;
        return sum;
    }

    // Seconds from t0.
    double secondsOf(Date t) const { return (t - motion.t0).data() * 86400.0; }

    Elements computeBesselianElements(Date t, bool withMu = true) const
    {
        const double s = secondsOf(t);
        constexpr double turn = 2 * std::numbers::pi;
        double mu = std::fmod(motion.mu0 + motion.muRate * s, turn);
        if (mu < 0)
            mu += turn;
        return Elements{motion.x0 + motion.dx * s,
                        motion.y0 + motion.dy * s,
                        motion.z + zPolynomialAt(s / 3600.0),
                        std::sin(motion.d),
                        std::cos(motion.d),
                        withMu ? mu : std::numeric_limits<double>::quiet_NaN(),
                        motion.l1,
                        motion.l2,
                        motion.tanF1,
                        motion.tanF2};
    }
    std::tuple<Elements, Auxiliary> computeElements(Date t) const
    {
        const Elements e = computeBesselianElements(t);
        return {e, this->computeAuxiliaryElements(e)};
    }
    std::tuple<Elements, Auxiliary> computeShadowElements(Date t) const
    {
        const Elements e = computeBesselianElements(t, false);
        return {e, this->computeAuxiliaryElements(e)};
    }

    // The ground point of a contact, by the rule of the real searches.
    PosCelestiodetic<double, Radian, Radian, Km> getLocationOnSurfaceObserver(Date t, Type type,
                                                                              EclipseEvent event) const
    {
        const auto [e, a] = computeElements(t);
        const double xi0 = e.x;
        const double eta0 = e.y / a.rho1;
        double xi = xi0, eta = eta0, zeta = 0;
        if (event == EclipseEvent::Greatest && !isNonCentralType(type)) {
            zeta = std::sqrt(1 - xi0 * xi0 - eta0 * eta0);
        } else if (event == EclipseEvent::Greatest || (event != EclipseEvent::C1 && event != EclipseEvent::C2)) {
            const double r = std::hypot(xi0, eta0);
            xi = xi0 / r;
            eta = eta0 / r;
        }
        return this->convertPosFundSystemToGeodetic(xi, eta, zeta, e, a);
    }

    // The date of least m (scaled disk) and the contact functions there.
    Date greatest() const
    {
        const Auxiliary a = this->computeAuxiliaryElements(computeBesselianElements(motion.t0));
        const double r2 = a.rho1 * a.rho1;
        const double s = -(motion.x0 * motion.dx + motion.y0 * motion.dy / r2) /
                         (motion.dx * motion.dx + motion.dy * motion.dy / r2);
        return at(s);
    }
    Date at(double seconds) const { return motion.t0 + ScalarQuantity<double, Second>(seconds, Second()); }

    // The contact function of event (negative inside its phase).
    double contactFunction(EclipseEvent event, Date t) const
    {
        const auto [e, a] = computeShadowElements(t);
        switch (event) {
        case EclipseEvent::P1:
        case EclipseEvent::P4:
            return BesselPlaneEclipse::evalDiscrimantContact(e, a, e.l1);
        case EclipseEvent::P2:
        case EclipseEvent::P3:
            return BesselPlaneEclipse::evalDiscrimantContact(e, a, -e.l1);
        case EclipseEvent::U1:
        case EclipseEvent::U4:
            return BesselPlaneEclipse::evalDiscrimantContact(e, a, std::abs(e.l2));
        case EclipseEvent::U2:
        case EclipseEvent::U3:
            return BesselPlaneEclipse::evalDiscrimantContact(e, a, -std::abs(e.l2));
        default: {
            const double y = e.y / a.rho1;
            return e.x * e.x + y * y - 1;
        }
        }
    }

    // The contact of event (before the greatest phase for codes below 5,
    // after it otherwise) to a microsecond, absent when its phase never holds.
    std::optional<Date> contact(EclipseEvent event) const
    {
        const double g = secondsOf(greatest());
        if (!(contactFunction(event, at(g)) < 0))
            return std::nullopt;
        const double direction = static_cast<int>(event) < 5 ? -1.0 : 1.0;
        double inside = g, outside = g;
        for (int i = 1; i <= 1440; ++i) {
            outside = g + direction * 60.0 * i;
            if (!(contactFunction(event, at(outside)) < 0))
                break;
            inside = outside;
        }
        while (std::fabs(outside - inside) > 1e-6) {
            const double mid = 0.5 * (inside + outside);
            (contactFunction(event, at(mid)) < 0 ? inside : outside) = mid;
        }
        return at(0.5 * (inside + outside));
    }

    // The type of the contacts found: central when C1 exists, else
    // non-central with the umbra, else partial; total for l2 < 0.
    Type typeOfContacts() const
    {
        const bool total = motion.l2 < 0;
        if constexpr (std::is_same_v<Type, SolarEclipseType>) {
            if (contact(EclipseEvent::C1))
                return total ? SolarEclipseType::CentralTotalEclipse : SolarEclipseType::CentralAnnularEclipse;
            if (contact(EclipseEvent::U1))
                return total ? SolarEclipseType::NonCentralTotalEclipse : SolarEclipseType::NonCentralAnnularEclipse;
            return SolarEclipseType::NonCentralPartialEclipse;
        } else {
            if (contact(EclipseEvent::C1))
                return total ? OccultationType::CentralTotalOccultation : OccultationType::CentralAnnularOccultation;
            if (contact(EclipseEvent::U1))
                return total ? OccultationType::NonCentralTotalOccultation
                             : OccultationType::NonCentralAnnularOccultation;
            return OccultationType::NonCentralPartialOccultation;
        }
    }

    // The record of the event: every contact that occurs with its date and
    // ground point, the greatest phase, the type and the radii.
    Record makeRecord() const
    {
        Record record;
        record.type = typeOfContacts();
        record.physicalData = this->getPhysicalData();
        for (int code = 0; code <= 10; ++code) {
            const auto event = static_cast<EclipseEvent>(code);
            const std::optional<Date> t = event == EclipseEvent::Greatest ? std::optional<Date>(greatest())
                                                                           : contact(event);
            if (!t)
                continue;
            typename decltype(record.events)::mapped_type entry;
            entry.first = *t;
            entry.second.location = getLocationOnSurfaceObserver(*t, record.type, event);
            record.events.emplace(event, std::move(entry));
        }
        return record;
    }

    const StraightShadow& getMotion() const { return motion; }

private:
    StraightShadow motion;
};

} // namespace ambrix::test

namespace ambrix {
template <class Base>
struct EclipseLineRecord<test::StraightShadowSearch<Base>> {
    using type = typename EclipseLineRecord<Base>::type;
};
} // namespace ambrix

namespace ambrix::test {

// The real searches the fixture wraps (radii from the engine's provider).
inline SolarEclipseSearch makeSolarBase(Ambrix& engine, const CelestiodeticFrameProperty<double>& ellipsoid,
                                        const AppliedModel& models)
{
    return SolarEclipseSearch(engine, Place(NaifIdBody(10)), Place(NaifIdBody(301)), ellipsoid, Frame(TrueOfDate{}),
                              models);
}
inline OccultationSearch makeOccultationBase(Ambrix& engine, const CelestiodeticFrameProperty<double>& ellipsoid,
                                             const AppliedModel& models)
{
    return OccultationSearch(engine, Place(NaifIdBody(10)), Place(NaifIdBody(301)), ellipsoid, Frame(TrueOfDate{}),
                             models);
}

// The line search over fixture with the fixture's record (kept by the search).
template <class Base>
std::unique_ptr<EclipseLineSearch<StraightShadowSearch<Base>>>
makeLineSearch(Ambrix& engine, const StraightShadowSearch<Base>& fixture, ScalarQuantity<double, Radian> step,
               const AppliedModel& models)
{
    return std::make_unique<EclipseLineSearch<StraightShadowSearch<Base>>>(engine, fixture, fixture.makeRecord(),
                                                                          step, models);
}

} // namespace ambrix::test
