#!/usr/bin/env bash
# Sets up everything and runs the whole test suite: the normal build runs every test, the
# sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) runs the unit tests.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
scripts/install-deps.sh
jobs=$(nproc)

cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"

status=0
ctest --preset asan -j"$jobs" --output-on-failure -LE integration || status=1
ctest --preset default -j"$jobs" --output-on-failure || status=1
exit $status
