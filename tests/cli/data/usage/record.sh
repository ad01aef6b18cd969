#!/usr/bin/env bash
# Records what a velkin-cli build prints for each case of cases.txt (name TAB
# argument TAB ...; @FILE@ stands for a copy of the sample) into <name>.txt:
# its exit code, then both outputs, with the system's code page and the
# file's path written as the test writes them. Run it with the program as it
# was before a change that must not alter these bytes, or after one that
# means to (a new command joins the program's help):
#
#   bash tests/cli/data/usage/record.sh build/native/cli/velkin-cli
set -euo pipefail
cli=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/samples/Player.plr" "$work/Player.plr"
ansi=$("$cli" --help | sed -n 's/.*ANSI code page, \([^)]*\)).*/\1/p')
while IFS= read -r line; do
  [ -n "$line" ] || continue
  IFS=$'\t' read -r -a fields <<<"$line"
  args=()
  for arg in "${fields[@]:1}"; do args+=("${arg//@FILE@/$work/Player.plr}"); done
  code=0
  (cd "$work" && env -u VELKIN_PRESETS "$cli" "${args[@]}" >"$work/out" 2>"$work/err") || code=$?
  { echo "exit $code"; echo "[stdout]"; cat "$work/out"; echo "[stderr]"; cat "$work/err"; } |
    sed -e "s/code page, $ansi)/code page, @ANSI@)/" -e "s#$work/Player.plr#@FILE@#g" >"$here/${fields[0]}.txt"
done <"$here/cases.txt"
