// The ground-line results the engine's eclipse and occultation entries hand
// out: the shadows, the kinds of ground line, the lines and shadow paths of
// one event, and the central-limit quantities at one date. Ground points are
// geodetic (longitude, latitude in radians, height in km) on the ellipsoid
// the lines were computed on.
#pragma once

#include "base/posforms.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace ambrix {

using GroundPoint = PosCelestiodetic<double, Radian, Radian, Km>;

// The cone of a shadow.
enum class EclipseShadow : std::int32_t {
    Umbra = 0,
    Penumbra = 1,
};

// The kind of a solar-eclipse ground line.
enum class EclipseLineType : std::int32_t {
    Central = 0,         // "central": the path of the shadow axis
    BeginSunRise = 1,    // "beginSunRise"
    BeginSunSet = 2,     // "beginSunSet"
    EndSunRise = 3,      // "endSunRise"
    EndSunSet = 4,       // "endSunSet"
    BeginSunRiseSet = 5, // kinds 1 and 2 as one curve (a working line)
    EndSunRiseSet = 6,   // kinds 3 and 4 as one curve (a working line)
    MaximumSunRise = 7,  // "maximumSunRise"
    MaximumSunSet = 8,   // "maximumSunSet"
    LimitNorth = 9,      // "limitNorth"
    LimitSouth = 10,     // "limitSouth"
};

// The same kinds for occultations, rise and set referring to the occulted body.
enum class OccultationLineType : std::int32_t {
    Central = 0,              // "central"
    BeginOccultedRise = 1,    // "beginOccultedRise"
    BeginOccultedSet = 2,     // "beginOccultedSet"
    EndOccultedRise = 3,      // "endOccultedRise"
    EndOccultedSet = 4,       // "endOccultedSet"
    BeginOccultedRiseSet = 5, // kinds 1 and 2 as one curve
    EndOccultedRiseSet = 6,   // kinds 3 and 4 as one curve
    MaximumOccultedRise = 7,  // "maximumOccultedRise"
    MaximumOccultedSet = 8,   // "maximumOccultedSet"
    LimitNorth = 9,           // "limitNorth"
    LimitSouth = 10,          // "limitSouth"
};

using EclipseLineKey = std::pair<EclipseShadow, EclipseLineType>;

// The ground lines and paths of one eclipse or occultation: every line found
// under (shadow, kind), each sequence of its list one continuous piece; the
// outline of each shadow's path as one ring (counter-clockwise when its
// winding can be decided). Keys: umbra before penumbra, then by kind.
struct EclipseLines {
    std::map<EclipseLineKey, std::list<std::vector<GroundPoint>>> lines;
    std::map<EclipseShadow, std::vector<GroundPoint>> areas;
};

// The central-limit quantities of an umbral path at one date.
struct EclipseCentralLimit {
    // The northern and the southern limit point at the date; empty when there is none.
    std::optional<GroundPoint> northPosition;
    std::optional<GroundPoint> southPosition;
    // The ground point of the shadow axis at the date.
    GroundPoint centralPosition;
    // The width of the umbral path at the central point (km).
    ScalarQuantity<double, Km> width{std::numeric_limits<double>::quiet_NaN(), Km()};
    // The great-arc distance (km) the central point covers in one second, its speed in km/s.
    double speed = std::numeric_limits<double>::quiet_NaN();
};

// The sky brightness at a point of an occultation's ground line, from the
// Sun's airless elevation e there (degrees): night e <= -18, twilight
// -18 < e <= 0, daylight e > 0 or e not a number.
enum class OccultationLineLight : std::int32_t {
    Night = 0,
    Twilight = 1,
    Daylight = 2,
};

// The ground lines of one occultation: every line under (shadow, kind); the
// lines that are cut by sky brightness (the umbra's central line, the
// penumbra's other kinds) as pieces under (shadow, kind, light), consecutive
// pieces of a line sharing their boundary point; the path of each shadow.
struct OccultationLines {
    std::map<std::pair<EclipseShadow, OccultationLineType>, std::list<std::vector<GroundPoint>>> lines;
    std::map<std::tuple<EclipseShadow, OccultationLineType, OccultationLineLight>, std::list<std::vector<GroundPoint>>>
        lightLines;
    std::map<EclipseShadow, std::vector<GroundPoint>> areas;
};

} // namespace ambrix
