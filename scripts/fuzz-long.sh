#!/usr/bin/env bash
# Long fuzzing run of every file reader, to measure executions per second and
# hunt for findings; not part of the test run.
#   scripts/fuzz-long.sh [seconds per target, default 300] [target...]
set -euo pipefail
seconds=${1:-300}
[ $# -eq 0 ] || shift
exec "$(dirname "$0")/../fuzz/run-fuzzers.sh" "$seconds" "$@"
