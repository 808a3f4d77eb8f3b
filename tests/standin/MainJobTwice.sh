#!/usr/bin/env bash
# Runs the main job (scripts/run-job.sh) twice with a home and a temporary folder of
# this test's own: both runs print the same, and neither leaves anything in the
# temporary folder or writes into the home folder. Usage: MainJobTwice.sh <run-job.sh> <build dir>
set -euo pipefail

job_script=$1
build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir "$root/home" "$root/tmp"

for run in 1 2; do
    if ! env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$root/home" TMPDIR="$root/tmp" \
            bash "$job_script" "$build" > "$root/out$run.txt" 2> "$root/err$run.txt"; then
        echo "run $run failed:"
        cat "$root/out$run.txt" "$root/err$run.txt"
        exit 1
    fi
done
grep -q "modal dialog QV::FGToZBrushDlg" "$root/out1.txt" || { echo "no export dialog:"; cat "$root/out1.txt"; exit 1; }
if ! cmp -s "$root/out1.txt" "$root/out2.txt"; then
    echo "the second run printed something else:"
    diff "$root/out1.txt" "$root/out2.txt" || true
    exit 1
fi
if [ -n "$(ls -A "$root/tmp")" ] || [ -n "$(ls -A "$root/home")" ]; then
    echo "left behind:"
    find "$root/tmp" "$root/home" -mindepth 1
    exit 1
fi
echo "same output twice, nothing left behind"
