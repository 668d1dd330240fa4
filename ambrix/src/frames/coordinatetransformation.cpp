#include "frames/coordinatetransformation.h"

namespace ambrix {

namespace internal::ctm {

void refuse(const Frame& from, const Frame& to)
{
    throw std::runtime_error(std::string("Ambrix::getCoordinateTransformationMatrixInFrame (ProcessorCTM) can't "
                                         "compute the coordinate transformation matrix from ") +
                             from.getName() + " to " + to.getName());
}

} // namespace internal::ctm

#define AMBRIX_CTM(JD, From)                                                                                   \
    template MatrixMN<JD::float_type, 3, 3> Ambrix::getCoordinateTransformationMatrix<JD, From>(             \
        JD, From, Observer, const AppliedModel&);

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

AMBRIX_CTM_ALL_SOURCES(JulianDayDoubleTT)
AMBRIX_CTM_ALL_SOURCES(JulianDayLongTT)
AMBRIX_CTM(JulianDayDoubleTDB, BCRF)

template MatrixMN<double, 3, 3> Ambrix::getCoordinateTransformationMatrix<JulianDayDoubleTDB, BCRF, BodyFixed>(
    JulianDayDoubleTDB, Observer, const AppliedModel&);
template MatrixMN<long double, 3, 3> Ambrix::getCoordinateTransformationMatrix<JulianDayLongTDB, BCRF, BodyFixed>(
    JulianDayLongTDB, Observer, const AppliedModel&);
template MatrixMN<double, 3, 3> Ambrix::getCoordinateTransformationMatrix<JulianDayDoubleTDB, BodyFixed, BCRF>(
    JulianDayDoubleTDB, Observer, const AppliedModel&);

#undef AMBRIX_CTM_ALL_SOURCES
#undef AMBRIX_CTM

} // namespace ambrix
