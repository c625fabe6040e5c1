#!/usr/bin/env bash
# The processor time korval takes while a game sits idle in its window: the
# sample game's title screen, and a minimal game that sets no frame interval
# of its own. Each runs on a virtual X server with Mesa's software renderer
# (its drawing counts, it runs in korval's process); after the start has
# settled, the process's user and system time over the measured seconds give
# the share of one core, and the game reports its frames per second.
#   bench/idleCpu.sh                 build/korval
#   KORVAL_IDLE_BEFORE=/tmp/korval-old bench/idleCpu.sh
# measures an older build too, in the same rounds. KORVAL_IDLE_SECONDS (10)
# and KORVAL_IDLE_ROUNDS (3) set the length and the count of the runs; the
# median round is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
after=${KORVAL_BUILD:-$root/build}/korval
seconds=${KORVAL_IDLE_SECONDS:-10}
rounds=${KORVAL_IDLE_ROUNDS:-3}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" LIBGL_ALWAYS_SOFTWARE=1 KORVAL_HEADLESS=1 XDG_DATA_HOME="$work/user"

cp -r "$root/example" "$work/sample"
find "$work/sample" -name '*.dso' -delete
mkdir -p "$work/minimal"
cat >"$work/minimal/main.cs" <<'EOF'
new GuiControlProfile(GuiDefaultProfile) { opaque = 1; fillColor = "40 60 90"; };
createCanvas("Idle");
Canvas.setContent(new GuiControl() { Extent = "640 480"; });
EOF

# One run: "cpu% fps" of the game after it settled.
measure() {
  local korval=$1 game=$2 settle=$3
  local fifo=$work/input
  rm -f "$fifo" && mkfifo "$fifo"
  "$korval" -project "$game" <"$fifo" >"$work/out.txt" 2>&1 &
  local pid=$!
  exec 4>"$fifo"
  sleep "$settle"
  local ticks=$(getconf CLK_TCK)
  read -r -a first <"/proc/$pid/stat"
  sleep "$seconds"
  read -r -a last <"/proc/$pid/stat"
  echo 'echo("idle fps " @ $fps::real);' >&4
  sleep 1
  echo 'quit();' >&4
  exec 4>&-
  wait "$pid" || true
  local used=$(((last[13] + last[14]) - (first[13] + first[14])))
  local fps=$(sed -n 's/^idle fps *//p' "$work/out.txt" | tail -n 1)
  awk -v used="$used" -v ticks="$ticks" -v s="$seconds" -v fps="${fps:-?}" \
    'BEGIN { printf "%.0f %s\n", 100 * used / ticks / s, fps }'
}

median() { sort -n | awk '{ v[NR] = $0 } END { print v[int((NR + 1) / 2)] }'; }

builds=("after:$after")
if [ -n "${KORVAL_IDLE_BEFORE:-}" ]; then builds=("before:$KORVAL_IDLE_BEFORE" "${builds[@]}"); fi
games=("sample 8" "minimal 3")
# The rounds interleave the builds, so a busy machine weighs on each alike.
for round in $(seq "$rounds"); do
  for entry in "${builds[@]}"; do
    for game in "${games[@]}"; do
      set -- $game
      measure "${entry#*:}" "$work/$1" "$2" >>"$work/result-${entry%%:*}-$1"
    done
  done
done
printf "%-8s %-10s %8s %8s\n" build game "cpu %" fps
for entry in "${builds[@]}"; do
  for game in "${games[@]}"; do
    set -- $game
    printf "%-8s %-10s %8s %8s\n" "${entry%%:*}" "$1" $(median <"$work/result-${entry%%:*}-$1")
  done
done
