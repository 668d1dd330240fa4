// The provider of the long-term UT1-TT spline (data-section key
// "ut1mttsplinelongtermprovider"): it reads the coefficient file and builds the
// SplineEvaluator used by the model "TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm".
#pragma once

#include "data/dataprovider.h"

#include <memory>

namespace ambrix {

class SplineEvaluator;

class UT1mTTSplineLongTermProvider : public DataProvider {
public:
    // The evaluator of the loaded coefficients; null until they are loaded.
    const std::shared_ptr<SplineEvaluator>& getEvaluator() const { return evaluator_; }

protected:
    std::shared_ptr<SplineEvaluator> evaluator_;
};

} // namespace ambrix
