"""GeographicLib references of geodesic distances on WGS84 (a = 6378.137 km, f = 1/298.257223563):
20,000 pairs of points from a fixed seed, the first uniform over the ellipsoid's sphere of directions, the second
along a random azimuth at a distance drawn from three bands: 5,000 log-uniform from 10 m to 100 km, 5,000 uniform
from 100 to 2,000 km and 10,000 uniform from 2,000 to 19,000 km. The positions are printed in degrees with ten
decimals and the distance (km) is GeographicLib's inverse solution between the printed positions.
Run: /usr/bin/python3 make_geographiclib_distances.py > geographiclibdistances.inc
(Debian python3-geographiclib)
"""
import math
import random

from geographiclib.geodesic import Geodesic

g = Geodesic.WGS84
rng = random.Random(20240408)
bands = [(5000, lambda: 10 ** rng.uniform(-2, 2)), (5000, lambda: rng.uniform(100, 2000)),
         (10000, lambda: rng.uniform(2000, 19000))]
print('// /usr/bin/python3 make_geographiclib_distances.py > geographiclibdistances.inc '
      '(Debian python3-geographiclib)')
print('// lat1, lon1, lat2, lon2 (degrees), geodesic distance (km)')
for count, draw in bands:
    for _ in range(count):
        lat1 = math.degrees(math.asin(rng.uniform(-1, 1)))
        lon1 = rng.uniform(-180, 180)
        d = g.Direct(lat1, lon1, rng.uniform(-180, 180), draw() * 1000)
        p = [float('%.10f' % v) for v in (lat1, lon1, d['lat2'], d['lon2'])]
        s12 = g.Inverse(*p)['s12'] / 1000
        print('{%.10f, %.10f, %.10f, %.10f, %.9f},' % (*p, s12))
