// Texts of the failures of the time templates.
//
// Every such text starts with a source path ("include/timescale/julianday"),
// a blank and a fixed line number in parentheses, then the fixed text and the
// offending value. The texts are built only when a failure is thrown.
#pragma once

#include <string>

namespace ambrix::internal {

// path + " (" + line + ")" + text
std::string locatedText(const char* path, int line, const char* text);

// The value as printf's "%f" writes it (six decimals, fixed notation).
std::string fixedSix(double value);
std::string fixedSix(long double value);

} // namespace ambrix::internal
