// Single values of structured JSON results.
//
// Every value of a structured result (eclipses, occultations, residuals,
// elements, ...) is rounded to the precision its format prints
// (roundformatdata.h), printed through the format, and the printed text is
// stored under a key of the JSON object being built: as a JSON number when the
// text reads as one and stringify is off, else as the JSON string of the text
// unchanged (blanks, prefix and suffix kept).
//
// "Reads as a number" is regexFloatPattern,
//   ^\s*([-+]?[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?)\s*$
// matched on the whole text: optional blanks, sign, digits with at most one
// point and at least one digit after it, an optional exponent, blanks. "nan",
// "inf", "12." and the empty text are strings. The number is read back from
// the text with stream extraction in the C locale; a text beyond the range of
// double ("1e400") stays a string, since JSON has no infinity.
//
// Printing per value kind (element list 0 of the format):
//   double              the number printer (unit name "TFloat", key 'N')
//   distance            prefix of the first element, then every element with
//                       key 'N' (unit name "ScalarQuantity"); nothing when the
//                       first element has no conversion
//   Angle, ElapsedTime  by the stored alternative: a number, or the
//                       sexagesimal printers
//   Date<double>        the date-cell printer, rounded with the applied models
//                       (setWithoutRound: not rounded)
//
// Failures (format parsing, rounding, printing: a key that does not belong to
// the value names "TFloat" or "ScalarQuantity") propagate; nothing is stored
// under the key then, members stored before stay. A writer must not be shared
// between threads while values are stored; the pattern is read-only.
#pragma once

#include "config/configwriter.h"
#include "timescale/date.h"
#include "units/angle.h"
#include "units/elapsedtime.h"
#include "units/quantity.h"
#include "units/unitruntime.h"

#include <regex>
#include <sstream>

namespace ambrix {

class AppliedModel;

// How structured values are stored. The first two flags belong to the
// documents built around the values; the value writers read stringify only.
struct FormatStructuredTextJsonOptions {
    bool printTimescale = true;
    bool printTypes = true;
    bool stringify = false; // every value as a JSON string
};

class FormatStructuredData {
public:
    static const std::regex regexFloatPattern;

    // Stores the whole text of the stream under name.
    static void set(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options, const char* name,
                    const std::stringstream& stream);

    // Rounds, prints through format and stores one value: T is
    // ElapsedTime<double>, Angle<double>, ScalarQuantity<double,
    // UnitSignedDistance>, double, or Date<double> with the applied models as
    // Extra (the specialisations below).
    template <class T, class... Extra>
    static void set(ConfigWriter&, const FormatStructuredTextJsonOptions&, const char*, const char*, const T&,
                    const Extra&...)
    {
        static_assert(sizeof(T) == 0, "FormatStructuredData::set: no structured form for this value type");
    }

    // The value printed as it is (no rounding): T is Date<double>.
    template <class T>
    static void setWithoutRound(ConfigWriter&, const FormatStructuredTextJsonOptions&, const char*, const char*,
                                const T&)
    {
        static_assert(sizeof(T) == 0, "FormatStructuredData::setWithoutRound: dates only");
    }
};

template <>
void FormatStructuredData::setWithoutRound<Date<double>>(ConfigWriter& writer,
                                                         const FormatStructuredTextJsonOptions& options,
                                                         const char* name, const char* format,
                                                         const Date<double>& value);

template <>
void FormatStructuredData::set<ElapsedTime<double>>(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                                    const char* name, const char* format,
                                                    const ElapsedTime<double>& value);
template <>
void FormatStructuredData::set<Angle<double>>(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                              const char* name, const char* format, const Angle<double>& value);
template <>
void FormatStructuredData::set<ScalarQuantity<double, UnitSignedDistance>>(
    ConfigWriter& writer, const FormatStructuredTextJsonOptions& options, const char* name, const char* format,
    const ScalarQuantity<double, UnitSignedDistance>& value);
template <>
void FormatStructuredData::set<double>(ConfigWriter& writer, const FormatStructuredTextJsonOptions& options,
                                       const char* name, const char* format, const double& value);
template <>
void FormatStructuredData::set<Date<double>, AppliedModel>(ConfigWriter& writer,
                                                           const FormatStructuredTextJsonOptions& options,
                                                           const char* name, const char* format,
                                                           const Date<double>& value, const AppliedModel& models);

} // namespace ambrix
