#!/usr/bin/env bash
# Runs the npm package satellite.js (installed here into a scratch folder) and our propagator on the
# same element sets and time grid in one run, and prints both rates and their ratio.
#   bench/compare_satellitejs.sh [path/to/bench_sgp4_propagation]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${1:-$ROOT/build/bench/bench_sgp4_propagation}
TLE=$ROOT/tests/data/satellites/SGP4-VER.TLE
[ -x "$BENCH" ] || { echo "build bench_sgp4_propagation first (or pass its path)" >&2; exit 1; }
command -v npm >/dev/null || { echo "npm is needed" >&2; exit 1; }

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
npm install --silent --no-audit --no-fund --prefix "$SCRATCH" satellite.js@7.2.0 >/dev/null

cat > "$SCRATCH/bench.mjs" <<'JS'
import { readFileSync } from 'node:fs';
import * as satellite from 'satellite.js';

// Same sets as bench/sgp4_propagation.cpp.
const near = new Set([5, 6251, 28057, 29238, 88888]);
const deep = new Set([4632, 8195, 9880, 9998, 11801, 14128, 16925, 20413, 21897, 22674,
                      23177, 23599, 24208, 25954, 26900, 26975, 28129, 28623, 28626, 33335]);
const lines = readFileSync(process.argv[2], 'utf8').split(/\r?\n/);
const sets = { Mixed: [], NearEarth: [], DeepSpace: [] };
const seen = new Set();
let line1 = '';
for (const line of lines) {
  if (line.startsWith('1 ')) line1 = line.slice(0, 69);
  if (!line.startsWith('2 ')) continue;
  const norad = parseInt(line.slice(2, 7), 10);
  if (seen.has(norad)) continue;
  seen.add(norad);
  const rec = satellite.twoline2satrec(line1, line.slice(0, 69));
  if (near.has(norad)) { sets.Mixed.push(rec); sets.NearEarth.push(rec); }
  if (deep.has(norad)) { sets.Mixed.push(rec); sets.DeepSpace.push(rec); }
}
const out = {};
for (const [name, recs] of Object.entries(sets)) {
  let count = 0, t = 0, sink = 0;
  const start = process.hrtime.bigint();
  let elapsed = 0;
  while (elapsed < 2.0) {
    for (let k = 0; k < 1000; ++k) {
      for (const rec of recs) {
        const pv = satellite.sgp4(rec, t);
        if (pv && pv.position) sink += pv.position.x;
      }
      count += recs.length;
      t += 10; if (t > 1440) t = 0;
    }
    elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  }
  out[name] = count / elapsed;
  if (sink === 42) console.error('');
}
console.log(JSON.stringify(out));
JS

JS_JSON=$(node "$SCRATCH/bench.mjs" "$TLE")
OUR_JSON=$("$BENCH" --benchmark_filter='BM_(Mixed|NearEarth|DeepSpace)/' --benchmark_format=json 2>/dev/null)

python3 - "$JS_JSON" "$OUR_JSON" <<'PY'
import json, sys
js = json.loads(sys.argv[1])
ours = {}
for b in json.loads(sys.argv[2])["benchmarks"]:
    name, model = b["name"].split("/")[0][3:], int(b["name"].split("/")[1])
    ours[(name, model)] = b["items_per_second"]
print("%-10s %16s %16s %16s %16s %8s" % ("catalogue", "satellite.js/s", "model 1/s", "model 2/s", "model 3/s", "ratio 2"))
for name in ("Mixed", "NearEarth", "DeepSpace"):
    r = [ours.get((name, m), 0.0) for m in (1, 2, 3)]
    print("%-10s %16.0f %16.0f %16.0f %16.0f %8.2f" % (name, js[name], r[0], r[1], r[2], r[1] / js[name]))
PY
