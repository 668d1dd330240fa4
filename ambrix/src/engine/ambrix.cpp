#include "engine/ambrix.h"

#include "base/fileutils.h"
#include "base/observer.h"
#include "config/appliedmodel.h"
#include "config/modelsdata.h"
#include "data/posephprovider.h"
#include "engine/airmass.h"
#include "engine/equationoftime.h"
#include "engine/lightdeflection.h"
#include "engine/lighttimetravel.h"
#include "engine/properdirection.h"
#include "engine/subobserverpointmodel.h"
#include "engine/subsolarpointmodel.h"
#include "engine/refractionclosedforms.h"
#include "engine/refractionhohenkerk1985.h"
#include "engine/refractionvrta2021numerical.h"
#include "frames/orientationbodycollection.h"
#include "frames/orientationbodyearthiau.h"
#include "frames/orientationbodytabulix.h"
#include "phenomena/magnitudeallen1976.h"
#include "phenomena/magnitudeastronomicalalmanac2013.h"
#include "phenomena/magnitudeliu2023.h"
#include "phenomena/magnitudemallama2018.h"
#include "phenomena/magnitudetabulix.h"
#include "phenomena/scatteringcollection.h"
#include "phenomena/scatteringlambert.h"
#include "phenomena/scatteringminnaert.h"
#include "phenomena/heliacalrisesetgadre2008.h"
#include "phenomena/risesetcache.h"
#include "phenomena/risesetfixedsize.h"
#include "phenomena/risesetsearchzero.h"
#include "phenomena/transitrecurrence.h"
#include "phenomena/transitsearchzero.h"
#include "phenomena/visibilitybelokrylov2011.h"
#include "phenomena/visibilityelongation.h"
#include "phenomena/visibilityfixedarcusvisionis.h"
#include "phenomena/visibilitymagnitudearcusvisionis.h"
#include "phenomena/visibilityschaefer1993.h"
#include "phenomena/visibilitytime.h"
#include "timescale/taimutcmodels.h"
#include "timescale/timezonemodel.h"
#include "timescale/ttmtdbmodels.h"
#include "timescale/ut1mttmodels.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix {

Ambrix::Ambrix()
{
    checkInDefaultModelFactory();
}

void Ambrix::checkInDefaultModelFactory()
{
    checkInModel<LightTimeTravelNewton>("Aberration-LightTime-Newton");
    checkInModel<ProperDirectionRelativity1>("Aberration-ProperDirection-Relativity1");
    checkInModel<LightDeflectionRelativity1>("Aberration-LightDeflection-Relativity1");
    checkInModel<GeocentricTTmTDB_Zero>("TimeScale-GeocentricTTmTDB-Zero");
    checkInModel<GeocentricTTmTDB_SOFA>("TimeScale-GeocentricTTmTDB-SOFA");
    checkInModel<GeocentricTTmTDB_Tabulix>("TimeScale-GeocentricTTmTDB-Tabulixprovider");
    checkInModel<TAImUTC_SOFA>("TimeScale-TAImUTC-SOFA");
    checkInModel<UT1mTT_noUT1mUTC>("TimeScale-UT1mTT-noUT1mUTC");
    checkInModel<UT1mTT_FixedDifference>("TimeScale-UT1mTT-FixedDifference");
    checkInModel<UT1mTT_EOPUT1mUTC>("TimeScale-UT1mTT-EOPUT1mUTC");
    checkInModel<UT1mTT_EOPUT1mUTCSplineLongTerm>("TimeScale-UT1mTT-EOPUT1mUTCSplineLongTerm");
    checkInModel<TimeZone_IANA>("TimeScale-TimeZone-IANA");
    checkInModel<RefractionBennettG>("Refraction-Bennett-G");
    checkInModel<RefractionRadau>("Refraction-Radau");
    checkInModel<RefractionNautical>("Refraction-Nautical");
    checkInModel<RefractionVRTA2021Analytic>("Refraction-VRTA2021-Analytic");
    checkInModel<RefractionSOFA>("Refraction-SOFA");
    checkInModel<RefractionHohenkerk1985>("Refraction-Hohenkerk-1985");
    checkInModel<RefractionVRTA2021Numerical>("Refraction-VRTA2021-Numerical");
    checkInModel<OrientationBodyEarthIAU2000A>("OrientationBody-Earth-IAU2000A");
    checkInModel<OrientationBodyEarthIAU2000B>("OrientationBody-Earth-IAU2000B");
    checkInModel<OrientationBodyEarthIAU2006A>("OrientationBody-Earth-IAU2006A");
    checkInModel<OrientationBodyTabulix>("OrientationBody-Tabulixprovider");
    checkInModel<OrientationBodyCollection>("OrientationBody-Collection");
    checkInModel<SubObserverPointCenter>("SubObserverPoint-Center");
    checkInModel<SubObserverPointSurface>("SubObserverPoint-Surface");
    checkInModel<AirMassPickering2002>("AirMass-Pickering2002");
    checkInModel<SubSolarPointCenter>("SubSolarPoint-Center");
    checkInModel<EquationOfTimeHughes1989>("EquationOfTime-Hughes1989");
    checkInModel<MagnitudeAstronomicalAlmanac2013>("Magnitude-AstronomicalAlmanac-2013");
    checkInModel<MagnitudeMallama2018>("Magnitude-Mallama-2018");
    checkInModel<MagnitudeLiu2023>("Magnitude-Liu-2023");
    checkInModel<MagnitudeAllen1976>("Magnitude-Allen-1976");
    checkInModel<MagnitudeTabulix>("Magnitude-Tabulixprovider");
    checkInModel<ScatteringLambert>("Scattering-Lambert");
    checkInModel<ScatteringMinnaert>("Scattering-Minnaert");
    checkInModel<ScatteringCollection>("Scattering-Collection");
    checkInModel<RiseSetSearchZero>("RiseSet-SearchZero");
    checkInModel<RiseSetCache>("RiseSet-Cache");
    checkInModel<RiseSetFixedSize>("RiseSet-FixedSize");
    checkInModel<TransitSearchZero>("Transit-SearchZero");
    checkInModel<TransitRecurrence>("Transit-Recurrence");
    checkInModel<HeliacalRiseSetGadre2008>("HeliacalRiseSet-Gadre2008");
    checkInModel<VisibilityMagnitudeArcusVisionis>("Visibility-MagnitudeArcusVisionis");
    checkInModel<VisibilityFixedArcusVisionis>("Visibility-FixedArcusVisionis");
    checkInModel<VisibilityElongation>("Visibility-Elongation");
    checkInModel<VisibilityTime>("Visibility-Time");
    checkInModel<VisibilityBelokrylov2011>("Visibility-Belokrylov2011");
    checkInModel<VisibilitySchaefer1993>("Visibility-Schaefer1993");
}

std::string Ambrix::getModelName(const ModelBase* model) const
{
    for (const auto& [name, loaded] : loadedModels_)
        if (loaded.get().get() == model)
            return name;
    return "unnamed";
}

std::vector<std::string> Ambrix::getRegisteredModelNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : modelFactories_)
        names.push_back(entry.first);
    return names;
}

void Ambrix::loadDefaultConfig(ConfigReader& reader)
{
    // A version given earlier applies again when the reader has none; a refused
    // version is not kept.
    std::optional<std::string> requested = libraryVersion_;
    reader.get("use", requested);
    if (!requested)
        return;
    auto library = getModelsConfig();
    const auto version = library.find(*requested);
    if (version == library.end()) {
        std::string possible = "[ ";
        for (auto entry = library.begin(); entry != library.end(); ++entry)
            possible += (entry == library.begin() ? "'" : ", '") + entry->first + "'";
        possible += " ]";
        throw std::runtime_error("The value of the key 'use' (\"" + *requested +
                                 "\") is invalid. Possible value: " + possible);
    }
    libraryVersion_ = requested;
    reader.pushFront(std::get<0>(version->second));
    std::vector<std::string> preload;
    std::get<1>(version->second).get("preload", preload);
    preloadModels_ = std::move(preload);
}

void Ambrix::loadConfig(const ConfigReader& reader)
{
    ConfigReader working(reader);
    loadDefaultConfig(working);

    ConfigReader data = working.getConfigReader("data");
    dataManager_.loadConfig(data);
    // Providers are only ever appended, so the first ephemeris provider stays
    // the first one and its address stays valid.
    posEphProvider_ = dataManager_.getPtrPosEphProvider().get();

    std::optional<std::map<std::string, std::string>> newNames;
    working.get("new", newNames);
    if (newNames)
        newModelNames_ = std::move(*newNames);

    const std::vector<std::string> keys = working.getKeyNames();
    for (const auto& [newName, reference] : newModelNames_) {
        if (modelFactories_.count(newName) != 0)
            throw std::runtime_error("New model name '" + newName +
                                     "' collides with an existing model of the library (reference model).");
        if (std::find(keys.begin(), keys.end(), newName) == keys.end())
            throw std::runtime_error("New model name '" + newName +
                                     "' should have its own parametrization. The following section must exist \"" +
                                     newName + "\":{ ... }");
    }

    for (const std::string& key : keys) {
        const auto declared = newModelNames_.find(key);
        const std::string& reference = declared != newModelNames_.end() ? declared->second : key;
        const auto factory = modelFactories_.find(reference);
        if (factory != modelFactories_.end()) {
            std::shared_ptr<ModelBase> model = factory->second();
            ConfigReader section = working.getConfigReader(key);
            model->loadConfig(section);
            loadedModels_.insert_or_assign(key, Model(std::move(model)));
        } else if (key != "data" && key != "use" && key != "new") {
            throw std::out_of_range("key '" + reference + "' is not supported by the library");
        }
    }

    for (auto& [name, model] : loadedModels_)
        model.get()->finishConfig(*this);

    if (const std::shared_ptr<PosEphProvider> provider = dataManager_.getPtrPosEphProvider())
        if (provider->isThreadSafe())
            parallelPolicy_.emplace();
}

PosEphProvider& Ambrix::getPosEphProvider() const
{
    if (posEphProvider_ != nullptr)
        return *posEphProvider_;
    return dataManager_.getProvider<PosEphProvider>();
}

void Ambrix::guaranteeFetchData(const std::vector<NaifIdBody>& bodies)
{
    dataManager_.getProvider<PosEphProvider>().guaranteeFetchData(bodies);
}

void Ambrix::loadConfig(std::string path)
{
    ConfigReader reader;
    reader.loadFromFile(path);
    loadConfig(reader);
}

void Ambrix::saveConfig(ConfigWriter& writer) const
{
    ConfigWriter data;
    dataManager_.saveConfig(data);
    writer.set("data", data, "new", newModelNames_);
    if (libraryVersion_)
        writer.set("use", *libraryVersion_);
    for (const auto& [name, model] : loadedModels_) {
        ConfigWriter section;
        model.get()->saveConfig(section);
        writer.set(name.c_str(), section);
    }
}

void Ambrix::saveConfig(std::string path) const
{
    ConfigWriter writer;
    saveConfig(writer);
    writer.saveToFile(path);
}

Model Ambrix::getModel(const std::string& name) const
{
    const auto found = loadedModels_.find(name);
    if (found == loadedModels_.end())
        throw std::runtime_error("The model '" + name + "' is unknown or not loaded");
    return found->second;
}

std::vector<Model> Ambrix::getModels(const std::vector<std::string>& names) const
{
    std::vector<Model> models;
    models.reserve(names.size() + preloadModels_.size());
    for (const std::string& name : names)
        models.push_back(getModel(name));
    const auto namedEnd = static_cast<std::ptrdiff_t>(models.size());
    for (const std::string& name : preloadModels_) {
        Model preload = getModel(name);
        // A preload model only fills a family that the named models left empty.
        const bool familyTaken =
            std::any_of(models.begin(), models.begin() + namedEnd, [&](const Model& model) {
                return model.get() && preload.get() && AppliedModel::shareFamily(*model.get(), *preload.get());
            });
        if (!familyTaken)
            models.push_back(std::move(preload));
    }
    return models;
}

void Ambrix::checkTerrestrialObserverLocalFrame(const Observer& observer, const std::string& name)
{
    if (observer.getPlace().getNaifIdBody().getCode() != 399)
        throw std::runtime_error("The observer should be located on Earth : " + name);
    if (!(observer.getFrame() == Frame(LocalCelestiodeticENU{})))
        throw std::runtime_error("The frame of the observer should be a celestiodetic frame : " + name);
}

} // namespace ambrix
