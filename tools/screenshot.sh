#!/usr/bin/env bash
# Takes docs/main-window.png: the main editor window under Xvfb with the sample
# profile loaded and a key shown. Builds editor_preview in the given Windows
# build folder (default build/windows) and captures its window.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/windows}
section=${2:-Driving Aids}
key=${3:-Steering Help Functionality}
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j2 --target editor_preview >/dev/null

# A working folder whose settings reopen a copy of the sample.
work=$PWD/$build/screenshot-run
rm -rf "$work" && mkdir -p "$work"
cp samples/Player.plr "$work/"
printf '[QzEdit Options]\r\nOpen last edit file at startup=1\r\nLast File=%s\r\n' \
  "Z:$(echo "$work/Player.plr" | tr / '\\')" > "$work/QzEditor.qzd"

export WINEPREFIX="${VELKIN_WINEPREFIX:-$PWD/$build/wineprefix}"
display=":$((110 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && "$OLDPWD/tools/wine-run.sh" "$OLDPWD/$build/tests/editor/editor_preview.exe" \
   "$section" "$key" 12 >/dev/null 2>&1) &
preview=$!

for _ in $(seq 1 150); do
  if xwininfo -name "TVX - Torvex Editor" >/dev/null 2>&1; then break; fi
  sleep 0.2
done
sleep 2
mkdir -p docs
import -window "TVX - Torvex Editor" docs/main-window.png
wait "$preview" || true
WINEPREFIX=$WINEPREFIX wineserver -k 2>/dev/null || true
echo "docs/main-window.png written"
