#!/usr/bin/env bash
# Saves beside a game that rewrites its profile, and counts what went wrong.
#
#   tools/save-race.sh MODE CLI [SETS]
#
# MODE     truncate (the game truncates the profile and writes it again in
#          place) or rename (it writes a file of its own and renames it over)
# CLI      the velkin-cli to try, e.g. build/native-bench/cli/velkin-cli, or
#          wine:build/windows/cli/velkin-cli.exe to run it under Wine (run the
#          script inside xvfb-run then, so that Wine starts once)
# SETS     how many `velkin-cli set` calls to make (default 500)
#
# The game is tests/profile/GameStandIn.cpp (build/native/tests/profile/
# profile_game_standin: `cmake --build --preset native --target
# profile_game_standin`). Each set writes its own value, "Sam <n>", into the
# Driver Name line of the 77 KB profile; the game looks at the file before
# each of its rewrites and reports the values it found in files cut short or
# missing a line it wrote, and in files that held an older version than its
# last (its change undone). Printed: the sets that succeeded, and how many of
# those the game found in a cut file or in a file that undid its change.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:?MODE: truncate or rename}
cli=${2:?CLI: path to velkin-cli, or wine:path to velkin-cli.exe}
sets=${3:-500}
game=build/native/tests/profile/profile_game_standin
[ -x "$game" ] || { echo "save-race.sh: $game is missing; build it first" >&2; exit 1; }

work=$(mktemp -d)
game_pid=
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT
profile="$work/Player.plr"

run_cli() {
  if [[ $cli == wine:* ]]; then
    local exe=${cli#wine:}
    bash tools/wine-run.sh "$exe" "$@"
  else
    "$cli" "$@"
  fi
}
if [[ $cli == wine:* ]]; then
  target="Z:${profile//\//\\}"
  wineserver -p 2>/dev/null || true
else
  target=$profile
fi

"$game" "$mode" "$profile" 3600 >"$work/report.txt" &
game_pid=$!
until grep -q '^ready' "$work/report.txt" 2>/dev/null; do sleep 0.05; done

ok=0
: >"$work/succeeded"
for ((i = 0; i < sets; i++)); do
  if run_cli set "$target" Driver "Driver Name" "Sam $i" >/dev/null 2>>"$work/errors"; then
    ok=$((ok + 1))
    echo "[Sam $i]" >>"$work/succeeded"
  fi
done
kill -TERM "$game_pid"
wait "$game_pid" || true

report=$(cat "$work/report.txt")
count_of() {  # successful sets among the values the game listed on the line $1
  grep "^$1 " <<<"$report" | grep -o '\[Sam [0-9]*\]' | grep -cxFf "$work/succeeded" || true
}
echo "mode $mode, $sets sets with $cli"
echo "sets that succeeded: $ok"
echo "of those, found by the game in a cut file: $(count_of cut)"
echo "of those, found by the game in a file that undid its change: $(count_of undone)"
echo "game: $(grep -E '^(rounds|cut|undone) ' <<<"$report" | cut -d' ' -f1-2 | tr '\n' ' ')"
echo "reasons of the refused sets:"
sed -E 's/"[^"]*"/"FILE"/; s/\r$//' "$work/errors" | sort | uniq -c | sed 's/^/  /'
