#!/usr/bin/env python3
"""Makes the three-line element files of tle/ from openly licensed sets.

  --sgp4-ver   python3-sgp4's SGP4-VER.TLE (the SGP4 verification sets; comment lines name the
               satellites, line 2 carries the test's time span after column 69)
  --gpredict   gpredict's satdata/satellites.dat (sections [NORAD] with NAME, TLE1 and TLE2)
  --visual     gpredict's satdata/visual.cat (its "Brightest" category: a title line, then one NORAD
               number a line); optional, only with --pick
  --pick       the short list of the satellites loaded at first start (tools/tle/first-start.txt:
               a NORAD number at the start of each line, '#' comment lines); only with --visual
  --out        the tle/ folder

Writes sgp4-verification.txt and gpredict.txt: a name line, then lines 1 and 2 of 69 characters,
for every set whose two lines are well formed (the checksum is checked). With --visual and --pick it
also writes visual.txt, the sets of gpredict.txt whose NORAD numbers the list names, in gpredict.txt's
order: the small selection the program loads at first start. A listed number that the category does
not name, or that has no set, is an error. Prints the epoch range of each file. Every run over the
same inputs writes the same bytes.
"""
import argparse
import os
import sys


class Problem(Exception):
    pass


def checksum(line):
    total = 0
    for ch in line[:68]:
        if ch.isdigit():
            total += int(ch)
        elif ch == "-":
            total += 1
    return total % 10


def well_formed(line1, line2):
    return (len(line1) == 69 and len(line2) == 69 and line1.startswith("1 ") and line2.startswith("2 ")
            and line1[2:7] == line2[2:7] and line1[68].isdigit() and line2[68].isdigit()
            and checksum(line1) == int(line1[68]) and checksum(line2) == int(line2[68]))


def safe_name(name, norad):
    """A name line the element-file readers take as a name: not empty and not starting with the
    digit 1 or 2 (those are element lines)."""
    name = " ".join(name.split())
    if not name:
        return "NORAD %s" % norad.strip()
    if name[0] in "12":
        return "#" + name
    return name


def epoch_key(line1):
    """(year, day) of the epoch, for the range report."""
    yy = int(line1[18:20])
    return (1900 + yy if yy >= 57 else 2000 + yy, float(line1[20:32]))


def read_sgp4_ver(path):
    sets, name, rejected = [], "", 0
    with open(path, encoding="ascii") as f:
        pending = None
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("#"):
                # "#   NAME    # remark": the text before the second '#'
                text = line[1:].split("#")[0].strip()
                if text and not text.startswith("-"):  # rules and headings name nothing
                    name = text
                continue
            if line.startswith("1 "):
                pending = line[:69]
            elif line.startswith("2 ") and pending is not None:
                line2 = line[:69]
                if well_formed(pending, line2):
                    sets.append((safe_name(name, pending[2:7]), pending, line2))
                else:
                    rejected += 1
                pending, name = None, ""
    return sets, rejected


def read_gpredict(path):
    sets, rejected = [], 0
    section = {}

    def flush():
        nonlocal rejected
        if not section:
            return
        l1, l2 = section.get("TLE1", ""), section.get("TLE2", "")
        if well_formed(l1, l2):
            sets.append((safe_name(section.get("NAME", ""), l1[2:7]), l1, l2))
        else:
            rejected += 1

    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("["):
                flush()
                section = {"_": line}
            elif "=" in line and section:
                key, value = line.split("=", 1)
                section[key.strip()] = value.rstrip()
        flush()
    return sets, rejected


def read_norads(path):
    """The NORAD numbers a file names: the first word of each line when it is a whole number (a
    category's title, comments and blank lines name none)."""
    numbers = set()
    with open(path, encoding="utf-8") as f:
        for raw in f:
            words = raw.split()
            if words and words[0].isdigit():
                numbers.add(int(words[0]))
    return numbers


def pick_sets(sets, category, picked):
    """The sets of the picked NORAD numbers, in the sets' order; an error names the picked numbers
    that the category does not hold or that have no set."""
    outside = sorted(picked - category)
    if outside:
        raise ValueError("not in the category: NORAD %s" % ", ".join(str(n) for n in outside))
    chosen, missing = select_sets(sets, picked)
    if missing:
        raise ValueError("no set in gpredict.txt for NORAD %s" % ", ".join(str(n) for n in missing))
    return chosen


def select_sets(sets, norads):
    """The sets whose NORAD numbers are among norads, in their order, and the numbers without a set."""
    chosen = [s for s in sets if int(s[1][2:7]) in norads]
    found = {int(s[1][2:7]) for s in chosen}
    return chosen, sorted(norads - found)


def write_sets(path, sets):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        for name, l1, l2 in sets:
            f.write("%s\n%s\n%s\n" % (name, l1, l2))
    os.replace(tmp, path)


def describe(label, sets, rejected):
    if not sets:
        return "%s: no sets" % label
    epochs = sorted(epoch_key(l1) for _, l1, _ in sets)
    return "%s: %d sets (%d rejected), epochs %d day %.1f to %d day %.1f" % (
        label, len(sets), rejected, epochs[0][0], epochs[0][1], epochs[-1][0], epochs[-1][1])


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--sgp4-ver", required=True)
    p.add_argument("--gpredict", required=True)
    p.add_argument("--visual")
    p.add_argument("--pick")
    p.add_argument("--out", required=True)
    args = p.parse_args(argv)
    if bool(args.visual) != bool(args.pick):
        p.error("--visual and --pick go together")
    try:
        ver, ver_rejected = read_sgp4_ver(args.sgp4_ver)
        gp, gp_rejected = read_gpredict(args.gpredict)
        visual = None
        if args.visual:
            visual = pick_sets(gp, read_norads(args.visual), read_norads(args.pick))
        write_sets(os.path.join(args.out, "sgp4-verification.txt"), ver)
        write_sets(os.path.join(args.out, "gpredict.txt"), gp)
        if visual is not None:
            write_sets(os.path.join(args.out, "visual.txt"), visual)
    except (OSError, UnicodeDecodeError, ValueError) as e:
        print("make_tle: %s" % e, file=sys.stderr)
        return 1
    print(describe("sgp4-verification.txt", ver, ver_rejected), file=sys.stderr)
    print(describe("gpredict.txt", gp, gp_rejected), file=sys.stderr)
    if visual is not None:
        print(describe("visual.txt", visual, 0), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
