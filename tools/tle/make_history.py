#!/usr/bin/env python3
"""Makes a generated history of element sets of one satellite from one real set.

  --source  a three-line element file (data/tle/gpredict.txt)
  --norad   the satellite (25544)
  --count   how many sets (40)
  --days    days between consecutive epochs (3.0)
  --out     the file to write

No open source here holds real historical sets of one satellite, so the history is made: each set
moves the real set's epoch forward by whole steps and advances its mean elements by their secular
rates (mean motion by the set's first derivative, node and argument of perigee by the J2 rates,
mean anomaly by the mean motion). The drag term stays as it is. The result is a smooth, plausible
evolution for charts and tests, not a record of the satellite's real orbit. The same inputs give
the same bytes.
"""
import argparse
import math

J2 = 1.082616e-3
RE = 6378.135  # km, WGS-72
MU = 398600.8  # km^3/s^2, WGS-72


def checksum(line):
    total = 0
    for ch in line[:68]:
        if ch.isdigit():
            total += int(ch)
        elif ch == "-":
            total += 1
    return total % 10


def with_checksum(line):
    return line[:68] + str(checksum(line))


def read_set(path, norad):
    lines = open(path, encoding="ascii").read().splitlines()
    for i in range(len(lines) - 2):
        if lines[i + 1].startswith("1 ") and lines[i + 2].startswith("2 ") and int(lines[i + 1][2:7]) == norad:
            return lines[i].strip(), lines[i + 1], lines[i + 2]
    raise SystemExit("no set of %d in %s" % (norad, path))


def epoch_text(year, day):
    return "%02d%012.8f" % (year % 100, day)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--norad", type=int, default=25544)
    ap.add_argument("--count", type=int, default=40)
    ap.add_argument("--days", type=float, default=3.0)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    name, l1, l2 = read_set(a.source, a.norad)
    yy = int(l1[18:20])
    year = 2000 + yy if yy < 57 else 1900 + yy
    day0 = float(l1[20:32])
    ndot = float(l1[33:43])  # rev/day^2 / 2
    elset = int(l1[64:68])
    incl = float(l2[8:16])
    node0 = float(l2[17:25])
    ecc = float("0." + l2[26:33])
    argp0 = float(l2[34:42])
    m0 = float(l2[43:51])
    n0 = float(l2[52:63])
    rev0 = int(l2[63:68])
    out = []
    for k in range(a.count):
        dt = k * a.days
        n = n0 + 2.0 * ndot * dt
        nrad = n * 2.0 * math.pi / 86400.0
        sma = (MU / nrad ** 2) ** (1.0 / 3.0)
        p = sma * (1.0 - ecc * ecc)
        factor = 1.5 * J2 * (RE / p) ** 2 * n * 360.0  # degrees per day
        ci = math.cos(math.radians(incl))
        node = (node0 - factor * ci * dt) % 360.0
        argp = (argp0 + factor * (2.0 - 2.5 * (1.0 - ci * ci)) * dt) % 360.0
        mean = (m0 + (n0 * dt + ndot * dt * dt) * 360.0) % 360.0
        rev = (rev0 + int(n0 * dt + ndot * dt * dt)) % 100000
        day = day0 + dt
        y = year
        while day >= (367.0 if y % 4 == 0 else 366.0):
            day -= 366.0 if y % 4 == 0 else 365.0
            y += 1
        line1 = l1[:18] + epoch_text(y, day) + l1[32:64] + "%4d" % ((elset + k) % 10000) + "0"
        line2 = (l2[:8] + "%8.4f %8.4f %s %8.4f %8.4f %11.8f%5d" %
                 (incl, node, l2[26:33], argp, mean, n, rev) + "0")
        out += [name, with_checksum(line1), with_checksum(line2)]
    with open(a.out, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
