#!/usr/bin/env bash
# Makes the files of data/ that come from tools/ (everything listed in data/SOURCES.md except the
# sections of other tools), from the sources that tools/fetch_sources.sh caches.
#
#   tools/make_data.sh [output dir] [build dir]
#
# The output dir defaults to data/, the build dir (holding the programs of tools/CMakeLists.txt)
# to build/. The sounds need sox (apt-get install sox). Every run writes the same bytes;
# tools/check_data.sh regenerates into a scratch folder and compares.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/data}
build=${2:-$root/build}
catalogue_tool=$build/tools/kv_catalogue_tool
draw_tool=$build/tools/kv_draw_pictures
for p in "$catalogue_tool" "$draw_tool"; do
  if [ ! -x "$p" ]; then
    echo "make_data: $p is missing; build the project first" >&2
    exit 1
  fi
done
if ! command -v sox >/dev/null; then
  echo "make_data: sox is missing (apt-get install sox)" >&2
  exit 1
fi

src=$("$root/tools/fetch_sources.sh")
x=$src/x
d3=$src/npm/package/data
stars=$x/stellarium-data/usr/share/stellarium/stars/default
tango=$x/tango-icon-theme/usr/share/icons/Tango
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$out/StarCatalogs" "$out/Bitmaps" "$out/Sound" "$out/tle" "$out/Data" "$out/Languages/english"

# Star catalogues: the zone tables first, since every catalogue file is filed by them.
"$catalogue_tool" zones "$out/StarCatalogs"
python3 "$root/tools/stars/make_star_data.py" \
  --xplanet-bsc "$x/xplanet/usr/share/xplanet/stars/BSC" \
  --cross-id "$stars/cross-id.dat" --hip-pm "$stars/hip_pm.dat" \
  --d3-data "$d3" --out "$out" --table "$scratch/bsc-table.txt"
"$catalogue_tool" bsc "$scratch/bsc-table.txt" "$out/StarCatalogs"

# Font, then the pictures (the splash is lettered with the font).
cp "$x/fonts-dejavu-core/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" "$out/font.ttf"
"$draw_tool" draw "$out/Bitmaps" "$out/font.ttf"
cp "$x/xplanet-images/usr/share/xplanet/images/earth.jpg" "$out/Bitmaps/earth.jpg"
"$draw_tool" jpeg "$x/stellarium-data/usr/share/stellarium/textures/moon.png" "$out/Bitmaps/moon.jpg" 90
# Toolbar pictures from the icon set, where one fits (the rest are drawn above).
while read -r name icon; do
  cp "$tango/22x22/$icon.png" "$out/Bitmaps/$name.png"
done <<'ICONS'
zoomin actions/list-add
zoomout actions/list-remove
play actions/media-playback-start
forward actions/media-seek-forward
backward actions/media-seek-backward
binocular actions/system-search
text actions/format-text-bold
lock actions/system-lock-screen
parameters categories/preferences-system
ICONS
# Notebook page icons, loaded as BMP.
"$draw_tool" bmp "$tango/16x16/mimetypes/x-office-spreadsheet.png" "$out/Bitmaps/list.bmp"
"$draw_tool" bmp "$tango/16x16/apps/internet-web-browser.png" "$out/Bitmaps/earth_t.bmp"

# Countdown sounds: a short tick and the event tone (-R -D: no random dither, same bytes each run).
sox -R -D -n -r 22050 -b 16 -c 1 "$out/Sound/M.wav" synth 0.06 sine 1000 fade h 0.005 0.06 0.02 vol 0.5
sox -R -D -n -r 22050 -b 16 -c 1 "$out/Sound/S.wav" synth 0.35 sine 880 sine 1320 remix - fade h 0.01 0.35 0.15 vol 0.5

# Element sets.
# The selection loaded at first start: the satellites of gpredict's "Brightest" category that
# tools/tle/first-start.txt names (the list says by which rule).
python3 "$root/tools/tle/make_tle.py" \
  --sgp4-ver "$x/python3-sgp4/usr/lib/python3/dist-packages/sgp4/SGP4-VER.TLE" \
  --gpredict "$x/gpredict/usr/share/gpredict/data/satdata/satellites.dat" \
  --visual "$x/gpredict/usr/share/gpredict/data/satdata/visual.cat" \
  --pick "$root/tools/tle/first-start.txt" --out "$out/tle"
mkdir -p "$out/tle/history"
python3 "$root/tools/tle/make_history.py" --source "$out/tle/gpredict.txt" --norad 25544 --count 40 --days 3 \
  --out "$out/tle/history/iss-generated-history.txt"
