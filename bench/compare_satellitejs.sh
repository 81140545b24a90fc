#!/usr/bin/env bash
# Runs the npm package satellite.js (installed here into a scratch folder) and our propagator on the
# same element sets and time grid, and prints both rates and their ratio.
#   bench/compare_satellitejs.sh [path/to/bench_sgp4_propagation]
# One run of either side swings by 10-20% on a shared machine, so the two take turns for
# KV_COMPARE_ROUNDS rounds (default 5) and the ratio is that of the medians, with the range of the
# rounds' own ratios beside it. For figures worth quoting run it on a quiet machine, pinned to one
# core: taskset -c 3 bench/compare_satellitejs.sh
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${1:-$ROOT/build/bench/bench_sgp4_propagation}
ROUNDS=${KV_COMPARE_ROUNDS:-5}
TLE=$ROOT/tests/data/satellites/SGP4-VER.TLE
[ -x "$BENCH" ] || { echo "build bench_sgp4_propagation first (or pass its path)" >&2; exit 1; }
[[ "$ROUNDS" =~ ^[1-9][0-9]?$ ]] || { echo "KV_COMPARE_ROUNDS must be a whole number from 1 to 99" >&2; exit 1; }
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

JS_RUNS=()
OUR_RUNS=()
for ((round = 1; round <= ROUNDS; ++round)); do
  JS_RUNS+=("$(node "$SCRATCH/bench.mjs" "$TLE")")
  OUR_RUNS+=("$("$BENCH" --benchmark_filter='BM_(Mixed|NearEarth|DeepSpace)/' --benchmark_format=json 2>/dev/null)")
done

python3 - "$ROUNDS" "${JS_RUNS[@]}" "${OUR_RUNS[@]}" <<'PY'
import json, statistics, sys
rounds = int(sys.argv[1])
js_runs = [json.loads(a) for a in sys.argv[2:2 + rounds]]
our_runs = []
for a in sys.argv[2 + rounds:2 + 2 * rounds]:
    ours = {}
    for b in json.loads(a)["benchmarks"]:
        name, model = b["name"].split("/")[0][3:], int(b["name"].split("/")[1])
        ours[(name, model)] = b["items_per_second"]
    our_runs.append(ours)
print("%d round(s); rates are medians" % rounds)
print("%-10s %16s %16s %16s %16s %8s %13s" %
      ("catalogue", "satellite.js/s", "model 1/s", "model 2/s", "model 3/s", "ratio 2", "rounds 2"))
for name in ("Mixed", "NearEarth", "DeepSpace"):
    js = statistics.median(r[name] for r in js_runs)
    ours = [statistics.median(r.get((name, m), 0.0) for r in our_runs) for m in (1, 2, 3)]
    per_round = [o.get((name, 2), 0.0) / j[name] for j, o in zip(js_runs, our_runs)]
    print("%-10s %16.0f %16.0f %16.0f %16.0f %8.2f %6.2f-%-6.2f" %
          (name, js, ours[0], ours[1], ours[2], ours[1] / js, min(per_round), max(per_round)))
PY
