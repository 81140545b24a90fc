#!/usr/bin/env bash
# Developer tool: builds the whole tree under a sanitizer in a folder of its own and runs the tests
# there, so that the normal build is never touched.
#
#   tools/sanitize.sh address [ctest arguments...]   AddressSanitizer with UndefinedBehaviorSanitizer,
#                                                    in build-asan; by default every test
#   tools/sanitize.sh thread [ctest arguments...]    ThreadSanitizer, in build-tsan; by default the
#                                                    tests that need no display (-LE gui)
#
# Arguments after the kind go to ctest in place of the default selection, e.g.
#   tools/sanitize.sh thread -R 'EventSearches|SearchStop|DownloadDialog|TransferDialog'
# Window tests run under Xvfb as ./test runs them. KV_SANITIZE_JOBS (default 2) sets the build's and
# the run's parallel jobs. Any report of a sanitizer ends its test with a failure.
set -euo pipefail
KV_ROOT=$(cd "$(dirname "$0")/.." && pwd)

kind=${1:-}
case "$kind" in
  address) dir="$KV_ROOT/build-asan" ;;
  thread) dir="$KV_ROOT/build-tsan" ;;
  *) echo "usage: $0 address|thread [ctest arguments...]" >&2; exit 2 ;;
esac
shift
jobs=${KV_SANITIZE_JOBS:-2}

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kestravon-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KV_ROOT}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# -O1 keeps the reports' stacks readable and the run far faster than without optimisation.
cmake -S "$KV_ROOT" -B "$dir" -DKV_SANITIZE="$kind" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" >/dev/null
cmake --build "$dir" --parallel "$jobs"

supp="$KV_ROOT/tests/support"
if [ "$kind" = address ]; then
  # Leaks are checked at every test's exit; what the system libraries keep for the life of the
  # process is listed in lsan.supp (third-party frames only). Undefined behaviour, which is otherwise
  # only printed, ends the test with a failure.
  export ASAN_OPTIONS="detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  selection=()
else
  # A race report makes the test's program end with a failure once it has run (exit code 66). What
  # the window libraries do among their own threads is left out by tsan.supp, which says what that
  # hides; the SanitizerCanary tests check that a race of ours below the main loop, a misused lock of
  # ours in a callback GTK calls and a lock-order inversion in one Pango calls are still reported,
  # and which misused locks the entries for Pango and its like leave out.
  export TSAN_OPTIONS="second_deadlock_stack=1:exitcode=66:suppressions=$supp/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
  selection=(-LE gui)
fi
if [ $# -gt 0 ]; then selection=("$@"); fi

cd "$dir"
xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" \
  ctest --output-on-failure --parallel "$jobs" --timeout 1800 "${selection[@]}"
