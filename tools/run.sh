#!/usr/bin/env bash
# Builds velkin.exe and starts it in run/, a working folder holding a copy of
# the sample profile and a settings file that reopens it, so that the first
# start shows a loaded file. On Linux it runs under Wine (in Xvfb when there is
# no display); on Windows, start build/windows/editor/velkin.exe from run/.
# An existing run/ is kept as it is: your edits and options survive.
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
first=$(ls run/*.plr | head -n 1)

if [ ! -e run/QzEditor.qzd ]; then
  # The settings file names the profile with a Windows path: Wine's drive Z:
  # is the Unix root; on Windows, the folder's own path.
  case "$(uname -s)" in
    MINGW*|MSYS*|CYGWIN*) last=$(cygpath -w "$PWD/$first") ;;
    *) last="Z:$(echo "$PWD/$first" | tr / '\\')" ;;
  esac
  printf '[QzEdit Options]\r\nOpen last edit file at startup=1\r\nConfirm Each Write=0\r\nLast File=%s\r\n' \
    "$last" > run/QzEditor.qzd
fi

case "$(uname -s)" in
  MINGW*|MSYS*|CYGWIN*)
    cd run && exec "$exe" ;;
esac

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting $exe in run/ under Wine on display $DISPLAY"
else
  echo "Starting $exe in run/ under Wine in Xvfb (no display is set: nothing will be seen)"
fi
cd run && exec ../tools/wine-run.sh "$exe"
