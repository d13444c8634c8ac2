#!/usr/bin/env bash
# Sets up everything and runs the whole test suite: the sanitizer build (AddressSanitizer +
# UndefinedBehaviorSanitizer) runs the unit tests, the fuzz build runs each fuzz target briefly,
# and the normal build runs every test.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
scripts/install-deps.sh
jobs=$(nproc)

for preset in asan fuzz default; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
done

status=0
ctest --preset asan -j"$jobs" -LE integration || status=1
ctest --preset fuzz -j"$jobs" --no-tests=ignore || status=1
ctest --preset default -j"$jobs" || status=1
exit $status
