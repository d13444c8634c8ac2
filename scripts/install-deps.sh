#!/usr/bin/env bash
# Installs every Debian package the project needs. Each module lists its packages in
# scripts/packages/<module>.txt (one per line, '#' starts a comment). Idempotent: when every
# package is already present nothing is fetched; otherwise apt-get update runs once.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

mapfile -t wanted < <(cat "$here"/packages/*.txt | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#wanted[@]} packages present"
    exit 0
fi
echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    # A fresh Debian installed with a root password has no sudo: say how to go on instead.
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps: packages are missing and sudo is not installed; run this once as root:" >&2
        echo "    su -c '$here/install-deps.sh'" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
