// The output types made of a generic output class and one engine date-list
// query: the six sub-point types and the angle, number and duration types
// (OutputAngle, OutputAngleObs, OutputAngularAxis, OutputElapsedTimeObs,
// OutputDoubleObs). Each value function makes exactly one engine call with the
// whole date list and returns its values unchanged, except:
//   "EquationOfTime"                the target must be the Sun (10), checked
//                                   before anything else: "type 'EquationOfTime'
//                                   requires the 'id' 10, but provided 'id' is (<code>)";
//   "EquatorialHorizontalParallax"  the Earth's equatorial angular radius seen
//                                   from the target's centre (BCRF): the request's
//                                   observer is not used;
//   "AngularDiameter"               twice the "AngularRadius" values;
//   "IlluminatedFraction"           the target place turned into its body code
//                                   first ("The place <text> is not a body");
//   "Magnitude"                     any place: a star gives its catalogue magnitude.
#pragma once

#include "tablegenerator/tablegeneratorfactory.h"

#include <map>
#include <string>

namespace ambrix::tablegenerator {

// Adds the creators of those types, keyed by type name; each creator makes a
// new, independent output.
void addOneValueCreators(std::map<std::string, TableGeneratorFactory::Creator>& creators);

} // namespace ambrix::tablegenerator
