#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz/ for a while:
#
#   tools/fuzz.sh NAME SECONDS [LIBFUZZER_OPTION...]
#
# Installs clang when missing, builds the fuzz targets with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz/, and fuzzes
# NAME from its seed corpus for SECONDS. New inputs gather in
# build-fuzz/corpus/NAME; the first crash, sanitizer report, leak or input
# slower than a second stops the run and is left in build-fuzz/artifacts/NAME/
# (add it to the target's corpus once mended, so it stays a regression test).
# The log is build-fuzz/logs/NAME.log; the closing lines give the runs,
# executions per second and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh NAME SECONDS [LIBFUZZER_OPTION...]" >&2
  echo "targets: $(sed -n 's/^korval_fuzz_target(\([A-Za-z0-9_]*\).*/\1/p' tests/fuzz/targets.cmake | tr '\n' ' ')" >&2
  exit 2
fi
name=$1
seconds=$2
shift 2

korval_install_packages
korval_install_packages "$KORVAL_ROOT/tools/fuzzPackages.txt"

build=$KORVAL_ROOT/build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$KORVAL_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVAL_FUZZ=ON -DKORVAL_SYSTEM_ALLOCATOR=ON -DKORVAL_SANITIZERS=address,undefined \
    -DKORVAL_BUILD_TESTS=OFF -DKORVAL_BUILD_BENCH=OFF
fi
cmake --build "$build" --target "fuzz_$name" ${KORVAL_BUILD_JOBS:+-j "$KORVAL_BUILD_JOBS"}

index=$build/fuzzTargets/$name
if [ ! -f "$index" ]; then
  echo "no fuzz target named $name" >&2
  exit 2
fi
# The corpus in the tree, and the seeds the build wrote for some targets.
mapfile -t seeds < <(sed -n 's/^corpus=//p' "$index")
dictionary=$(sed -n 's/^dictionary=//p' "$index")

corpus=$build/corpus/$name
artifacts=$build/artifacts/$name/
log=$build/logs/$name.log
mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"

options=(-max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$artifacts")
if [ -n "$dictionary" ]; then
  options+=(-dict="$dictionary")
fi

# Every undefined behaviour stops the run, as a crash does.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
set +e
"$build/fuzz_$name" "${options[@]}" "$@" "$corpus" "${seeds[@]}" > "$log" 2>&1
status=$?
set -e
grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|ERROR|SUMMARY|Test unit written|stat::" "$log" || true
if [ "$status" -ne 0 ]; then
  echo "fuzz_$name failed (exit $status); see $log and $artifacts" >&2
fi
exit "$status"
