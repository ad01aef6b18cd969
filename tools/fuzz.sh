#!/usr/bin/env bash
# Runs the profile-access fuzz target from build/fuzz. It builds nothing.
#
#   tools/fuzz.sh              what CI runs: replays every input of fuzz/corpus,
#                              then a fixed number of runs from a fixed seed, so
#                              that the same code gives the same verdict
#                              (VELKIN_FUZZ_RUNS, VELKIN_FUZZ_SEED to change them)
#   tools/fuzz.sh --explore S  a long search for new faults: S seconds (default
#                              900), forked jobs on every core; what it finds is
#                              kept in build/fuzz/artifacts, and the new inputs it
#                              collected in build/fuzz/explored (copy the ones
#                              worth keeping, and every finding once mended,
#                              into fuzz/corpus)
#
# Fails on a crash, a leak, a timeout or a broken property.
set -uo pipefail
cd "$(dirname "$0")/.."

target=${VELKIN_FUZZ_TARGET:-build/fuzz/fuzz/fuzz_profile_access}
if [ ! -x "$target" ]; then
  echo "fuzz.sh: $target is missing; build the fuzz preset first" >&2
  exit 1
fi

# The target writes a scratch file on every run: keep it in memory if possible.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
cp fuzz/corpus/* "$work/corpus/"
common=(-max_len=4096 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/")

if [ "${1:-}" = "--explore" ]; then
  seconds=${2:-900}
  mkdir -p build/fuzz/explored
  cp fuzz/corpus/* build/fuzz/explored/
  "$target" "${common[@]}" -max_total_time="$seconds" -fork="$(nproc)" -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 build/fuzz/explored >"$work/log" 2>&1
  status=$?
  grep -E "^#[0-9]+: cov" "$work/log" | tail -1
  grep -cE "^INFO: log from the inner process|property failed|ERROR: (AddressSanitizer|libFuzzer)" \
    "$work/log" | sed 's/^/fuzz.sh: reports of faults: /'
else
  runs=${VELKIN_FUZZ_RUNS:-200000}
  seed=${VELKIN_FUZZ_SEED:-20261216}
  "$target" "${common[@]}" -seed="$seed" -runs="$runs" "$work/corpus" >"$work/log" 2>&1
  status=$?
  grep -E "INITED|Done [0-9]+ runs" "$work/log" | tail -2
fi

found=0
for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
  [ -e "$crash" ] || continue
  found=1
  mkdir -p build/fuzz/artifacts && cp "$crash" build/fuzz/artifacts/ &&
    echo "fuzz.sh: input kept in build/fuzz/artifacts/$(basename "$crash")"
done
if [ $status -ne 0 ] || [ $found -ne 0 ]; then
  grep -E "property failed|ERROR:|SUMMARY" "$work/log" | sort | uniq -c | head -20
  tail -40 "$work/log"
  echo "fuzz.sh: FAILED"
  exit 1
fi
echo "fuzz.sh: passed"
