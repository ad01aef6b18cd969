#!/usr/bin/env bash
# How long a write of velkin-cli leaves the profile open to a lost update:
# the time from the last look at the file to the rename that replaces it.
#
#   tools/save-window.sh CLI [RUNS]
#
# Runs `CLI set` RUNS times (default 50) on a copy of samples/Player.plr
# (settled: last changed a tenth of a second before, as a profile the game
# wrote earlier) under strace and prints, in milliseconds (min, median, max):
#   read to rename       from the end of the last read of the profile's
#                        bytes to the rename
#   last look to rename  from the end of the last look at its stamp (stat)
#                        to the rename that replaces it (or exchanges it)
# A change another program makes to the profile inside that window is undone.
# strace stops the program at each call it traces, which lengthens both
# figures by some tens of microseconds.
set -euo pipefail
cd "$(dirname "$0")/.."

cli=${1:?CLI: path to velkin-cli}
runs=${2:-50}
command -v strace >/dev/null || { echo "save-window.sh: needs strace (apt-get install strace)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile="$work/Player.plr"

for ((i = 0; i < runs; i++)); do
  cp samples/Player.plr "$profile"
  sleep 0.1
  strace -f -ttt -T -o "$work/trace" \
    -e trace=openat,read,pread64,close,newfstatat,statx,rename,renameat,renameat2 \
    "$cli" set "$profile" Driver "Driver Name" "Sam $i" >/dev/null
  awk -v file="\"$profile\"" -v fd=-1 '
    {
      at = $2 + 0
      n = split($0, part, "<")
      end = at + part[n] + 0  # when the call returned
      if (index($0, "openat(AT_FDCWD, " file ", O_RDONLY")) {
        split($0, result, "= "); fd = result[2] + 0  # the descriptor it reads through
      } else if (fd >= 0 && ($3 ~ "^(pread64|read)\\(" fd ",")) read = end
      else if ($3 ~ "^close\\(" fd "\\)") fd = -1
      else if (index($0, "newfstatat(AT_FDCWD, " file ",") || index($0, "statx(AT_FDCWD, " file ",")) look = end
      else if ($0 ~ /rename/ && index($0, ", " file) && !done) {
        printf "%.3f %.3f\n", (at - read) * 1000, (at - look) * 1000
        done = 1
      }
    }' "$work/trace" >>"$work/windows"
done

summary() {  # column $1 of the figures: min, median, max
  cut -d' ' -f"$1" "$work/windows" | sort -n |
    awk '{ v[NR] = $1 } END { printf "%.3f, %.3f, %.3f ms", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
echo "$cli, $runs writes of the 77 KB sample under strace (min, median, max)"
echo "read to rename:      $(summary 1)"
echo "last look to rename: $(summary 2)"
