// The star catalogue provider ("starcatalogprovider"): the star catalogues of
// one engine, created by kind name, and the three search orders (position,
// magnitude, name) that say which catalogues answer which question.
//
// Configuration, full form (some layer holds "catalogs"):
//   "catalogs": { "<kind>": { <the catalogue's keys> }, ... },
//   "searchorder": { "position": [...], "magnitude": [...], "name": [...] }
// Shorthand form: every key of the section is a kind; position and magnitude
// both list them in the reader's key order, name stays empty. saveConfig
// always writes the full form.
//
// Lookups by identifier walk their list from the LAST catalogue to the FIRST
// and return the first answer: the catalogue named last wins. The safe twins
// fail with RuntimeError kind 2 "No data in the catalogs" / "No star name
// data in the catalogs" / "No magnitude data in the catalogs" + " for the
// star " + the identifier's text.
//
// getPos: the barycentric position (km, BCRF axes) of a catalogue record at a
// TDB date, moved linearly by its proper motions from its epoch; the distance
// is |1 / sin p| au for a parallax p, and 3.085677581491368e20 km (ten
// million parsecs) when the parallax is absent, exactly 0 or not finite.
//
// Configured once, then only read: queries may run on several threads.
#pragma once

#include "base/observer.h"
#include "base/posforms.h"
#include "data/dataprovider.h"
#include "data/factory.h"
#include "data/starcatalog.h"
#include "timescale/julianday.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ambrix {

template <class T>
struct StarCatalogSearchOrder {
    std::vector<T> position;
    std::vector<T> magnitude;
    std::vector<T> name;
};

// "position", "magnitude" and "name", all required.
ConfigReader& operator>>(ConfigReader& reader, StarCatalogSearchOrder<std::string>& order);
ConfigWriter& operator<<(ConfigWriter& writer, const StarCatalogSearchOrder<std::string>& order);

class StarCatalogProvider : public DataProvider {
public:
    using CatalogFactory =
        Factory<std::shared_ptr<StarCatalog>, std::function<std::shared_ptr<StarCatalog>()>, std::string>;

    StarCatalogProvider();
    ~StarCatalogProvider() override = default;

    void checkInDefaultCatalog();

    void loadConfig(ConfigReader& reader) override;
    void loadConfigCatalog(ConfigReader& reader);
    void setAndCheckSearchOrders();
    void saveConfig(ConfigWriter& writer) const override;
    void saveConfigCatalog(ConfigWriter& writer) const;

    std::optional<StarPosData> getStarPosData(const StarId& star) const;
    StarPosData getSafeStarPosData(const StarId& star) const;
    std::optional<StarNameData> getStarNameData(const StarId& star) const;
    StarNameData getSafeStarNameData(const StarId& star) const;
    std::optional<StarMagnitudeData> getStarMagnitudeData(const StarId& star) const;
    StarMagnitudeData getSafeStarMagnitudeData(const StarId& star) const;
    // Every catalogue of the name list, last to first, appends its selection.
    void getStarNameData(double limit, std::vector<StarNameData>& names) const;
    // Every catalogue of the position list, first to last, appends its stars.
    std::vector<Star> getStarFieldPlane(JulianDay<double, TT> date, double limit,
                                        const FieldProjSphere<double>& field, const StarFieldCallback& callback,
                                        const MatrixMN<double, 3, 3>& rotation) const;

    // The observer must be in the BCRF ("Observer must be in the BCRF"); its
    // place plays no part.
    PosCartesian<double, Km> getPos(JulianDay<double, TDB> date, StarPosData star, const Observer& observer,
                                    Km) const;

    // Returns when value holds something; otherwise RuntimeError kind 2
    // message + " for the star " + the identifier's text.
    template <class T>
    static void checkOptionalDataNotEmpty(const std::optional<T>& value, const StarId& star,
                                          const std::string& message);

    const std::map<std::string, std::shared_ptr<StarCatalog>>& getCatalogs() const noexcept { return catalogs; }
    const StarCatalogSearchOrder<std::string>& getSearchOrderNames() const noexcept { return searchOrderNames; }
    const StarCatalogSearchOrder<std::shared_ptr<StarCatalog>>& getSearchOrderCatalogs() const noexcept
    {
        return searchOrderCatalogs;
    }
    const CatalogFactory& getCatalogFactory() const noexcept { return catalogFactory; }

private:
    std::map<std::string, std::shared_ptr<StarCatalog>> catalogs;
    CatalogFactory catalogFactory;
    StarCatalogSearchOrder<std::string> searchOrderNames;
    StarCatalogSearchOrder<std::shared_ptr<StarCatalog>> searchOrderCatalogs;
};

} // namespace ambrix
