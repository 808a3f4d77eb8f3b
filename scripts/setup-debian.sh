#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Further package names given as arguments are installed as well (scripts/fuzz.sh).
set -euo pipefail

packages=(
    cmake ninja-build g++
    qtbase5-dev qtbase5-dev-tools qttools5-dev
    libtbb-dev libboost-dev libsimpleini-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libembree-dev  # the benchmarks' reference ray caster only
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root=(env DEBIAN_FRONTEND=noninteractive)
    [ "$(id -u)" -ne 0 ] && as_root=(sudo "${as_root[@]}")
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
