#!/usr/bin/env bash
# Processor use of the idle program. Starts build/Src/app/kestravon under Xvfb in a freshly laid-out
# working directory, lets it settle, then reads its user + system time from /proc over a span of
# wall time and prints the share of one core. Then runs bench_clock_idle: the program with its clock
# running on the sky page, in real time and in simulation (the span of each: KV_BENCH_SECONDS, 20 s).
#   bench/idle_cpu.sh [seconds to measure, default 20]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SPAN=${1:-20}
EXE=$ROOT/build/Src/app/kestravon
BENCH=$ROOT/build/bench/bench_clock_idle
[ -x "$EXE" ] || { echo "build the program first (cmake --build build)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
KV_ROOT=$ROOT
. "$ROOT/tools/setup.sh"
kv_layout_workdir "$WORK/work" 2>/dev/null

cat > "$WORK/measure.sh" <<SH
#!/usr/bin/env bash
set -euo pipefail
cd "$WORK/work"
"$EXE" 2>/dev/null &
pid=\$!
sleep 5
ticks() { awk '{print \$14 + \$15}' /proc/\$pid/stat; }
hz=\$(getconf CLK_TCK)
t0=\$(ticks); s0=\$(date +%s.%N)
sleep $SPAN
t1=\$(ticks); s1=\$(date +%s.%N)
kill \$pid
awk -v t0=\$t0 -v t1=\$t1 -v s0=\$s0 -v s1=\$s1 -v hz=\$hz \
  'BEGIN { printf "idle program, calculations page shown: %.2f %% of one core over %.1f s\n", 100 * (t1 - t0) / hz / (s1 - s0), s1 - s0 }'
SH
chmod +x "$WORK/measure.sh"
xvfb-run -a -s "-screen 0 1600x1000x24" "$WORK/measure.sh"

if [ -x "$BENCH" ]; then
  xvfb-run -a -s "-screen 0 1600x1000x24" "$BENCH" --benchmark_filter=SkyClock 2>/dev/null | grep -E 'BM_|Benchmark'
fi
