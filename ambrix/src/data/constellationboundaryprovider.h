// The constellation boundaries ("constellationboundaryprovider"): a text file
// of boundary points in the column layout of the VI/49 "bound_20.dat" file,
// kept per constellation and turned into plane polygons in (right ascension,
// declination) that are tested without special cases at 0 h or at the poles.
//
// File: lines of at most 500 characters; a data line holds at least 29
// characters and has "I" or "O" in column 29. A shorter line whose first
// non-blank character may begin a number is a record cut short and is refused
// ("Malformed constellation boundary line <n> : '<line>' (a record holds at
// least 29 characters, its type in column 29) in the file '<path>'"); every
// other line (comments, headers, blank lines, records of another type) is
// ignored. A line over 500 characters fails with the file error
// "Open data, of the file: '<path>', fails : line <n> is longer than 500
// characters". Every boundary is listed without its closing point; the edge
// from its last point back to its first must be no longer than its longest
// edge (1 % allowed for rounding), else points are missing and the load fails
// with "The boundary of the constellation '<name>' does not close in the file
// '<path>': ..." giving both lengths.
// A data line gives the right ascension (hours) and the declination (degrees)
// as the first two blank-separated numbers, and the constellation's
// abbreviation in the fixed columns 24 to 27, trailing blanks dropped ("AND",
// "SER1"). Lines of one name are consecutive points of its boundary (later
// lines of a name already seen are appended). A data line whose numbers
// cannot be read, or whose abbreviation columns are blank, is refused:
// "Malformed constellation boundary line <n> : '<line>' in the file '<path>'".
//
// The points are taken as BCRF directions (the frame is BCRF once loaded);
// no precession is applied anywhere.
//
// Polygons (transformBoundariesToPolygons): per name in byte order, the points
// closed by a copy of the first. A boundary without a jump of more than pi in
// right ascension between consecutive points is used as it is; with one jump
// (it runs once around a pole) four points are inserted at the jump that go
// beyond one end of the range, beyond the pole (latitude +-3 pi/4) and back
// from beyond the other end, so that the polar cap is enclosed; with two or
// more jumps (it crosses 0 h) it becomes two polygons, longitudes below pi
// raised by 2 pi in the first and longitudes above pi lowered by 2 pi in the
// copy that follows it.
//
// getShortNameFromPosition: the latitude must lie in [-pi/2, pi/2] ("Position
// latitude must be normalized in the [-pi/2, pi/2] interval"; NaN passes); a
// finite longitude is brought into [0, 2 pi); the first polygon holding the
// direction by the even-odd crossing rule gives the name; none: "No
// constellation contains the location (<lon> rad ,<lat> rad)" with the
// direction as passed, 8 decimals. Read-only after loadConfig: queries may run
// on several threads at once; a query allocates nothing unless it fails.
#pragma once

#include "base/frame.h"
#include "base/posforms.h"
#include "config/configreader.h"
#include "config/configwriter.h"
#include "data/dataprovider.h"

#include <istream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ambrix {

struct ConstellationBoundaryConfigData {
    std::string file;
};

ConfigReader& operator>>(ConfigReader& reader, ConstellationBoundaryConfigData& data);
ConfigWriter& operator<<(ConfigWriter& writer, const ConstellationBoundaryConfigData& data);

class ConstellationBoundaryProvider : public DataProvider {
public:
    using Direction = PosDirLonLat<double, Radian, Radian, SpecializePosLonLat>;
    using BoundaryMap = std::map<std::string, std::vector<Direction>>;
    using Polygon = std::pair<std::string, std::vector<Direction>>;

    ConstellationBoundaryProvider() = default;
    ~ConstellationBoundaryProvider() override = default;

    // Reads "file" (required), sets the frame to BCRF, reads the file (its
    // failures: "Open data" file errors, the malformed-line error), builds the
    // polygons ("Malformed constellation with less than 3 points").
    void loadConfig(ConfigReader& reader) override;
    void saveConfig(ConfigWriter& writer) const override;

    // The points of name as read (not closed); an unknown name: "Unknown
    // constellation name : '<name>'. Possible values : [ 'AND', ... ]".
    const std::vector<Direction>& getBoundary(const std::string& name) const;
    std::string getShortNameFromPosition(Direction direction) const;

    // Builds the polygons from the boundaries (replacing any built before).
    void transformBoundariesToPolygons();

    const BoundaryMap& getBoundaries() const noexcept { return boundaries_; }
    const Frame& getFrame() const noexcept { return frame_; }
    const std::vector<Polygon>& getPolygons() const noexcept { return polygons_; }
    const ConstellationBoundaryConfigData& getConfig() const noexcept { return config_; }

    // Whether the closed polygon holds the direction by the even-odd rule
    // (longitude already in the polygon's range).
    static bool contains(const std::vector<Direction>& polygon, double longitude, double latitude);

private:
    BoundaryMap boundaries_;
    Frame frame_;
    ConstellationBoundaryConfigData config_;
    std::vector<Polygon> polygons_;
};

// The reader of the boundary file into a map of points per name. It ends at
// the end of the stream (leaving only its end-of-file flag, the stream's
// exception mask as it was); a line over 500 characters throws
// internal::IORecusiveError naming path, or std::ios_base::failure without a
// path. Messages name path when it is not empty.
void readConstellationBoundaryList(std::istream& stream, ConstellationBoundaryProvider::BoundaryMap& boundaries,
                                   const std::string& path);
void readConstellationBoundaryList(std::istream& stream, ConstellationBoundaryProvider::BoundaryMap& boundaries);

} // namespace ambrix
