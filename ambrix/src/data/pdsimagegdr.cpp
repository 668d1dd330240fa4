/*
 * Opens an elevation raster from a label and an image, and interpolates in it to give the distance
 * of the surface from the body's centre. open reads the label first, because its line and sample
 * counts decide whether the image is large enough and how it is cut into rows. It then turns the
 * rows over and fills the raster that computeDistanceToCenter reads, so open must have succeeded
 * before a lookup. Grid values stay unscaled in memory; the label's offset and factor are applied
 * to each interpolated result.
 */
#include "data/pdsimagegdr.h"

#include "base/fileutils.h"
#include "data/lblreader.h"

#include <algorithm>
#include <ios>
#include <optional>

namespace ambrix {

namespace internal::raster {

// Positions are printed column first, then row, and the size as columns by rows. The row can be
// negative, since the caller passes the cell number it computed.
void throwOutsideGrid(std::int64_t i, std::int64_t j, std::int64_t i2, std::int64_t j2, std::int64_t columns,
                      std::int64_t rows)
{
    throw std::logic_error("computeBilinearInterpolation : trying to access at " + std::to_string(i) + "," +
                           std::to_string(j) + " and " + std::to_string(i2) + "," + std::to_string(j2) + " in a " +
                           std::to_string(columns) + "x" + std::to_string(rows) + "raster map");
}

} // namespace internal::raster

template void readBinaryFile<float>(std::istream&, std::vector<float>&);

namespace {

// The comparison is exact, so a name in lower case or with extra characters is refused.
std::int32_t bodyOfTarget(const std::string& name)
{
    if (name == "VENUS")
        return 299;
    if (name == "MOON")
        return 301;
    if (name == "MARS")
        return 499;
    throw std::runtime_error("TARGET_NAME = '" + name + "' is not supported by PdsImageGdr");
}

} // namespace

void PdsImageGdr::open(const std::string& prefix)
{
    const LblReader label(prefix + ".lbl");
    const std::optional<std::string> deg("deg");

    std::string unit;
    // Unit and sample size are compared with fixed values because the code depends on them:
    // lookups return Km without conversion, and the image is read as 4-byte floats.
    label.getAndCheck<std::string>("UNIT", unit, std::nullopt, std::string("KILOMETER"));
    int sampleBits = 0;
    label.getAndCheck<int>("SAMPLE_BITS", sampleBits, std::nullopt, 32);
    int lines = 0;
    label.getAndCheck<int>("LINES", lines);
    int samples = 0;
    label.getAndCheck<int>("LINE_SAMPLES", samples);
    double resolution = 0;
    label.getAndCheck<double>("MAP_RESOLUTION", resolution, std::string("pix/deg"));
    label.getAndCheck<double>("SCALING_FACTOR", scalingFactor_);
    label.getAndCheck<double>("OFFSET", offset_);
    double centerLongitude = 0, centerLatitude = 0, minimumLatitude = 0, westernmostLongitude = 0;
    label.getAndCheck<double>("CENTER_LONGITUDE", centerLongitude, deg);
    label.getAndCheck<double>("CENTER_LATITUDE", centerLatitude, deg);
    label.getAndCheck<double>("MINIMUM_LATITUDE", minimumLatitude, deg);
    label.getAndCheck<double>("WESTERNMOST_LONGITUDE", westernmostLongitude, deg);
    label.getAndCheck<double>("MAXIMUM", maximum_);
    label.getAndCheck<double>("MINIMUM", minimum_);
    std::string target;
    label.getAndCheck<std::string>("TARGET_NAME", target);
    body_ = bodyOfTarget(target);

    const std::string imagePath = prefix + ".img";
    std::vector<float> image;
    // Binary mode keeps the stream from translating line-end bytes, which would corrupt the floats
    // and shift their count.
    openAndRead<std::vector<float>>(imagePath, readBinaryFile<float>, image, std::ios_base::binary);

    const std::string counts = "LINES = " + std::to_string(lines) + " and LINE_SAMPLES = " + std::to_string(samples);
    // The sign test must precede the product: two negative counts would multiply to a positive
    // number and pass the size test.
    if (lines <= 0 || samples <= 0)
        throw std::runtime_error("PdsImageGdr: the image '" + imagePath + "' cannot be read with " + counts +
                                 ": both must be positive");
    // Widened before multiplying, as a large map overflows a 32-bit int: 46080 lines of 92160
    // samples are 4246732800 values.
    const std::int64_t rows = lines;
    const std::int64_t columns = samples;
    if (static_cast<std::uint64_t>(image.size()) < static_cast<std::uint64_t>(rows * columns))
        throw std::runtime_error("PdsImageGdr: the image '" + imagePath + "' holds " + std::to_string(image.size()) +
                                 " values, " + counts + " need " + std::to_string(rows * columns));

    // The image runs from north to south; the grid from south to north.
    std::vector<float> grid(static_cast<std::size_t>(rows * columns));
    for (std::int64_t r = 0; r < rows; ++r) {
        const auto line = image.begin() + static_cast<std::ptrdiff_t>((rows - 1 - r) * columns);
        std::copy(line, line + static_cast<std::ptrdiff_t>(columns),
                  grid.begin() + static_cast<std::ptrdiff_t>(r * columns));
    }

    raster_.values = std::move(grid);
    raster_.rowCount = rows;
    raster_.columnCount = columns;
    // The rows are stored without padding, so the stride equals the column count.
    raster_.rowStride = columns;
    raster_.centerLongitude = centerLongitude;
    raster_.centerLatitude = centerLatitude;
    // The label gives pixels per degree and the raster wants degrees per pixel: 4 pix/deg becomes
    // 0.25.
    raster_.pixelSize = 1.0 / resolution;
    // Lookups find the cell from this origin but measure the offset inside it from the map centre,
    // so both pairs of label values have to describe the same grid.
    raster_.originLongitude = westernmostLongitude;
    raster_.originLatitude = minimumLatitude;
}

ScalarQuantity<double, Km> PdsImageGdr::computeDistanceToCenter(const SurfaceDirectionDeg& position) const
{
    const double value = raster_.computeBilinearInterpolation<double>(
        position, [](double sw, double se, double nw, double ne, double k, double d, double lat, double latc) {
            // k turns degrees into cell fractions. With k = 4, d = 0.125 and lat - latc = 0.0625,
            // tx is 0.5 and ty 0.25; corners sw 10, se 20, nw 30, ne 40 give a = 15, b = 35 and
            // the result 20.
            const double tx = k * d;
            const double ty = k * (lat - latc);
            const double a = sw + (se - sw) * tx;
            const double b = nw + (ne - nw) * tx;
            return a + (b - a) * ty;
        });
    // Scaling once after the interpolation is equivalent to scaling the four corners, because the
    // weights add up to 1.
    return ScalarQuantity<double, Km>(offset_ + scalingFactor_ * value, Km());
}

} // namespace ambrix
