#!/usr/bin/env bash
# Long fuzzing run of every file reader, to hunt for findings and measure
# speed: a table of runs, runs per second and findings per target. Every
# target must reach 5000 runs per second (slower ones are named after the
# table): ten million runs then take 2000 s a reader, and
# `scripts/fuzz-long.sh 2000` gives every reader that in one night.
# Not part of the test run.
#   scripts/fuzz-long.sh [seconds per target, default 300] [target...]
set -euo pipefail
seconds=${1:-300}
[ $# -eq 0 ] || shift
exec "$(dirname "$0")/../fuzz/run-fuzzers.sh" "$seconds" "$@"
