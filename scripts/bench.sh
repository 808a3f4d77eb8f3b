#!/usr/bin/env bash
# Builds the benchmark programs in release mode and runs each of them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVGOZ_BUILD_TESTS=OFF -DQVGOZ_BUILD_BENCH=ON
cmake --build "$build" -j "$(nproc)"
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] && "$b" "$@"
done
