// The root of the engine's data providers: the objects created from the keys of
// the "data" section of an engine configuration (ephemerides, Earth orientation
// parameters, the long-term UT1-TT spline, star catalogues, ...).
// A provider reads its own section with loadConfig and writes the same keys with
// saveConfig; it is owned by the engine's DataManager.
#pragma once

namespace ambrix {

class ConfigReader;
class ConfigWriter;

class DataProvider {
public:
    virtual ~DataProvider() = default;

    // Reads the provider's section; its errors propagate.
    virtual void loadConfig(ConfigReader& reader) = 0;
    // Writes the keys that loadConfig reads.
    virtual void saveConfig(ConfigWriter& writer) const = 0;
};

} // namespace ambrix
