/*
 * Creates the configured star catalogues from a factory of kind names and puts star questions to
 * them in a set order. Loading runs in three steps: build and fill the catalogues, collect the
 * names of each search order, then turn these names into shared pointers. Lookups read only the
 * resolved lists, so names have no effect until setAndCheckSearchOrders has run. A single-star
 * lookup stops at the first answer, while the field and name-by-limit queries gather from the
 * whole list. The position calculation uses only the record passed to it, not the catalogues.
 */
#include "data/starcatalogprovider.h"

#include "base/exceptions.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/gaiadr2audela.h"
#include "data/hipparcos311.h"
#include "data/starnamecatalog.h"
#include "data/tycho2.h"
#include "data/washingtondoublestar2022.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ambrix {

namespace {

constexpr const char* unsupportedPrefix = "'starcatalogprovider' doesnot support the star catalog : ";
// Metres divided by 1000, which gives 149597870.7 km.
constexpr double astronomicalUnitKm = 1.495978707e11 / 1000;
constexpr double noParallaxDistanceKm = 3.085677581491368e20; // ten million parsecs

// Each instantiation is a plain function returning the base pointer, which fits the factory's
// creator signature.
template <class T>
std::shared_ptr<StarCatalog> makeCatalog()
{
    return std::make_shared<T>();
}

// The first answer of the catalogues from the last to the first.
template <class Result, class Ask>
std::optional<Result> askLastToFirst(const std::vector<std::shared_ptr<StarCatalog>>& list, Ask ask)
{
    for (auto catalog = list.rbegin(); catalog != list.rend(); ++catalog)
        if (std::optional<Result> answer = ask(**catalog))
            return answer;
    return std::nullopt;
}

} // namespace

ConfigReader& operator>>(ConfigReader& reader, StarCatalogSearchOrder<std::string>& order)
{
    reader.get("position", order.position, "magnitude", order.magnitude, "name", order.name);
    return reader;
}

ConfigWriter& operator<<(ConfigWriter& writer, const StarCatalogSearchOrder<std::string>& order)
{
    writer.set("position", order.position, "magnitude", order.magnitude, "name", order.name);
    return writer;
}

StarCatalogProvider::StarCatalogProvider() { checkInDefaultCatalog(); }

void StarCatalogProvider::checkInDefaultCatalog()
{
    // The seven catalogue kinds of the engine.
    catalogFactory.creators.emplace("TYCHO-2", makeCatalog<Tycho2>);
    catalogFactory.creators.emplace("HIPPARCOS-311", makeCatalog<Hipparcos311>);
    catalogFactory.creators.emplace("WDS-2022", makeCatalog<WashingtonDoubleStar2022>);
    catalogFactory.creators.emplace("GAIA-DR2-AUDELA", makeCatalog<GaiaDR2Audela>);
    catalogFactory.creators.emplace("IAU-CSN-2018", makeCatalog<StarNameCatalogIAU2018>);
    catalogFactory.creators.emplace("IAU-CSN-2022", makeCatalog<StarNameCatalogIAU2022>);
    catalogFactory.creators.emplace("HIP-Bayer-Flamsteed-IV27A", makeCatalog<StarNameCatalogHIPBayerFlamsteed27A>);
}

void StarCatalogProvider::loadConfig(ConfigReader& reader)
{
    // The key "catalogs" alone decides the form; without it the whole section is read as the
    // catalogue list.
    if (reader.contains("catalogs")) {
        ConfigReader catalogSection = reader.getConfigReader("catalogs");
        loadConfigCatalog(catalogSection);
        reader.get("searchorder", searchOrderNames);
    } else {
        loadConfigCatalog(reader);
        for (const std::string& name : reader.getKeyNames()) {
            // Appended in key order, so the last key of the section is the first one asked by
            // single-star lookups.
            searchOrderNames.position.push_back(name);
            searchOrderNames.magnitude.push_back(name);
        }
    }
    // Must come last: it looks the names up in the catalogue map filled above.
    setAndCheckSearchOrders();
}

void StarCatalogProvider::loadConfigCatalog(ConfigReader& reader)
{
    for (const std::string& name : reader.getKeyNames()) {
        std::shared_ptr<StarCatalog> catalog = catalogFactory.checkAndCreate(unsupportedPrefix, name);
        ConfigReader section = reader.getConfigReader(name);
        // Filled before it is registered, so a catalogue whose loading throws never enters the
        // map, though those loaded earlier stay.
        catalog->loadConfig(section);
        catalogs.emplace(name, std::move(catalog));
    }
}

void StarCatalogProvider::setAndCheckSearchOrders()
{
    // Ties a list of names to the list it resolves into, with the operation its catalogues must
    // support and the word used in the error text. The references let the one loop below serve all
    // three orders.
    struct List {
        const std::vector<std::string>& names;
        std::vector<std::shared_ptr<StarCatalog>>& resolved;
        StarCatalog::SearchOperation operation;
        const char* word;
    };
    const List lists[] = {
        {searchOrderNames.position, searchOrderCatalogs.position, StarCatalog::SearchPosition, "position"},
        {searchOrderNames.magnitude, searchOrderCatalogs.magnitude, StarCatalog::SearchMagnitude, "magnitude"},
        {searchOrderNames.name, searchOrderCatalogs.name, StarCatalog::SearchName, "name"},
    };
    for (const List& list : lists) {
        // Built aside and moved in only once every name has passed, so a failing list keeps its
        // former content. Lists handled before it have already been replaced.
        std::vector<std::shared_ptr<StarCatalog>> resolved;
        for (const std::string& name : list.names) {
            const auto found = catalogs.find(name);
            if (found == catalogs.end())
                throw std::runtime_error("'" + name + "' is not present in the section 'catalogs'  of the "
                                                      "'starcatalogprovider'");
            if (!found->second->support(list.operation))
                throw std::runtime_error("'" + name + "' could not be in the array '" + list.word +
                                         "' of the 'starcatalogprovider'. This catalog does not support this kind "
                                         "of operation.");
            // The pointer is shared with the map, so a catalogue named in several lists is still
            // one object.
            resolved.push_back(found->second);
        }
        list.resolved = std::move(resolved);
    }
}

// Names are written rather than resolved pointers, so a configuration read in the shorthand form
// comes back with its search order spelled out.
void StarCatalogProvider::saveConfig(ConfigWriter& writer) const
{
    ConfigWriter catalogSection;
    saveConfigCatalog(catalogSection);
    writer.set("catalogs", catalogSection, "searchorder", searchOrderNames);
}

void StarCatalogProvider::saveConfigCatalog(ConfigWriter& writer) const
{
    // The map iterates in name order, not in configured order; priority survives only through the
    // search order saved beside it.
    for (const auto& [name, catalog] : catalogs) {
        ConfigWriter section;
        catalog->saveConfig(section);
        writer.set(name.c_str(), section);
    }
}

template <class T>
void StarCatalogProvider::checkOptionalDataNotEmpty(const std::optional<T>& value, const StarId& star,
                                                    const std::string& message)
{
    if (value)
        return;
    std::ostringstream text;
    text << message << " for the star " << star;
    throw RuntimeError(text.str(), RuntimeError::StarNotAvailable);
}

// The template's body is in this source file, so other sources can link only against the types
// instantiated here. A further type needs its own line.
template void StarCatalogProvider::checkOptionalDataNotEmpty(const std::optional<StarNameData>&, const StarId&,
                                                             const std::string&);
template void StarCatalogProvider::checkOptionalDataNotEmpty(const std::optional<StarMagnitudeData>&,
                                                             const StarId&, const std::string&);

std::optional<StarPosData> StarCatalogProvider::getStarPosData(const StarId& star) const
{
    return askLastToFirst<StarPosData>(searchOrderCatalogs.position,
                                       [&star](const StarCatalog& catalog) { return catalog.getStarPosData(star); });
}

StarPosData StarCatalogProvider::getSafeStarPosData(const StarId& star) const
{
    std::optional<StarPosData> position = getStarPosData(star);
    // Same error kind and wording pattern as checkOptionalDataNotEmpty, which is not instantiated
    // for StarPosData.
    if (!position) {
        std::ostringstream text;
        text << "No data in the catalogs" << " for the star " << star;
        throw RuntimeError(text.str(), RuntimeError::StarNotAvailable);
    }
    return *position;
}

std::optional<StarNameData> StarCatalogProvider::getStarNameData(const StarId& star) const
{
    return askLastToFirst<StarNameData>(searchOrderCatalogs.name,
                                        [&star](const StarCatalog& catalog) { return catalog.getStarNameData(star); });
}

StarNameData StarCatalogProvider::getSafeStarNameData(const StarId& star) const
{
    std::optional<StarNameData> name = getStarNameData(star);
    // Throws on an empty value, so the dereference below is reached only with a name present.
    checkOptionalDataNotEmpty(name, star, "No star name data in the catalogs");
    return *name;
}

std::optional<StarMagnitudeData> StarCatalogProvider::getStarMagnitudeData(const StarId& star) const
{
    return askLastToFirst<StarMagnitudeData>(searchOrderCatalogs.magnitude, [&star](const StarCatalog& catalog) {
        return catalog.getStarMagnitudeData(star);
    });
}

StarMagnitudeData StarCatalogProvider::getSafeStarMagnitudeData(const StarId& star) const
{
    std::optional<StarMagnitudeData> magnitude = getStarMagnitudeData(star);
    checkOptionalDataNotEmpty(magnitude, star, "No magnitude data in the catalogs");
    return *magnitude;
}

// Nothing stops at a first answer or removes duplicates here, so a star named by two catalogues
// can appear twice.
void StarCatalogProvider::getStarNameData(double limit, std::vector<StarNameData>& names) const
{
    for (auto catalog = searchOrderCatalogs.name.rbegin(); catalog != searchOrderCatalogs.name.rend(); ++catalog)
        (*catalog)->getStarNameData(limit, names);
}

std::vector<Star> StarCatalogProvider::getStarFieldPlane(JulianDay<double, TT> date, double limit,
                                                         const FieldProjSphere<double>& field,
                                                         const StarFieldCallback& callback,
                                                         const MatrixMN<double, 3, 3>& rotation) const
{
    std::vector<Star> stars;
    // Runs first to last, the reverse of the single-star lookups. All catalogues append to the
    // same vector, and no duplicates are removed.
    for (const std::shared_ptr<StarCatalog>& catalog : searchOrderCatalogs.position)
        catalog->getStarFieldPlane(date, limit, field, callback, rotation, stars);
    return stars;
}

PosCartesian<double, Km> StarCatalogProvider::getPos(JulianDay<double, TDB> date, StarPosData star,
                                                     const Observer& observer, Km) const
{
    if (!(observer.getFrame() == Frame(BCRF{})))
        throw std::runtime_error("Observer must be in the BCRF");
    // A parallax of 0 or not finite would put the star at infinity, and its
    // direction from any observer at a multiple of 45 degrees.
    double distance = noParallaxDistanceKm;
    // The parallax is in radians. One arcsecond, about 4.848e-6, gives some 206265 au or 3.086e13
    // km; fabs makes a negative parallax yield the same distance as its positive twin.
    if (star.parallax && std::isfinite(star.parallax->data()) && star.parallax->data() != 0)
        distance = std::fabs(1 / std::sin(star.parallax->data())) * astronomicalUnitKm;
    // Years of 365.25 days since the record's epoch. The large day number cancels before the small
    // part is added. For epoch 1991.25 and a date 3652.5 days after 2451545, t is 10 + 8.75 =
    // 18.75.
    const double t = (date.date1() - 2451545 + date.date2()) / 365.25 + (2000 - star.epoch);
    const double dec = star.declination.data() + star.properMotionDec.data() * t;
    // Stays NaN when the record has neither form of proper motion in right ascension, and x and y
    // are then NaN too.
    double ra = std::numeric_limits<double>::quiet_NaN();
    // This motion is measured along the sky, so dividing by cos(dec) turns it into a change of
    // right ascension: at 60 degrees it doubles. The declination used is the one already moved to
    // the date.
    if (star.properMotionRACosDec)
        ra = star.rightAscension.data() + star.properMotionRACosDec->data() * t / std::cos(dec);
    // Tested second, so the direct motion in right ascension wins when both are present.
    if (star.properMotionRA)
        ra = star.rightAscension.data() + star.properMotionRA->data() * t;
    return PosCartesian<double, Km>(distance * std::cos(dec) * std::cos(ra), distance * std::cos(dec) * std::sin(ra),
                                    distance * std::sin(dec));
}

} // namespace ambrix
