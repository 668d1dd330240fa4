// The rise/set model "RiseSet-FixedSize" (phenomena/risesetfixedsize.h).
#include "phenomena/risesetfixedsize.h"

#include "config/configreader.h"
#include "config/configwriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace ambrix {

// Keeps two maps: the keys as text for saveConfig, and the integer codes with radians for
// getLimbDistance.
void RiseSetFixedSize::loadConfig(ConfigReader& reader)
{
    std::map<std::string, double> read;
    reader.get("apparentRadii", read);
    configuredRadii_ = read;
    radiiByBody_.clear();
    for (const auto& [key, arcminutes] : configuredRadii_) {
        // strtol sets errno only on failure, so a stale ERANGE would reject a good key.
        errno = 0;
        char* end = nullptr;
        const long code = std::strtol(key.c_str(), &end, 10);
        // The int limits matter where long is wider: 3000000000 parses but does not fit.
        if (end == key.c_str() || errno == ERANGE || code < INT_MIN || code > INT_MAX)
            throw std::invalid_argument("invalid id '" + key + "'for the model RiseSet-FixedSize ");
        // emplace keeps an existing entry, so "+10" wins over "10". An entry of 16 arcminutes is
        // stored as about 0.004654 rad.
        radiiByBody_.emplace(static_cast<int>(code),
                             ScalarQuantity<double, Radian>(arcminutes * 0.0002908882086657216, Radian()));
    }
}

void RiseSetFixedSize::saveConfig(ConfigWriter& writer) const { writer.set("apparentRadii", configuredRadii_); }

// Date, observer and position are ignored: the radius does not vary with distance.
ScalarQuantity<double, Radian> RiseSetFixedSize::getLimbDistance(Ambrix&, JulianDay<double, TT>, NaifIdBody body,
                                                                 Observer, const AppliedModel&,
                                                                 const PosCartesian<double, Km>*) const
{
    const auto found = radiiByBody_.find(body.getCode());
    if (found == radiiByBody_.end())
        throw std::runtime_error("Radius of the body " + std::to_string(body.getCode()) +
                                 " is not available in the model RiseSet-FixedSize");
    return found->second;
}

} // namespace ambrix
