// A gridded elevation record of a body's surface: a PDS3 product made of a
// detached label (".lbl", data/lblreader.h) and an image of 32-bit IEEE floats
// (".img", little-endian), in a simple cylindrical map.
//
// RasterMapData<T>: row-major values, row 0 the southernmost and column 0 the
// westernmost; rows of constant latitude, columns of constant longitude,
// square cells of pixelSize degrees. The grid is closed in longitude (the
// last column neighbours the first); within half a pixel of the southern or
// northern edge the missing neighbours are the mean of the edge row.
//
// PdsImageGdr: the grid with the label's scaling: a grid value v stands for
// offset + scalingFactor v kilometres from the body's centre.
//
// PDS3 images store their lines from north to south (in a 4 px/deg global map
// the first line is latitude 89.875 deg), so the grid's row 0 is filled from
// the image's last line. An image with fewer values than LINES x LINE_SAMPLES,
// or a count of zero or less, is refused when the raster is opened: a lookup
// never reads outside the loaded values. Extra values are ignored.
//
// Read-only after open: lookups may run on several threads at once.
#pragma once

#include "base/posforms.h"
#include "units/quantity.h"
#include "units/unittags.h"

#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace ambrix {

// Longitude in "Deg360", latitude in "Deg180".
using SurfaceDirectionDeg = PosDirLonLat<double, DegreeRaw<8>, DegreeRaw<9>, SpecializePosLonLat>;

namespace internal::raster {

// x brought into [low, low + 360) by whole turns (low 0 or -180); a non-finite
// x unchanged. The remainder is exact, so a huge value takes no loop.
inline double wrapDegrees(double x, double low)
{
    if (!std::isfinite(x))
        return x;
    x = std::fmod(x, 360.0);
    if (x < low)
        x += 360.0;
    if (x >= low + 360.0)
        x -= 360.0;
    return x;
}

// floor(x) as a cell number; beyond the 32-bit range (NaN included) a number
// that lies outside any grid.
inline std::int64_t cellIndex(double x)
{
    const double f = std::floor(x);
    if (!(f >= static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    if (f > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(f);
}

[[noreturn]] void throwOutsideGrid(std::int64_t i, std::int64_t j, std::int64_t i2, std::int64_t j2,
                                   std::int64_t columns, std::int64_t rows);

} // namespace internal::raster

template <class T>
struct RasterMapData {
    std::vector<T> values;
    std::int64_t rowCount = 0;
    std::int64_t columnCount = 0;
    std::int64_t rowStride = 0;
    double centerLongitude = 0; // degrees
    double centerLatitude = 0;  // degrees
    double pixelSize = std::numeric_limits<double>::quiet_NaN(); // degrees
    double originLongitude = 0; // westernmost longitude, degrees
    double originLatitude = 0;  // minimum latitude, degrees

    // interpolator(sw, se, nw, ne, k, d, lat, latc) of the four grid values
    // around the point (k pixels per degree, d the longitude offset from the
    // western cell centre in [0, 360), lat the point's latitude and latc the
    // southern cell centre's, in degrees). A point outside the grid throws
    // std::logic_error "computeBilinearInterpolation : trying to access at
    // i,j and i',j+1 in a CxRraster map".
    template <class R, class F>
    R computeBilinearInterpolation(const SurfaceDirectionDeg& position, F&& interpolator) const
    {
        const double k = 1.0 / pixelSize;
        const double lon = internal::raster::wrapDegrees(position.template cvalue<0>(), 0.0);
        const double lat = internal::raster::wrapDegrees(position.template cvalue<1>(), -180.0);
        double w = lon - originLongitude;
        if (lon < originLongitude)
            w += 360.0;
        std::int64_t i = internal::raster::cellIndex(w * k - 0.5);
        const std::int64_t j = internal::raster::cellIndex((lat - originLatitude) * k - 0.5);
        std::int64_t i2;
        if (i == -1) {
            i = columnCount - 1;
            i2 = 0;
        } else if (i == columnCount - 1) {
            i2 = 0;
        } else {
            i2 = i + 1;
        }
        if (!(i >= 0 && i < columnCount && i2 >= 0 && i2 < columnCount) || !(j < rowCount && j + 1 >= 0))
            internal::raster::throwOutsideGrid(i, j, i2, j + 1, columnCount, rowCount);

        const auto at = [this](std::int64_t row, std::int64_t column) {
            return static_cast<double>(values[static_cast<std::size_t>(row * rowStride + column)]);
        };
        const auto rowMean = [&](std::int64_t row) {
            double sum = 0;
            for (std::int64_t c = 0; c < columnCount; ++c)
                sum += at(row, c);
            return sum / static_cast<double>(columnCount);
        };
        double sw, se, nw, ne;
        if (j == -1) {
            sw = se = rowMean(0);
            nw = at(0, i);
            ne = at(0, i2);
        } else if (j == rowCount - 1) {
            sw = at(j, i);
            se = at(j, i2);
            nw = ne = rowMean(j);
        } else {
            sw = at(j, i);
            se = at(j, i2);
            nw = at(j + 1, i);
            ne = at(j + 1, i2);
        }
        const double lonc =
            centerLongitude + (static_cast<double>(i) + 0.5 - static_cast<double>(columnCount) / 2.0) * pixelSize;
        const double latc =
            centerLatitude + (static_cast<double>(j) + 0.5 - static_cast<double>(rowCount) / 2.0) * pixelSize;
        double d = lon - lonc;
        if (lon < lonc)
            d += 360.0;
        return static_cast<R>(interpolator(sw, se, nw, ne, k, d, lat, latc));
    }
};

// Fills values with the whole stream as T in the machine's byte order; the
// last size % sizeof(T) bytes are not read.
template <class T>
void readBinaryFile(std::istream& stream, std::vector<T>& values)
{
    stream.seekg(0, std::ios_base::end);
    const std::streamoff n = stream.tellg();
    stream.seekg(0, std::ios_base::beg);
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) / sizeof(T) : 0;
    values.resize(count);
    if (count > 0)
        stream.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(count * sizeof(T)));
}

extern template void readBinaryFile<float>(std::istream&, std::vector<float>&);

class PdsImageGdr {
public:
    PdsImageGdr() = default;

    // Loads prefix + ".lbl" and prefix + ".img". Failures, the first ending the
    // opening: the label reader's file error; the lookups of the label in this
    // order: "UNIT" = KILOMETER, "SAMPLE_BITS" = 32, "LINES", "LINE_SAMPLES",
    // "MAP_RESOLUTION" <pix/deg>, "SCALING_FACTOR", "OFFSET",
    // "CENTER_LONGITUDE", "CENTER_LATITUDE", "MINIMUM_LATITUDE",
    // "WESTERNMOST_LONGITUDE" (all four <deg>), "MAXIMUM", "MINIMUM",
    // "TARGET_NAME" (VENUS 299, MOON 301, MARS 499, else std::runtime_error
    // "TARGET_NAME = '<name>' is not supported by PdsImageGdr"); the image's
    // "Open data" file error; std::runtime_error "PdsImageGdr: the image
    // '<path>' cannot be read with LINES = <r> and LINE_SAMPLES = <c>: both
    // must be positive", or "PdsImageGdr: the image '<path>' holds <n> values,
    // LINES = <r> and LINE_SAMPLES = <c> need <r x c>".
    void open(const std::string& prefix);

    // offset + scalingFactor x the bilinear interpolation of the grid, km.
    ScalarQuantity<double, Km> computeDistanceToCenter(const SurfaceDirectionDeg& position) const;

    const RasterMapData<float>& getRaster() const noexcept { return raster_; }
    double getScalingFactor() const noexcept { return scalingFactor_; }
    double getOffset() const noexcept { return offset_; }
    double getMaximum() const noexcept { return maximum_; }
    double getMinimum() const noexcept { return minimum_; }
    double getPixelSize() const noexcept { return raster_.pixelSize; }
    std::int32_t getBody() const noexcept { return body_; }

private:
    RasterMapData<float> raster_;
    double scalingFactor_ = std::numeric_limits<double>::quiet_NaN();
    double offset_ = std::numeric_limits<double>::quiet_NaN();
    double maximum_ = std::numeric_limits<double>::quiet_NaN();
    double minimum_ = std::numeric_limits<double>::quiet_NaN();
    std::int32_t body_ = std::numeric_limits<std::int32_t>::min();
};

} // namespace ambrix
