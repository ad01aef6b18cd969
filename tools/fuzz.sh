#!/usr/bin/env bash
# Runs the profile-access fuzz target from build/fuzz for about the number of
# seconds given (default 60), prints the executions reached, and fails on a
# crash or a broken property. It builds nothing.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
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
cp fuzz/seeds/* "$work/corpus/" 2>/dev/null || true

"$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
status=$?
grep -E "^#[0-9]+.*DONE|Done [0-9]+ runs" "$work/log" | tail -2
if [ $status -ne 0 ]; then
  tail -40 "$work/log"
  for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$crash" ] && mkdir -p build/fuzz/artifacts && cp "$crash" build/fuzz/artifacts/ &&
      echo "fuzz.sh: input kept in build/fuzz/artifacts/$(basename "$crash")"
  done
  echo "fuzz.sh: FAILED"
  exit 1
fi
echo "fuzz.sh: passed"
