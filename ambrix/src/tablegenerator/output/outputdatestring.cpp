/*
 * Fixes a two-column layout, date first and caller-named text second, for event outputs.
 */
#include "tablegenerator/output/outputdatestring.h"

namespace ambrix::tablegenerator {

OutputDateString::OutputDateString(const char* name)
    : OutputBase({"YMDhms", "String"}, {}, {"Date", name}, {1, 1})
{
}

OutputDateString::~OutputDateString() = default;

} // namespace ambrix::tablegenerator
