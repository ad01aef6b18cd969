#!/usr/bin/env bash
# Builds velkin.exe and starts it in run/, a working folder holding a copy of
# the sample profile, on that profile (named on the command line, relative to
# run/). On Linux it runs under Wine (in Xvfb when there is no display); on
# Windows, start build/windows/editor/velkin.exe from run/. An existing run/
# is kept as it is: your edits and options survive.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh
build=build/windows
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows >/dev/null
cmake --build "$build" -j2 --target velkin
exe=$PWD/$build/editor/velkin.exe

mkdir -p run
for sample in samples/*.plr; do
  [ -e "run/$(basename "$sample")" ] || cp "$sample" run/
done
first=$(basename "$(ls run/*.plr | head -n 1)")

case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*)
    cd run && exec "$exe" "$first" ;;
esac

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting $exe in run/ under Wine on display $DISPLAY"
else
  echo "Starting $exe in run/ under Wine in Xvfb (no display is set: nothing will be seen)"
fi
cd run && exec ../tools/wine-run.sh "$exe" "$first"
