#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the plug-in and the stand-in host, and runs
# the main job: the stand-in host loads the plug-in headless and drives it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVGOZ_BUILD_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
bash scripts/run-job.sh "$build" "$@"
