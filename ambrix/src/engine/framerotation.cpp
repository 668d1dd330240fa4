// The engine's frame rotations: the links of frames/coordinatetransformation.h
// given the engine and the observer's site, an observatory code resolved
// through the data manager.
#include "data/placeposition.h"
#include "engine/ambrix.h"
#include "frames/coordinatetransformation.h"

namespace ambrix {

namespace {

// Adapter that lets the rotation code ask for the geodetic coordinates of a site through the
// ObserverSite interface, without depending on the data manager itself. The two overloads differ
// in precision alone, so a long double rotation does not pass through double.
class DataManagerSite final : public ObserverSite {
public:
    // Keeps a reference and owns nothing, so the data manager has to outlive the adapter.
    explicit DataManagerSite(const DataManager& data) : data_(data) {}
    void getPosCelestiodetic(const Place& place,
                             PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>& out) const override
    {
        // The namespace is spelled out because inside the class the member of the same name hides
        // the free function.
        ambrix::getPosCelestiodetic(place, data_, out);
    }
    void getPosCelestiodetic(const Place& place,
                             PosCelestiodetic<long double, UnitAngle, UnitAngle, UnitSignedDistance>& out) const override
    {
        ambrix::getPosCelestiodetic(place, data_, out);
    }

private:
    const DataManager& data_;
};

} // namespace

// Rotation for a source frame passed as an argument, towards the frame of the observer. Frame as
// the source type covers a frame chosen at run time, the tag types one fixed at compile time.
template <class JD, class From>
MatrixMN<typename JD::float_type, 3, 3> Ambrix::getCoordinateTransformationMatrix(JD date, From from,
                                                                                 Observer observer,
                                                                                 const AppliedModel& models)
{
    // The adapter lives on the stack for this one call. Links refers to it and to the engine, so a
    // Links object must not be kept beyond the call.
    const DataManagerSite site(getDataManager());
    return computeCoordinateTransformationMatrix(internal::ctm::Links{*this, site}, date, from, std::move(observer),
                                                 models);
}

// Both frames are template arguments here, so callers name them explicitly, as the illumination
// code does for BodyFixed to BCRF. No site adapter is built, since this path passes none on.
template <class JD, class From, class To>
MatrixMN<typename JD::float_type, 3, 3> Ambrix::getCoordinateTransformationMatrix(JD date, Observer observer,
                                                                                 const AppliedModel& models)
{
    return computeBodyFixedTransformationMatrix<JD, From, To>(*this, date, std::move(observer), models);
}

// Emits one explicit instantiation for a pair of date type and source frame. JD has to be a single
// name such as JulianDayDoubleTT: the comma in JulianDay<double, TT> would split it into two macro
// arguments.
#define AMBRIX_CTM(JD, From)                                                                                   \
    template MatrixMN<JD::float_type, 3, 3> Ambrix::getCoordinateTransformationMatrix<JD, From>(             \
        JD, From, Observer, const AppliedModel&);

// The list of source frames that can be asked for with a TT date. A frame left out still compiles
// in callers that see just the declaration, but fails at link time.
#define AMBRIX_CTM_ALL_SOURCES(JD)                                                                             \
    AMBRIX_CTM(JD, Frame)                                                                                      \
    AMBRIX_CTM(JD, BCRF)                                                                                       \
    AMBRIX_CTM(JD, GCRF)                                                                                       \
    AMBRIX_CTM(JD, TrueOfDate)                                                                                 \
    AMBRIX_CTM(JD, BodyFixed)                                                                                  \
    AMBRIX_CTM(JD, LocalCelestiodeticENU)                                                                      \
    AMBRIX_CTM(JD, MeanJ2000)                                                                                  \
    AMBRIX_CTM(JD, EclipticJ2000)                                                                              \
    AMBRIX_CTM(JD, EclipticMeanOfDate)                                                                         \
    AMBRIX_CTM(JD, EclipticTrueOfDate)

using JulianDayDoubleTT = JulianDay<double, TT>;
using JulianDayLongTT = JulianDay<long double, TT>;
using JulianDayDoubleTDB = JulianDay<double, TDB>;
using JulianDayLongTDB = JulianDay<long double, TDB>;

// TT dates get the whole list in both precisions, whereas a TDB date in double gets BCRF as its
// one source frame in this form.
AMBRIX_CTM_ALL_SOURCES(JulianDayDoubleTT)
AMBRIX_CTM_ALL_SOURCES(JulianDayLongTT)
AMBRIX_CTM(JulianDayDoubleTDB, BCRF)

template MatrixMN<double, 3, 3> Ambrix::getCoordinateTransformationMatrix<JulianDayDoubleTDB, BCRF, BodyFixed>(
    JulianDayDoubleTDB, Observer, const AppliedModel&);
// The direction from BCRF to BodyFixed exists in both precisions, the reverse one below in double
// alone; a long double caller of the reverse needs a further instantiation.
template MatrixMN<long double, 3, 3> Ambrix::getCoordinateTransformationMatrix<JulianDayLongTDB, BCRF, BodyFixed>(
    JulianDayLongTDB, Observer, const AppliedModel&);
template MatrixMN<double, 3, 3> Ambrix::getCoordinateTransformationMatrix<JulianDayDoubleTDB, BodyFixed, BCRF>(
    JulianDayDoubleTDB, Observer, const AppliedModel&);

#undef AMBRIX_CTM_ALL_SOURCES
#undef AMBRIX_CTM

} // namespace ambrix
