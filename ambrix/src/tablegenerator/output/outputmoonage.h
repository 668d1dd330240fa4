// "MoonAge": the age of the Moon at each table date, in days since the latest
// new moon (Ambrix::getMoonAge: the new moons of the 32 days before the date),
// one cell per date, unit "Day" (any other: "The unit for the Age of the Moon
// must be in day"), default format "%10.5fN". The target must be the Moon
// (301) and the observer's body the Earth (399); those checks come first, in
// that order, then the optional key "round" ("none": unchanged, "plusone":
// the ceiling of the age plus one day), which is checked only here. The
// search tolerance is the "accuracy" key (default 1 s) whatever the date
// format. Publishes no dates of events.
#pragma once

#include "tablegenerator/outputobserver.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace ambrix::tablegenerator {

class OutputMoonAge : public OutputObserver {
public:
    using RoundFunction = std::function<ScalarQuantity<double, Day>(ScalarQuantity<double, Day>)>;

    OutputMoonAge();
    ~OutputMoonAge() override;
    using OutputBase::vcomputeobs;
    void vcomputeobs(Ambrix& engine, const VectorDates& dates, const BoundDates& bounds, NaifIdBody target,
                     const Observer& observer, const AppliedModel& models,
                     VectorResultComputation& result) const override;
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The function "round" names, empty without "round"; an unknown name:
    // "The value of the key 'round' for the type: <type>, is unknown.
    // Possible value are [ 'none', 'plusone' ]".
    RoundFunction getRoundFunc() const;
    static ScalarQuantity<double, Day> roundNone(ScalarQuantity<double, Day> age);
    static ScalarQuantity<double, Day> roundPlusOne(ScalarQuantity<double, Day> age);

private:
    std::optional<std::string> round_;
};

} // namespace ambrix::tablegenerator
