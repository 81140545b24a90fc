# Shared set-up for ./run and ./test: Debian packages, configure, build.
# Sourced, not run. Expects KV_ROOT to be the repository's top directory.

kv_log() { printf '==> %s\n' "$*" >&2; }

# Installs the packages of tools/packages.txt that are missing; runs apt-get update once, only then.
kv_install_packages() {
  local wanted missing=()
  wanted=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$KV_ROOT/tools/packages.txt")
  for p in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  kv_log "installing ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

kv_jobs() {
  local n
  n=$(nproc 2>/dev/null || echo 2)
  echo "$n"
}

# kv_build <build dir> [target...]
# Configures the whole tree (program, tests, benchmarks, tools) and builds the targets named, or all of
# them when none is named. The configuration is the same whichever targets are built, so ./run can build
# the program alone and a later ./test in the same folder goes on with the rest without configuring again.
kv_build() {
  local dir=$1; shift
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/kestravon-ccache}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  # Paths relative to the checkout, so that a second checkout of the same sources reuses the cache.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$KV_ROOT}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  cmake -S "$KV_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  local targets=()
  if [ $# -gt 0 ]; then targets=(--target "$@"); fi
  cmake --build "$dir" --parallel "$(kv_jobs)" "${targets[@]}"
}

# Lays out the working directory the program runs in: a copy of data/. Files the user changes there
# (settings, observer sites, satellite lists, element files) are kept across rebuilds; shipped
# read-only data is refreshed.
kv_layout_workdir() {
  local work=$1
  mkdir -p "$work"
  local d
  for d in Ini Data tle; do
    mkdir -p "$work/$d"
    cp -a -n "$KV_ROOT/data/$d/." "$work/$d/" 2>/dev/null || true
  done
  for d in "$KV_ROOT"/data/*; do
    local name
    name=$(basename "$d")
    case "$name" in
      Ini|Data|tle|SOURCES.md) ;;
      *) cp -a "$d" "$work/" ;;
    esac
  done
  find "$work" -name .gitkeep -delete
  # Pictures are addressed both as Bitmaps/ and bitmaps/; on a case-sensitive file system one
  # folder must answer to both names.
  if [ -d "$work/Bitmaps" ] && [ ! -e "$work/bitmaps" ]; then
    ln -s Bitmaps "$work/bitmaps"
  fi
}
