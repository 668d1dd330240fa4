#!/usr/bin/python3
"""Writes data/spice/de405_constants.tpc, a text PCK holding the speed of light,
the astronomical unit and the gravitational parameters of JPL DE405, from the
constants record of the DE405 binary lnxp1959p2060.405 (classic JPL layout).

No NAIF kernel holds CLIGHT, and pck00010.tpc holds no GM: this kernel gives
both to a kernel set built on the DE405 SPK.

Reading (JPL DE binary layout, as written by JPL's asc2eph):
  record 1: 3 title lines of 84 characters, 400 constant names of 6 characters,
            start, end and step (3 doubles), NCON (int32), AU in km (double),
            EMRAT (double), the 12 x 3 pointers of the Chebyshev blocks, the
            DE number, the 3 pointers of the librations;
  record 2: the NCON constant values (doubles), in the order of the names.
  The record length in bytes is 8 x the number of coefficients per record,
  found from the pointers (the largest last coefficient).

Values written:
  CLIGHT        the constant CLIGHT (km/s);
  AU            the header's AU (km);
  BODY10_GM     GMS; BODYn_GM for n = 1..9 the system GMs GM1, GM2, GMB, GM4..GM9
                (the DE masses of the planets are those of their systems);
  BODY199_GM, BODY299_GM   GM1, GM2 (systems without satellites);
  BODY399_GM    GMB x EMRAT / (1 + EMRAT); BODY301_GM  GMB / (1 + EMRAT);
  BODY2000001_GM, BODY2000002_GM, BODY2000004_GM   MA0001, MA0002, MA0004;
  every GM converted from AU^3/day^2 to km^3/s^2: x AU^3 / 86400^2.
Numbers are written with 17 significant digits, so that each reads back as the
double computed here.

Usage: tests/data/reference/make_de405_constants.py [path of lnxp1959p2060.405] [output]
The kernel keeps its identification word "KPL/PCK" on the first line, as text
kernels must; the line after it names the command.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_INPUT = os.path.join(HERE, "..", "..", "..", "..", "shared", "data", "ephemeris", "lnxp1959p2060.405")
DEFAULT_OUTPUT = os.path.join(HERE, "..", "..", "..", "data", "spice", "de405_constants.tpc")


def read_constants(path):
    with open(path, "rb") as f:
        data = f.read()
    # Byte order from NCON: a sane count in one of the two orders.
    for order in "<>":
        ncon = struct.unpack_from(order + "i", data, 2676)[0]
        if 0 < ncon <= 400:
            break
    else:
        raise SystemExit("not a DE binary with at most 400 constants: " + path)
    names = [data[252 + 6 * i: 258 + 6 * i].decode("ascii").strip() for i in range(ncon)]
    au, emrat = struct.unpack_from(order + "dd", data, 2680)
    ipt = struct.unpack_from(order + "36i", data, 2696)
    numde = struct.unpack_from(order + "i", data, 2840)[0]
    lib = struct.unpack_from(order + "3i", data, 2844)
    last = 2
    for k in range(12):
        start, count, sub = ipt[3 * k: 3 * k + 3]
        components = 2 if k == 11 else 3  # nutations: two angles
        if count > 0:
            last = max(last, start - 1 + count * sub * components)
    if lib[1] > 0:
        last = max(last, lib[0] - 1 + lib[1] * lib[2] * 3)
    record = 8 * last
    values = struct.unpack_from(order + "%dd" % ncon, data, record)
    return numde, au, emrat, dict(zip(names, values))


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_INPUT
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    numde, au, emrat, c = read_constants(source)
    if numde != 405:
        raise SystemExit("expected DE405, found DE%d" % numde)
    scale = au * au * au / (86400.0 * 86400.0)  # AU^3/day^2 -> km^3/s^2
    gmb = c["GMB"]
    gms = [
        ("BODY10_GM", c["GMS"], "GMS: the Sun"),
        ("BODY1_GM", c["GM1"], "GM1: Mercury system"),
        ("BODY2_GM", c["GM2"], "GM2: Venus system"),
        ("BODY3_GM", gmb, "GMB: Earth-Moon system"),
        ("BODY4_GM", c["GM4"], "GM4: Mars system"),
        ("BODY5_GM", c["GM5"], "GM5: Jupiter system"),
        ("BODY6_GM", c["GM6"], "GM6: Saturn system"),
        ("BODY7_GM", c["GM7"], "GM7: Uranus system"),
        ("BODY8_GM", c["GM8"], "GM8: Neptune system"),
        ("BODY9_GM", c["GM9"], "GM9: Pluto system"),
        ("BODY199_GM", c["GM1"], "GM1: Mercury (no satellite)"),
        ("BODY299_GM", c["GM2"], "GM2: Venus (no satellite)"),
        ("BODY399_GM", gmb * emrat / (1.0 + emrat), "GMB x EMRAT / (1 + EMRAT): the Earth"),
        ("BODY301_GM", gmb / (1.0 + emrat), "GMB / (1 + EMRAT): the Moon"),
        ("BODY2000001_GM", c["MA0001"], "MA0001: (1) Ceres"),
        ("BODY2000002_GM", c["MA0002"], "MA0002: (2) Pallas"),
        ("BODY2000004_GM", c["MA0004"], "MA0004: (4) Vesta"),
    ]
    lines = [
        "KPL/PCK",
        "Made by: /usr/bin/python3 tests/data/reference/make_de405_constants.py (Debian: python3)",
        "",
        "Constants of the JPL planetary ephemeris DE405",
        "",
        "   Source: the constants record of the DE405 binary lnxp1959p2060.405",
        "   (JPL, public domain), read by tests/data/reference/make_de405_constants.py, which",
        "   wrote this file. Do not edit by hand.",
        "",
        "   CLIGHT    speed of light (km/s), the constant CLIGHT;",
        "   AU        astronomical unit (km), the header's AU;",
        "   BODYn_GM  gravitational parameters (km^3/s^2), from the DE values in",
        "             AU^3/day^2 multiplied by AU^3 / 86400^2 (AU in km). The DE",
        "             masses of the planets are those of their systems (codes",
        "             1 to 9); the Earth (399) and the Moon (301) split GMB by",
        "             EMRAT = %r." % emrat,
        "",
    ]
    for name, value, what in gms:
        lines.append("   %-16s %s" % (name, what))
    lines += ["", "\\begindata", ""]
    lines.append("   CLIGHT = %s" % fmt(c["CLIGHT"]))
    lines.append("   AU = %s" % fmt(au))
    for name, value, _ in gms:
        lines.append("   %s = %s" % (name, fmt(value * scale)))
    lines += ["", "\\begintext", ""]
    with open(output, "w") as f:
        f.write("\n".join(lines))


def fmt(x):
    return "%.16E" % x


if __name__ == "__main__":
    main()
