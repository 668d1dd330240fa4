#!/usr/bin/python3
"""Reads a PDS3 elevation record with GDAL (Debian's python3-gdal) for the
elevation raster tests.

Usage: gdal_read_raster.py <label.lbl> <out.bin>

Writes the band's values as little-endian float32 in GDAL's line order (line 0
first) to out.bin and prints on stdout, one per line:
  size <samples> <lines>
  scaling <scale> <offset>
  lon <sample> <longitude of the sample's centre, degrees>   (every sample, line 0)
  lat <line> <latitude of the line's centre, degrees>        (every line, sample 0)
The coordinates come from GDAL's geotransform and its own projected-to-
geographic transformation of the product's map projection.
"""
import sys

import numpy
from osgeo import gdal, osr

gdal.UseExceptions()
label, out = sys.argv[1], sys.argv[2]
ds = gdal.Open(label)
band = ds.GetRasterBand(1)
values = band.ReadAsArray().astype("<f4")
values.tofile(out)

srs = osr.SpatialReference()
srs.ImportFromWkt(ds.GetProjection())
srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
geo = srs.CloneGeogCS()
geo.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
toGeo = osr.CoordinateTransformation(srs, geo)
x0, dx, _, y0, _, dy = ds.GetGeoTransform()

print("size", ds.RasterXSize, ds.RasterYSize)
print("scaling %.17g %.17g" % (band.GetScale(), band.GetOffset()))
for s in range(ds.RasterXSize):
    lon, _, _ = toGeo.TransformPoint(x0 + (s + 0.5) * dx, y0 + 0.5 * dy)
    print("lon %d %.17g" % (s, lon))
for l in range(ds.RasterYSize):
    _, lat, _ = toGeo.TransformPoint(x0 + 0.5 * dx, y0 + (l + 0.5) * dy)
    print("lat %d %.17g" % (l, lat))
