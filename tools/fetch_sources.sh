#!/usr/bin/env bash
# Fetches the openly licensed sources of data/ into a cache and prints its path:
# Debian packages with `apt-get download` (unpacked with dpkg-deb -x; nothing is installed) and the
# npm package with `npm pack`. The versions are pinned so that the data come out the same; a pinned
# Debian version that has left the archive falls back to the current one with a warning.
#   KV_SOURCE_CACHE  where to keep them (default ~/.cache/kestravon-sources)
set -euo pipefail

cache=${KV_SOURCE_CACHE:-$HOME/.cache/kestravon-sources}
debs=(
  xplanet=1.3.1-3+b1
  xplanet-images=1.3.1-3
  stellarium-data=0.22.2-1
  tango-icon-theme=0.8.90-11
  fonts-dejavu-core=2.37-6
  gpredict=2.3-72-gc596101-3
  python3-sgp4=2.15-0.1
)
npm_pkg=d3-celestial
npm_version=0.7.35

mkdir -p "$cache/deb" "$cache/x" "$cache/npm"
for pin in "${debs[@]}"; do
  name=${pin%%=*}
  if [ -d "$cache/x/$name" ]; then continue; fi
  (
    cd "$cache/deb"
    if ! apt-get download "$pin" >&2; then
      echo "fetch_sources: $pin is not in the archive; taking the current $name" >&2
      apt-get download "$name" >&2
    fi
  )
  deb=$(ls "$cache/deb/${name}_"*.deb | head -n 1)
  mkdir -p "$cache/x/$name.tmp"
  dpkg-deb -x "$deb" "$cache/x/$name.tmp"
  mv "$cache/x/$name.tmp" "$cache/x/$name"
done

if [ ! -d "$cache/npm/package" ]; then
  (
    cd "$cache/npm"
    npm pack "$npm_pkg@$npm_version" >&2
    tar xzf "$npm_pkg-$npm_version.tgz"
  )
fi
echo "$cache"
