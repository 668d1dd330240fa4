// Date-column reference rows (made by reference/make_datecolumn_reference.py).
#pragma once

namespace ambrix::test {

struct DateColumnReference {
    double utcFields[6];
    double tt[2];
    double tdb[2];
    double ut1[2];
    double utc[6];
    double ttFields[6];
    double tdbFields[6];
    double offsetFields[6]; // UTC+01:30
    int julianCalendar[3];  // of the UTC day
};

inline const DateColumnReference dateColumnReference[] = {
#include "reference/datecolumnreference.inc"
};

} // namespace ambrix::test
