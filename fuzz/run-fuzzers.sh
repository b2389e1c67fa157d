#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz and runs each one on a temporary
# copy of its seed corpus. Shared by scripts/fuzz-smoke.sh and
# scripts/fuzz-long.sh.
#   fuzz/run-fuzzers.sh <seconds per target> [target...]
# Exit status 1 when any target found a crash, leak, time-out or sanitizer
# report; the inputs are kept in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?seconds per target}
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every reader's target: fuzz/fuzz_<reader>.cpp, less the seed writer.
  for source in fuzz/fuzz_*.cpp; do
    t=$(basename "$source" .cpp)
    [ "$t" = fuzz_seeds ] || targets+=("$t")
  done
fi

build=build-fuzz
jobs=$(nproc)
[ "$jobs" -le 2 ] || jobs=2

echo "== build fuzz targets (clang, $build)"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZRP_FUZZ=ON -DZRP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target fuzz_seeds "${targets[@]}"

bin() {
  if [ -x "$build/bin/$1" ]; then echo "$build/bin/$1"; else find "$build" -type f -name "$1" -perm -u+x | head -n1; fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$(bin fuzz_seeds)" "$work/corpus" lang/zrp417e.lng
# Seeds kept in the tree, if any, join the generated ones.
for t in "${targets[@]}"; do
  if [ -d "fuzz/corpus/$t" ]; then cp -r "fuzz/corpus/$t/." "$work/corpus/$t/"; fi
done

# Each reader must take at least this many runs per second, so that a night
# (scripts/fuzz-long.sh) gives it ten million runs.
min_rate=5000
findings_total=0
slow=()
echo "== fuzz ${seconds}s per target"
printf '%-18s %12s %10s %8s  %s\n' target runs runs/s corpus findings
for t in "${targets[@]}"; do
  exe=$(bin "$t")
  found="$build/findings/$t"
  rm -rf "$found"
  mkdir -p "$found"
  extra=()
  [ -f "fuzz/${t#fuzz_}.dict" ] && extra+=("-dict=fuzz/${t#fuzz_}.dict")
  log="$work/$t.log"
  rc=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$exe" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "${extra[@]}" "$work/corpus/$t" >"$log" 2>&1 || rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  corpus=$(find "$work/corpus/$t" -type f | wc -l)
  if [ -n "$rate" ] && [ "$rate" -lt "$min_rate" ]; then slow+=("$t ($rate runs/s)"); fi
  artifacts=$(find "$found" -type f | wc -l)
  if [ "$rc" -ne 0 ] || [ "$artifacts" -ne 0 ]; then
    findings_total=$((findings_total + 1))
    printf '%-18s %12s %10s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$corpus" "YES (exit $rc, inputs in $found)"
    echo "---- $t log (last 40 lines)"
    tail -n 40 "$log"
    echo "----"
  else
    rmdir "$found"
    printf '%-18s %12s %10s %8s  %s\n' "$t" "${execs:-?}" "${rate:-?}" "$corpus" "none"
  fi
done

if [ ${#slow[@]} -ne 0 ]; then
  echo "fuzzing: below $min_rate runs per second: ${slow[*]}"
fi
if [ "$findings_total" -ne 0 ]; then
  echo "fuzzing: $findings_total target(s) with findings"
  exit 1
fi
echo "fuzzing: no findings"
