// The sky-zone grid of the position catalogues: n columns of right ascension
// by m rows of declination (n = 2m), each zone c = 360 / n degrees square.
// Zone (i, j) covers right ascensions [i c, (i + 1) c) and declinations
// [j c - 90, (j + 1) c - 90) degrees; its records stay in insertion order.
//
// push_back files a record by its StarPosData (the record's first part): the
// right ascension brought into [0, 360) degrees, the declination into
// [-180, 180); column floor(ra / c) lowered to n - 1, row floor((dec + 90) / c)
// clamped to [0, m - 1]. A right ascension that is not finite is refused with
// std::out_of_range; a declination that is not finite goes to row 0.
//
// MemoryStarCatalogZone keeps the records in memory and filters a zone by
// magnitude: every record with magnitude <= limit (NaN never passes) is copied,
// as its StarPosData, to the work record.
#pragma once

#include "data/fieldprojsphere.h"
#include "data/starcatalog.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <stack>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace ambrix {

template <class Data, int n, int m>
class StarCatalogZone : public StarCatalog {
    static_assert(n == 2 * m && m > 0, "zones are square: n = 2 m");

public:
    // The work record of one star-field query, reused for every zone visited.
    struct StarFieldData {
        virtual ~StarFieldData() = default;
        std::vector<StarPosData> stars;
        std::vector<PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>> directions;
        std::vector<TupleAngleQuantity<double, Radian, Radian, SpecializePosPlaneCartesian<double, Radian>>>
            planePositions;
    };

    explicit StarCatalogZone(const std::vector<SearchOperation>& operations)
        : StarCatalog(operations), cells(static_cast<std::size_t>(n) * m)
    {
    }

    void push_back(Data record)
    {
        const StarPosData& position = static_cast<const StarPosData&>(record);
        const std::tuple<int, int> zone = zoneOf(position.rightAscension.data(), position.declination.data());
        cells.at(index(zone)).push_back(std::move(record));
    }

    // Visited flags [column][row] and pending zones (last in, first out) of one
    // star-field query (data/starcatalogzonefield.h).
    using VisitedFlags = std::array<std::array<bool, m>, n>;
    using PendingZones = std::stack<std::tuple<int, int>, std::vector<std::tuple<int, int>>>;

    void getStarFieldPlane(JulianDay<double, TT> date, double limit, const FieldProjSphere<double>& field,
                           const StarFieldCallback& callback, const MatrixMN<double, 3, 3>& rotation,
                           std::vector<Star>& out) const override;
    void getZoneStarField(std::tuple<int, int> zone, JulianDay<double, TT> date, double limit,
                          const FieldProjSphere<double>& field, const StarFieldCallback& callback,
                          StarFieldData& work, std::vector<Star>& out) const;
    void processPendingZoneStarField(VisitedFlags& visited, PendingZones& pending, JulianDay<double, TT> date,
                                     double limit, const FieldProjSphere<double>& field,
                                     const StarFieldCallback& callback, const MatrixMN<double, 3, 3>& rotation,
                                     StarFieldData& work, std::vector<Star>& out) const;
    bool detectIntersectionZoneWithView(std::tuple<int, int> zone, const FieldProjSphere<double>& field,
                                        const MatrixMN<double, 3, 3>& rotation) const;

    // Appends to work.stars the position records of the zone's stars with
    // magnitude at most limit.
    virtual void filterByMagnitude(std::tuple<int, int> zone, double limit, StarFieldData& work) const = 0;
    virtual std::shared_ptr<StarFieldData> createStarFieldData() const { return std::make_shared<StarFieldData>(); }

    // The zone of a direction in radians; std::out_of_range when the right
    // ascension is not finite.
    static std::tuple<int, int> zoneOf(double rightAscension, double declination)
    {
        constexpr double s = n / 360.0;
        double ra = rightAscension * 57.29577951308232;
        double dec = declination * 57.29577951308232;
        if (!std::isfinite(ra))
            throw std::out_of_range("StarCatalogZone: right ascension not finite, no zone");
        ra = std::fmod(ra, 360.0);
        if (ra < 0)
            ra += 360;
        if (ra >= 360) // -tiny + 360 rounds to 360
            ra -= 360;
        int row = 0;
        if (std::isfinite(dec)) {
            dec = std::fmod(dec + 180, 360.0);
            if (dec < 0)
                dec += 360;
            dec -= 180;
            const double r = std::floor((dec + 90) * s);
            row = r < 0 ? 0 : (r > m - 1 ? m - 1 : static_cast<int>(r));
        }
        const double c = std::floor(ra * s);
        const int column = c > n - 1 ? n - 1 : static_cast<int>(c);
        return {column, row};
    }

    // The records of zone (column, row); std::out_of_range outside the grid.
    const std::vector<Data>& cell(std::tuple<int, int> zone) const { return cells.at(index(zone)); }

    std::vector<std::vector<Data>> cells; // column-major: zone (i, j) at i m + j

private:
    static std::size_t index(std::tuple<int, int> zone)
    {
        const auto [i, j] = zone;
        if (i < 0 || i >= n || j < 0 || j >= m)
            throw std::out_of_range("StarCatalogZone: zone outside the grid");
        return static_cast<std::size_t>(i) * m + static_cast<std::size_t>(j);
    }
};

template <class Data, int n, int m>
class MemoryStarCatalogZone : public StarCatalogZone<Data, n, m> {
public:
    using Base = StarCatalogZone<Data, n, m>;
    using typename Base::StarFieldData;
    using Base::Base;

    void filterByMagnitude(std::tuple<int, int> zone, double limit, StarFieldData& work) const override
    {
        for (const Data& record : this->cell(zone)) {
            const StarPosData& position = static_cast<const StarPosData&>(record);
            if (position.magnitude <= limit)
                work.stars.push_back(position);
        }
    }
};

} // namespace ambrix

#include "data/starcatalogzonefield.h"
