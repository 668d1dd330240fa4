// The abstract star catalogue asked by the star catalogue provider, and the
// records of the star-field query that passes through it.
//
// A catalogue answers some of three questions (SearchOperation): the position
// record of a star, its magnitude, its names. Each slot has a base answer of
// "nothing", so a catalogue overrides only what it knows; the base magnitude
// is the `magnitude` of the catalogue's own position record.
//
// Catalogues are filled once by loadConfig and only read afterwards: every
// lookup is const and may run on several threads at once.
#pragma once

#include "base/matrix.h"
#include "base/pos.h"
#include "base/posforms.h"
#include "base/starid.h"
#include "base/starposdata.h"
#include "data/starnamedata.h"
#include "timescale/julianday.h"
#include "units/unittags.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ambrix {

class ConfigReader;
class ConfigWriter;

template <class T>
struct FieldProjSphere;

// One star of a star field: its plane coordinates (xi, eta) in radians, frame
// not initialised, with the catalogue's magnitude and B-V.
struct Star {
    Pos<double> planePosition;
    double magnitude;
    double colorIndexBV;
};

// Appends one apparent direction, in the field's axes, per record, in order.
using StarFieldCallback =
    std::function<void(JulianDay<double, TT>, const std::vector<StarPosData>&,
                       std::vector<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>>&)>;

class StarCatalog {
public:
    enum SearchOperation { SearchPosition = 0, SearchMagnitude = 1, SearchName = 2 };

    explicit StarCatalog(const std::vector<SearchOperation>& operations) : supportedOperations(operations) {}
    virtual ~StarCatalog() = default;

    virtual void loadConfig(ConfigReader& reader) = 0;
    virtual void saveConfig(ConfigWriter& writer) const = 0;

    virtual std::optional<StarPosData> getStarPosData(const StarId& star) const;
    // Appends the catalogue's stars of the field to out; the base appends nothing.
    virtual void getStarFieldPlane(JulianDay<double, TT> date, double limit, const FieldProjSphere<double>& field,
                                   const StarFieldCallback& callback, const MatrixMN<double, 3, 3>& rotation,
                                   std::vector<Star>& out) const;
    virtual std::optional<StarNameData> getStarNameData(const StarId& star) const;
    // Appends the named stars at most as faint as limit; the base appends nothing.
    virtual void getStarNameData(double limit, std::vector<StarNameData>& names) const;
    // The magnitude of getStarPosData's record, or nothing.
    virtual std::optional<StarMagnitudeData> getStarMagnitudeData(const StarId& star) const;

    bool support(SearchOperation operation) const;

    // text without its trailing blanks and tabs (leading ones stay).
    static std::string trim(std::string text);

    std::vector<SearchOperation> supportedOperations;
};

} // namespace ambrix
