#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the plug-in and the stand-in host, and runs
# the main job: the stand-in host loads the plug-in headless and drives it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVGOZ_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
# Headless: the offscreen platform, and a private runtime folder where the session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
fi
QT_QPA_PLATFORM=offscreen "$build/bin/figmora-standin" "$build/plugin/QVGoZBrush/" "$@"
