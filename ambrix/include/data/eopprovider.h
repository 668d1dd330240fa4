// The provider of Earth orientation parameters (data-section key "eopprovider"):
// it reads the table of daily parameters and builds the EopEvaluator shared by
// the UT1-TT models and the Earth orientation model.
#pragma once

#include "data/dataprovider.h"

#include <memory>

namespace ambrix {

class EopEvaluator;

class EopProvider : public DataProvider {
public:
    // The evaluator of the loaded table; null until a table is loaded.
    const std::shared_ptr<EopEvaluator>& getEvaluator() const { return evaluator_; }

protected:
    std::shared_ptr<EopEvaluator> evaluator_;
};

} // namespace ambrix
