#!/usr/bin/env bash
# The main job on programs already built: figmora-standin loads the plug-in from
# <build dir>/plugin/QVGoZBrush/ headless and drives it (see README.md). Usage:
#   bash scripts/run-job.sh <build dir> [figmora-standin arguments after the plug-in folder]
# The job gets a configuration, runtime and temporary folder of its own under one
# temporary folder, removed when the job ends, also when it fails: it never writes
# into the user's configuration, and every run starts as the first.
set -euo pipefail

build=$1
shift

job=$(mktemp -d "${TMPDIR:-/tmp}/figmora-job.XXXXXX")
trap 'rm -rf "$job"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mkdir -m 700 "$job/config" "$job/runtime" "$job/tmp"

XDG_CONFIG_HOME="$job/config" XDG_RUNTIME_DIR="$job/runtime" TMPDIR="$job/tmp" QT_QPA_PLATFORM=offscreen \
    "$build/bin/figmora-standin" "$build/plugin/QVGoZBrush/" "$@"
