// Doubles of the visibility tests: given answers for the criteria's questions
// (elevations, magnitudes, air masses, elongations, rise/set records) with a
// log of the questions in the order asked, and the readers of a criterion's
// section over its library defaults.
#pragma once

#include "../engine/positions/positionsupport.h"
#include "../support/readerof.h"
#include "config/appliedmodel.h"
#include "config/configwriter.h"
#include "engine/refractionclosedforms.h"
#include "engine/ambrix.h"
#include "phenomena/visibilityinputs.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline Observer surfaceAt(double lonDeg, double latDeg, double heightKm = 0)
{
    return Observer(Place(earthPlace<double>(lonDeg, latDeg, heightKm)), Frame(LocalCelestiodeticENU{}));
}
inline Observer berlin() { return surfaceAt(13.4, 52.5); }

inline JulianDay<double, TT> j2000(double fraction = 0) { return JulianDay<double, TT>({2451545.0, fraction}, TT()); }

// Answers keyed by a place's identifier text ("10" the Sun, "301" the Moon,
// "499" Mars). Refracted and airless elevations are told apart by whether
// the models hold a refraction model. A missing answer fails the question
// with std::runtime_error "no <question> for <id>"; throwing answers fail it
// with their text.
class StubInputs : public VisibilityInputs {
public:
    std::map<std::string, double> elevation;        // degrees, refracted models
    std::map<std::string, double> airlessElevation; // degrees, airless models
    std::map<std::string, double> magnitudes;
    std::map<std::string, double> airMasses;
    std::map<std::string, double> elongations; // degrees, key "<a>-<b>"
    std::map<std::string, std::pair<double, double>> lonLat;
    std::map<std::string, std::string> failures; // question key ("magnitude 499") -> message
    std::function<RiseSetStatus<Date>(Date, Date, const Place&, RiseSetDisk)> riseSet;
    // When set, longitude and latitude by date (the dates asked are kept).
    std::function<std::pair<double, double>(Date, const Place&)> lonLatAt;
    std::vector<Date> lonLatDates;
    std::vector<std::string> log;

    // An unconfigured engine: enough to read an observer's celestiodetic place.
    Ambrix& engine() override
    {
        static Ambrix unconfigured;
        return unconfigured;
    }
    double elevationDegrees(Date, const Place& place, const Observer&, const AppliedModel& models) override
    {
        const bool refracted = models.refraction != nullptr;
        return ask(refracted ? "elevation " : "airless elevation ", place.toStringId(),
                   refracted ? elevation : airlessElevation);
    }
    double elevationRadians(Date date, const Place& place, const Observer& observer, const AppliedModel& models) override
    {
        return elevationDegrees(date, place, observer, models) * 0.017453292519943295;
    }
    std::pair<double, double> longitudeLatitude(Date date, const Place& place, const Observer&,
                                                const AppliedModel&) override
    {
        const std::string key = place.toStringId();
        log.push_back("lonlat " + key);
        failIfAsked("lonlat " + key);
        if (lonLatAt) {
            lonLatDates.push_back(date);
            return lonLatAt(date, place);
        }
        const auto found = lonLat.find(key);
        if (found == lonLat.end())
            throw std::runtime_error("no lonlat for " + key);
        return found->second;
    }
    double magnitude(Date, const Place& place, const Observer&, const AppliedModel&) override
    {
        return ask("magnitude ", place.toStringId(), magnitudes);
    }
    double airMass(Date, const Place& place, const Observer&, const AppliedModel&) override
    {
        return ask("airmass ", place.toStringId(), airMasses);
    }
    double elongationRadians(Date, const Place& first, const Place& second, const Observer&,
                             const AppliedModel&) override
    {
        return ask("elongation ", first.toStringId() + "-" + second.toStringId(), elongations) * 0.017453292519943295;
    }
    RiseSetStatus<Date> riseSetDay(Date t0, Date t1, const Place& place, const Observer&, RiseSetDisk disk,
                                   ScalarQuantity<double, Second>, const AppliedModel&) override
    {
        log.push_back("riseset " + place.toStringId());
        return riseSet(t0, t1, place, disk);
    }

private:
    void failIfAsked(const std::string& question)
    {
        const auto failure = failures.find(question);
        if (failure != failures.end())
            throw std::runtime_error(failure->second);
    }
    double ask(const std::string& question, const std::string& key, const std::map<std::string, double>& answers)
    {
        log.push_back(question + key);
        failIfAsked(question + key);
        const auto found = answers.find(key);
        if (found == answers.end())
            throw std::runtime_error("no " + question + "for " + key);
        return found->second;
    }
};


// A criterion's section: the library defaults beneath the given layer.
inline ConfigReader sectionOf(const char* library, const char* layer) { return readerOf({library, layer}); }

// A criterion configured from its library defaults beneath the given layer.
template <class Model>
Model configured(const char* library, const char* layer)
{
    Model model;
    ConfigReader reader = sectionOf(library, layer);
    model.loadConfig(reader);
    return model;
}

// A set whose refraction model only marks the elevations the stub gives as refracted.
inline AppliedModel refracted()
{
    AppliedModel models;
    models.refraction = std::make_shared<RefractionNautical>();
    return models;
}

// The section a model writes, as text.
inline std::string saved(const ModelBase& model)
{
    ConfigWriter writer;
    model.saveConfig(writer);
    std::ostringstream text;
    text << writer;
    return text.str();
}

} // namespace ambrix::test
