/*
 * Holds the out-of-line definition of the virtual destructor declared in the header.
 */
#include "tablegenerator/outputobserver.h"

namespace ambrix::tablegenerator {

OutputObserver::~OutputObserver() = default;

} // namespace ambrix::tablegenerator
