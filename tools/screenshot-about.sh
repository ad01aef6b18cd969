#!/usr/bin/env bash
# Takes docs/about-box.png: the About box under Xvfb, with the credits part-way
# up. Builds about_preview in the given Windows build folder (default
# build/windows, configured with the windows preset) and captures its window.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/windows}
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j2 --target about_preview >/dev/null

export WINEPREFIX="${VELKIN_WINEPREFIX:-$PWD/$build/wineprefix}"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1

tools/wine-run.sh "$build/tests/about/about_preview.exe" 8 150 >/dev/null 2>&1 &
preview=$!

# Wait for the window, let the animation run a little, capture it.
for _ in $(seq 1 100); do
  if xwininfo -name "About Velkin" >/dev/null 2>&1; then break; fi
  sleep 0.2
done
sleep 2
mkdir -p docs
import -window "About Velkin" docs/about-box.png
wait "$preview" || true
WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
echo "docs/about-box.png written"
