// The generic one-value outputs: one column per table part, named after the
// output's type, with one value per date from a value function that the output
// factory supplies with the type (one engine date-list query per call: the
// whole list at once, one value per date, in date order).
//
//   class                 target          value function result     unit      format     cells
//   OutputAngle           none (a body    radians                   "Deg"     "%11.6fN"  Angle in the unit
//                         is ignored)
//   OutputAngleObs        body            radians                   "Deg"     "%11.6fN"  Angle in the unit
//   OutputElapsedTimeObs  body            seconds                   "Second"  "%11.4fN"  ElapsedTime in the unit
//   OutputDoubleObs       any Place       numbers                   "Scalar"  "%14.2fN"  double, unchanged
//
// The unit name is looked up first ("In Unit::getUnitFromName : Unknown unit
// ..."), then the value function runs, then every value is converted: a known
// unit outside the angle (duration) family fails there with "Unit <name> is
// not in the list ..." (for an empty date list, through the sample invalid
// cell). The sample invalid cell is NaN in the column's unit (a NaN double for
// OutputDoubleObs, whose unit is only a label); cells are rounded to their
// printed precision. A failure leaves the exception unchanged and appends
// nothing. A star target is refused for the first three classes and a table
// without target for the last three by OutputBase.
#pragma once

#include "tablegenerator/outputbase.h"
#include "tablegenerator/outputobserver.h"

#include <functional>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

using Radians = std::vector<ScalarQuantity<double, Radian>>;
using Seconds = std::vector<ScalarQuantity<double, Second>>;

// One column of angles (radians) converted into unit, or of durations
// (seconds) converted into the duration unit; a unit the family refuses fails
// at the first value, before anything is appended.
void appendAngles(const Radians& values, Unit::eUnit unit, VectorResultComputation& result);
void appendDurations(const Seconds& values, Unit::eUnit unit, VectorResultComputation& result);

class OutputAngle : public OutputBase {
public:
    using Function = std::function<Radians(Ambrix&, const VectorDates&, const AppliedModel&)>;

    OutputAngle(std::string name, Function function);
    ~OutputAngle() override;
    void vcompute(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, const AppliedModel& models,
                  VectorResultComputation& result) const override;

private:
    Function function_;
};

class OutputAngleObs : public OutputObserver {
public:
    using Function =
        std::function<Radians(Ambrix&, const VectorDates&, NaifIdBody, const Observer&, const AppliedModel&)>;

    OutputAngleObs(std::string name, Function function);
    ~OutputAngleObs() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

protected:
    Function function_;
};

class OutputElapsedTimeObs : public OutputObserver {
public:
    using Function =
        std::function<Seconds(Ambrix&, const VectorDates&, NaifIdBody, const Observer&, const AppliedModel&)>;

    OutputElapsedTimeObs(std::string name, Function function);
    ~OutputElapsedTimeObs() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

private:
    Function function_;
};

class OutputDoubleObs : public OutputObserver {
public:
    using Function =
        std::function<std::vector<double>(Ambrix&, const VectorDates&, Place, const Observer&, const AppliedModel&)>;

    OutputDoubleObs(std::string name, Function function);
    ~OutputDoubleObs() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, Place target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;

private:
    Function function_;
};

} // namespace ambrix::tablegenerator
