#!/usr/bin/env bash
# korval beside LOVE 11.4 drawing the same scenes, in one run: a release
# korval is built as bench/compare.sh builds it, LOVE (Debian package love),
# Xvfb and Mesa are installed when missing, the shared 128 x 128 sheet of 16
# cells is written by the sheet writer, and every case runs under both
# programs on one Xvfb (1280 x 1024, 24 bits, on display
# :KORVAL_COMPARE_DISPLAY, default 77) with Mesa's software renderer on two
# threads.
# The measured cases, CASE:SIZE in KORVAL_COMPARE_CASES: "sprites" (SIZE
# moving animated 16 x 16 sprites), "text" (SIZE lines of 100 characters),
# "particles" (SIZE particles kept alive), "tilemap" (a SIZE x SIZE map of
# 32-pixel tiles of the sheet, scrolled) and "level" (the sample game's
# level, below). Both programs draw as fast as they can (korval with
# $pref::Video::disableVerticalSync, LOVE without vertical sync), pinned
# with taskset to the same processors (KORVAL_COMPARE_CPUS, default 0-2;
# Xvfb as well), in KORVAL_COMPARE_RUNS rounds (default 5) that alternate
# which program runs first. A round runs korval and LOVE's twin in each of
# its forms: sprites and tiles with one love.graphics.draw each ("draw") and
# through a SpriteBatch refilled every frame ("batch"); text, particles and
# the level have the one form. A run's figure is its processor time a
# frame: the user and system time of the whole process, all its threads
# (/proc/PID/stat), read as it starts and as it ends its measured frames
# (KORVAL_COMPARE_SECONDS, default 8, after its warm-up; the level 20 s),
# over the frames it drew in between; its frames per second and resident
# memory at the end stand beside. Each case prints the medians over the
# rounds and the median of the per-round ratios korval / LOVE for each form
# (lower is better for korval). Particles are counted on both sides every
# measured frame (the mean is printed), not computed. Every run ends with a
# screenshot, and the first round's show that each case drew its content
# (bench/screenContent.py): the share of lit pixels and the colours of each
# side are printed, and "CHECK" marks a case where a side lit under its
# case's least share or showed fewer colours than its least, or where
# korval's lit share is not within 2/3 to 3/2 of LOVE's (not for the level,
# whose LOVE twin draws stand-ins for the game's art). The load averages of
# each round's start are printed with the figures.
# The "level" case runs the sample game's level with its full population
# (bench/scenes/level/main.cs and gameStart.cs in a copy of example/),
# against LOVE drawing as many sprites, tile cells, star layers and
# explosion particles of the same sizes as the latest korval run's frames
# held on average (korval measures and prints them); beside the processor
# times it prints each program's median frame time, and korval's frame
# split from one more run with the profiler: the scene's tick, the drawing,
# the buffer swap, the script events and the wait (targets: at most 1.0 x
# LOVE's, and a median frame under 16.7 ms).
# The "startup" case times, from outside, korval starting the sample game to
# the end of the title screen's first frame (bench/scenes/startup/startUp.cs
# over gameStart.cs: the splash skipped as by a key, the screens' scripts
# loaded in one go) and
# LOVE opening its 800 x 600 window, loading the game's image files and
# drawing its first frame, both processes quitting at once; and korval's
# time from pressing Play to the end of the level's first frame (target:
# korval's start-up at most 2 x LOVE's).
#   LOVE runner:   bench/anchors/love/ (love DIR CASE COUNT SHEET [SHOT [FORM]])
#   korval scenes: bench/scenes/CASE/main.cs over bench/scenes/benchWindow.cs
#                  (reads $count, $shotFile and $measureMs from count.cs);
#                  the level's bench/scenes/level/main.cs keeps its protocol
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
cpus=${KORVAL_COMPARE_CPUS:-0-2}
seconds=${KORVAL_COMPARE_SECONDS:-8}
taskset -c "$cpus" Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
"$tools/korval_image_sheet" grid "$work/sheet.png" 128 128 32 32

export DISPLAY=$display LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2 KORVAL_COMPARE_SECONDS=$seconds ALSOFT_DRIVERS=null

median() { tr ' ' '\n' | awk '$1 != "" && $1 != "-"' | sort -g | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# The processor time of a process so far, all its threads, user and system,
# in clock ticks; nothing once it is gone.
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }' || true; }

# One measured run: the command, pinned, in the folder, telling its frames
# by the protocol of bench/scenes/benchWindow.cs and bench/anchors/love/,
# its output kept in the log. Prints "MS_A_FRAME FPS RSS_MB LIVE", "-" for
# what it did not give.
measure() {
  local log=$1 folder=$2
  shift 2
  local line start="" end="" frames="" ms="" live="-" rss="-" out
  local -a fields
  coproc RUN { cd "$folder" && exec taskset -c "$cpus" "$@" 2>/dev/null; }
  local pid=$RUN_PID
  exec {out}<&"${RUN[0]}"
  : >"$log"
  while IFS= read -r -t 300 line <&"$out"; do
    echo "$line" >>"$log"
    case $line in
    counting) start=$(cpu_ticks "$pid") ;;
    "frames "*)
      end=$(cpu_ticks "$pid")
      rss=$(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || echo -)
      read -r -a fields <<<"$line"
      frames=${fields[1]} ms=${fields[3]}
      if [ "${fields[4]:-}" = live ]; then live=${fields[5]}; fi
      ;;
    shot) break ;;
    esac
  done
  exec {out}<&-
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$start" ] && [ -n "$end" ] && [ -n "$frames" ]; then
    awk -v s="$start" -v e="$end" -v f="$frames" -v ms="$ms" -v hz="$ticks_per_second" -v rss="$rss" -v live="$live" \
      'BEGIN { printf "%.3f %.1f %s %s\n", (e - s) * 1000 / hz / f, f * 1000 / ms, rss, live }'
  else
    echo "- - - -"
  fi
}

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

# One run of a case on one side ("korval", or LOVE's form "draw" or
# "batch"), its screenshot in $work/shot-CASE-SIZE-SIDE.png and its output
# in $work/log-CASE-SIZE-SIDE.txt. A level run with a fourth argument of 1
# has korval's profiler on.
run_side() {
  local scene=$1 count=$2 side=$3 profile=${4:-0} shot="$work/shot-$1-$2-$3.png" log="$work/log-$1-$2-$3.txt"
  local time=$seconds
  [ "$scene" = level ] && time=$level_seconds
  rm -f "$shot"
  if [ "$side" = korval ]; then
    local folder="$work/korval-$scene-$count" script=main.cs
    if [ "$scene" = level ]; then
      game_copy "$folder" "$root/bench/scenes/level/main.cs" benchLevel.cs
      script=benchLevel.cs
    else
      rm -rf "$folder"
      cp -r "$root/bench/scenes/$scene" "$folder"
      cp "$root/bench/scenes/benchWindow.cs" "$work/sheet.png" "$folder/"
    fi
    # korval writes in its game's folder only.
    echo "\$count = $count; \$measureMs = $((time * 1000)); \$shotFile = \"$folder/shot.png\";" \
      "\$profile = $profile;" > "$folder/count.cs"
    (export XDG_DATA_HOME="$folder/user" && measure "$log" "$folder" "$korval" "$script")
    cp "$folder/shot.png" "$shot" 2>/dev/null || true
  else
    local form=plain what=$count
    [ "$side" = batch ] && form=batch
    if [ "$scene" = level ]; then
      # What the latest korval run drew.
      what="$work/level.spec"
      sed -n 's/^draws //p' "$work/log-level-$count-korval.txt" > "$what" 2>/dev/null || true
      [ -s "$what" ] || { echo "- - - -"; return; }
    fi
    measure "$log" "$work" env KORVAL_COMPARE_SECONDS="$time" love "$root/bench/anchors/love" "$scene" "$what" \
      "$work/sheet.png" "$shot" "$form"
  fi
}

# KORVAL_COMPARE_KORVAL names another korval executable to measure (an
# earlier build, for a before-and-after table).
korval=${KORVAL_COMPARE_KORVAL:-$build/korval}
cases=${KORVAL_COMPARE_CASES:-"sprites:1000 sprites:10000 sprites:50000 text:500 particles:10000 tilemap:256 level startup"}
rounds=${KORVAL_COMPARE_RUNS:-5}
level_seconds=20
measured=()
for item in $cases; do
  case $item in
  sprites:* | text:* | particles:* | tilemap:*) measured+=("$item") ;;
  level) measured+=(level:1) ;;
  esac
done
sides_of() { case $1 in sprites:* | tilemap:*) echo korval draw batch ;; *) echo korval draw ;; esac; }
# What a case's screenshots must show: the least share of lit pixels (%),
# the least colours of korval's and of LOVE's, and whether korval's lit
# share is held to LOVE's.
content_of() {
  case $1 in
  sprites:* | tilemap:*) echo 0.5 12 12 yes ;;
  level:*) echo 0.5 50 12 no ;;
  *) echo 0.5 2 2 yes ;;
  esac
}

declare -A results
loads=""
if [ ${#measured[@]} -gt 0 ]; then
  echo "measured cases: processors $cpus, $seconds s a run, $rounds rounds"
  for ((round = 1; round <= rounds; round++)); do
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    loads+="$load; "
    echo "  round $round, load average $load" >&2
    for item in "${measured[@]}"; do
      read -r -a sides < <(sides_of "$item")
      # Even rounds run LOVE first.
      if ((round % 2 == 0)); then
        sides=("${sides[@]:1}" korval)
      fi
      for side in "${sides[@]}"; do
        results[$item,$side,$round]=$(run_side "${item%%:*}" "${item##*:}" "$side")
        echo "    $item $side: ${results[$item,$side,$round]}" >&2
      done
      if ((round == 1)); then
        for side in "${sides[@]}"; do
          read -r "results[$item,$side,lit]" "results[$item,$side,colours]" < <(python3 "$root/bench/screenContent.py" \
            "$work/shot-${item%%:*}-${item##*:}-$side.png")
        done
      fi
      if [ "$item" = level:1 ]; then
        for side in korval draw; do
          results[$item,$side,median,$round]=$(sed -n 's/^median \([0-9.]*\) .*/\1/p' "$work/log-level-1-$side.txt" | tail -1)
        done
        [ "$round" -gt 1 ] || cp "$work/log-level-1-korval.txt" "$work/level-first.txt"
      fi
    done
  done
  echo "load averages (1, 5, 15 min) at each round's start: $loads"
  printf '%-10s %6s | %-23s | %-23s | %-23s | %8s %8s | %s\n' case size "korval ms (fps, MB)" "LOVE draw ms (fps, MB)" \
    "LOVE batch ms (fps, MB)" "k/draw" "k/batch" "lit % (colours) korval/draw/batch"
  for item in "${measured[@]}"; do
    read -r -a sides < <(sides_of "$item")
    declare -A figure=()
    for side in korval draw batch; do
      ms="" fps="" rss="" live=""
      for ((round = 1; round <= rounds; round++)); do
        read -r m f r l <<<"${results[$item,$side,$round]:-- - - -}"
        ms+="$m " fps+="$f " rss+="$r " live+="$l "
      done
      figure[$side]=-
      if [ "$(echo "$ms" | median)" != - ]; then
        figure[$side]="$(echo "$ms" | median) ($(echo "$fps" | median), $(echo "$rss" | median))"
      fi
      figure[$side,live]=$(echo "$live" | median)
    done
    ratio() {
      local r="" round k l
      for ((round = 1; round <= rounds; round++)); do
        k=${results[$item,korval,$round]%% *}
        l=${results[$item,$1,$round]:--}
        l=${l%% *}
        r+="$(awk -v k="$k" -v l="$l" 'BEGIN { if (k == "-" || l == "-" || l == 0) print "-"; else printf "%.3f", k / l }') "
      done
      echo "$r" | median | awk '{ if ($1 == "-") print "-"; else printf "%.2f", $1 }'
    }
    lit="" check=""
    read -r least kColours lColours held < <(content_of "$item")
    for side in "${sides[@]}"; do
      l=${results[$item,$side,lit]:--} c=${results[$item,$side,colours]:--} want=$lColours
      [ "$side" = korval ] && want=$kColours
      lit+="${lit:+/}$l ($c)"
      check+=$(awk -v l="$l" -v c="$c" -v least="$least" -v want="$want" -v k="${results[$item,korval,lit]:--}" -v held="$held" \
        'BEGIN { if (l == "-" || l < least || c < want || (held == "yes" && (k == "-" || l == 0 || k / l < 2 / 3 || k / l > 1.5))) print " CHECK" }')
    done
    check=${check:+ CHECK}
    size=${item##*:}
    [ "$item" != level:1 ] || size=-
    printf '%-10s %6s | %-23s | %-23s | %-23s | %8s %8s | %s%s\n' "${item%%:*}" "$size" "${figure[korval]}" \
      "${figure[draw]}" "${figure[batch]}" "$(ratio draw)" "$(ratio batch)" "$lit" "$check"
    if [ "${item%%:*}" = particles ]; then
      echo "           live (counted, mean a frame): korval ${figure[korval,live]}, LOVE ${figure[draw,live]}"
    fi
    if [ "$item" = level:1 ]; then
      km="" lm=""
      for ((round = 1; round <= rounds; round++)); do
        km+="${results[$item,korval,median,$round]:--} " lm+="${results[$item,draw,median,$round]:--} "
      done
      echo "           median frame (ms): korval $(echo "$km" | median), LOVE $(echo "$lm" | median)"
      echo "           drawn a frame: $(sed -n 's/^draws //p' "$work/level-first.txt" | tr '\n' ';' | sed 's/;/; /g')"
      # Where korval's time goes, from one more run with the profiler on:
      # each zone's share of the recorded time spread over the frames. The
      # script share is the scheduled events (the pilot, the foes' steering)
      # and the callbacks of the tick (collisions, the scene's update); the
      # tick's share holds its callbacks too. The software renderer does most
      # of its drawing in the buffer swap, on its own threads.
      run_side level 1 korval 1 >/dev/null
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
          if (!frames) { print "           korval frame split: no profile"; exit }
          ms = span / 100 / frames
          printf "           korval frame split (ms a frame, share): tick %.2f (%.0f%%), drawing %.2f (%.0f%%), buffer swap %.2f (%.0f%%), script %.2f (%.0f%%), wait %.2f (%.0f%%)\n", \
            tick * ms, tick, drawing * ms, drawing, swap * ms, swap, script * ms, script, wait * ms, wait
        }' "$work/log-level-1-korval.txt"
    fi
    unset figure
  done
fi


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
