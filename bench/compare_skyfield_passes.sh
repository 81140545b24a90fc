#!/bin/sh
# Every pass over 7 days of the first 100 satellites of the synthetic catalogue for an observer at
# 50 N 14 E 300 m: the pass engine (bench_pass_engine) against Skyfield's find_events (Debian package
# python3-skyfield) in the same run; prints both times and their ratio, then checks that the two pass
# lists agree: every rise and set within 1 s, a pass in progress at an end of the window on both sides.
# find_events gives rises and sets to seconds only, so each is bisected on Skyfield's altitude first;
# it also steps over short dips below the horizon (a Molniya orbit's perigee) and joins two passes, so
# for a satellite whose lists still differ the reference is made again as tools/make_pass_fixture.py
# makes it (altitudes every 5 s, each event refined). Exits 1 when the lists differ after that.
# The ratio depends on which propagator Skyfield runs: the sgp4 module's compiled one or its pure-Python
# fallback (Debian's python3-sgp4), about 6 times slower. The ratio line names it, and a run on the
# pure-Python one says what the ratio was against the compiled one.
# Skyfield, numpy and the sgp4 module come from the Debian package python3-skyfield, installed here
# when missing (as root, or through sudo without a password); otherwise the script stops saying so.
# Usage: bench/compare_skyfield_passes.sh BUILD_DIR
set -e
build=${1:-build}
case $build in
  /*) ;;
  *) build=$PWD/$build ;;
esac
bench=$build/bench/bench_pass_engine
tools=$(cd "$(dirname "$0")/../tools" && pwd)
[ -x "$bench" ] || { echo "build bench_pass_engine first (or pass the build folder that holds it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! /usr/bin/python3 -c 'import numpy, sgp4.api, skyfield.api' 2>/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo -n"
  echo "==> installing python3-skyfield" >&2
  export DEBIAN_FRONTEND=noninteractive
  if ! { $sudo apt-get update -q && $sudo apt-get install -y -q --no-install-recommends python3-skyfield; } \
      > "$work/apt.log" 2>&1 || ! /usr/bin/python3 -c 'import numpy, sgp4.api, skyfield.api' 2>/dev/null; then
    echo "the Debian package python3-skyfield is needed and could not be installed ($(tail -n 1 "$work/apt.log"))" >&2
    exit 1
  fi
fi

cd "$work"
"$bench" --benchmark_filter='BM_PassesOfSatellites/100' --benchmark_format=json > engine.json
/usr/bin/python3 - "$tools" pass_engine_work/first100.txt engine.json pass_engine_work/engine_passes.txt <<'PY'
import itertools, json, sys, time
import numpy
sys.path.insert(0, sys.argv[1])
from sgp4.api import accelerated
from skyfield.api import load, EarthSatellite
from make_pass_fixture import altitude, passes as sampled_passes, site

lines = open(sys.argv[2]).read().splitlines()
start, end = (float(x) for x in lines[0].split()[2:4])
ts = load.timescale(delta_t=69.184)
sats = [EarthSatellite(lines[i + 1], lines[i + 2], lines[i], ts) for i in range(1, len(lines) - 2, 3)]

t0 = time.perf_counter()
events = {}
for s in sats:
    t, e = s.find_events(site, ts.ut1_jd(start), ts.ut1_jd(end), altitude_degrees=0.0)
    events[s.model.satnum] = (t.ut1, e)
skyfield_ms = (time.perf_counter() - t0) * 1000.0


def refined(s, jds):
    """find_events' rises and sets are good to seconds only: each is bisected within 10 s of it."""
    a, b = jds - 10.0 / 86400.0, jds + 10.0 / 86400.0
    fa, fb = altitude(s, ts, a), altitude(s, ts, b)
    bracketed = (fa > 0) != (fb > 0)
    for _ in range(40):
        m = 0.5 * (a + b)
        fm = altitude(s, ts, m)
        left = (fm > 0) == (fa > 0)
        a, fa, b = numpy.where(left, m, a), numpy.where(left, fm, fa), numpy.where(left, b, m)
    return numpy.where(bracketed, 0.5 * (a + b), jds)


reference = {}
for s in sats:
    when, kind = events[s.model.satnum]
    edges = kind != 1
    when = when.copy()
    if edges.any():
        when[edges] = refined(s, when[edges])
    found, rise = [], 0.0
    for w, k in zip(when, kind):
        if k == 0:
            rise = w
        elif k == 2:
            found.append((rise, w))
            rise = 0.0
    if rise or (not found and altitude(s, ts, start) > 0):
        found.append((rise, 0.0))
    reference[s.model.satnum] = found

engine = {s.model.satnum: [] for s in sats}
for line in open(sys.argv[4]):
    norad, rise, set_ = line.split()
    engine[int(norad)].append((float(rise), float(set_)))

bench = json.load(open(sys.argv[3]))["benchmarks"][0]
engine_ms = bench["real_time"]
print("satellites %d, window %.1f days" % (len(sats), end - start))
print("pass engine: %.1f ms (%d passes)" % (engine_ms, bench["passes"]))
print("skyfield find_events: %.1f ms (%d passes)" % (skyfield_ms, sum(len(p) for p in reference.values())))
print("ratio skyfield / engine: %.1f (one thread each; Skyfield's propagator: %s, sgp4.api.accelerated = %s)"
      % (skyfield_ms / engine_ms, "compiled" if accelerated else "pure Python", accelerated))
if not accelerated:
    print("note: Skyfield ran the pure-Python propagator. The compiled one that a typical installation has\n"
          "      makes find_events about 6x faster; against it the engine was measured at about 11-12x per core\n"
          "      and 77-88x on 8 cores (quiet machine, 100 sets x 7 days). This ratio overstates the engine's lead.")


def same(a, b):
    """Both 0 (outside the window) or within a second."""
    return (a == 0.0) == (b == 0.0) and abs(a - b) * 86400.0 <= 1.0


def agree(ours, theirs):
    return len(ours) == len(theirs) and all(same(a[0], b[0]) and same(a[1], b[1]) for a, b in zip(ours, theirs))


resampled, differing = 0, []
for s in sats:
    ours, theirs = engine[s.model.satnum], reference[s.model.satnum]
    if agree(ours, theirs):
        continue
    resampled += 1
    theirs = [(r, e) for r, _, e in sampled_passes(s, ts, start, end)]
    if not agree(ours, theirs):
        differing.append((s, ours, theirs))
print("pass lists agree (rise and set within 1 s): %d satellites, %d of them against the sampled reference"
      % (len(sats) - len(differing), resampled))
for s, ours, theirs in differing:
    print("DIFFERENT %s (%d): engine %d passes, reference %d" % (s.name, s.model.satnum, len(ours), len(theirs)))
    for a, b in itertools.zip_longest(ours, theirs):
        print("  engine %-40s reference %s" % (a, b))
sys.exit(1 if differing else 0)
PY
