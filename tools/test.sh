#!/usr/bin/env bash
# Builds everything (native core with sanitizers, fuzz targets, benchmarks,
# the Windows program and its tests) and runs every test: native tests, a
# reproducible fuzz run (the corpus, then fixed runs from a fixed seed),
# then the Windows tests under Wine in Xvfb; and builds the release archive.
set -uo pipefail
cd "$(dirname "$0")/.."

bash tools/deps.sh || exit 1

jobs=$(nproc)
status=0
step() { echo; echo "== $*"; }
run() { "$@" || { echo "FAILED: $*"; status=1; }; }

step "configure and build"
for preset in native fuzz native-bench windows; do
  cmake --preset "$preset" >/dev/null || { echo "FAILED: configure $preset"; exit 1; }
  cmake --build --preset "$preset" -j"$jobs" || { echo "FAILED: build $preset"; exit 1; }
done

step "native tests (AddressSanitizer + UBSan)"
run ctest --preset native -j"$jobs"

step "fuzzing: the corpus, then a fixed number of runs from a fixed seed"
run bash tools/fuzz.sh

step "Windows tests under Wine"
run xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset windows

step "release archive"
run bash tools/package.sh

exit $status
