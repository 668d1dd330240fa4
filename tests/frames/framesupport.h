// Test doubles and builders shared by the frame tests: surface places, a
// body-orientation model with a known rotation, constant time-scale models and
// an engine with the models applied.
#pragma once

#include "base/observer.h"
#include "base/place.h"
#include "config/appliedmodel.h"
#include "engine/ambrix.h"
#include "frames/matrixrotation.h"
#include "frames/orientationbody.h"
#include "models/orientationbodyearthiau.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace ambrix::test {

// A point of body's ellipsoid at a longitude and latitude in degrees.
template <class T>
PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> surfacePoint(T lonDeg, T latDeg, T heightKm = T(0),
                                                                          NaifIdBody body = NaifIdBody(399))
{
    using A = Angle<T>;
    using E = Unit::eUnit;
    const A lon(typename A::value_type(std::in_place_index<0>, lonDeg), UnitAngle(E::Deg));
    const A lat(typename A::value_type(std::in_place_index<0>, latDeg), UnitAngle(E::Deg));
    return {{lon, lat, ScalarQuantity<T, UnitSignedDistance>(heightKm, UnitSignedDistance(E::Km))},
            CelestiodeticFrameProperty<T>(T(6378.137), T(0.0033528106647474805), "WGS84", body)};
}

// UT1 - TT fixed at -69.184 s.
class UT1mTTConstant : public UT1mTTModelChild<UT1mTTConstant> {
public:
    static constexpr double seconds = -69.184;
    template <class T, class TS>
    ScalarQuantity<T, Second> computeModel(const JulianDay<T, TS>&) const
    {
        return ScalarQuantity<T, Second>(T(seconds), Second());
    }
};

// BCRF to body-fixed Rz(0.3 + 1e-4 (tau - 2451545)) Rx(0.4) for every body,
// the reverse its transpose; serves the Earth with the model it is given.
class KnownOrientation : public OrientationBody {
public:
    explicit KnownOrientation(std::shared_ptr<const OrientationBodyEarth> earth = nullptr) : earth_(std::move(earth)) {}

    template <class T>
    static MatrixMN<T, 3, 3> rotation(const JulianDay<T, TDB>& date)
    {
        const T days = (date.date1() - T(2451545)) + date.date2();
        return matrixRz(T(0.3) + T(1e-4) * days) * matrixRx(T(0.4));
    }

    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed&, const BCRF&,
                                                                 const JulianDay<double, TDB>& date, NaifIdBody,
                                                                 Ambrix&, const AppliedModel&) const override
    {
        return transpose(rotation(date));
    }
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BodyFixed&, const BCRF&,
                                                                      const JulianDay<long double, TDB>& date,
                                                                      NaifIdBody, Ambrix&,
                                                                      const AppliedModel&) const override
    {
        return transpose(rotation(date));
    }
    MatrixMN<double, 3, 3> computeCoordinateTransformationMatrix(const BCRF&, const BodyFixed&,
                                                                 const JulianDay<double, TDB>& date, NaifIdBody,
                                                                 Ambrix&, const AppliedModel&) const override
    {
        return rotation(date);
    }
    MatrixMN<long double, 3, 3> computeCoordinateTransformationMatrix(const BCRF&, const BodyFixed&,
                                                                      const JulianDay<long double, TDB>& date,
                                                                      NaifIdBody, Ambrix&,
                                                                      const AppliedModel&) const override
    {
        return rotation(date);
    }
    const OrientationBodyEarth* getOrientationBodyEarth() const override { return earth_.get(); }

private:
    std::shared_ptr<const OrientationBodyEarth> earth_;
};

inline Model modelOf(std::shared_ptr<ModelBase> model) { return Model(std::move(model)); }

// The applied set: SOFA TT-TDB, constant UT1-TT and the given body orientation.
inline AppliedModel appliedWith(std::shared_ptr<ModelBase> orientation, bool ttmtdb = true, bool ut1mtt = true)
{
    std::vector<Model> models;
    if (ttmtdb)
        models.push_back(modelOf(std::make_shared<GeocentricTTmTDB_SOFA>()));
    if (ut1mtt)
        models.push_back(modelOf(std::make_shared<UT1mTTConstant>()));
    if (orientation)
        models.push_back(modelOf(std::move(orientation)));
    return AppliedModel(models);
}

// The what() of the std::runtime_error thrown by f, "(no error)" otherwise.
template <class F>
std::string runtimeErrorOf(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

template <class T>
void expectMatrixNear(const MatrixMN<T, 3, 3>& a, const MatrixMN<T, 3, 3>& b, double tol, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(static_cast<double>(a(i, j) - b(i, j)), 0.0, tol) << what << " (" << i << "," << j << ")";
}

// A TT date, its UT1 date and the EOP (pole x, y and offsets dX, dY in
// arcseconds) of that day; zero EOP away from the C04 table.
struct DateCase {
    const char* name;
    double tt1, tt2, ut1, ut2;
    double x, y, dX, dY;
};

// C04 rows (eopc04_IAU2000.62-now) at 0h UTC: TT and UT1 from ERFA's
// utctai/taitt and utcut1 with the row's UT1-UTC.
inline DateCase c04Row(const char* name, int year, int month, int day, double ut1mutc, double x, double y, double dX,
                double dY)
{
    double u1, u2, a1, a2, t1, t2, b1, b2;
    eraDtf2d("UTC", year, month, day, 0, 0, 0.0, &u1, &u2);
    eraUtctai(u1, u2, &a1, &a2);
    eraTaitt(a1, a2, &t1, &t2);
    double dat;
    eraDat(year, month, day, 0.0, &dat);
    eraUtcut1(u1, u2, ut1mutc, &b1, &b2);
    // Normal form: whole day first, fraction in [0, 1).
    auto norm = [](double a, double b, double& w, double& f) {
        const double s = a + b;
        w = std::floor(s);
        f = (a - w) + b;
    };
    DateCase c{name, 0, 0, 0, 0, x, y, dX, dY};
    norm(t1, t2, c.tt1, c.tt2);
    norm(b1, b2, c.ut1, c.ut2);
    return c;
}

} // namespace ambrix::test
