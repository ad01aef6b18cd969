#!/usr/bin/env bash
# Takes the README's pictures under Xvfb: docs/main-window.png (the main
# window with the sample profile loaded, a key shown with a new value staged:
# marked in the lists and counted on the status line), docs/search.png (words
# typed in the search field and its hits listed), docs/import.png (the Import
# Settings dialog: the sample against a preset, two rows ticked) and
# docs/about-box.png (the About box with the credits part-way up). Builds the two preview programs in
# the given Windows build folder (default build/windows).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/windows}
section=${2:-Driving Aids}
key=${3:-Steering Help Functionality}
value=${4:-2}
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j2 --target editor_preview about_preview >/dev/null

export WINEPREFIX="${VELKIN_WINEPREFIX:-$PWD/$build/wineprefix}"
display=":$((110 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -p docs

# capture TITLE PNG FOLDER EXE ARGS...: runs EXE in FOLDER, waits for its
# window, lets it settle and saves the window.
capture() {
  local title=$1 png=$2 folder=$3 exe=$4
  shift 4
  (cd "$folder" && "$OLDPWD/tools/wine-run.sh" "$exe" "$@" >/dev/null 2>&1) &
  local program=$!
  for _ in $(seq 1 150); do
    xwininfo -name "$title" >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 2
  import -window "$title" "$png"
  wait "$program" || true
  echo "$png written"
}

# A working folder with a copy of the sample, opened from the command line.
work=$PWD/$build/screenshot-run
rm -rf "$work" && mkdir -p "$work"
cp samples/Player.plr samples/presets/quiet-sound.plr "$work/"

capture "TVX - Torvex Editor - Player.plr" docs/main-window.png "$work" \
  "$PWD/$build/tests/editor/editor_preview.exe" Player.plr "$section" "$key" 12 "$value"
# The search picture is drawn by the program itself: see EditorPreview.cpp.
(cd "$work" && "$OLDPWD/tools/wine-run.sh" "$OLDPWD/$build/tests/editor/editor_preview.exe" \
  Player.plr "$section" "$key" 3 "" "steering" search.bmp >/dev/null 2>&1) || true
convert "$work/search.bmp" -alpha off docs/search.png && echo "docs/search.png written"
capture "Import Settings" docs/import.png "$work" \
  "$PWD/$build/tests/editor/editor_preview.exe" Player.plr "Sound Options" "Music Volume" 12 "" "" "" \
  "Z:$(echo "$work/quiet-sound.plr" | tr / '\\')" "0,3"
capture "About Velkin" docs/about-box.png "$PWD" \
  "$PWD/$build/tests/about/about_preview.exe" 8 150
wineserver -k 2>/dev/null || true
