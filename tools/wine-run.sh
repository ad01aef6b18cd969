#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, with a Wine prefix of
# the build's own (build/windows/wineprefix), prepared once: no Mono or Gecko
# prompts (there is no network) and no 2 s stall per closing window.
set -euo pipefail

exe=$(readlink -f "$1"); shift

dir=$(dirname "$exe")
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
[ -f "$dir/CMakeCache.txt" ] || dir=$(dirname "$exe")

export WINEPREFIX="${VELKIN_WINEPREFIX:-$dir/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$exe" "$@"
fi

mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.velkin-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w || true
    touch "$WINEPREFIX/.velkin-ready"
  fi
  # The dialogs' faces come as DejaVu Sans here, which has no Japanese or
  # Chinese letters: those come from the Debian CJK font linked to it, as
  # Windows links its own CJK fonts to its dialog fonts. (A link on a face
  # Wine lacks, such as Tahoma, would make the CJK font that face.)
  if [ ! -f "$WINEPREFIX/.velkin-cjk" ]; then
    for face in "DejaVu Sans" "DejaVu Sans Bold"; do
      wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
    done
    wineserver -w || true
    touch "$WINEPREFIX/.velkin-cjk"
  fi
) 9>"$WINEPREFIX.lock"

exec wine "$exe" "$@"
