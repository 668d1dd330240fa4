#!/usr/bin/python3
"""Reference values of the angle conversions into the decimal units.

Exact rational arithmetic (fractions.Fraction) with pi to 64 digits, independent
of the C++ code: the constants of the conversions as the nearest double and the
nearest 64-bit-significand long double (written as hexadecimal literals), and
for random inputs of every source unit the mathematical value in every decimal
target unit (reduced into the target's range where the target has one),
written with 25 significant digits, with the magnitude before the reduction.

Run:  /usr/bin/python3 tests/units/reference/make_reference.py > tests/units/reference/reference_values.inc
"""
from decimal import Decimal, getcontext
from fractions import Fraction
import random

getcontext().prec = 60
PI = Fraction(Decimal("3.141592653589793238462643383279502884197169399375105820974944592"))


def nearest(x, bits):
    """Nearest binary value with `bits` significand bits, ties to even: (mantissa, exponent)."""
    if x == 0:
        return 0, 0
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    while Fraction(2) ** e > x:
        e -= 1
    while Fraction(2) ** (e + 1) <= x:
        e += 1
    scale = Fraction(2) ** (bits - 1 - e)
    scaled = x * scale
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    return sign * m, e - (bits - 1)


def value_of(m, e):
    return Fraction(m) * Fraction(2) ** e


def hexlit(m, e, suffix):
    sign = "-" if m < 0 else ""
    return "%s0x%xp%d%s" % (sign, abs(m), e, suffix)


def constants(bits, suffix):
    pi_t = value_of(*nearest(PI, bits))
    out = {"pi": nearest(PI, bits)}
    for n in (180, 10800, 648000):
        out["piOver%d" % n] = nearest(pi_t / n, bits)
        out["d%dOverPi" % n] = nearest(Fraction(n) / pi_t, bits)
    return {k: hexlit(m, e, suffix) for k, (m, e) in out.items()}


UNITS = ["Rad", "Deg", "Deg360", "Deg180", "Arcmin", "Arcsec", "DMS360", "DMS180", "HMS", "HMS24", "HMS12",
         "HM", "HM12", "HM24", "DM360", "DM180", "Hour", "Hour24", "Second"]
TARGETS = ["Rad", "Deg", "Deg360", "Deg180", "Arcmin", "Arcsec", "Second", "Hour", "Hour24"]
XMS = {"DMS360", "DMS180", "HMS", "HMS24", "HMS12"}
XM = {"DM360", "DM180", "HM", "HM12", "HM24"}
HOURS = {"HMS", "HMS24", "HMS12", "HM", "HM12", "HM24"}


def degrees(unit, fields):
    if unit in XMS:
        w, m, s = fields
        v = Fraction(w) + Fraction(m) / 60 + Fraction(s) / 3600
        return v * 15 if unit in HOURS else v
    if unit in XM:
        w, m = fields
        v = Fraction(w) + Fraction(m) / 60
        return v * 15 if unit in HOURS else v
    x = Fraction(fields[0])
    return {"Rad": x * 180 / PI, "Arcmin": x / 60, "Arcsec": x / 3600, "Hour": x * 15, "Hour24": x * 15,
            "Second": x / 240}.get(unit, x)


def measure(target, deg):
    return {"Rad": deg * PI / 180, "Arcmin": deg * 60, "Arcsec": deg * 3600, "Second": deg * 240,
            "Hour": deg / 15, "Hour24": deg / 15}.get(target, deg)


def reduce(source, target, x):
    """Range of the target (None, or (lower, period)) and the reduced value."""
    if source == target:
        return None, x
    rng = {"Deg360": (0, 360), "Deg180": (-180, 360), "Hour24": (0, 24)}.get(target)
    if rng is None or (target == "Hour24" and source == "Second"):
        return None, x
    lower, period = rng
    k = (x - lower) // period
    return rng, x - k * period


def random_fields(unit, rnd):
    sign = rnd.choice((-1, 1))
    if unit in XMS:
        return (sign * rnd.randrange(0, 400), sign * rnd.randrange(0, 60), sign * rnd.uniform(0, 60))
    if unit in XM:
        return (sign * rnd.randrange(0, 400), sign * rnd.uniform(0, 60))
    if rnd.random() < 0.5:
        return (sign * 10 ** rnd.uniform(-6, 6),)
    return (sign * rnd.uniform(0, 1000),)


def fmt(x):
    d = Decimal(x.numerator) / Decimal(x.denominator)
    return "%sL" % format(d, ".25e")


def main():
    rnd = random.Random(20261221)
    print("// Made by: /usr/bin/python3 tests/units/reference/make_reference.py"
          " > tests/units/reference/reference_values.inc (Debian: python3); do not edit.")
    for name, (bits, suffix) in (("Double", (53, "")), ("LongDouble", (64, "L"))):
        c = constants(bits, suffix)
        ctype = "double" if bits == 53 else "long double"
        print("struct Reference%sConstants {" % name)
        for k, v in c.items():
            print("    static constexpr %s %s = %s;" % (ctype, k, v))
        print("};")
    print("const ReferenceConversion referenceConversions[] = {")
    for source in UNITS:
        for target in TARGETS:
            made = 0
            while made < 3:
                fields = random_fields(source, rnd)
                exact = measure(target, degrees(source, fields))
                rng, reduced = reduce(source, target, exact)
                if rng is not None:
                    lower, period = rng
                    # keep clear of the ends of the range, where one ulp decides the side
                    if min(reduced - lower, lower + period - reduced) < Fraction(1, 10 ** 6):
                        continue
                f = list(fields) + [0] * (3 - len(fields))
                print("    {E::%s, %d, %r, %r, E::%s, %s, %r}," % (
                    source, int(f[0]) if source in XMS or source in XM else 0,
                    float(f[1]) if source in XMS or source in XM else float(f[0]),
                    float(f[2]), target, fmt(reduced), float(abs(exact))))
                made += 1
    print("};")


main()
