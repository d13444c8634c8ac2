#!/usr/bin/env bash
# Sets up everything and starts the program on its sample disc: installs the packages the project
# needs (through sudo when not run as root), builds the normal configuration and the disc
# (build/default/disc), and starts tavelin from the disc folder on the desktop's display.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
scripts/install-deps.sh

cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
cmake --build --preset default --target sample_disc

disc="$top/build/default/disc"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<EOF
run: there is no display to start Tavelin on (neither DISPLAY nor WAYLAND_DISPLAY is set).
The sample disc is built in $disc.
Start it from a terminal of a desktop session:
    $disc/tavelin
or, without a desktop, on a virtual display of its own:
    xvfb-run -a -s "-screen 0 1024x768x24" $disc/tavelin
EOF
    exit 1
fi
exec "$disc/tavelin"
