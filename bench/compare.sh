#!/usr/bin/env bash
# Runs each script benchmark of bench/script/ under korval and under Lua 5.4,
# best of 3 (KORVAL_COMPARE_RUNS sets another count), less each interpreter's start-up (the time of a script that does
# nothing: korval's only quits, as korval runs frames until a script quits),
# checks that both printed the same value, and prints both times and the
# ratio korval/lua.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${KORVAL_BENCH_BUILD:-$root/build-release}
if ! command -v lua5.4 >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends lua5.4
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAL_BUILD_TESTS=OFF -DKORVAL_BUILD_BENCH=OFF
fi
cmake --build "$build" --target korval -j "${KORVAL_BUILD_JOBS:-4}"
korval="$build/korval"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/bench/script/*.cs "$root"/bench/script/*.lua "$work"/
echo "quit();" > "$work/empty.cs"
: > "$work/empty.lua"

# Best wall time of the runs, in seconds; the printed value goes to the file
# named first.
runs=${KORVAL_COMPARE_RUNS:-3}
best_of_runs() {
  local best="" value_file=$1; shift
  for _ in $(seq "$runs"); do
    local start end elapsed
    start=$(date +%s.%N)
    "$@" > "$value_file"
    end=$(date +%s.%N)
    elapsed=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v e="$elapsed" -v b="$best" 'BEGIN { exit !(e < b) }'; then
      best=$elapsed
    fi
  done
  echo "$best"
}

cd "$work"
korval_base=$(best_of_runs /dev/null env KORVAL_HEADLESS=1 "$korval" empty.cs)
lua_base=$(best_of_runs /dev/null lua5.4 empty.lua)

status=0
printf "%-12s %12s %12s %8s\n" case "korval (s)" "lua (s)" ratio
for script in "$root"/bench/script/*.cs; do
  name=$(basename "$script" .cs)
  [ -f "$name.lua" ] || continue
  korval_time=$(best_of_runs "$name.korval" env KORVAL_HEADLESS=1 "$korval" "$name.cs")
  lua_time=$(best_of_runs "$name.lua.value" lua5.4 "$name.lua")
  # The value is the last line: korval's start-up prints lines of its own.
  tail -n 1 "$name.korval" > "$name.korval.value"
  if ! cmp -s "$name.korval.value" "$name.lua.value"; then
    echo "$name: the two versions printed different values:" >&2
    diff "$name.korval.value" "$name.lua.value" >&2 || true
    status=1
  fi
  awk -v name="$name" -v k="$korval_time" -v kb="$korval_base" -v l="$lua_time" -v lb="$lua_base" 'BEGIN {
    k -= kb; if (k < 0.0001) k = 0.0001
    l -= lb; if (l < 0.0001) l = 0.0001
    printf "%-12s %12.4f %12.4f %8.2f\n", name, k, l, k / l
  }'
done
exit $status
