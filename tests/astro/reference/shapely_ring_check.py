"""Shapely's view of ground rings, for the ground-line tests (run by them at test time).

Input file: "R n" followed by n lines "longitude latitude" (degrees) starts a ring; "P longitude latitude" asks
whether a point lies inside the last ring. Output, one line per ring: "R valid ccw" (1 or 0: the polygon of the
ring is valid, its exterior turns counter-clockwise in the longitude-latitude plane); one line per point: "P inside".
Run: /usr/bin/python3 shapely_ring_check.py rings.txt
(Debian python3-shapely)
"""
import sys

from shapely.geometry import LinearRing, Point, Polygon

ring = None
lines = open(sys.argv[1]).read().split('\n')
i = 0
while i < len(lines):
    fields = lines[i].split()
    i += 1
    if not fields:
        continue
    if fields[0] == 'R':
        n = int(fields[1])
        points = [tuple(float(v) for v in lines[i + k].split()) for k in range(n)]
        i += n
        ring = LinearRing(points)
        print('R %d %d' % (Polygon(ring).is_valid, ring.is_ccw))
    elif fields[0] == 'P':
        print('P %d' % Polygon(ring).contains(Point(float(fields[1]), float(fields[2]))))
