// Rows of the real reference files, read by the tests themselves: TAI-UTC from
// leap-seconds.list, UT1-UTC from the IERS C04 series, the long-term TT-UT1
// spline coefficients; and a Lagrange interpolation double.
#pragma once

#include "base/interpolation.h"
#include "data/eopevaluator.h"
#include "data/splineevaluator.h"
#include "timescale/julianday.h"

#include "shareddata.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {

// (MJD of the UTC day from which it holds, TAI-UTC in s), from leap-seconds.list
// (NTP seconds since 1900-01-01, MJD 15020).
inline std::vector<std::pair<double, int>> readLeapSeconds()
{
    std::ifstream file(sharedDataPath("time/leap-seconds.list"));
    std::vector<std::pair<double, int>> table;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double ntp = 0;
        int offset = 0;
        if (fields >> ntp >> offset)
            table.emplace_back(15020.0 + ntp / 86400.0, offset);
    }
    return table;
}

inline int taiMinusUtcAt(const std::vector<std::pair<double, int>>& table, double mjd)
{
    int offset = 0;
    for (const auto& [start, value] : table)
        if (start <= mjd)
            offset = value;
    return offset;
}

struct EopRow {
    double mjd;
    double ut1MinusUtc; // s
};

constexpr const char* c04File = "eop/eopc04_IAU2000.62-now";

// The rows of MJD first to last, both included, of a C04 column file (by
// default the C04 series itself).
inline std::vector<EopRow> readEopRows(double first, double last, const char* name = c04File)
{
    std::ifstream file(sharedDataPath(name));
    std::vector<EopRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int year = 0, month = 0, day = 0;
        double mjd = 0, x = 0, y = 0, ut1 = 0;
        if (!(fields >> year >> month >> day >> mjd >> x >> y >> ut1))
            continue;
        if (mjd >= first && mjd <= last)
            rows.push_back({mjd, ut1});
    }
    return rows;
}

// Lagrange polynomial through the window, in plain form over day differences
// taken part by part.
class LagrangeDouble : public Interpolation {
public:
    using Interpolation::Interpolation;

protected:
    ScalarQuantity<double, Second> interpolateWindow(TTIterator first, TTIterator last, SecondIterator y,
                                                     const JulianDay<double, TT>& x) const override
    {
        return ScalarQuantity<double, Second>(lagrange(first, last, y, x), Second());
    }
    ScalarQuantity<double, Second> interpolateWindow(UT1Iterator first, UT1Iterator last, SecondIterator y,
                                                     const JulianDay<double, UT1>& x) const override
    {
        return ScalarQuantity<double, Second>(lagrange(first, last, y, x), Second());
    }
    double interpolateWindow(TTIterator first, TTIterator last, DoubleIterator y,
                             const JulianDay<double, TT>& x) const override
    {
        return lagrange(first, last, y, x);
    }
    double interpolateWindow(UT1Iterator first, UT1Iterator last, DoubleIterator y,
                             const JulianDay<double, UT1>& x) const override
    {
        return lagrange(first, last, y, x);
    }
    double interpolateWindow(DoubleIterator first, DoubleIterator last, DoubleIterator y, double x) const override
    {
        double sum = 0;
        for (auto i = first; i != last; ++i) {
            double weight = 1;
            for (auto j = first; j != last; ++j)
                if (j != i)
                    weight *= (x - *j) / (*i - *j);
            sum += weight * y[i - first];
        }
        return sum;
    }

private:
    template <class TS>
    static double minus(const JulianDay<double, TS>& a, const JulianDay<double, TS>& b)
    {
        return (a.date1() - b.date1()) + (a.date2() - b.date2());
    }
    static double value(const ScalarQuantity<double, Second>& v) { return v.data(); }
    static double value(double v) { return v; }

    template <class It, class Y, class X>
    static double lagrange(It first, It last, Y y, const X& x)
    {
        double sum = 0;
        for (It i = first; i != last; ++i) {
            double weight = 1;
            for (It j = first; j != last; ++j)
                if (j != i)
                    weight *= minus(x, *j) / minus(*i, *j);
            sum += weight * value(y[i - first]);
        }
        return sum;
    }
};

// The 0h UTC instant of an MJD as a TT Julian day: JD + (TAI-UTC + 32.184 s).
inline JulianDay<double, TT> ttOfUtcMidnight(double mjd, int taiMinusUtc)
{
    const JulianDay<double, TT> utc(mjd + 2400000.0, 0.5);
    return utc + ScalarQuantity<double, Second>(taiMinusUtc + 32.184, Second());
}

// An evaluator of the rows from MJD first to last of a C04 column file with an
// n-point Lagrange method.
inline std::shared_ptr<EopEvaluator> makeEopEvaluator(double first, double last, std::uint64_t n,
                                                      const char* name = c04File)
{
    const auto leaps = readLeapSeconds();
    std::vector<JulianDay<double, TT>> dates;
    std::vector<ScalarQuantity<double, Second>> taiMinusUtc;
    std::vector<double> ut1MinusUtc;
    for (const EopRow& row : readEopRows(first, last, name)) {
        const int offset = taiMinusUtcAt(leaps, row.mjd);
        dates.push_back(ttOfUtcMidnight(row.mjd, offset));
        taiMinusUtc.emplace_back(offset, Second());
        ut1MinusUtc.push_back(row.ut1MinusUtc);
    }
    return std::make_shared<EopEvaluator>(std::make_shared<LagrangeDouble>(n), dates, taiMinusUtc, ut1MinusUtc);
}

// The long-term spline file (format 1: parabola epochs at JD 2451545).
inline std::shared_ptr<SplineEvaluator> makeSplineEvaluator()
{
    std::ifstream file(sharedDataPath("time/ut1mtt_spline_s15_2020.txt"));
    std::vector<SplineEvaluator::TCoeff<4>> pieces;
    std::vector<SplineEvaluator::TCoeffParabola<3>> parabolas;
    std::string line;
    auto day = [](double jd) { return JulianDay<double, UT1>(jd, 0.0); };
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        double kind = 0, start = 0, end = 0, a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        if (!(fields >> kind >> start >> end >> a0 >> a1 >> a2 >> a3))
            continue;
        if (kind == 0 || kind == 999)
            parabolas.push_back({day(start), day(end), {a0, a1, a2}, day(2451545.0)});
        else
            pieces.push_back({day(start), day(end), {a0, a1, a2, a3}});
    }
    return std::make_shared<SplineEvaluator>(pieces, parabolas);
}

} // namespace ambrix::test
