// The rise/set model "RiseSet-FixedSize": the search of "RiseSet-Cache" with
// the semi-diameter of each body fixed by the configuration instead of
// computed: "apparentRadii" maps a NAIF code written in decimal (leading
// blanks and a sign accepted, characters after the digits ignored; of two
// keys with the same code the first in text order wins) to an apparent radius
// in arcminutes. A body without an entry cannot be searched for its upper limb.
#pragma once

#include "phenomena/risesetcache.h"

#include <map>
#include <string>

namespace ambrix {

class RiseSetFixedSize : public RiseSetCache {
public:
    // A key without digits or out of the integer range: std::invalid_argument
    // "invalid id '<key>'for the model RiseSet-FixedSize ".
    void loadConfig(ConfigReader& reader) override;
    // "apparentRadii" as read (keys unchanged, arcminutes).
    void saveConfig(ConfigWriter& writer) const override;
    // The configured radius of the body; none: std::runtime_error "Radius of
    // the body <code> is not available in the model RiseSet-FixedSize".
    ScalarQuantity<double, Radian> getLimbDistance(Ambrix& engine, JulianDay<double, TT> date, NaifIdBody body,
                                                   Observer observer, const AppliedModel& models,
                                                   const PosCartesian<double, Km>* astrometric = nullptr)
        const override;

private:
    std::map<std::string, double> configuredRadii_;
    std::map<int, ScalarQuantity<double, Radian>> radiiByBody_;
};

} // namespace ambrix
