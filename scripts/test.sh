#!/usr/bin/env bash
# Sets up everything and runs the whole test suite: the format check (every C++ file as
# .clang-format says), the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) runs
# the unit tests, the fuzz build runs each fuzz target briefly, and the normal build runs every
# test. Every build treats warnings as errors.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
scripts/install-deps.sh
jobs=$(nproc)

status=0
# The sources: what git tracks, or without a checkout every C++ file outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
else
    mapfile -t sources < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "test.sh: files above are not formatted as .clang-format says (clang-format -i fixes them)"
    status=1
fi

for preset in asan fuzz default; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
done

ctest --preset asan -j"$jobs" -LE integration || status=1
ctest --preset fuzz -j"$jobs" --no-tests=ignore || status=1
ctest --preset default -j"$jobs" || status=1
exit $status
