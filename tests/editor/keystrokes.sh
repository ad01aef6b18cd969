#!/usr/bin/env bash
# The one path driven by real keystrokes and clicks, as a user works: the
# editor started on a copy of the test profile, Ctrl+F and a few words to
# find Driver Name, a click into the new-value field, a new value typed, then
# Ctrl+S with the focus still in the field; the value must reach the file.
# Clicks land inside a control's rectangle asked of the running window
# (control_rect.exe), never at fixed coordinates. On a display and in a Wine
# prefix of its own, so that the windows of tests running beside it cannot
# take the keyboard.
#   keystrokes.sh <velkin.exe> <control_rect.exe> <fixture.plr>
set -euo pipefail
velkin=$(readlink -f "$1")
probe=$(readlink -f "$2")
fixture=$(readlink -f "$3")
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../../tools/wine-run.sh"

build=$(dirname "$velkin")
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
export VELKIN_WINEPREFIX="$build/keystrokes-prefix"
work=$(mktemp -d)
# A display number no other server holds, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
program=
finish() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  WINEPREFIX="$VELKIN_WINEPREFIX" wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

cp "$fixture" "$work/test.plr"
(cd "$work" && exec "$runner" "$velkin" test.plr >/dev/null 2>&1) &
program=$!
title="TVX - Torvex Editor - test.plr"

# click <control id> [<text it must show>]: a click in the middle of it.
click() {
  local rect
  rect=$("$runner" "$probe" "$title" "$@" | tr -d '\r')
  read -r left top right bottom <<<"$rect"
  xdotool mousemove $(((left + right) / 2)) $(((top + bottom) / 2)) click 1
}

click 1041                       # the search field
xdotool type --delay 30 "driver name"
xdotool key Return               # the first hit: Driver Name shown
click 1014 "Ann Driver"          # the new-value field, once it shows the key's value
xdotool key End shift+Home
xdotool type --delay 30 "Sam Q"
grep -q '^Driver Name="Ann Driver"' "$work/test.plr" || { echo "written before Ctrl+S"; exit 1; }
xdotool key ctrl+s

for _ in $(seq 1 200); do
  if grep -q '^Driver Name="Sam Q" // shown on the timing screens' "$work/test.plr"; then
    echo "Ctrl+S in the field wrote the typed value"
    exit 0
  fi
  sleep 0.1
done
echo "the file still holds: $(grep '^Driver Name=' "$work/test.plr")"
exit 1
