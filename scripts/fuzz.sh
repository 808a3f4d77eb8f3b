#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz) and runs each for the given number of seconds
# (default 60), starting from its seed corpus and the saved crash inputs in
# fuzz/crashes/<name>/. A finding is kept under build/fuzz/findings/<name>/; save it in
# fuzz/crashes/<name>/ once fixed, so that the test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
bash scripts/setup-debian.sh clang libclang-rt-dev

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DQVGOZ_FUZZ=ON -DQVGOZ_BUILD_TESTS=OFF
cmake --build "$build" --target qvgoz_fuzz_targets -j "$(nproc)"

# Private configuration, runtime and temporary folders: a target stopped by a finding
# leaves its drive folder there, not in the system's temporary folder.
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$PWD/$build/config"
export XDG_RUNTIME_DIR="$PWD/$build/runtime"
export TMPDIR="$PWD/$build/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for seeds in "$build"/fuzz/*.seeds; do
    name=$(basename "$seeds" .seeds)
    corpus="$build/corpus/$name"
    findings="$build/findings/$name"
    mkdir -p "$corpus" "$findings"
    while IFS= read -r seed; do
        [ -n "$seed" ] && cp -f "$seed" "$corpus/seed-$(basename "$seed")"
    done < "$seeds"
    inputs=("$corpus")
    [ -d "fuzz/crashes/$name" ] && inputs+=("fuzz/crashes/$name")
    echo "== $name: $seconds s"
    if ! "$build/bin/fuzz_$name" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
            -artifact_prefix="$findings/" "${inputs[@]}" > "$build/findings/$name.log" 2>&1; then
        failed+=("$name")
        tail -n 40 "$build/findings/$name.log"
    fi
    grep -E "^(stat::number_of_executed_units|stat::new_units_added)" "$build/findings/$name.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Findings in: ${failed[*]} (inputs under $build/findings/)"
    exit 1
fi
echo "No finding in any target."
