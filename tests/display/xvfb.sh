#!/bin/sh
# Starts and stops the virtual X servers (1280 x 1024, 24 bits) that the
# display tests share, as ctest's fixture: "start STATE COUNT" starts COUNT of
# them and leaves the display number of server N in STATE/N/display, "stop
# STATE" ends them all. ctest gives each display test one server to itself
# (cmake/KorvalTests.cmake). Without Xvfb nothing starts and the display
# tests skip.
set -eu
action=$1
state=$2

# stop_one FOLDER: ends the server whose state the folder holds.
stop_one() {
  if [ -f "$1/pid" ]; then
    kill "$(cat "$1/pid")" 2>/dev/null || true
  fi
  rm -f "$1/pid" "$1/display" "$1/number"
}

stop_all() {
  for folder in "$state"/*/; do
    if [ -d "$folder" ]; then
      stop_one "${folder%/}"
    fi
  done
}

# start_one FOLDER: starts a server and waits until it listens.
start_one() {
  mkdir -p "$1"
  # Xvfb picks a free display itself and writes its number once it listens.
  # Its own session and output files, so ctest doesn't wait for it.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$1/number" >"$1/xvfb.log" 2>&1 </dev/null &
  echo $! >"$1/pid"
  for _ in $(seq 100); do
    if [ -s "$1/number" ]; then
      echo ":$(head -n 1 "$1/number")" >"$1/display"
      echo "Xvfb runs on $(cat "$1/display")."
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start: the display tests given it skip."
  cat "$1/xvfb.log"
  stop_one "$1"
}

case $action in
start)
  count=$3
  mkdir -p "$state"
  stop_all
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed: the display tests skip."
    exit 0
  fi
  for number in $(seq 0 $((count - 1))); do
    start_one "$state/$number"
  done
  ;;
stop)
  stop_all
  ;;
esac
