#!/bin/sh
# Every pass over 7 days of the first 100 satellites of the synthetic catalogue for an observer at
# 50 N 14 E 300 m: the pass engine (bench_pass_engine) against Skyfield's find_events (Debian package
# python3-skyfield) in the same run; prints both times and their ratio.
# Usage: bench/compare_skyfield_passes.sh BUILD_DIR
set -e
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$OLDPWD/$build/bench/bench_pass_engine" --benchmark_filter='BM_PassesOfSatellites/100' \
  --benchmark_format=json > engine.json
/usr/bin/python3 - pass_engine_work/first100.txt engine.json <<'PY'
import json, sys, time
from skyfield.api import load, EarthSatellite
from skyfield.toposlib import Geoid
lines = open(sys.argv[1]).read().splitlines()
start, end = (float(x) for x in lines[0].split()[2:4])
ts = load.timescale(delta_t=69.184)
site = Geoid('WGS72', 6378135.0, 298.26).latlon(50.0, 14.0, elevation_m=300.0)
sats = [EarthSatellite(lines[i + 1], lines[i + 2], lines[i], ts) for i in range(1, len(lines) - 2, 3)]
t0 = time.perf_counter()
events = 0
for s in sats:
    t, e = s.find_events(site, ts.ut1_jd(start), ts.ut1_jd(end), altitude_degrees=0.0)
    events += len(e)
skyfield_ms = (time.perf_counter() - t0) * 1000.0
bench = json.load(open(sys.argv[2]))["benchmarks"][0]
engine_ms = bench["real_time"]
print("satellites %d, window %.1f days" % (len(sats), end - start))
print("pass engine: %.1f ms (%d passes)" % (engine_ms, bench["passes"]))
print("skyfield find_events: %.1f ms (%d events)" % (skyfield_ms, events))
print("ratio skyfield / engine: %.1f" % (skyfield_ms / engine_ms))
PY
