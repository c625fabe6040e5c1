#!/usr/bin/env bash
# Frames per second of korval beside LOVE 11.4 drawing the same scenes
# (animated sprites, lines of text), in one run: a release korval is built as
# bench/compare.sh builds it, LOVE (Debian package love), Xvfb and Mesa are
# installed when missing, the shared 128 x 128 sheet of 16 cells is written
# by the sheet writer, and every case runs under both programs on one Xvfb
# (1280 x 1024, 24 bits) with Mesa's software renderer on two threads,
# interleaved, for KORVAL_COMPARE_RUNS rounds (default 5). Prints the median
# frames per second per case and size for each program and their ratio
# korval / LOVE.
#   LOVE runner:   bench/anchors/love/ (love DIR CASE COUNT SHEET)
#   korval scenes: bench/scenes/CASE/main.cs over bench/scenes/benchWindow.cs
#                  (reads $count from count.cs)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${KORVAL_BENCH_BUILD:-$root/build-release}
missing=()
command -v love >/dev/null 2>&1 || missing+=(love)
command -v Xvfb >/dev/null 2>&1 || missing+=(xvfb)
[ -e /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so ] || missing+=(libgl1-mesa-dri)
source "$root/bench/releaseKorval.sh"
install_packages "${missing[@]}"
build_release_korval
# The sheet writer is a test tool: it comes from the development build.
tools=${KORVAL_TOOLS_BUILD:-$root/build}
if [ ! -f "$tools/build.ninja" ]; then
  cmake -S "$root" -B "$tools" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$tools" --target korval_image_sheet -j "${KORVAL_BUILD_JOBS:-4}"

work=$(mktemp -d)
display=:${KORVAL_COMPARE_DISPLAY:-77}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
"$tools/korval_image_sheet" grid "$work/sheet.png" 128 128 32 32

export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2

# One run of a case: its frames per second, or "-" when it printed none.
run_korval() {
  local scene=$1 count=$2 folder="$work/korval-$1-$2"
  rm -rf "$folder"
  cp -r "$root/bench/scenes/$scene" "$folder"
  cp "$root/bench/scenes/benchWindow.cs" "$folder/"
  cp "$work/sheet.png" "$folder/sheet.png"
  echo "\$count = $count;" > "$folder/count.cs"
  (cd "$folder" && timeout 120 "$build/korval" main.cs 2>/dev/null | sed -n 's/^fps //p' | tail -1) || true
}
run_love() {
  timeout 120 love "$root/bench/anchors/love" "$1" "$2" "$work/sheet.png" 2>/dev/null | sed -n 's/^fps //p' | tail -1 || true
}

cases=${KORVAL_COMPARE_CASES:-"sprites:1000 sprites:10000 sprites:50000 text:500"}
rounds=${KORVAL_COMPARE_RUNS:-5}
declare -A korvalRuns loveRuns
for ((round = 1; round <= rounds; round++)); do
  for item in $cases; do
    scene=${item%%:*}
    count=${item##*:}
    korvalRuns[$item]+="$(run_korval "$scene" "$count") "
    loveRuns[$item]+="$(run_love "$scene" "$count") "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | grep -v '^-$' | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
printf '%-10s %8s %12s %12s %14s\n' case count "korval fps" "LOVE fps" "korval/LOVE"
for item in $cases; do
  k=$(echo "${korvalRuns[$item]}" | median)
  l=$(echo "${loveRuns[$item]}" | median)
  ratio=$(awk -v k="$k" -v l="$l" 'BEGIN { if (k == "-" || l == "-" || l == 0) print "-"; else printf "%.2f", k / l }')
  printf '%-10s %8s %12s %12s %14s\n' "${item%%:*}" "${item##*:}" "$k" "$l" "$ratio"
done
