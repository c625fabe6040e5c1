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
# The "tilemap" and "level" cases are measured by the processor time a frame
# of each whole process (all its threads), both programs unpaced and pinned
# to the same processors (KORVAL_COMPARE_CPUS, default 0-3), one after the
# other in each of the rounds; each run's last frame is saved and checked to
# show its case's content (bench/screenContent.py), else the run counts as
# none. They print the median of each program's figures, their frames per
# second beside them, and the median of the rounds' ratios korval / LOVE,
# with the load average of each round.
# The "tilemap" case scrolls a 256 x 256 map of 32-pixel tiles of the sheet
# across the window (bench/scenes/tilemap/main.cs) for 10 s after 2 s of
# warm-up, against LOVE drawing the tiles in view each frame in both forms,
# one love.graphics.draw a tile and a SpriteBatch (target: at most 1.0 x
# LOVE's SpriteBatch).
# The "level" case runs the sample game's level with its full population
# (bench/scenes/level/main.cs and gameStart.cs in a copy of example/) for 20 s
# after 2 s of warm-up, against LOVE drawing as many sprites, tile cells, star
# layers and explosion particles of the same sizes as that korval run's
# frames held on average (korval measures and prints them); beside the
# processor times it prints each program's median frame time, and korval's
# frame split from one more run with the profiler: the scene's tick, the
# drawing, the buffer swap, the script events and the wait (targets: at most
# 1.0 x LOVE's, and a median frame under 16.7 ms).
# The "startup" case times, from outside, korval starting the sample game to
# the end of the title screen's first frame (bench/scenes/startup/startUp.cs
# over gameStart.cs: the splash skipped as by a key, the screens' scripts
# loaded in one go) and
# LOVE opening its 800 x 600 window, loading the game's image files and
# drawing its first frame, both processes quitting at once; and korval's
# time from pressing Play to the end of the level's first frame (target:
# korval's start-up at most 2 x LOVE's).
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

cases=${KORVAL_COMPARE_CASES:-"sprites:1000 sprites:10000 sprites:50000 text:500 particles tilemap level startup"}
rounds=${KORVAL_COMPARE_RUNS:-5}
declare -A korvalRuns=() loveRuns=()
for ((round = 1; round <= rounds; round++)); do
  for item in $cases; do
    case $item in particles | tilemap | level | startup) continue ;; esac
    scene=${item%%:*}
    count=${item##*:}
    korvalRuns[$item]+="$(run_korval "$scene" "$count") "
    loveRuns[$item]+="$(run_love "$scene" "$count") "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | grep -v '^-$' | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
[ ${#korvalRuns[@]} -eq 0 ] || printf '%-10s %8s %12s %12s %14s\n' case count "korval fps" "LOVE fps" "korval/LOVE"
for item in $cases; do
  case $item in particles | tilemap | level | startup) continue ;; esac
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

# A copy of the sample game (as the build left it, or the folder
# KORVAL_BENCH_GAME names), with a bench script beside its main.cs when one
# is named; its per-user files stay in the copy.
game=${KORVAL_BENCH_GAME:-$root/example}
game_copy() {
  local folder=$1 script=${2:-} name=${3:-}
  rm -rf "$folder"
  cp -r "$game" "$folder"
  rm -rf "$folder/screenshots" "$folder/console.log"
  find "$folder" -name '*.dso' -delete
  [ -z "$script" ] || cp "$script" "$folder/$name"
  cp "$root/bench/scenes/gameStart.cs" "$folder/"
}
export ALSOFT_DRIVERS=null

# The tile-map and level cases are measured by processor time: both
# programs run unpaced, pinned to the same processors (KORVAL_COMPARE_CPUS,
# default 0-3), one after the other in each round. A run writes
# "measure.start" when its counted frames begin and "measure.end" (their
# count) when they end into its marks folder, and saves its last frame as
# shot.png there; the runner reads the user and system time of the whole
# process (all its threads: Mesa's rasteriser runs in its own) at both marks,
# and gives "CPU_MS_A_FRAME FPS" for the run, or "-" when it didn't get that
# far or its screenshot doesn't show its case's content (checked by
# bench/screenContent.py with the least colours and lit share given).
cpus=${KORVAL_COMPARE_CPUS:-0-3}
ticks_per_second=$(getconf CLK_TCK)
process_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
# measured_run MARKS LOG MIN_COLOURS MIN_LIT -- COMMAND... (the command is
# the program itself, not a wrapper that would hold its time in a child; it
# is stopped after 150 s).
measured_run() {
  local marks=$1 log=$2 colours=$3 lit=$4 pid start="" end="" started ended frames deadline
  shift 5
  rm -f "$marks/measure.start" "$marks/measure.end" "$marks/shot.png"
  taskset -c "$cpus" "$@" >"$log" 2>&1 &
  pid=$!
  deadline=$((SECONDS + 150))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || kill "$pid" 2>/dev/null || true
    if [ -z "$start" ] && [ -e "$marks/measure.start" ]; then
      start=$(process_ticks "$pid") started=$(date +%s%N)
    elif [ -n "$start" ] && [ -s "$marks/measure.end" ]; then
      end=$(process_ticks "$pid") ended=$(date +%s%N)
      break
    fi
    sleep 0.005
  done
  wait "$pid" 2>/dev/null || true
  frames=$(head -1 "$marks/measure.end" 2>/dev/null || true)
  if [ -z "$start" ] || [ -z "$end" ] || [ -z "$frames" ] ||
    ! python3 "$root/bench/screenContent.py" "$marks/shot.png" "$colours" "$lit" >>"$log"; then
    echo "-"
    return
  fi
  awk -v a="$start" -v b="$end" -v f="$frames" -v hz="$ticks_per_second" -v t0="$started" -v t1="$ended" \
    'BEGIN { printf "%.2f %.1f\n", (b - a) * 1000 / hz / f, f * 1e9 / (t1 - t0) }'
}
# ratio A B: A / B to two places, or "-".
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }
load_average() { cut -d' ' -f1 /proc/loadavg; }

# The tile-map case: korval's bench/scenes/tilemap against LOVE's twin in
# both forms (one draw a tile, and a SpriteBatch).
tilemap_korval() {
  local folder="$work/tilemap-korval"
  rm -rf "$folder"
  cp -r "$root/bench/scenes/tilemap" "$folder"
  cp "$root/bench/scenes/benchWindow.cs" "$root/bench/scenes/measureMarks.cs" "$work/sheet.png" "$folder/"
  echo '$count = 0;' >"$folder/count.cs"
  (cd "$folder" && measured_run "$folder" "$folder.log" 12 0.9 -- "$build/korval" main.cs)
}
tilemap_love() {
  local marks="$work/tilemap-love-$1"
  mkdir -p "$marks"
  KORVAL_COMPARE_MARKS=$marks measured_run "$marks" "$marks.log" 12 0.9 -- \
    love "$root/bench/anchors/love" tilemap "$1" "$work/sheet.png"
}

case " $cases " in
*" tilemap "*)
  echo
  echo "tilemap: 256 x 256 tiles of 32 pixels, scrolled; processor time a frame (ms) on processors $cpus"
  kCpu="" dCpu="" bCpu="" dRatios="" bRatios="" kFps="" dFps="" bFps=""
  for ((round = 1; round <= rounds; round++)); do
    load=$(load_average)
    read -r kc kf < <(tilemap_korval)
    read -r dc df < <(tilemap_love draw)
    read -r bc bf < <(tilemap_love batch)
    echo "  round $round (load $load): korval ${kc:--} (${kf:--} fps), LOVE draw ${dc:--} (${df:--} fps)," \
      "LOVE SpriteBatch ${bc:--} (${bf:--} fps)" >&2
    kCpu+="${kc:--} " dCpu+="${dc:--} " bCpu+="${bc:--} " kFps+="${kf:--} " dFps+="${df:--} " bFps+="${bf:--} "
    dRatios+="$(ratio "${kc:--}" "${dc:--}") " bRatios+="$(ratio "${kc:--}" "${bc:--}") "
  done
  printf '%-10s %12s %12s %14s %14s %14s\n' case "korval ms" "LOVE draw" "LOVE batch" "korval/draw" "korval/batch"
  printf '%-10s %12s %12s %14s %14s %14s\n' tilemap "$(echo "$kCpu" | median)" "$(echo "$dCpu" | median)" \
    "$(echo "$bCpu" | median)" "$(echo "$dRatios" | median)" "$(echo "$bRatios" | median)"
  printf '%-10s %12s %12s %14s   (fps, median)\n' "" "$(echo "$kFps" | median)" "$(echo "$dFps" | median)" \
    "$(echo "$bFps" | median)"
  ;;
esac

# The level case. One korval run (its output in $work/level-N.log), then
# LOVE drawing what that run drew.
level_korval() {
  local folder="$work/level-$1"
  game_copy "$folder" "$root/bench/scenes/level/main.cs" benchLevel.cs
  cp "$root/bench/scenes/measureMarks.cs" "$folder/"
  echo "\$profile = ${2:-0};" >"$folder/phase.cs"
  (cd "$folder" && export XDG_DATA_HOME="$folder/user" &&
    measured_run "$folder" "$work/level-$1.log" 50 0.5 -- "$build/korval" benchLevel.cs)
}
level_love() {
  local marks="$work/level-love-$1"
  mkdir -p "$marks"
  sed -n 's/^draws //p' "$work/level-$1.log" >"$marks.spec"
  [ -s "$marks.spec" ] || { echo "-"; return; }
  KORVAL_COMPARE_MARKS=$marks measured_run "$marks" "$marks.log" 12 0.5 -- \
    love "$root/bench/anchors/love" level "$marks.spec" "$work/sheet.png"
}

case " $cases " in
*" level "*)
  echo
  echo "level: 200 asteroids, 50 drones, 20 hunters, explosions, 20 s; processor time a frame (ms) on processors $cpus"
  kCpu="" lCpu="" ratios="" kFps="" lFps="" kMedians="" lMedians=""
  for ((round = 1; round <= rounds; round++)); do
    load=$(load_average)
    read -r kc kf < <(level_korval "$round")
    read -r lc lf < <(level_love "$round")
    km=$(sed -n 's/^median \([0-9]*\) .*/\1/p' "$work/level-$round.log" | tail -1)
    lm=$(sed -n 's/^median \([0-9.]*\) .*/\1/p' "$work/level-love-$round.log" | tail -1)
    echo "  round $round (load $load): korval ${kc:--} (${kf:--} fps, median frame ${km:--} ms)," \
      "LOVE ${lc:--} (${lf:--} fps, median frame ${lm:--} ms)" >&2
    kCpu+="${kc:--} " lCpu+="${lc:--} " ratios+="$(ratio "${kc:--}" "${lc:--}") "
    kFps+="${kf:--} " lFps+="${lf:--} " kMedians+="${km:--} " lMedians+="${lm:--} "
  done
  printf '%-10s %12s %12s %14s %16s %16s\n' case "korval ms" "LOVE ms" "korval/LOVE" "korval frame" "LOVE frame"
  printf '%-10s %12s %12s %14s %16s %16s\n' level "$(echo "$kCpu" | median)" "$(echo "$lCpu" | median)" \
    "$(echo "$ratios" | median)" "$(echo "$kMedians" | median)" "$(echo "$lMedians" | median)"
  printf '%-10s %12s %12s %14s   (fps, median)\n' "" "$(echo "$kFps" | median)" "$(echo "$lFps" | median)"
  echo "  drawn a frame: $(sed -n 's/^draws //p' "$work/level-1.log" | tr '\n' ';' | sed 's/;/; /g')"
  # Where korval's time goes, from one more run with the profiler on: each
  # zone's share of the recorded time spread over the frames. The script
  # share is the scheduled events (the pilot, the foes' steering) and the
  # callbacks of the tick (collisions, the scene's update); the tick's share
  # holds its callbacks too. The software renderer does most of its drawing
  # in the buffer swap, on its own threads.
  level_korval profile 1 >/dev/null
  awk '
    /^median / { frames = $6; span = $8 }
    /^Ordered by stack/ { tree = 1 }
    !tree && $4 == "TimeManagerProcessMain" { wait = $2 }
    !tree && $4 == "K2D_k2dSceneGraph_processTick" { tick = $2 }
    !tree && $4 == "K2D_k2dSceneWindow_onRender" { drawing = $2 }
    !tree && $4 == "SwapBuffers" { swap = $2 }
    !tree && ($4 == "SimAdvanceTime" || $4 == "K2D_k2dSceneObject_onScriptCollision" ||
              $4 == "K2D_k2dSceneGraph_onUpdateSceneScript" || $4 == "K2D_k2dSceneGraph_onUpdateSceneTick") { script += $2 }
    END {
      if (!frames) { print "korval frame split: no profile"; exit }
      ms = span / 100 / frames
      printf "korval frame split (ms a frame, share of the frame): tick %.2f (%.0f%%), drawing %.2f (%.0f%%), buffer swap %.2f (%.0f%%), script %.2f (%.0f%%), wait %.2f (%.0f%%)\n", \
        tick * ms, tick, drawing * ms, drawing, swap * ms, swap, script * ms, script, wait * ms, wait
    }' "$work/level-profile.log"
  ;;
esac

# The startup case. Milliseconds of a whole process, from outside.
elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
startup_korval() {
  local folder="$work/startup-$1"
  game_copy "$folder" "$root/bench/scenes/startup/startUp.cs" startUp.cs
  echo "\$Bench::phase = \"$1\";" > "$folder/phase.cs"
  if [ "$1" = title ]; then
    (cd "$folder" && export XDG_DATA_HOME="$folder/user" && elapsed_ms timeout 60 "$build/korval" startUp.cs)
  else
    (cd "$folder" && export XDG_DATA_HOME="$folder/user" && timeout 60 "$build/korval" startUp.cs 2>/dev/null |
      sed -n 's/^level //p' | tail -1) || true
  fi
}
startup_love() {
  local list="$work/images.txt"
  game_copy "$work/startup-images"
  find "$work/startup-images" -name '*.png' -o -name '*.jpg' | sort > "$list"
  # The splash first: the first frame draws it.
  { grep '/splash.png$' "$list"; grep -v '/splash.png$' "$list"; } > "$list.sorted"
  elapsed_ms timeout 60 love "$root/bench/anchors/love" startup "$list.sorted" ""
}

case " $cases " in
*" startup "*)
  echo
  echo "startup: to the end of the first frame (ms)"
  kTitle="" kLevel="" lStart=""
  for ((round = 1; round <= rounds; round++)); do
    kTitle+="$(startup_korval title) "
    kLevel+="$(startup_korval level) "
    lStart+="$(startup_love) "
  done
  kt=$(echo "$kTitle" | median) kl=$(echo "$kLevel" | median) ls=$(echo "$lStart" | median)
  ratio=$(awk -v k="$kt" -v l="$ls" 'BEGIN { if (k == "-" || l == "-" || l == 0) print "-"; else printf "%.2f", k / l }')
  printf '%-10s %18s %18s %18s %14s\n' case "korval to title" "LOVE to frame" "korval/LOVE" "Play to level"
  printf '%-10s %18s %18s %18s %14s\n' startup "$kt" "$ls" "$ratio" "$kl"
  ;;
esac
