#!/usr/bin/env bash
# velkin-cli at scale, natively, side by side with its floors and with the
# INI tools people use instead. It makes the files (16 MB of tiny keys, and
# profiles of 1,000, 20,000 and 200,000 keys in the sample's shape, with
# git-legal copies of the same lines for git config), runs every command and
# prints for each the median wall time of several runs, the peak resident
# memory, and the ratios: memory to the file (the goal: at most twice it plus
# 8 MB; for diff and import, both files together), time to the floors (a
# plain program that reads the file and finds the line; one that replaces it
# durably), to git config and to crudini where installed.
#
#   cmake --preset native-bench && cmake --build --preset native-bench -j4
#   bash tools/cli-scale.sh [velkin-cli]     # RUNS=20 for more runs per command
#
# Writes happen in a scratch folder of their own; before each timed write the
# file is put back and left alone for 60 ms, as a user's writes are apart (a
# file changed within a clock tick or two is compared byte for byte by a
# write, which back-to-back runs would measure instead).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench=$root/build/native-bench
cli=${1:-$bench/cli/velkin-cli}
floor_find=$bench/bench/floor-find
floor_write=$bench/bench/floor-write
runs=${RUNS:-10}
for program in "$cli" "$floor_find" "$floor_write"; do
  [ -x "$program" ] || { echo "missing $program: build the native-bench preset" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is missing: run tools/deps.sh" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing: run tools/deps.sh" >&2; exit 1; }
have_git=$(command -v git >/dev/null && echo 1 || echo 0)
have_crudini=$(command -v crudini >/dev/null && echo 1 || echo 0)
[ "${CRUDINI:-1}" != 0 ] || have_crudini=0  # CRUDINI=0: without it (minutes on 16 MB)

work=$(mktemp -d "${TMPDIR:-/tmp}/velkin-cli-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT

# --- the files ---------------------------------------------------------------
# The README's 16 MB of tiny keys.
awk 'BEGIN { for (s = 0; n < 16768000; s++) { l = sprintf("[S%d]\r\n", s); printf "%s", l; n += length(l)
  for (k = 0; k < 1000; k++) { l = sprintf("K%d=%d\r\n", k, k % 10); printf "%s", l; n += length(l) } } }' \
  >"$work/tiny.plr"
# A profile of `keys` keys in the sample's shape: its sections in order, each
# key line followed by numbered copies of itself ("Name #2"), two copies in
# five with the comment, CRLF line endings.
shape='{ sub(/\r$/, ""); line[++n] = $0; if ($0 ~ /^[^\[;\/].*=/) total++ }
END {
  each = int(keys / total); extra = keys % total; k = 0
  for (i = 1; i <= n; i++) {
    l = line[i]
    if (l !~ /^[^\[;\/].*=/) { printf "%s\r\n", l; continue }
    k++; copies = each + (k <= extra ? 1 : 0)
    eq = index(l, "="); name = substr(l, 1, eq - 1); rest = substr(l, eq)
    c = index(rest, " //"); bare = c ? substr(rest, 1, c - 1) : rest
    for (j = 0; j < copies; j++)
      printf "%s\r\n", (j == 0 ? l : name " #" j (j % 5 < 2 ? rest : bare))
  }
}'
# The same lines as git config takes them: names of letters, digits and '-'
# (a key starting with a letter), no backslash in a value, "#" comments.
gitlegal='function legal(t) { gsub(/[^A-Za-z0-9-]/, "-", t); return t }
{
  cr = sub(/\r$/, ""); end = cr ? "\r" : ""
  if ($0 ~ /^\[/) { e = index($0, "]"); print "[" legal(substr($0, 2, e - 2)) "]" end; next }
  if ($0 ~ /^\/\//) { print "#" substr($0, 3) end; next }
  eq = index($0, "=")
  if (eq == 0) { print $0 end; next }
  v = substr($0, eq + 1); gsub(/\\/, "/", v)
  print "k" legal(substr($0, 1, eq - 1)) "=" v end
}'
# A second file for diff and import: every 1000th key line another value (a
# byte longer: the tiny file stays under the 16 MB a profile may have).
changed='/=/ { if (++k % 1000 == 0) sub(/=/, "=-") } { print }'
cp "$root/samples/Player.plr" "$work/sample.plr"
for n in 1000 20000 200000; do
  awk -v keys=$n "$shape" "$root/samples/Player.plr" >"$work/keys-$n.plr"
done
for f in tiny sample keys-1000 keys-20000 keys-200000; do
  awk "$gitlegal" "$work/$f.plr" >"$work/$f.gitcfg"
  awk "$changed" "$work/$f.plr" >"$work/$f-other.plr"
  cp "$work/$f.plr" "$work/$f-pristine.plr"
done
printf '#!/bin/sh\ncp "$1" "$2" && sleep 0.06\n' >"$work/reset.sh"

# --- measuring -----------------------------------------------------------------
# The median wall time in ms of a command (-r N first: N runs; more
# arguments before the command: hyperfine's own).
median_ms() {
  local n=$runs
  if [ "$1" = -r ]; then n=$2; shift 2; fi
  # -i: check and diff exit 1 when they find something.
  hyperfine -N -i --style none --warmup 1 --runs "$n" --export-csv "$work/h.csv" "$@" >/dev/null 2>&1 ||
    { echo "n/a"; return; }
  awk -F, 'NR == 2 { printf "%.2f", $4 * 1000 }' "$work/h.csv"
}
# The median of three peaks of resident memory in KB; a file to put back
# before each run may come first (--reset PRISTINE FILE).
peak_kb() {
  local reset=()
  if [ "$1" = --reset ]; then reset=("$2" "$3"); shift 3; fi
  for _ in 1 2 3; do
    [ ${#reset[@]} -eq 0 ] || cp "${reset[0]}" "${reset[1]}"
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || true
    tail -1 "$work/peak"
  done | sort -n | sed -n 2p
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a + 0 > 0 && b + 0 > 0) printf "%.2f", a / b; else printf "n/a" }'; }
size_kb() { awk -v s="$(stat -c %s "$1")" 'BEGIN { printf "%.0f", s / 1024 }'; }

row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

# --- one file --------------------------------------------------------------------
# Every command on it: time, peak memory against the goal, and the floors' and
# other tools' times where they do the same.
measure() {
  local f=$1 section=$2 key=$3 gitkey=$4
  local file=$work/$f.plr other=$work/$f-other.plr pristine=$work/$f-pristine.plr
  local kb other_kb
  kb=$(size_kb "$file")
  other_kb=$(size_kb "$other")
  echo
  echo "### $f.plr: $(stat -c %s "$file") bytes, $(grep -c '=' "$file") key lines"
  echo
  row command "median ms" "peak KB" "peak / file (goal: 2x + 8 MB)" "time ratios"
  row --- --- --- --- ---
  local t p goal
  one() {  # label, the files' KB, time ratios text, then the command
    local label=$1 files=$2 ratios=$3
    shift 3
    t=$(median_ms "$(printf '%q ' "$@")")
    p=$(peak_kb "$@")
    goal=$(awk -v p="$p" -v f="$files" 'BEGIN { g = 2 * f + 8192; printf "%.2fx, %s", p / f, (p <= g ? "met" : "**not met**") }')
    row "$label" "$t" "$p" "$goal" "$ratios"
  }
  # get, against its floor and the other tools
  local get floor git crud
  get=$(median_ms "$(printf '%q ' "$cli" get "$file" "$section" "$key")")
  floor=$(median_ms "$(printf '%q ' "$floor_find" "$file" "$section" "$key")")
  git=n/a; crud=n/a
  [ "$have_git" = 0 ] || git=$(median_ms "$(printf '%q ' git config -f "$work/$f.gitcfg" --get "$gitkey")")
  [ "$have_crudini" = 0 ] || crud=$(median_ms -r 3 "$(printf '%q ' crudini --get "$file" "$section" "$key")")
  p=$(peak_kb "$cli" get "$file" "$section" "$key")
  goal=$(awk -v p="$p" -v f="$kb" 'BEGIN { g = 2 * f + 8192; printf "%.2fx, %s", p / f, (p <= g ? "met" : "**not met**") }')
  row get "$get" "$p" "$goal" \
    "floor $floor ms: $(ratio "$get" "$floor")x (goal 3x); git config $git ms: $(ratio "$get" "$git")x (goal 1x); crudini $crud ms: $(ratio "$get" "$crud")x"
  # set, each run on the file as it was, against the durable floor
  local set fset gset cset
  set=$(median_ms --prepare "sh $work/reset.sh $pristine $file" "$(printf '%q ' "$cli" set "$file" "$section" "$key" 0.5)")
  fset=$(median_ms --prepare "sh $work/reset.sh $pristine $file" "$(printf '%q ' "$floor_write" "$file" "$section" "$key" 0.5)")
  gset=n/a; cset=n/a
  [ "$have_git" = 0 ] || gset=$(median_ms --prepare "sh $work/reset.sh $work/$f.gitcfg $work/git-copy" \
    "$(printf '%q ' git config -f "$work/git-copy" "$gitkey" 0.5)")
  [ "$have_crudini" = 0 ] || cset=$(median_ms -r 3 --prepare "sh $work/reset.sh $pristine $work/crudini-copy" \
    "$(printf '%q ' crudini --set "$work/crudini-copy" "$section" "$key" 0.5)")
  p=$(peak_kb --reset "$pristine" "$file" "$cli" set "$file" "$section" "$key" 0.5)
  cp "$pristine" "$file"
  goal=$(awk -v p="$p" -v f="$kb" 'BEGIN { g = 2 * f + 8192; printf "%.2fx, %s", p / f, (p <= g ? "met" : "**not met**") }')
  row set "$set" "$p" "$goal" \
    "durable floor $fset ms: $(ratio "$set" "$fset")x (goal 1.3x); git config (not flushed) $gset ms: $(ratio "$set" "$gset")x; crudini $cset ms: $(ratio "$set" "$cset")x"
  one check "$kb" "" "$cli" check "$file"
  one list "$kb" "" "$cli" list "$file"
  one "list --all --json" "$kb" "" "$cli" list "$file" --all --json
  one diff "$((kb + other_kb))" "" "$cli" diff "$file" "$other"
  one "import --dry-run" "$((kb + other_kb))" "" "$cli" import --from "$other" "$file" --dry-run
  t=$(median_ms --prepare "sh $work/reset.sh $pristine $file" "$(printf '%q ' "$cli" import --from "$other" "$file")")
  p=$(peak_kb --reset "$pristine" "$file" "$cli" import --from "$other" "$file")
  cp "$pristine" "$file"
  goal=$(awk -v p="$p" -v f="$((kb + other_kb))" 'BEGIN { g = 2 * f + 8192; printf "%.2fx, %s", p / f, (p <= g ? "met" : "**not met**") }')
  row import "$t" "$p" "$goal" ""
}

echo "velkin-cli at scale: $cli, $runs runs per command (medians), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

version=$(median_ms -r $((runs * 20)) "$(printf '%q' "$cli") --version")
truetime=$(median_ms -r $((runs * 20)) /bin/true)
echo
echo "--version: $version ms, /bin/true $truetime ms: $(ratio "$version" "$truetime")x (goal 1.5x)"

last="FFB Joy[02] Axis[07] Spring Coefficient Neg"
lastgit="controls.kFFB-Joy-02--Axis-07--Spring-Coefficient-Neg"
measure sample Controls "$last" "$lastgit"
measure keys-200000 Controls "$last" "$lastgit"
measure tiny S1000 K500 s1000.kK500  # the git copy names the keys kK0 to kK999

echo
echo "### growth with the file (the last key of the file)"
echo
echo "Median ms; in brackets, ms per 1,000 keys beyond the first file's: linear growth keeps it flat."
echo
row keys get "set" "list --all --json" ""
row --- --- --- --- ---
g0=; s0=; l0=
for n in 1000 20000 200000; do
  file=$work/keys-$n.plr
  g=$(median_ms "$(printf '%q ' "$cli" get "$file" Controls "$last")")
  s=$(median_ms --prepare "sh $work/reset.sh $work/keys-$n-pristine.plr $file" \
    "$(printf '%q ' "$cli" set "$file" Controls "$last" 0.5)")
  l=$(median_ms "$(printf '%q ' "$cli" list "$file" --all --json)")
  per() { awk -v t="$1" -v t0="$2" -v n="$n" 'BEGIN { if (t0 == "") printf "%s", t; else printf "%s (%.3f)", t, (t - t0) / (n - 1000) * 1000 }'; }
  row "$n" "$(per "$g" "$g0")" "$(per "$s" "$s0")" "$(per "$l" "$l0")" ""
  [ -n "$g0" ] || { g0=$g; s0=$s; l0=$l; }
done

# --- presets and *.keys files ------------------------------------------------------
# A preset of every key of the 200,000-key profile's largest section, saved,
# shown and applied; and a *.keys file of 200,000 lines checked. Memory
# against the files read (for apply, the profile and the preset together).
echo
echo "### preset and catalogue commands: a preset of the Controls section of keys-200000.plr, a *.keys file of 200,000 lines"
echo
row command "median ms" "peak KB" "peak / files (goal: 2x + 8 MB)" ""
row --- --- --- --- ---
presets=$work/presets
mkdir -p "$presets"
file=$work/keys-200000.plr
kb=$(size_kb "$file")
"$cli" preset --presets "$presets" save all "$file" --section Controls --replace >/dev/null 2>&1 || true
pkb=$(size_kb "$presets/all.plr")
one() {  # label, the files' KB, then the command
  local label=$1 files=$2
  shift 2
  t=$(median_ms -r 5 "$(printf '%q ' "$@")")
  p=$(peak_kb "$@")
  goal=$(awk -v p="$p" -v f="$files" 'BEGIN { g = 2 * f + 8192; printf "%.2fx, %s", p / f, (p <= g ? "met" : "**not met**") }')
  row "$label" "$t" "$p" "$goal" ""
}
one "preset save (a section of 76,000 keys)" "$kb" "$cli" preset --presets "$presets" save all "$file" --section Controls --replace
one "preset show" "$pkb" "$cli" preset --presets "$presets" show all
one "preset list" "$pkb" "$cli" preset --presets "$presets" list
one "preset apply --dry-run" "$((kb + pkb))" "$cli" preset --presets "$presets" apply all "$file" --dry-run
# A stack: the same preset named twice (each named preset read and stacked).
one "preset apply --dry-run, a stack of two" "$((kb + pkb))" \
  "$cli" preset --presets "$presets" apply all all "$file" --dry-run
awk 'BEGIN { for (i = 0; i < 200000; i++) printf "Extra %d\tKey %d\tW\t0..%d\ta key of a large file\r\n", i % 50, i, i + 1 }' \
  >"$work/big.keys"
one "catalogue check" "$(size_kb "$work/big.keys")" "$cli" catalogue check "$work/big.keys"
