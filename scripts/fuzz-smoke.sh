#!/usr/bin/env bash
# Short fuzzing run of every file reader (20 s each) for the test run: builds
# the fuzz targets with clang in build-fuzz and fails on any finding.
set -euo pipefail
exec "$(dirname "$0")/../fuzz/run-fuzzers.sh" 20 "$@"
