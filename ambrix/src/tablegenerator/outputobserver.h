// The base of the outputs computed for a target seen by an observer. It adds
// nothing to OutputBase; it names the outputs that need an observer.
#pragma once

#include "tablegenerator/outputbase.h"

namespace ambrix::tablegenerator {

class OutputObserver : public OutputBase {
public:
    using OutputBase::OutputBase;
    ~OutputObserver() override;
};

} // namespace ambrix::tablegenerator
