// The rotation between two of the nine frames at a date: the frame links, the
// two-link chains through a pivot and the dispatch over the 81 ordered pairs
// behind Ambrix::getCoordinateTransformationMatrix (engine/framerotation.cpp,
// which gives the links the engine and the observer's resolved site).
//
// M(A to B) gives the coordinates in B as M times those in A. Equal frames give
// the exact identity before anything else is looked at; the reverse of a link
// or chain is its exact transpose; a chain (S, P, T) is M(P to T) M(S to P),
// M(S to P) evaluated first. Direct links (t the TT date, tau the TDB date):
//   L1  BCRF <-> GCRF          identity, once the Earth base functions are obtained
//   L2  BCRF -> TrueOfDate     P(t), bias-precession-nutation
//   L3  GCRF -> TrueOfDate     P(t)
//   L4  BCRF -> BodyFixed      O(tau), the body-orientation model for the observer's body
//   L5  BodyFixed -> LocalCelestiodeticENU   from the observer's celestiodetic place
//   L6  BCRF -> MeanJ2000      B, frame bias
//   L7  BCRF -> EclipticJ2000  R
//   L8  BCRF -> EclipticMeanOfDate  Sm(t)
//   L9  BCRF -> EclipticTrueOfDate  St(t)
//   L10 MeanJ2000 -> EclipticJ2000  Q
// Chains: BCRF -> BodyFixed -> LocalCelestiodeticENU, and through BCRF every
// other pair of TrueOfDate, BodyFixed, LocalCelestiodeticENU, MeanJ2000 and the
// ecliptics, except that GCRF is linked only to BCRF and TrueOfDate and
// EclipticJ2000 not to the two ecliptics of date: those 16 pairs are refused
// with "Ambrix::getCoordinateTransformationMatrixInFrame (ProcessorCTM) can't
// compute the coordinate transformation matrix from <source> to <target>".
//
// Dates: the Earth links take the TT date (a TDB date is first converted with
// the applied TT-TDB model); L4 converts a TT date to TDB with that model before
// asking the body-orientation model, and takes a TDB date as it comes.
// Failures pass unchanged, the first factor evaluated reporting first: missing
// models (getSafeOrientationBodyEarth, getSafeGeocentricTTmTDB before
// getSafeOrientationBody), "The observer should have a celestiodetic position"
// for L5 on a place that is neither a celestiodetic position nor an
// observatory code (after L4 on the chains), the models' own errors.
// Nothing is allocated on success; L5 alone keeps a memo (below).
#pragma once

#include "base/evaluationmemo.h"
#include "base/exceptions.h"
#include "base/frame.h"
#include "base/matrix.h"
#include "base/observer.h"
#include "base/place.h"
#include "base/pos.h"
#include "config/appliedmodel.h"
#include "frames/matrixrotation.h"
#include "frames/orientationbody.h"
#include "frames/referenceframebasefunctions.h"
#include "timescale/converttimescalemodels.h"
#include "timescale/julianday.h"
#include "units/convertunitdyntostatic.h"

#include <array>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace ambrix {

class Ambrix;

// The observer's celestiodetic position for the local frame's link (L5), in the
// floating type of the date: a stored position as it is, an observatory code
// resolved by the caller (the engine, through its data manager). Asked only
// when that link is evaluated, so its failures come in the order of the links.
class ObserverSite {
public:
    virtual void getPosCelestiodetic(const Place& place,
                                     PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>& out) const = 0;
    virtual void getPosCelestiodetic(
        const Place& place, PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>& out) const = 0;

protected:
    ~ObserverSite() = default;
};

namespace internal::ctm {

// What the links take from their caller: the engine, passed on to the
// body-orientation model (L4), and the observer's site (L5).
struct Links {
    Ambrix& engine;
    const ObserverSite& site;
};

template <class JD>
using Matrix = MatrixMN<typename JD::float_type, 3, 3>;

template <class JD>
inline constexpr bool isTT = std::is_same_v<JD, JulianDay<typename JD::float_type, TT>>;

// The TT date of a link: a TT date as it is, a TDB date converted.
template <class JD>
JulianDay<typename JD::float_type, TT> ttDate(const JD& date, const AppliedModel& models)
{
    if constexpr (isTT<JD>)
        return date;
    else
        return convertTimeScale(date, TT(), models.getSafeGeocentricTTmTDB());
}

// The TDB date of a link: a TT date converted, a TDB date as it is.
template <class JD>
JulianDay<typename JD::float_type, TDB> tdbDate(const JD& date, const AppliedModel& models)
{
    if constexpr (isTT<JD>)
        return convertTimeScale(date, TDB(), models.getSafeGeocentricTTmTDB());
    else
        return date;
}

inline const ReferenceFrameBaseFunctions& earth(const AppliedModel& models)
{
    return models.getSafeOrientationBodyEarth().getEarthFrameBaseFunctions();
}

[[noreturn]] void refuse(const Frame& from, const Frame& to);

} // namespace internal::ctm

// The direct links; compute<JD>(links, date, observer, models) returns the
// matrix from the first frame to the second.
template <class From, class To>
struct ProcessorCTM;

template <class From, class To>
struct ProcessorCTM_TT_ReferenceFrameBase;

template <class From, class To>
struct ProcessorCTM_ReferenceFrameBase;

// L1, both directions.
template <>
struct ProcessorCTM<BCRF, GCRF> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD, Observer, const AppliedModel& models)
    {
        internal::ctm::earth(models);
        return internal::ctm::Matrix<JD>::identity();
    }
};
template <>
struct ProcessorCTM<GCRF, BCRF> : ProcessorCTM<BCRF, GCRF> {};

// L2
template <>
struct ProcessorCTM_TT_ReferenceFrameBase<BCRF, TrueOfDate> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD date, Observer, const AppliedModel& models)
    {
        const auto t = internal::ctm::ttDate(date, models);
        return internal::ctm::earth(models).computeMatrixBPN(t);
    }
};

// L3
template <>
struct ProcessorCTM<GCRF, TrueOfDate> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD date, Observer, const AppliedModel& models)
    {
        const auto t = internal::ctm::ttDate(date, models);
        return internal::ctm::earth(models).computeMatrixBPN(t);
    }
};

// L4
template <>
struct ProcessorCTM<BCRF, BodyFixed> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links& links, JD date, Observer observer,
                                             const AppliedModel& models)
    {
        const auto tau = internal::ctm::tdbDate(date, models);
        const OrientationBody& model = models.getSafeOrientationBody();
        const NaifIdBody body = observer.getPlace().getNaifIdBody();
        return model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, tau, body, links.engine, models);
    }
};

namespace internal {

// The memo words of a celestiodetic place in decimal angles: the bits of its
// longitude and latitude and the codes of their units (held, when not null,
// the place held). False for any other place (an observatory code, a
// sexagesimal angle, long double values).
inline bool decimalCelestiodeticWords(const Place& place, std::array<std::uint64_t, 3>& words,
                                      const PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>** held =
                                          nullptr)
{
    if (place.index() != 2)
        return false;
    const auto& position = std::get<2>(place.getPlace());
    const double* lon = std::get_if<double>(&position.cvalue<0>());
    const double* lat = std::get_if<double>(&position.cvalue<1>());
    if (lon == nullptr || lat == nullptr)
        return false;
    const auto unitCode = [](auto unit) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(unit)); };
    words = {memoBits(*lon), memoBits(*lat),
             unitCode(position.cunit<0>().getUnit()) | unitCode(position.cunit<1>().getUnit()) << 16};
    if (held != nullptr)
        *held = &position;
    return true;
}

} // namespace internal

namespace internal::ctm {

// The memo key of L5: the longitude, the latitude and their units, all the
// matrix reads (the engine's site hands such a place back as it is).
inline bool localFrameKey(const Place& place, std::array<std::uint64_t, 3>& key)
{
    return decimalCelestiodeticWords(place, key);
}

} // namespace internal::ctm

// L5: (Rz(-pi/2) Ry(phi - pi/2)) Rz(-lambda), whose rows are east, north and up
// in body-fixed axes; it carries the residues of cos(pi/2) (6.1e-17 in double)
// where the closed form has zeros. The height plays no part. In double, the
// matrix of a place in decimal angles goes through the calling thread's memo
// (base/evaluationmemo.h): a search asks it of one place at every date.
template <>
struct ProcessorCTM<BodyFixed, LocalCelestiodeticENU> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links& links, JD, Observer observer,
                                             const AppliedModel&)
    {
        using T = typename JD::float_type;
        if constexpr (std::is_same_v<T, double>) {
            std::array<std::uint64_t, 3> key{};
            const bool ready = internal::ctm::localFrameKey(observer.getPlace(), key);
            thread_local EvaluationMemo<std::array<std::uint64_t, 3>, MatrixMN<double, 3, 3>, 2> memo;
            return memoised(memo, ready, key, [&] { return matrixOf<T>(links, observer.getPlace()); });
        } else {
            return matrixOf<T>(links, observer.getPlace());
        }
    }

private:
    template <class T>
    static MatrixMN<T, 3, 3> matrixOf(const internal::ctm::Links& links, const Place& place)
    {
        if (!place.isPosCelestiodetic())
            throw std::runtime_error("The observer should have a celestiodetic position");
        PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> position;
        links.site.getPosCelestiodetic(place, position);
        T lambda{}, phi{};
        Radian radian;
        convertUnitDynToStatic<T, Radian>(lambda, radian, position.template cvalue<0>(), position.template cunit<0>());
        convertUnitDynToStatic<T, Radian>(phi, radian, position.template cvalue<1>(), position.template cunit<1>());
        const T halfPi = std::numbers::pi_v<T> / T(2);
        T s, c;
        sinCos(phi - halfPi, s, c);
        const MatrixMN<T, 3, 3> y{{{{c, T(0), s}, {T(0), T(1), T(0)}, {-s, T(0), c}}}};
        return (matrixRz(-halfPi) * y) * matrixRz(-lambda);
    }
};

// L6
template <>
struct ProcessorCTM_ReferenceFrameBase<BCRF, MeanJ2000> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD, Observer, const AppliedModel& models)
    {
        internal::ctm::Matrix<JD> m;
        return internal::ctm::earth(models).computeMatrixBCRFMeanJ2000(m);
    }
};

// L7
template <>
struct ProcessorCTM_ReferenceFrameBase<BCRF, EclipticJ2000> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD, Observer, const AppliedModel& models)
    {
        internal::ctm::Matrix<JD> m;
        return internal::ctm::earth(models).computeMatrixBCRFEclipticJ2000(m);
    }
};

// L8
template <>
struct ProcessorCTM_TT_ReferenceFrameBase<BCRF, EclipticMeanOfDate> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD date, Observer, const AppliedModel& models)
    {
        const auto t = internal::ctm::ttDate(date, models);
        internal::ctm::Matrix<JD> m;
        return internal::ctm::earth(models).computeMatrixBCRFEclipticMeanOfDate(t, m);
    }
};

// L9
template <>
struct ProcessorCTM_TT_ReferenceFrameBase<BCRF, EclipticTrueOfDate> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD date, Observer, const AppliedModel& models)
    {
        const auto t = internal::ctm::ttDate(date, models);
        internal::ctm::Matrix<JD> m;
        return internal::ctm::earth(models).computeMatrixBCRFEclipticTrueOfDate(t, m);
    }
};

// L10
template <>
struct ProcessorCTM<MeanJ2000, EclipticJ2000> {
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links&, JD, Observer, const AppliedModel& models)
    {
        internal::ctm::Matrix<JD> m;
        return internal::ctm::earth(models).computeMatrixMeanJ2000EclipticJ2000(m);
    }
};

namespace internal::ctm {

// The direct link from From to To, or void.
template <class From, class To>
struct DirectLink {
    using type = void;
};
template <> struct DirectLink<BCRF, GCRF> { using type = ProcessorCTM<BCRF, GCRF>; };
template <> struct DirectLink<GCRF, BCRF> { using type = ProcessorCTM<GCRF, BCRF>; };
template <> struct DirectLink<BCRF, TrueOfDate> { using type = ProcessorCTM_TT_ReferenceFrameBase<BCRF, TrueOfDate>; };
template <> struct DirectLink<GCRF, TrueOfDate> { using type = ProcessorCTM<GCRF, TrueOfDate>; };
template <> struct DirectLink<BCRF, BodyFixed> { using type = ProcessorCTM<BCRF, BodyFixed>; };
template <> struct DirectLink<BodyFixed, LocalCelestiodeticENU> { using type = ProcessorCTM<BodyFixed, LocalCelestiodeticENU>; };
template <> struct DirectLink<BCRF, MeanJ2000> { using type = ProcessorCTM_ReferenceFrameBase<BCRF, MeanJ2000>; };
template <> struct DirectLink<BCRF, EclipticJ2000> { using type = ProcessorCTM_ReferenceFrameBase<BCRF, EclipticJ2000>; };
template <> struct DirectLink<BCRF, EclipticMeanOfDate> { using type = ProcessorCTM_TT_ReferenceFrameBase<BCRF, EclipticMeanOfDate>; };
template <> struct DirectLink<BCRF, EclipticTrueOfDate> { using type = ProcessorCTM_TT_ReferenceFrameBase<BCRF, EclipticTrueOfDate>; };
template <> struct DirectLink<MeanJ2000, EclipticJ2000> { using type = ProcessorCTM<MeanJ2000, EclipticJ2000>; };

// The pivot of the chain from From to To, or void.
template <class From, class To>
struct ChainPivot {
    using type = void;
};
template <> struct ChainPivot<BCRF, LocalCelestiodeticENU> { using type = BodyFixed; };
template <> struct ChainPivot<TrueOfDate, BodyFixed> { using type = BCRF; };
template <> struct ChainPivot<TrueOfDate, LocalCelestiodeticENU> { using type = BCRF; };
template <> struct ChainPivot<TrueOfDate, MeanJ2000> { using type = BCRF; };
template <> struct ChainPivot<TrueOfDate, EclipticJ2000> { using type = BCRF; };
template <> struct ChainPivot<TrueOfDate, EclipticMeanOfDate> { using type = BCRF; };
template <> struct ChainPivot<TrueOfDate, EclipticTrueOfDate> { using type = BCRF; };
template <> struct ChainPivot<BodyFixed, MeanJ2000> { using type = BCRF; };
template <> struct ChainPivot<BodyFixed, EclipticJ2000> { using type = BCRF; };
template <> struct ChainPivot<BodyFixed, EclipticMeanOfDate> { using type = BCRF; };
template <> struct ChainPivot<BodyFixed, EclipticTrueOfDate> { using type = BCRF; };
template <> struct ChainPivot<MeanJ2000, LocalCelestiodeticENU> { using type = BCRF; };
template <> struct ChainPivot<EclipticJ2000, LocalCelestiodeticENU> { using type = BCRF; };
template <> struct ChainPivot<EclipticMeanOfDate, LocalCelestiodeticENU> { using type = BCRF; };
template <> struct ChainPivot<EclipticTrueOfDate, LocalCelestiodeticENU> { using type = BCRF; };
template <> struct ChainPivot<MeanJ2000, EclipticMeanOfDate> { using type = BCRF; };
template <> struct ChainPivot<MeanJ2000, EclipticTrueOfDate> { using type = BCRF; };
template <> struct ChainPivot<EclipticMeanOfDate, EclipticTrueOfDate> { using type = BCRF; };

// How a cell of the table is made.
enum class CellKind { Identity, Link, LinkTransposed, Chain, ChainTransposed, Refused };

template <class From, class To>
constexpr CellKind cellKind()
{
    if constexpr (std::is_same_v<From, To>)
        return CellKind::Identity;
    else if constexpr (!std::is_void_v<typename DirectLink<From, To>::type>)
        return CellKind::Link;
    else if constexpr (!std::is_void_v<typename DirectLink<To, From>::type>)
        return CellKind::LinkTransposed;
    else if constexpr (!std::is_void_v<typename ChainPivot<From, To>::type>)
        return CellKind::Chain;
    else if constexpr (!std::is_void_v<typename ChainPivot<To, From>::type>)
        return CellKind::ChainTransposed;
    else
        return CellKind::Refused;
}

template <class From, class To, class JD>
Matrix<JD> cell(const Links& links, const JD& date, const Observer& observer, const AppliedModel& models);

} // namespace internal::ctm

// A chain through Pivot: M(Pivot to To) M(From to Pivot), the second factor
// evaluated after the first, each with its own copy of the observer.
template <class From, class Pivot, class... To>
struct ProcessorCTM_Combine {
    static_assert(sizeof...(To) == 1, "a chain has one target");
    template <class JD>
    static internal::ctm::Matrix<JD> compute(const internal::ctm::Links& links, JD date, Observer observer,
                                             const AppliedModel& models)
    {
        const internal::ctm::Matrix<JD> first = internal::ctm::cell<From, Pivot>(links, date, observer, models);
        const internal::ctm::Matrix<JD> second = internal::ctm::cell<Pivot, To...>(links, date, observer, models);
        return second * first;
    }
};

namespace internal::ctm {

template <class From, class To, class JD>
Matrix<JD> cell(const Links& links, const JD& date, const Observer& observer, const AppliedModel& models)
{
    constexpr CellKind kind = cellKind<From, To>();
    if constexpr (kind == CellKind::Identity)
        return Matrix<JD>::identity();
    else if constexpr (kind == CellKind::Link)
        return DirectLink<From, To>::type::compute(links, date, observer, models);
    else if constexpr (kind == CellKind::LinkTransposed)
        return transpose(DirectLink<To, From>::type::compute(links, date, observer, models));
    else if constexpr (kind == CellKind::Chain)
        return ProcessorCTM_Combine<From, typename ChainPivot<From, To>::type, To>::compute(links, date, observer,
                                                                                           models);
    else if constexpr (kind == CellKind::ChainTransposed)
        return transpose(ProcessorCTM_Combine<To, typename ChainPivot<To, From>::type, From>::compute(
            links, date, observer, models));
    else
        refuse(Frame(From{}), Frame(To{}));
}

// The cell of the source From and the observer's frame.
template <class From, class JD>
Matrix<JD> dispatchTarget(const Links& links, const JD& date, const Observer& observer, const AppliedModel& models)
{
    switch (observer.getFrame().index()) {
    case 1: return cell<From, BCRF>(links, date, observer, models);
    case 2: return cell<From, GCRF>(links, date, observer, models);
    case 3: return cell<From, TrueOfDate>(links, date, observer, models);
    case 4: return cell<From, BodyFixed>(links, date, observer, models);
    case 5: return cell<From, LocalCelestiodeticENU>(links, date, observer, models);
    case 6: return cell<From, MeanJ2000>(links, date, observer, models);
    case 7: return cell<From, EclipticJ2000>(links, date, observer, models);
    case 8: return cell<From, EclipticMeanOfDate>(links, date, observer, models);
    case 9: return cell<From, EclipticTrueOfDate>(links, date, observer, models);
    default: throw internalError("frame index out of range");
    }
}

} // namespace internal::ctm

// The rotation from the frame `from` into the observer's frame at the date, for
// Ambrix::getCoordinateTransformationMatrix (the same dates and frames).
template <class JD, class From>
MatrixMN<typename JD::float_type, 3, 3> computeCoordinateTransformationMatrix(const internal::ctm::Links& links,
                                                                              JD date, From from, Observer observer,
                                                                              const AppliedModel& models)
{
    using M = MatrixMN<typename JD::float_type, 3, 3>;
    if constexpr (std::is_same_v<From, Frame>) {
        if (from == observer.getFrame())
            return M::identity();
        switch (from.index()) {
        case 1: return computeCoordinateTransformationMatrix(links, date, BCRF{}, std::move(observer), models);
        case 2: return computeCoordinateTransformationMatrix(links, date, GCRF{}, std::move(observer), models);
        case 3: return computeCoordinateTransformationMatrix(links, date, TrueOfDate{}, std::move(observer), models);
        case 4: return computeCoordinateTransformationMatrix(links, date, BodyFixed{}, std::move(observer), models);
        case 5: return computeCoordinateTransformationMatrix(links, date, LocalCelestiodeticENU{}, std::move(observer), models);
        case 6: return computeCoordinateTransformationMatrix(links, date, MeanJ2000{}, std::move(observer), models);
        case 7: return computeCoordinateTransformationMatrix(links, date, EclipticJ2000{}, std::move(observer), models);
        case 8: return computeCoordinateTransformationMatrix(links, date, EclipticMeanOfDate{}, std::move(observer), models);
        case 9: return computeCoordinateTransformationMatrix(links, date, EclipticTrueOfDate{}, std::move(observer), models);
        default: throw internalError("frame index out of range");
        }
    } else {
        if (Frame(from) == observer.getFrame())
            return M::identity();
        return internal::ctm::dispatchTarget<From>(links, date, observer, models);
    }
}

// BCRF to BodyFixed or BodyFixed to BCRF of the body of the observer's place at
// a TDB date, for Ambrix::getCoordinateTransformationMatrix<JD, From, To>.
template <class JD, class From, class To>
MatrixMN<typename JD::float_type, 3, 3> computeBodyFixedTransformationMatrix(Ambrix& engine, JD date,
                                                                             Observer observer,
                                                                             const AppliedModel& models)
{
    const OrientationBody& model = models.getSafeOrientationBody();
    const NaifIdBody body = observer.getPlace().getNaifIdBody();
    if constexpr (std::is_same_v<From, BCRF> && std::is_same_v<To, BodyFixed>) {
        return model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, body, engine, models);
    } else {
        static_assert(std::is_same_v<From, BodyFixed> && std::is_same_v<To, BCRF>, "BCRF and BodyFixed only");
        return transpose(model.computeCoordinateTransformationMatrix(BCRF{}, BodyFixed{}, date, body, engine, models));
    }
}

} // namespace ambrix
