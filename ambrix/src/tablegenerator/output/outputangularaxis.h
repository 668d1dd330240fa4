// An apparent angular size along an axis of the target body or of one of its
// rings ("AngularRadius", "AngularDiameter"): an OutputAngleObs whose value
// function is installed by loadConfig from the keys
//   "axis" (text, optional): "Equatorial" (default), "Polar", "MajorEllipsis",
//          "MinorEllipsis"; any other text fails while the request is read with
//          "The value of the key 'axis' for the type: <type>, is unknown.
//          Possible value are [ 'Equatorial', 'MajorEllipsis', 'MinorEllipsis', 'Polar' ]";
//   "ring" (text, optional): the name of the ring's two-value constant; when
//          present and not empty the ring function is used, else the body function.
// The engine refuses an axis that does not fit at compute time (a body:
// equatorial or polar only; a ring: major or minor axis only). Computing
// before loadConfig fails with std::bad_function_call.
#pragma once

#include "base/axis.h"
#include "base/ring.h"
#include "tablegenerator/output/outputonevalue.h"

#include <functional>
#include <optional>
#include <string>

namespace ambrix::tablegenerator {

class OutputAngularAxis : public OutputAngleObs {
public:
    using BodyFunction =
        std::function<Radians(Ambrix&, const VectorDates&, NaifIdBody, const Observer&, Axis, const AppliedModel&)>;
    using RingFunction =
        std::function<Radians(Ambrix&, const VectorDates&, Ring, const Observer&, Axis, const AppliedModel&)>;

    OutputAngularAxis(std::string name, BodyFunction bodyFunction, RingFunction ringFunction);
    ~OutputAngularAxis() override;

    void loadConfig(ConfigReader& reader) override;
    // The common keys, "axis" (always) and "ring" when set, even to "".
    void saveConfig(ConfigWriter& writer) const override;

    Axis getAxis() const { return axis_; }
    const std::optional<std::string>& getRing() const { return ring_; }

private:
    Axis axis_ = Axis::Equatorial;
    BodyFunction bodyFunction_;
    RingFunction ringFunction_;
    std::optional<std::string> ring_;
};

} // namespace ambrix::tablegenerator
