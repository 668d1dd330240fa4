"""Eclipses, occultations, transits and shadow transits of the Galilean
satellites seen from the Earth's centre, 2020-2024, by ray geometry on the
SPKs with jplephem: DE405 (Sun, Earth, Jupiter barycentre) and the Galilean
file (Jupiter about its barycentre, Io..Callisto about Jupiter); Jupiter's
ellipsoid (71492, 71492, 66854 km) and pole (RA, Dec linear in time, the
small periodic terms left out) from pck00010.tpc; light time per body
(Newtonian, three iterations).

  eclipsed:  the segment Sun(t - tau) -> satellite(t) enters the ellipsoid
             (Jupiter at t - tau from the satellite); seen at t + tau(sat->Earth)
  occulted:  the segment Earth(t) -> satellite(t - tau) enters it
  transit:   the ray Earth -> satellite meets it beyond the satellite at a
             sunlit point (U . M X > a^2 in the scaled frame)
  shadow:    the ray Sun -> satellite (Jupiter's instant t, satellite and Sun
             one light time earlier) meets it beyond the satellite at a point
             seen from the Earth (O . M X > a^2); seen at t + tau(Jupiter->Earth)

An eclipse event seen while the satellite is occulted, and an occultation
event seen while it is eclipsed (the satellite taken one light time before
the observed instant), cannot be seen and are left out.

Each state is sampled every 10 minutes and every change bisected to 1e-6 s
(TDB); the observed TDB dates are written as TT through Skyfield's
timescale. Output: one line per event, "code satellite jd_whole jd_fraction"
(TT), sorted by date. With a third argument "--time-2021" it only searches
2021 and prints "<count> <seconds>" (the benchmark's speed peer).
"""
import sys
import numpy as np
from jplephem.spk import SPK
from skyfield.api import load

C = 299792.458 / 1.0  # km/s
DAY = 86400.0
A, CPOLAR = 71492.0, 66854.0
K = A / CPOLAR

de = SPK.open(sys.argv[1])
gal = SPK.open(sys.argv[2])


def bary(body, t):
    t = np.asarray(t, dtype=float)
    if body == 10:
        return de[0, 10].compute(t)
    if body == 399:
        return de[0, 3].compute(t) + de[3, 399].compute(t)
    jup = de[0, 5].compute(t) + gal[5, 599].compute(t)
    if body == 599:
        return jup
    return jup + gal[599, body].compute(t)


def light_back(target, fixed_pos, t):
    """Light time (days) from target (moving, earlier) to a point fixed at t."""
    tau = np.zeros_like(np.asarray(t, dtype=float))
    for _ in range(3):
        p = bary(target, t - tau)
        tau = np.linalg.norm(p - fixed_pos, axis=0) / C / DAY
    return tau


def pole(t):
    T = (t - 2451545.0) / 36525.0
    ra = np.radians(268.056595 - 0.006499 * T)
    dec = np.radians(64.495303 + 0.002413 * T)
    return np.array([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)])


def scale(v, p):
    return v + (K - 1.0) * np.sum(v * p, axis=0) * p


def entry(p0, q, a):
    """First k > 0 where p0 + k (q - p0) enters the sphere of radius a (NaN if none)."""
    d = q - p0
    aa = np.sum(d * d, axis=0)
    bb = 2 * np.sum(p0 * d, axis=0)
    cc = np.sum(p0 * p0, axis=0) - a * a
    disc = bb * bb - 4 * aa * cc
    with np.errstate(invalid="ignore"):
        k = (-bb - np.sqrt(disc)) / (2 * aa)
    return np.where((disc >= 0) & (k > 0), k, np.nan)


def states(sat, t):
    """The four states at the dates t (TDB) and their observed TDB dates."""
    out = {}
    earth = bary(399, t)
    # Eclipse at the satellite's instant t.
    s = bary(sat, t)
    jt = t - light_back(599, s, t)
    j = bary(599, jt)
    u = bary(10, t - light_back(10, s, t))
    p = pole(jt)
    k = entry(scale(u - j, p), scale(s - j, p), A)
    seen_sat = t + np.linalg.norm(s - earth, axis=0) / C / DAY
    out["EC"] = (k < 1, seen_sat)
    # Occultation and transit at the observation instant t.
    ts = t - light_back(sat, earth, t)
    s = bary(sat, ts)
    jt = t - light_back(599, earth, t)
    j = bary(599, jt)
    u = bary(10, jt - light_back(10, j, jt))
    p = pole(jt)
    o_, s_, u_ = scale(earth - j, p), scale(s - j, p), scale(u - j, p)
    k = entry(o_, s_, A)
    out["OC"] = (k < 1, t)
    x = o_ + k * (s_ - o_)
    lit = np.sum(u_ * x, axis=0) > A * A
    out["TR"] = ((k > 1) & lit, t)
    # Shadow at Jupiter's instant t.
    j = bary(599, t)
    s = bary(sat, t - light_back(sat, j, t))
    u = bary(10, t - light_back(10, j, t))
    # The Earth where the light leaving Jupiter at t arrives.
    tau_e = np.zeros_like(t)
    for _ in range(3):
        e = bary(399, t + tau_e)
        tau_e = np.linalg.norm(e - j, axis=0) / C / DAY
    p = pole(t)
    u_, s_, o_ = scale(u - j, p), scale(s - j, p), scale(e - j, p)
    k = entry(u_, s_, A)
    x = u_ + k * (s_ - u_)
    visible = np.sum(o_ * x, axis=0) > A * A
    out["SH"] = ((k > 1) & visible, t + tau_e)
    return out


CODES = {"EC": ("ECD", "ECR"), "OC": ("OCD", "OCR"), "TR": ("TRI", "TRE"), "SH": ("SHI", "SHE")}


def events(sat, t0, t1):
    step = 10.0 / 1440
    t = np.arange(t0, t1, step)
    st = states(sat, t)
    found = []
    for key, (state, _) in st.items():
        change = np.nonzero(state[1:] != state[:-1])[0]
        lo, hi = t[change], t[change + 1]
        before = state[change]
        for _ in range(40):
            mid = 0.5 * (lo + hi)
            s_mid = states(sat, mid)[key][0]
            same = s_mid == before
            lo = np.where(same, mid, lo)
            hi = np.where(same, hi, mid)
        mid = 0.5 * (lo + hi)
        seen = states(sat, mid)[key][1]
        if key in ("EC", "OC"):
            # Hidden by the other phenomenon at the observed instant?
            if key == "EC":
                other = states(sat, seen)["OC"][0]
            else:
                earth = bary(399, seen)
                other = states(sat, seen - light_back(sat, earth, seen))["EC"][0]
        else:
            other = np.zeros_like(before)
        for b, d, o in zip(before, seen, other):
            if not o:
                found.append((CODES[key][1] if b else CODES[key][0], sat, d))
    return found


def main():
    t0, t1 = 2458849.5, 2460676.5  # 2020-01-01 to 2025-01-01 TDB
    ts = load.timescale(builtin=True)
    rows = []
    for sat in (501, 502, 503, 504):
        for code, s, d in events(sat, t0 - 1, t1 + 1):
            tt = ts.tdb_jd(d).tt
            rows.append((tt, code, s))
    rows.sort()
    print("# /usr/bin/python3 tests/phenomena/satellites/reference/make_galilean_phenomena.py "
          "../shared/data/ephemeris/de405_1959_2060.bsp ../shared/data/ephemeris/jup_galilean_1959_2060.bsp "
          "(Debian: python3-jplephem python3-skyfield python3-numpy)")
    for tt, code, s in rows:
        if 2458849.5 <= tt <= 2460676.5:
            w = np.floor(tt)
            print(f"{code} {s} {w:.1f} {tt - w:.9f}")


def time_2021():
    """The speed peer of the benchmark: '<count> <seconds>' for 2021."""
    import time
    start = time.perf_counter()
    count = sum(len(events(sat, 2459215.5, 2459580.5)) for sat in (501, 502, 503, 504))
    print(count, time.perf_counter() - start)


if __name__ == "__main__":
    if len(sys.argv) > 3 and sys.argv[3] == "--time-2021":
        time_2021()
    else:
        main()
