#!/usr/bin/env python3
"""Makes the bright-star table and the star, constellation and Milky Way text files.

Inputs (see tools/fetch_sources.sh for where they come from):
  --xplanet-bsc   xplanet's stars/BSC: the 9096 Bright Star Catalogue stars with V, HR, HD, SAO and
                  the Flamsteed/Bayer name field
  --cross-id      stellarium's stars/default/cross-id.dat (HIP, component, SAO, HD, HR)
  --hip-pm        stellarium's stars/default/hip_pm.dat (HIP, pmRA*cos(dec), pmDec in mas/yr)
  --d3-data       d3-celestial's data/ folder (stars.14.json, starnames.json, constellations.json,
                  constellations.lines.json, mw.json)
Outputs, under --out (the data/ folder):
  StarCatalogs/refs.dat, StarCatalogs/cons.dat, Languages/english/connames.dat,
  Languages/english/starnames.dat, Languages/english/alp.dat, Data/conlines.dat, Data/Milkyway.sol
and the bright-star table (--table) that kv_catalogue_tool turns into StarCatalogs/BSC/bsc.cat.

Every run over the same inputs writes the same bytes.
"""
import argparse
import json
import math
import os
import sys

GREEK = ["Alp", "Bet", "Gam", "Del", "Eps", "Zet", "Eta", "The", "Iot", "Kap", "Lam", "Mu",
         "Nu", "Xi", "Omi", "Pi", "Rho", "Sig", "Tau", "Ups", "Phi", "Chi", "Psi", "Ome"]
GREEK_NAMES = ["Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa",
               "Lambda", "Mu", "Nu", "Xi", "Omicron", "Pi", "Rho", "Sigma", "Tau", "Upsilon", "Phi",
               "Chi", "Psi", "Omega"]

# A join whose positions differ by more than this is a wrong pair (a component of another system,
# or a cross-identification error); the star then keeps the Bright Star Catalogue's own place.
MAX_JOIN_SEPARATION_ARCSEC = 60.0
# Colour index for stars that no source gives one.
DEFAULT_BV = 0.5
# A constellation figure's vertex belongs to the bright star within this distance.
MAX_VERTEX_DISTANCE_DEG = 0.05


class Problem(Exception):
    pass


def write_text(path, lines):
    """Writes UTF-8 lines ending in "\n" to a temporary name and renames it into place."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        for line in lines:
            f.write(line + "\n")
    os.replace(tmp, path)


def separation_deg(ra1, dec1, ra2, dec2):
    r = math.radians
    c = (math.sin(r(dec1)) * math.sin(r(dec2)) +
         math.cos(r(dec1)) * math.cos(r(dec2)) * math.cos(r(ra1 - ra2)))
    return math.degrees(math.acos(max(-1.0, min(1.0, c))))


def unit(ra, dec):
    r, d = math.radians(ra), math.radians(dec)
    return (math.cos(d) * math.cos(r), math.cos(d) * math.sin(r), math.sin(d))


def wrap360(lon):
    lon = math.fmod(lon, 360.0)
    return lon + 360.0 if lon < 0 else lon


# ---- Readers -------------------------------------------------------------------------------------

def read_xplanet_bsc(path):
    """Stars as dicts: hr, ra, dec (degrees), v, name (10 characters), hd, sao."""
    stars = []
    with open(path, encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            if line.startswith("#") or not line.strip():
                continue
            try:
                q1 = line.index('"')
                q2 = line.index('"', q1 + 1)
                dec, ra_hours, v = (float(x) for x in line[:q1].split())
                rest = line[q2 + 1:].split()
                hr, hd, sao = int(rest[0]), int(rest[1]), int(rest[2])
            except (ValueError, IndexError):
                raise Problem("%s:%d: not a star line" % (path, number))
            name = line[q1 + 1:q2]
            if len(name) != 10:
                raise Problem("%s:%d: the name field is not 10 characters" % (path, number))
            stars.append(dict(hr=hr, ra=wrap360(ra_hours * 15.0), dec=dec, v=v, name=name, hd=hd, sao=sao))
    return stars


def read_cross_id(path):
    """HR -> list of HIP numbers, and HIP -> HR."""
    hr_to_hip, hip_to_hr = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5 or not fields[4].strip():
                continue
            hip, hr = int(fields[0]), int(fields[4])
            hr_to_hip.setdefault(hr, []).append(hip)
            hip_to_hr.setdefault(hip, hr)
    return hr_to_hip, hip_to_hr


def read_hip_pm(path):
    pm = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            hip, pmra, pmde = line.split()[:3]
            pm[int(hip)] = (float(pmra), float(pmde))
    return pm


def load_json(d3, name):
    with open(os.path.join(d3, name), encoding="utf-8") as f:
        return json.load(f)


# ---- Bright stars ---------------------------------------------------------------------------------

def join_bright_stars(bsc, hr_to_hip, d3_stars, hip_pm, log):
    """Adds place, colour and motion to every star: from the HIP star nearest the catalogue's own
    place when one is close enough, else the catalogue's place without motion."""
    fallbacks = []
    for s in bsc:
        best = None
        for hip in hr_to_hip.get(s["hr"], []):
            d = d3_stars.get(hip)
            if d is None:
                continue
            lon, lat = d["geometry"]["coordinates"]
            sep = separation_deg(s["ra"], s["dec"], wrap360(lon), lat) * 3600.0
            if best is None or sep < best[0]:
                best = (sep, hip, wrap360(lon), lat, d["properties"].get("bv", ""))
        if best is not None and best[0] <= MAX_JOIN_SEPARATION_ARCSEC:
            _, hip, ra, dec, bv = best
            s["hip"] = hip
            s["ra"], s["dec"] = ra, dec
            try:
                s["bv"] = float(bv)
            except (TypeError, ValueError):
                s["bv"] = DEFAULT_BV
            s["pm"] = hip_pm.get(hip, (0.0, 0.0))
        else:
            s["hip"] = None
            s["bv"] = DEFAULT_BV
            s["pm"] = (0.0, 0.0)
            fallbacks.append((s["hr"], None if best is None else round(best[0], 1)))
    log("bright stars: %d joined, %d keep the catalogue's own place" % (len(bsc) - len(fallbacks), len(fallbacks)))
    for hr, sep in fallbacks:
        log("  HR %d: %s" % (hr, "no HIP star" if sep is None else "nearest HIP star %s arcsec away" % sep))
    return bsc


def bright_star_table(bsc):
    lines = ["# HR RA(deg) Dec(deg) pmRA*cos(dec)(mas/yr) pmDec(mas/yr) parallax(mas) RV(km/s) B-V V"]
    for s in sorted(bsc, key=lambda s: s["hr"]):
        lines.append("%d %r %r %r %r 0 0 %r %r" % (s["hr"], s["ra"], s["dec"], s["pm"][0], s["pm"][1], s["bv"], s["v"]))
    return lines


# ---- Constellations -------------------------------------------------------------------------------

def constellations(d3_cons):
    """(abbreviation, name, RA, Dec of the label) in file order; the two halves of Serpens become one
    constellation labelled at its head, since the label places are keyed by abbreviation."""
    out = []
    seen = set()
    for f in d3_cons["features"]:
        abbr = f["id"]
        if abbr in seen:
            continue
        seen.add(abbr)
        name = f["properties"]["name"]
        if abbr == "Ser":
            name = "Serpens"
        lon, lat = f["geometry"]["coordinates"]
        out.append((abbr, name, wrap360(lon), lat))
    return out


def cons_lines(cons):
    lines = []
    for abbr, _, ra, dec in cons:
        if len(abbr) > 3:
            raise Problem("abbreviation %s longer than 3 characters" % abbr)
        lines.append("%-3s %5d %6d" % (abbr, round(ra * 60.0) % 21600, round(dec * 60.0)))
    return lines


def connames_lines(cons):
    lines = []
    for abbr, name, _, _ in cons:
        if len(name) > 20:
            raise Problem("constellation name %s longer than 20 characters" % name)
        lines.append("%-6s%s" % (abbr, name))
    return lines


# ---- Cross-identifications and names ---------------------------------------------------------------

def parse_designation(name, log, hr):
    """Flamsteed number, Greek-letter index (1-based), superscript, constellation abbreviation from
    the 10-character name field: 3 Flamsteed, 3 Bayer, 1 superscript, 3 constellation."""
    flam, bayer, sup, con = name[0:3].strip(), name[3:6].strip(), name[6].strip(), name[7:10].strip()
    flamsteed = int(flam) if flam.isdigit() else None
    letter = None
    if bayer:
        if bayer in GREEK:
            letter = GREEK.index(bayer) + 1
        else:
            log("  HR %d: Bayer letter %r is not Greek; left out" % (hr, bayer))
    superscript = int(sup) if sup.isdigit() else None
    return flamsteed, letter, superscript, con or None


def constellation_index(con, cons):
    matches = [i for i, c in enumerate(cons, 1) if c[0] == con]
    return matches[0] if matches else None


def refs_lines(bsc, cons, log):
    lines = []
    for s in sorted(bsc, key=lambda s: s["hr"]):
        flam, letter, sup, con = parse_designation(s["name"], log, s["hr"])
        row = [" "] * 36

        def put(first_col, last_col, value):
            text = ("%d" % value).rjust(last_col - first_col + 1)
            if len(text) > last_col - first_col + 1:
                raise Problem("HR %d: %d does not fit columns %d-%d" % (s["hr"], value, first_col, last_col))
            row[first_col - 1:last_col] = list(text)

        put(1, 4, s["hr"])
        if s["sao"] > 0:
            put(6, 11, s["sao"])
        index = constellation_index(con, cons) if con else None
        if con and index is None:
            log("  HR %d: constellation %s unknown" % (s["hr"], con))
        if index is not None and (flam is not None or letter is not None):
            put(26, 27, index)
            if flam is not None:
                put(29, 31, flam)
            if letter is not None:
                put(33, 34, letter)
                if sup is not None:
                    put(36, 36, sup)
        lines.append("".join(row).rstrip())
    return lines


def starnames_lines(d3_names, hip_to_hr, bsc):
    chosen_hip = {s["hr"]: s["hip"] for s in bsc if s.get("hip") is not None}
    hrs = {s["hr"] for s in bsc}
    names = {}
    for hip_text in sorted(d3_names, key=int):
        name = d3_names[hip_text].get("name", "").strip()
        hip = int(hip_text)
        hr = hip_to_hr.get(hip)
        if not name or hr is None or hr not in hrs:
            continue
        if len(name) > 46:
            raise Problem("star name %s longer than 46 characters" % name)
        # A star with two HIP entries keeps the name of the one its place came from.
        if hr not in names or chosen_hip.get(hr) == hip:
            names[hr] = name
    return ["%4d %s" % (hr, names[hr]) for hr in sorted(names)]


# ---- Figures and the Milky Way ---------------------------------------------------------------------

def conlines_lines(d3_lines, bsc, log):
    vectors = [(unit(s["ra"], s["dec"]), s["hr"]) for s in bsc]
    limit = math.cos(math.radians(MAX_VERTEX_DISTANCE_DEG))
    cache = {}

    def nearest(lon, lat):
        key = (lon, lat)
        if key not in cache:
            v = unit(wrap360(lon), lat)
            best = max(vectors, key=lambda e: (e[0][0] * v[0] + e[0][1] * v[1] + e[0][2] * v[2], -e[1]))
            dot = best[0][0] * v[0] + best[0][1] * v[1] + best[0][2] * v[2]
            cache[key] = best[1] if dot >= limit else None
        return cache[key]

    lines, seen, dropped = [], set(), 0
    for f in d3_lines["features"]:
        abbr = f["id"]
        for polyline in f["geometry"]["coordinates"]:
            for a, b in zip(polyline, polyline[1:]):
                hr1, hr2 = nearest(*a), nearest(*b)
                if hr1 is None or hr2 is None or hr1 == hr2:
                    dropped += 1
                    continue
                key = (abbr, min(hr1, hr2), max(hr1, hr2))
                if key in seen:
                    continue
                seen.add(key)
                lines.append("%s %d %d" % (abbr, hr1, hr2))
    log("constellation figures: %d segments, %d dropped (a vertex without a bright star)" % (len(lines), dropped))
    return lines


def milkyway_lines(d3_mw):
    """The outline of the first level as MOVE/DRAW lines: right ascension to the second of time,
    declination to the minute of arc; points that round to the previous one are left out."""
    feature = d3_mw["features"][0]
    lines = ["; Milky Way outline (d3-celestial mw.json, first level)"]
    for polygon in feature["geometry"]["coordinates"]:
        for ring in polygon:
            previous = None
            for i, (lon, lat) in enumerate(ring):
                seconds = round(wrap360(lon) / 15.0 * 3600.0) % 86400
                arcmin = round(abs(lat) * 60.0)
                sign = "-" if lat < 0 and arcmin > 0 else "+"
                point = (seconds, sign, arcmin)
                if point == previous:
                    continue
                previous = point
                lines.append("%s %02d %02d %02d %s%02d %02d" % (
                    "MOVE" if i == 0 else "DRAW", seconds // 3600, seconds // 60 % 60, seconds % 60,
                    sign, arcmin // 60, arcmin % 60))
    return lines


# ---- Main ------------------------------------------------------------------------------------------

def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--xplanet-bsc", required=True)
    p.add_argument("--cross-id", required=True)
    p.add_argument("--hip-pm", required=True)
    p.add_argument("--d3-data", required=True)
    p.add_argument("--out", required=True, help="the data/ folder")
    p.add_argument("--table", required=True, help="where to write the bright-star table")
    args = p.parse_args(argv)

    def log(text):
        print(text, file=sys.stderr)

    try:
        bsc = read_xplanet_bsc(args.xplanet_bsc)
        hr_to_hip, hip_to_hr = read_cross_id(args.cross_id)
        hip_pm = read_hip_pm(args.hip_pm)
        d3_stars = {f["id"]: f for f in load_json(args.d3_data, "stars.14.json")["features"]}
        bsc = join_bright_stars(bsc, hr_to_hip, d3_stars, hip_pm, log)
        cons = constellations(load_json(args.d3_data, "constellations.json"))
        out = args.out
        write_text(args.table, bright_star_table(bsc))
        write_text(os.path.join(out, "StarCatalogs", "refs.dat"), refs_lines(bsc, cons, log))
        write_text(os.path.join(out, "StarCatalogs", "cons.dat"), cons_lines(cons))
        lang = os.path.join(out, "Languages", "english")
        write_text(os.path.join(lang, "connames.dat"), connames_lines(cons))
        write_text(os.path.join(lang, "alp.dat"), GREEK_NAMES)
        write_text(os.path.join(lang, "starnames.dat"),
                   starnames_lines(load_json(args.d3_data, "starnames.json"), hip_to_hr, bsc))
        write_text(os.path.join(out, "Data", "conlines.dat"),
                   conlines_lines(load_json(args.d3_data, "constellations.lines.json"), bsc, log))
        write_text(os.path.join(out, "Data", "Milkyway.sol"), milkyway_lines(load_json(args.d3_data, "mw.json")))
    except (Problem, OSError, KeyError, ValueError) as e:
        print("make_star_data: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
