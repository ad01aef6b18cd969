#!/usr/bin/env bash
# Takes the README's pictures under Xvfb on a 1920x1080 screen:
# docs/main-window.png (the main window maximised, the sample profile's
# Graphic Options with every value beside its key, a key added by hand shown,
# one value staged, one staged outside its range and two keys the profile
# lacks), docs/search.png (words typed in the search field
# and its hits listed), docs/import.png (the Import Settings dialog: the
# sample against a preset, two rows ticked), docs/presets-menu.png (the
# Presets menu open, listing the presets of the folder beside the settings
# file) and docs/about-box.png (the About box with the credits part-way up). The profile lies where a user keeps one,
# in the Documents folder of the Wine prefix's user, never in the checkout.
# Builds the preview programs in the given Windows build folder (default
# build/windows) and uses a Wine prefix of its own there.
#   tools/screenshot.sh [BUILD] [--lang TAG]
# With --lang (de, ja...) it takes the main window alone, in that language,
# as docs/main-window-TAG.png; without, every picture in English. The
# language is the settings file's, so the machine's locale does not matter.
set -euo pipefail
cd "$(dirname "$0")/.."

lang=
positional=()
while [ $# -gt 0 ]; do
  case $1 in
    --lang) lang=${2:?--lang needs a tag}; shift 2 ;;
    *) positional+=("$1"); shift ;;
  esac
done
build=${positional[0]:-build/windows}
work=$(mktemp -d)
# Wine started in a locale of that language, so that it picks fonts that
# hold its script (Japanese, Chinese); generated here when the machine lacks
# it, as the tests do.
if [ -n "$lang" ] && [ "$lang" != en ]; then
  case $lang in
    ja) locale=ja_JP ;;
    zh-CN) locale=zh_CN ;;
    pt-BR) locale=pt_BR ;;
    *) locale="${lang}_$(echo "$lang" | tr '[:lower:]' '[:upper:]')" ;;
  esac
  if ! locale -a 2>/dev/null | grep -qix "$locale.utf-\?8"; then
    mkdir -p "$work/locales"
    localedef -i "$locale" -f UTF-8 "$work/locales/$locale.UTF-8"
    export LOCPATH="$work/locales"
  fi
  unset LC_ALL LC_MESSAGES LANGUAGE
  export LANG="$locale.UTF-8"
fi
[ -f "$build/CMakeCache.txt" ] || cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j2 --target editor_preview about_preview velkin-cli >/dev/null

export VELKIN_WINEPREFIX="$PWD/$build/screenshot-prefix"
display=":$((110 + RANDOM % 9))"
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
mkdir -p docs

# The prefix made (its first start), then the user's Documents folder made a
# folder of the prefix: Wine links it to the Unix home, which the pictures'
# files have no business in.
tools/wine-run.sh "$build/cli/velkin-cli.exe" --version >/dev/null 2>&1
user=$(id -un)
documents="$VELKIN_WINEPREFIX/drive_c/users/$user/Documents"
[ -L "$documents" ] && rm "$documents"
mkdir -p "$documents"
profile="$documents/Sim Racing/UserData/Sam Q"
presets="$documents/Sim Racing/Presets"
rm -rf "$profile" "$presets"
mkdir -p "$profile" "$presets"
cp samples/Player.plr "$profile/"
# Two keys an older profile lacks: the main picture shows their rows saying so.
sed -i '/^Track Fog=/d; /^Cockpit UltraRez=/d' "$profile/Player.plr"
# A key added by hand, as a guide may say to: the main picture shows it.
sed -i 's|^\(Ghost max alpha value=.*\)\r$|\1\r\nGhost Trail Length=12 // added by hand, as a guide says\r|' "$profile/Player.plr"
grep -q '^Ghost Trail Length=12' "$profile/Player.plr" || { echo "no key added by hand"; exit 1; }
cp samples/presets/*.plr "$presets/"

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

# The editor's settings beside the profile, where it starts: the language.
printf '[QzEdit Options]\r\nLanguage=%s\r\n' "${lang:-en}" >"$profile/QzEditor.qzd"

preview="$PWD/$build/tests/editor/editor_preview.exe"
# Opened from the command line in its own folder, as a double-click does.
capture "TVX - Torvex Editor - Player.plr" "docs/main-window${lang:+-$lang}.png" "$profile" \
  "$preview" Player.plr "Graphic Options" "Ghost Trail Length" 12 "" "" "" "" "" \
  "Night Lighting Level=0.70000;Mipmap LOD Speed=300"
if [ -n "$lang" ]; then
  WINEPREFIX="$VELKIN_WINEPREFIX" wineserver -k 2>/dev/null || true
  exit 0
fi
# The search picture is drawn by the program itself: see EditorPreview.cpp.
(cd "$profile" && "$OLDPWD/tools/wine-run.sh" "$preview" \
  Player.plr "Driving Aids" "Steering Help Functionality" 3 "" "steering" search.bmp \
  >/dev/null 2>&1) || true
convert "$profile/search.bmp" -alpha off docs/search.png && rm "$profile/search.bmp" &&
  echo "docs/search.png written"
capture "Import Settings" docs/import.png "$profile" \
  "$preview" Player.plr "Sound Options" "Music Volume" 12 "" "" "" \
  "C:\\users\\$user\\Documents\\Sim Racing\\Presets\\quiet-sound.plr" "0,3"
# The presets beside the settings file (the folder the editor starts in): the
# samples, two saved by velkin-cli from the sample, and one that uses another.
mkdir -p "$profile/presets"
cp samples/presets/*.plr "$profile/presets/"
cli="$PWD/$build/cli/velkin-cli.exe"
(cd "$profile" &&
  "$OLDPWD/tools/wine-run.sh" "$cli" preset save "Night race" Player.plr --section "Sound Options" \
    --description "Softer sound for late races" --presets presets &&
  "$OLDPWD/tools/wine-run.sh" "$cli" preset save "VR headset" Player.plr --key Controls "HMD Yaw Exponent" \
    --key Controls "HMD Pitch Exponent" --key "Graphic Options" "FOV Multiplier" --presets presets) >/dev/null 2>&1
printf '// Velkin preset: Wet race\r\n// Velkin preset uses: Night race\r\n\r\n[Race Conditions]\r\nRain Amount="0.80000"\r\n' \
  >"$profile/presets/Wet race.plr"
# A menu is a window of its own, missing from a capture of the screen under
# Wine in Xvfb: the program draws it into its own picture (EditorPreview.cpp),
# cut here to the menu's corner.
(cd "$profile" && "$OLDPWD/tools/wine-run.sh" "$preview" Player.plr "Sound Options" "Music Volume" 4 \
  "" "" presets-menu.bmp "" "" "" p >/dev/null 2>&1) || true
convert "$profile/presets-menu.bmp" -alpha off -crop 720x400+0+0 +repage docs/presets-menu.png &&
  rm "$profile/presets-menu.bmp" && echo "docs/presets-menu.png written"
capture "About Velkin" docs/about-box.png "$profile" \
  "$PWD/$build/tests/about/about_preview.exe" 8 150
WINEPREFIX="$VELKIN_WINEPREFIX" wineserver -k 2>/dev/null || true
