#!/usr/bin/env bash
# Regenerates the tool-made files of data/ into a scratch folder and compares them byte for byte
# with the committed ones. Needs the sources (tools/fetch_sources.sh fetches them), sox and a build.
#   tools/check_data.sh [build dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/tools/make_data.sh" "$scratch" "${1:-$root/build}" 2>/dev/null
status=0
count=0
while IFS= read -r -d '' f; do
  rel=${f#"$scratch"/}
  count=$((count + 1))
  if ! cmp -s "$f" "$root/data/$rel"; then
    echo "differs: data/$rel" >&2
    status=1
  fi
done < <(find "$scratch" -type f -print0)
if [ $status -eq 0 ]; then echo "check_data: $count files regenerate byte for byte"; fi
exit $status
