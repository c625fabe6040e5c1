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
# The "particles" case (no size) searches instead for the most particles each
# program keeps alive at 60 frames per second: from 500 a second it doubles
# the emission rate while the median frame time over 5 s stays within
# 17 ms, then halves the last step up or down until it is below 1/16 of the
# best rate, over fixed-rate runs. It prints both live counts, their ratio
# korval / LOVE, and korval's frame split from the profiler at its count.
# The bound is 17 ms for both rather than 16.7: korval paces its frames at
# the display's refresh rounded up to whole milliseconds (17 ms at 60 Hz on
# Xvfb), so a frame that holds 60 Hz there lasts 17 ms.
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

cases=${KORVAL_COMPARE_CASES:-"sprites:1000 sprites:10000 sprites:50000 text:500 particles"}
rounds=${KORVAL_COMPARE_RUNS:-5}
declare -A korvalRuns loveRuns
for ((round = 1; round <= rounds; round++)); do
  for item in $cases; do
    [ "$item" = particles ] && continue
    scene=${item%%:*}
    count=${item##*:}
    korvalRuns[$item]+="$(run_korval "$scene" "$count") "
    loveRuns[$item]+="$(run_love "$scene" "$count") "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | grep -v '^-$' | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
printf '%-10s %8s %12s %12s %14s\n' case count "korval fps" "LOVE fps" "korval/LOVE"
for item in $cases; do
  [ "$item" = particles ] && continue
  k=$(echo "${korvalRuns[$item]}" | median)
  l=$(echo "${loveRuns[$item]}" | median)
  ratio=$(awk -v k="$k" -v l="$l" 'BEGIN { if (k == "-" || l == "-" || l == 0) print "-"; else printf "%.2f", k / l }')
  printf '%-10s %8s %12s %12s %14s\n' "${item%%:*}" "${item##*:}" "$k" "$l" "$ratio"
done

# The particles case. One fixed-rate run: "MEDIAN_MS LIVE", or nothing.
particles_korval() {
  local folder="$work/korval-particles-$1"
  rm -rf "$folder"
  cp -r "$root/bench/scenes/particles" "$folder"
  cp "$root/bench/scenes/benchWindow.cs" "$work/sheet.png" "$folder/"
  echo "\$count = $1; \$profile = ${2:-0};" > "$folder/count.cs"
  (cd "$folder" && timeout 120 "$build/korval" main.cs 2>/dev/null) > "$folder.log" || true
  sed -n 's/^median \([0-9.]*\) live \([0-9]*\).*/\1 \2/p' "$folder.log" | tail -1
}
particles_love() {
  timeout 120 love "$root/bench/anchors/love" particles "$1" "$work/sheet.png" 2>/dev/null |
    sed -n 's/^median \([0-9.]*\) live \([0-9]*\).*/\1 \2/p' | tail -1 || true
}
# Prints the largest live count that held 60 frames per second and its rate.
particles_search() {
  local run=$1 rate=500 step=0 best=0 bestLive=0 result median live
  while [ "$rate" -le 2000000 ]; do
    result=$($run "$rate")
    median=${result% *}
    live=${result#* }
    echo "  $run rate $rate: median ${median:--} ms, live ${live:--}" >&2
    if [ -n "$result" ] && awk -v m="$median" 'BEGIN { exit !(m <= 17) }'; then
      best=$rate bestLive=$live
      if [ "$step" -eq 0 ]; then
        rate=$((rate * 2))
        continue
      fi
    elif [ "$step" -eq 0 ]; then
      # The first rate that fails ends the doubling.
      [ "$best" -gt 0 ] || break
      step=$best
    fi
    step=$((step / 2))
    [ "$step" -ge 16 ] && [ "$step" -ge $((best / 16)) ] || break
    rate=$((best + step))
  done
  echo "$bestLive $best"
}

case " $cases " in
*" particles "*)
  echo
  echo "particles: the most alive at 60 frames per second (median frame time <= 17 ms over 5 s)"
  read -r kLive kRate < <(particles_search particles_korval)
  read -r lLive lRate < <(particles_search particles_love)
  ratio=$(awk -v k="$kLive" -v l="$lLive" 'BEGIN { if (l == 0) print "-"; else printf "%.2f", k / l }')
  printf '%-10s %14s %14s %14s\n' case "korval live" "LOVE live" "korval/LOVE"
  printf '%-10s %14s %14s %14s\n' particles "$kLive" "$lLive" "$ratio"
  printf '%-10s %14s %14s\n' "" "(rate $kRate/s)" "(rate $lRate/s)"
  if [ "$kRate" -gt 0 ]; then
    # The frame split, from one more run at korval's count with the profiler
    # on: each zone's share of the recorded time spread over the frames.
    particles_korval "$kRate" 1 >/dev/null
    awk '
      /^median / { frames = $6; span = $8 }
      /^Ordered by stack/ { tree = 1 }
      !tree && $4 == "K2D_k2dSceneGraph_processTick" { tick = $2 }
      !tree && $4 == "K2D_k2dSceneGraph_interpolateTick" { interpolation = $2 }
      !tree && $4 == "K2D_k2dSceneWindow_onRender" { drawing = $2 }
      !tree && $4 == "SwapBuffers" { swap = $2 }
      END {
        if (!frames) { print "korval frame split: no profile"; exit }
        printf "korval frame split at %d live (ms a frame): tick %.2f, interpolation %.2f, drawing %.2f, buffer swap %.2f\n", \
          '"$kLive"', tick * span / 100 / frames, interpolation * span / 100 / frames, drawing * span / 100 / frames,
          swap * span / 100 / frames
      }' "$work/korval-particles-$kRate.log"
  fi
  ;;
esac
