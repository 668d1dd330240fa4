// The IAU/MPC observatory codes ("observatorycodeprovider"): the list published
// by the Minor Planet Center as a JSON document (format "MPCjson") and the
// geodetic position of an observatory on the Earth's WGS84 ellipsoid.
//
// "MPCjson": one object whose members are the codes; each value is an object
// with "Name" (text, required) and optionally "Longitude" (degrees east of
// Greenwich), "cos" and "sin" (the parallax constants rho cos phi' and
// rho sin phi', in Earth equatorial radii); other members are ignored.
//
// Position: lambda = Longitude in radians; with R = 6378.137 km the geocentric
// point is (R cos lambda cos', R sin lambda cos', R sin') and its geodetic
// longitude (in (-pi, pi]), latitude and height come from the closed-form
// conversion on a = 6378.137 km, f = 1/298.257223563. For code 000
// (Greenwich, cos 0.62411, sin 0.77873) this gives 51.4774 deg N.
//
// Failures: an unknown code is RuntimeError kind 1, a code without longitude
// (a spacecraft) RuntimeError kind 0, a longitude without cos or sin
// std::bad_optional_access. Read-only after loadConfig: lookups may run on
// several threads at once.
#pragma once

#include "base/posforms.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/dataprovider.h"

#include <istream>
#include <map>
#include <optional>
#include <string>

namespace ambrix {

struct MPCObservatoryData {
    std::string code;
    std::optional<double> longitude;   // degrees east
    std::optional<double> parallaxCos; // rho cos phi', Earth equatorial radii
    std::optional<double> parallaxSin; // rho sin phi', Earth equatorial radii, north positive
    std::string name;
};

// "Longitude", "cos", "sin" when present (JSON numbers), then "Name" (required).
ConfigReader& operator>>(ConfigReader& reader, MPCObservatoryData& data);

struct ObservatoryCodeConfigData {
    std::string file;
    std::string format;
};

ConfigReader& operator>>(ConfigReader& reader, ObservatoryCodeConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const ObservatoryCodeConfigData& data);

class ObservatoryCodeProvider : public DataProvider {
public:
    ObservatoryCodeProvider() = default;
    ~ObservatoryCodeProvider() override = default;

    // Reads "file" and "format" (only "MPCjson" is known) and the file.
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The observatory's position in "Rad", "Rad" and "Km" on WGS84, body 399.
    template <class T>
    PosCelestiodetic<T, UnitAngle, UnitAngle, UnitSignedDistance> getPosition(const std::string& code) const;

    // The geodetic position from the longitude and the parallax constants.
    template <class T>
    static PosCelestiodetic<T, Radian, Radian, Km> computePosition(const MPCObservatoryData& data);

    // The record of a code: RuntimeError kind 1 when absent, kind 0 when it
    // has no longitude.
    const MPCObservatoryData& getSafeObservatory(const std::string& code) const;

    const std::map<std::string, MPCObservatoryData>& getObservatories() const noexcept { return observatories_; }
    const ObservatoryCodeConfigData& getConfig() const noexcept { return config_; }

private:
    std::map<std::string, MPCObservatoryData> observatories_;
    ObservatoryCodeConfigData config_;
};

extern template PosCelestiodetic<double, UnitAngle, UnitAngle, UnitSignedDistance>
ObservatoryCodeProvider::getPosition<double>(const std::string& code) const;
extern template PosCelestiodetic<double, Radian, Radian, Km>
ObservatoryCodeProvider::computePosition<double>(const MPCObservatoryData& data);
extern template PosCelestiodetic<long double, Radian, Radian, Km>
ObservatoryCodeProvider::computePosition<long double>(const MPCObservatoryData& data);

} // namespace ambrix
