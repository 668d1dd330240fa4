// Small C04 files for the EOP tests: the real header form and one row per day
// from a start MJD, the calendar date of each row from ERFA's eraJd2cal.
#pragma once

#include <erfa.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>

namespace ambrix::test {

using EopRow = std::array<double, 16>;

inline std::string c04Header()
{
    return " EOP (IERS) 14 C04 TIME SERIES\n"
           "##################################################################################\n"
           "      Date      MJD      x          y        UT1-UTC       LOD         dX        dY        x Err     y Err"
           "   UT1-UTC Err  LOD Err     dX Err       dY Err  \n"
           "     (0h UTC)\n"
           "\n";
}

// Rows for count days from mjd; values(mjd) gives columns 4 to 15 (and
// columns 0 to 3 are replaced by the date and the MJD). columns limits the
// numbers written on each row.
inline std::string c04Rows(int mjd, int count, const std::function<EopRow(int)>& values, int columns = 16)
{
    std::ostringstream out;
    out.precision(17);
    for (int k = 0; k < count; ++k) {
        int year = 0, month = 0, day = 0;
        double fraction = 0;
        eraJd2cal(2400000.5, mjd + k, &year, &month, &day, &fraction);
        EopRow row = values(mjd + k);
        row[0] = year;
        row[1] = month;
        row[2] = day;
        row[3] = mjd + k;
        for (int j = 0; j < columns; ++j)
            out << (j ? " " : "") << row[j];
        out << '\n';
    }
    return out.str();
}

// Zero values but for UT1-UTC, which is -0.1 s.
inline EopRow flatRow(int)
{
    EopRow row{};
    row[6] = -0.1;
    return row;
}

} // namespace ambrix::test
