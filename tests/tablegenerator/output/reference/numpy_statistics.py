#!/usr/bin/python3
# Population statistics of residual pairs with numpy (python3-numpy under
# Debian's python3), run by the residual statistics tests at test time:
#   /usr/bin/python3 numpy_statistics.py < pairs
# Reads one pair "a b" per line and prints, with 17 significant digits, one
# line each: min a b, max a b, mean a b, meanabs a b, rms a b, std a b,
# var a b, cov (np.cov bias=True), corr (np.corrcoef).
import sys

import numpy as np

pairs = np.loadtxt(sys.stdin, ndmin=2)
a, b = pairs[:, 0], pairs[:, 1]
rows = [
    ('min', a.min(), b.min()),
    ('max', a.max(), b.max()),
    ('mean', a.mean(), b.mean()),
    ('meanabs', np.abs(a).mean(), np.abs(b).mean()),
    ('rms', np.sqrt(np.mean(a * a)), np.sqrt(np.mean(b * b))),
    ('std', a.std(), b.std()),
    ('var', np.var(a), np.var(b)),
]
for name, x, y in rows:
    print('%s %.17g %.17g' % (name, x, y))
print('cov %.17g' % np.cov(a, b, bias=True)[0, 1])
print('corr %.17g' % np.corrcoef(a, b)[0, 1])
