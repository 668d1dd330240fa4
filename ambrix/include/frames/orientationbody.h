// The body-orientation model family ("OrientationBody-..."): the rotation
// between BCRF and the body-fixed frame of one body at a TDB date, in both
// directions and both precisions, and the Earth orientation model that the
// Earth frames read (OrientationBodyEarth).
//
// A matrix of an operation from frame A to frame B gives the coordinates in B
// as M times those in A; the two directions of one model at one date are
// transposes of each other. Every operation is const and may run on several
// threads at once after configuration.
#pragma once

#include "base/frame.h"
#include "base/matrix.h"
#include "base/naifidbody.h"
#include "config/modelbase.h"
#include "timescale/julianday.h"

#include <cstdint>
#include <tuple>

namespace ambrix {

class AppliedModel;
class OrientationBodyEarth;
class ReferenceFrameBaseFunctions;

class OrientationBody : public ModelBase {
public:
    ~OrientationBody() override = 0;

    // Body-fixed coordinates of body into BCRF coordinates.
    virtual MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed& from, const BCRF& to,
                                                                         const JulianDay<double, TDB>& date,
                                                                         NaifIdBody body, Ambrix& ambrix,
                                                                         const AppliedModel& models) const = 0;
    virtual MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(
        const BodyFixed& from, const BCRF& to, const JulianDay<long double, TDB>& date, NaifIdBody body,
        Ambrix& ambrix, const AppliedModel& models) const = 0;
    // BCRF coordinates into body-fixed coordinates of body.
    virtual MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BCRF& from, const BodyFixed& to,
                                                                         const JulianDay<double, TDB>& date,
                                                                         NaifIdBody body, Ambrix& ambrix,
                                                                         const AppliedModel& models) const = 0;
    virtual MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(
        const BCRF& from, const BodyFixed& to, const JulianDay<long double, TDB>& date, NaifIdBody body,
        Ambrix& ambrix, const AppliedModel& models) const = 0;

    // The Earth orientation model this model serves the Earth with, or null
    // (not owned; lives as long as this model).
    virtual const OrientationBodyEarth* getOrientationBodyEarth() const { return nullptr; }

    // The identity of the matrices this model gives body at a date, for the
    // evaluation memos (base/evaluationmemo.h): they depend on that identity,
    // the date and the applied TT-TDB and UT1-TT models alone. 0 (the
    // default): not memoised.
    virtual std::uint64_t memoId(NaifIdBody) const { return 0; }
};

inline OrientationBody::~OrientationBody() = default;

// The Earth orientation models: the Earth's operations besides its matrices.
// X, Y and s are dimensionless, angles in radians.
class OrientationBodyEarth : public OrientationBody {
public:
    ~OrientationBodyEarth() override = 0;

    // Itself.
    const OrientationBodyEarth* getOrientationBodyEarth() const override { return this; }

    // X, Y of the celestial intermediate pole, with the model's pole offsets.
    virtual void computeCIP(JulianDay<double, TT> date, double& x, double& y) const = 0;
    virtual void computeCIP(JulianDay<long double, TT> date, long double& x, long double& y) const = 0;
    // The CIO locator s for X, Y.
    virtual double computeCIO(JulianDay<double, TT> date, double x, double y) const = 0;
    virtual long double computeCIO(JulianDay<long double, TT> date, long double x, long double y) const = 0;
    virtual double computeGreenwichApparentSiderealTime(JulianDay<double, UT1> ut1,
                                                        JulianDay<double, TT> tt) const = 0;
    virtual long double computeGreenwichApparentSiderealTime(JulianDay<long double, UT1> ut1,
                                                             JulianDay<long double, TT> tt) const = 0;
    virtual double computeGreenwichMeanSiderealTime(JulianDay<double, UT1> ut1, JulianDay<double, TT> tt) const = 0;
    virtual long double computeGreenwichMeanSiderealTime(JulianDay<long double, UT1> ut1,
                                                         JulianDay<long double, TT> tt) const = 0;
    virtual double computeEarthRotationAngle(JulianDay<double, UT1> ut1) const = 0;
    virtual long double computeEarthRotationAngle(JulianDay<long double, UT1> ut1) const = 0;
    virtual double computeEquationOfTheEquinoxes(JulianDay<double, TT> tt) const = 0;
    virtual long double computeEquationOfTheEquinoxes(JulianDay<long double, TT> tt) const = 0;
    // Nutation in longitude, then in obliquity.
    virtual std::tuple<double, double> computeNutationAngle(JulianDay<double, TT> tt) const = 0;
    virtual std::tuple<long double, long double> computeNutationAngle(JulianDay<long double, TT> tt) const = 0;

    // The model's Earth base functions, which live inside the model.
    virtual const ReferenceFrameBaseFunctions& getEarthFrameBaseFunctions() const = 0;
};

inline OrientationBodyEarth::~OrientationBodyEarth() = default;

// Implements the four matrix operations by calling
// Impl::computeCoordinateTransformationMatrixTmpl with the same arguments.
template <class Impl>
class OrientationBodyChild : public OrientationBody {
public:
    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed& from, const BCRF& to,
                                                                 const JulianDay<double, TDB>& date, NaifIdBody body,
                                                                 Ambrix& ambrix,
                                                                 const AppliedModel& models) const override
    {
        return impl().computeCoordinateTransformationMatrixTmpl(from, to, date, body, ambrix, models);
    }
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed& from, const BCRF& to,
                                                                      const JulianDay<long double, TDB>& date,
                                                                      NaifIdBody body, Ambrix& ambrix,
                                                                      const AppliedModel& models) const override
    {
        return impl().computeCoordinateTransformationMatrixTmpl(from, to, date, body, ambrix, models);
    }
    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BCRF& from, const BodyFixed& to,
                                                                 const JulianDay<double, TDB>& date, NaifIdBody body,
                                                                 Ambrix& ambrix,
                                                                 const AppliedModel& models) const override
    {
        return impl().computeCoordinateTransformationMatrixTmpl(from, to, date, body, ambrix, models);
    }
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BCRF& from, const BodyFixed& to,
                                                                      const JulianDay<long double, TDB>& date,
                                                                      NaifIdBody body, Ambrix& ambrix,
                                                                      const AppliedModel& models) const override
    {
        return impl().computeCoordinateTransformationMatrixTmpl(from, to, date, body, ambrix, models);
    }

private:
    const Impl& impl() const { return static_cast<const Impl&>(*this); }
};

} // namespace ambrix
