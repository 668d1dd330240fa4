// A test-only writer of PDS3 gridded elevation records in the layout of the
// LOLA float products: a detached label (".lbl") with the IMAGE and
// IMAGE_MAP_PROJECTION objects and an image of little-endian 32-bit floats
// (".img") whose first line is the northernmost, as PDS3 simple-cylindrical
// products store them.
#pragma once

#include "tempdir.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ambrix::test {

// Builds a synthetic elevation product in memory and stores it as a pair of files. A test sets the
// public fields, then calls write(), which gets the text from label() and the samples from
// image(). Both read lines and samples, but nothing cross-checks the other fields, so the label
// can state a range, scale or resolution that the samples don't follow.
struct GdrFixture {
    int lines = 720;
    // The default value function multiplies the row by a literal 1440, so with more samples than
    // that, cells of neighbouring rows share values.
    int samples = 1440;
    double resolution = 4;   // pix/deg
    double offset = 1737.4;  // km
    // Scaling and offset reach only the label; image() stores what value returns, unscaled.
    double scaling = 1;
    double maximum = 10;
    double minimum = -9;
    std::string target = "MOON";
    // The grid value of row r (0 southernmost) and column c (0 westernmost).
    std::function<float(int r, int c)> value = [](int r, int c) { return static_cast<float>(r * 1440 + c); };
    // Label statements replaced by a raw value (or removed when nullopt).
    std::map<std::string, std::optional<std::string>> overrides;
    // Bytes appended to the image, or values dropped from its end.
    std::string extraBytes;
    // Counted in 4-byte floats, not bytes.
    std::size_t droppedValues = 0;
    // Affects the label's line ends only.
    bool crlf = false;

    std::string label(const std::string& imageName) const
    {
        const double radius = 1737.4;
        // Kilometres per pixel along the equator: 2 pi * 1737.4 / 360 is about 30.323 km per
        // degree, so 7.581 at 4 pix/deg.
        const double mapScale = 2 * std::numbers::pi * radius / 360.0 / resolution;
        std::ostringstream s;
        s.precision(12);
        // Overrides are looked up by keyword without indent or enclosing object, so one entry for
        // OBJECT, NAME or DESCRIPTION changes each statement with that keyword.
        const auto line = [&](const std::string& indent, const std::string& key, const std::string& raw) {
            const auto found = overrides.find(key);
            if (found != overrides.end() && !found->second)
                return;
            std::string text = indent + key;
            // Pads to column 28 but keeps at least one blank: POSITIVE_LONGITUDE_DIRECTION with
            // its indent has 29 characters, so its equals sign moves right.
            text.resize(std::max<std::size_t>(text.size() + 1, 28), ' ');
            s << text << "= " << (found != overrides.end() ? *found->second : raw) << (crlf ? "\r\n" : "\n");
        };
        // Prints up to 12 significant digits without trailing zeros: 1737.4 stays 1737.4 and 10.0
        // becomes 10.
        const auto num = [](double x) {
            std::ostringstream o;
            o.precision(12);
            o << x;
            return o.str();
        };
        const auto eol = crlf ? "\r\n" : "\n";
        line("", "PDS_VERSION_ID", "\"PDS3\"");
        s << eol << "/*** FILE FORMAT ***/" << eol;
        line("", "RECORD_TYPE", "FIXED_LENGTH");
        line("", "FILE_RECORDS", std::to_string(lines));
        // One record is one image line: 1440 samples give 5760 bytes, which is why FILE_RECORDS
        // equals lines.
        line("", "RECORD_BYTES", std::to_string(samples * 4));
        s << eol << "/*** GENERAL DATA DESCRIPTION PARAMETERS ***/" << eol;
        line("", "DATA_SET_ID", "\"LRO-L-LOLA-4-GDR-V1.0\"");
        line("", "PRODUCT_ID", "\"LDEM_TEST_FLOAT\"");
        line("", "INSTRUMENT_ID", "\"LOLA\"");
        line("", "MISSION_PHASE_NAME", "{\"COMMISSIONING\",\"NOMINAL MISSION\",\"SCIENCE MISSION\"}");
        line("", "TARGET_NAME", target);
        line("", "START_TIME", "2009-07-13T17:33:17");
        // The quote opened here closes two lines below, in text that bypasses the overrides;
        // replacing or removing DESCRIPTION leaves those lines in place.
        line("", "DESCRIPTION", "\"This data product is a shape map (radius)");
        s << "   of the Moon made for the tests, written in the layout" << eol;
        s << "   of the LOLA gridded data records.\"" << eol << eol;
        line("", "^IMAGE", "\"" + imageName + "\"");
        s << eol;
        line("", "OBJECT", "IMAGE");
        line("  ", "NAME", "HEIGHT");
        line("  ", "LINES", std::to_string(lines));
        line("  ", "LINE_SAMPLES", std::to_string(samples));
        line("  ", "MAXIMUM", num(maximum));
        line("  ", "MINIMUM", num(minimum));
        line("  ", "SAMPLE_TYPE", "PC_REAL");
        line("  ", "SAMPLE_BITS", "32");
        line("  ", "UNIT", "KILOMETER");
        line("  ", "SCALING_FACTOR", num(scaling));
        line("  ", "OFFSET", num(offset));
        line("  ", "DESCRIPTION", "\"Floating-point Topography, relative to 1737.4 km\"");
        line("", "END_OBJECT", "IMAGE");
        s << eol;
        line("", "OBJECT", "IMAGE_MAP_PROJECTION");
        line(" ", "^DATA_SET_MAP_PROJECTION", "\"DSMAP.CAT\"");
        line(" ", "MAP_PROJECTION_TYPE", "\"SIMPLE CYLINDRICAL\"");
        // The radius is fixed and doesn't follow the offset field.
        line(" ", "A_AXIS_RADIUS", num(radius) + " <km>");
        line(" ", "B_AXIS_RADIUS", num(radius) + " <km>");
        line(" ", "C_AXIS_RADIUS", num(radius) + " <km>");
        line(" ", "FIRST_STANDARD_PARALLEL", "'N/A'");
        line(" ", "POSITIVE_LONGITUDE_DIRECTION", "\"EAST\"");
        line(" ", "CENTER_LATITUDE", "0. <deg>");
        line(" ", "CENTER_LONGITUDE", "180. <deg>");
        line(" ", "LINE_FIRST_PIXEL", "1");
        line(" ", "LINE_LAST_PIXEL", std::to_string(lines));
        line(" ", "SAMPLE_FIRST_PIXEL", "1");
        line(" ", "SAMPLE_LAST_PIXEL", std::to_string(samples));
        line(" ", "MAP_PROJECTION_ROTATION", "0.0");
        line(" ", "MAP_RESOLUTION", num(resolution) + " <pix/deg>");
        line(" ", "MAP_SCALE", num(mapScale) + " <km/pix>");
        // The map limits are constants too; a partial map needs overrides for them.
        line(" ", "MAXIMUM_LATITUDE", "90 <deg>");
        line(" ", "MINIMUM_LATITUDE", "-90 <deg>");
        line(" ", "WESTERNMOST_LONGITUDE", "0 <deg>");
        line(" ", "EASTERNMOST_LONGITUDE", "360 <deg>");
        line(" ", "LINE_PROJECTION_OFFSET", num(lines / 2.0 - 0.5) + " <pix>");
        line(" ", "SAMPLE_PROJECTION_OFFSET", num(samples / 2.0 - 0.5) + " <pix>");
        line(" ", "COORDINATE_SYSTEM_TYPE", "\"BODY-FIXED ROTATING\"");
        line(" ", "COORDINATE_SYSTEM_NAME", "\"MEAN EARTH/POLAR AXIS\"");
        line("", "END_OBJECT", "IMAGE_MAP_PROJECTION");
        s << eol << "END" << eol;
        return s.str();
    }

    // The image bytes: lines from north (grid row lines - 1) to south (row 0).
    std::string image() const
    {
        std::string bytes;
        // Widening before multiplying keeps the product out of int range limits.
        bytes.reserve(static_cast<std::size_t>(lines) * static_cast<std::size_t>(samples) * 4 + extraBytes.size());
        for (int line = 0; line < lines; ++line)
            for (int c = 0; c < samples; ++c) {
                const float v = value(lines - 1 - line, c);
                char b[4];
                std::memcpy(b, &v, 4); // little-endian machine
                bytes.append(b, 4);
            }
        // The clamp stops the unsigned subtraction from wrapping, so dropping more values than
        // exist leaves no samples. The cut precedes extraBytes, which therefore survive it whole.
        bytes.resize(bytes.size() - std::min(bytes.size(), droppedValues * 4));
        return bytes + extraBytes;
    }

    // Writes <name>.lbl and <name>.img into dir; returns the prefix.
    std::string write(const TempDir& dir, const std::string& name = "ldem") const
    {
        // The label names the image without a directory, so both files must stay side by side
        // under the same prefix.
        dir.write(name + ".lbl", label(name + ".img"));
        dir.write(name + ".img", image());
        return dir.file(name);
    }
};

} // namespace ambrix::test
