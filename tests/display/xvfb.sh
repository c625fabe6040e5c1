#!/bin/sh
# Starts and stops the one virtual X server (1280 x 1024, 24 bits) that every
# display test shares, as ctest's fixture: "start STATE" leaves its display
# number in STATE/display, "stop STATE" ends it. Without Xvfb nothing starts
# and the display tests skip.
set -eu
action=$1
state=$2

stop() {
  if [ -f "$state/pid" ]; then
    kill "$(cat "$state/pid")" 2>/dev/null || true
  fi
  rm -f "$state/pid" "$state/display" "$state/number"
}

case $action in
start)
  mkdir -p "$state"
  stop
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: the display tests skip."
    exit 0
  fi
  # Xvfb picks a free display itself and writes its number once it listens.
  # Its own session and output files, so ctest doesn't wait for it.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$state/number" >"$state/xvfb.log" 2>&1 </dev/null &
  echo $! >"$state/pid"
  for _ in $(seq 100); do
    if [ -s "$state/number" ]; then
      echo ":$(head -n 1 "$state/number")" >"$state/display"
      echo "Xvfb runs on $(cat "$state/display")."
      exit 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start: the display tests skip."
  cat "$state/xvfb.log"
  stop
  ;;
stop)
  stop
  ;;
esac
