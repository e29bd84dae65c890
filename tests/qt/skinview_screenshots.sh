#!/bin/bash
# Usage: skinview_screenshots.sh SKINVIEW SKINS_DIR OUT_DIR
# Renders every screen of the generated skin (SKINS_DIR/*.ini and SKINS_DIR/R36/*.ini) to
# OUT_DIR/<name>.png with r36plus-skinview --screenshot. Fails when a screen does not load
# or leaves no picture; every screen is tried so that one run lists all the failures.
set -uo pipefail
skinview=$1 skins=$2 out=$3
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out"
shopt -s nullglob
files=("$skins"/*.ini "$skins"/R36/*.ini)
if [ ${#files[@]} -eq 0 ]; then
  echo "no INI files in $skins" >&2
  exit 1
fi
failed=0
for ini in "${files[@]}"; do
  png="$out/$(basename "$ini" .ini).png"
  rm -f "$png"
  if ! "$skinview" "$ini" --screenshot "$png"; then
    echo "FAILED to load: $ini" >&2
    failed=1
  elif [ ! -s "$png" ]; then
    echo "FAILED: no picture for $ini at $png" >&2
    failed=1
  else
    echo "ok: $ini -> $png"
  fi
done
exit $failed
