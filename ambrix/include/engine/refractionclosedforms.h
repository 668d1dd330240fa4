// The closed-form refraction models; t is tan z, results in radians.
//
// - "Refraction-SOFA": A t + B t^3 with SOFA's refraction constants A and B
//   (eraRefco) of the configured atmosphere; NaN above 80 degrees. The long
//   double form computes A and B in double.
// - "Refraction-Radau": below 80 degrees the odd series in x = t / 10, from 80
//   to 90 degrees the series in a = tan(atan(0.141736596532203 t) / 2) (a = 1
//   at exactly pi/2), both in arcseconds, times 0.9952314094307692; NaN above pi/2.
// - "Refraction-Bennett-G": Bennett's cot(h + 7.31 / (h + 4.4)) arcminutes,
//   h the apparent elevation in degrees (J. Inst. Navigation 35, 1982, 255);
//   no domain test.
// - "Refraction-Nautical": 34 arcminutes at the horizon (z exactly the double
//   value of pi/2). At any other zenith distance it throws std::runtime_error
//   "The model Refraction-Nautical serves only the horizon (zenith distance
//   pi/2)": a table or inversion asking it elsewhere is refused with a
//   message saying why, not answered.
// - "Refraction-VRTA2021-Analytic": (288.15 / (273.15 + temperature)) (pressure
//   / 1013.25) (57.085" t - 0.0675" t^3); NaN from 70 degrees on.
//
// Temperatures in degrees Celsius, pressures in hectopascals, relative
// humidity a fraction, wavelengths in micrometres.
#pragma once

#include "engine/refraction.h"

namespace ambrix {

struct RefractionSOFAConfigData {
    double temperature = 15;       // Celsius
    double pressure = 1013.25;     // hPa
    double relativeHumidity = 0.8; // 0 to 1
    double waveLength = 100;       // micrometres
};
// The four keys in field order, all required; the record changes only once all are read.
ConfigReader& operator>>(ConfigReader& reader, RefractionSOFAConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const RefractionSOFAConfigData& data);

struct RefractionVRTA2021AnalyticConfigData {
    double temperature = 15;   // Celsius
    double pressure = 1013.25; // hPa
};
ConfigReader& operator>>(ConfigReader& reader, RefractionVRTA2021AnalyticConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const RefractionVRTA2021AnalyticConfigData& data);

class RefractionSOFA : public RefractionChild<RefractionSOFA> {
public:
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override;
    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                           const AppliedModel&) const;
    const RefractionSOFAConfigData& getSOFAConfig() const { return sofa_; }

private:
    RefractionSOFAConfigData sofa_;
};

class RefractionRadau : public RefractionChild<RefractionRadau> {
public:
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override;
    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                           const AppliedModel&) const;
};

class RefractionBennettG : public RefractionChild<RefractionBennettG> {
public:
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override;
    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                           const AppliedModel&) const;
};

class RefractionNautical : public RefractionChild<RefractionNautical> {
public:
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override;
    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                           const AppliedModel&) const;
};

class RefractionVRTA2021Analytic : public RefractionChild<RefractionVRTA2021Analytic> {
public:
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;
    ScalarQuantity<double, DegreeRaw<7>> getMaximumIncludedZenithDistance() const override;
    template <class T>
    ScalarQuantity<T, Radian> computeModel(ScalarQuantity<T, Radian> z, const Observer&, Ambrix&,
                                           const AppliedModel&) const;
    const RefractionVRTA2021AnalyticConfigData& getAtmosphereConfig() const { return atmosphere_; }

private:
    RefractionVRTA2021AnalyticConfigData atmosphere_;
};

} // namespace ambrix
