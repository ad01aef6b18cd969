#!/usr/bin/env bash
# Runs the system-language test program under Wine started in a locale of
# that language, generated into a folder of its own when the machine lacks
# it (a fresh Debian machine has only C and C.UTF-8; no root is needed).
#   system-language.sh <program.exe> <tag> <locale, e.g. de_DE.UTF-8>
set -euo pipefail
program=$(readlink -f "$1")
tag=$2
locale=$3
here=$(cd "$(dirname "$0")" && pwd)
runner="$here/../../tools/wine-run.sh"

build=$(dirname "$program")
while [ "$build" != / ] && [ ! -f "$build/CMakeCache.txt" ]; do build=$(dirname "$build"); done
# A Wine session of its own: the locale is the process's, but the prefix's
# settings follow the last one started in it.
export VELKIN_WINEPREFIX="$build/language-$tag-prefix"
work=$(mktemp -d)
finish() {
  WINEPREFIX="$VELKIN_WINEPREFIX" wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

normalised=$(echo "$locale" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
if ! locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | grep -qx "$normalised"; then
  mkdir -p "$work/locales"
  localedef -i "${locale%%.*}" -f UTF-8 "$work/locales/$locale"
  export LOCPATH="$work/locales"
fi

unset LC_ALL LC_MESSAGES LANGUAGE
export LANG="$locale"
export VELKIN_SYSTEM_LANGUAGE="$tag"
"$runner" "$program"
