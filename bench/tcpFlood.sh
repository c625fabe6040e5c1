#!/usr/bin/env bash
# A peer on loopback that sends as fast as it can for 20 s to a korval TCP
# or HTTP object, while korval's script keeps a 100 ms heartbeat: prints, per
# kind of flood, korval's memory when the flood starts and at its peak
# (VmRSS, VmHWM), the bytes the peer got through and how long korval took
# to the peer's close, and the heartbeats kept against one each 100 ms of
# that time. Floods: lines to a TCPObject that connected, lines
# to one a TCPObject listener took over, empty lines (the most "onLine" calls
# a byte can cause), endless HTTP header lines, and an endless chunked HTTP
# body. Targets: at most 64 MB above the start, at least 80% of the beats.
#   bench/tcpFlood.sh              build/korval
# KORVAL_FLOOD_SECONDS (20) sets the length of each flood.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korval=${KORVAL_BUILD:-$root/build}/korval
seconds=${KORVAL_FLOOD_SECONDS:-20}
# shellcheck source=bench/loopbackRuns.sh
source "$root/bench/loopbackRuns.sh"

# The peer: listens (or connects, for "listen") and sends the flood for the
# time, then closes; prints the bytes sent.
cat >"$work/peer.py" <<'PEER'
import socket, sys, time
kind, port, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
line = b"a line of the flood, 64 bytes long, to make the script work....\n"
if kind == "empty":
    block = b"\n" * 65536
elif kind == "headers":
    block = b"X-Filler: a header line that never ends the headers, 64 bytes.\r\n" * 1024
elif kind == "chunked":
    body = line * 1024
    block = b"%x\r\n" % len(body) + body + b"\r\n"
else:
    block = line * 1024
if kind == "listen":
    for _ in range(200):
        try:
            c = socket.create_connection(("127.0.0.1", port))
            break
        except OSError:
            time.sleep(0.05)
else:
    ls = socket.socket(); ls.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ls.bind(("127.0.0.1", port)); ls.listen(1)
    open(sys.argv[4], "w").close()
    c, _ = ls.accept()
if kind in ("headers", "chunked"):
    request = b""
    while b"\r\n\r\n" not in request:
        request += c.recv(4096)
    c.sendall(b"HTTP/1.1 200 OK\r\n" + (b"Transfer-Encoding: chunked\r\n\r\n" if kind == "chunked" else b""))
sent = 0
end = time.time() + seconds
while time.time() < end:
    c.sendall(block)
    sent += len(block)
c.close()
print(sent)
PEER

run() {
  local kind=$1 port object start pid peer
  port=$(freePort STREAM)
  rm -rf "$work/game"
  mkdir -p "$work/game"
  case $kind in
    listen) object=TCPObject; start="new TCPObject(Listener); function Listener::onConnectRequest(%this, %address, %tag) { new TCPObject(Peer, %tag); echo(\"CONNECTED\"); \$start = getRealTime(); } Listener.listen($port);" ;;
    headers|chunked) object=HTTPObject; start="Peer.get(\"127.0.0.1:$port\", \"/\");" ;;
    *) object=TCPObject; start="Peer.connect(\"127.0.0.1:$port\");" ;;
  esac
  cat >"$work/game/main.cs" <<SCRIPT
new $object(Peer);
function Peer::onConnected(%this) { echo("CONNECTED"); \$start = getRealTime(); }
function Peer::onLine(%this, %line) { \$lines++; }
function Peer::onDisconnect(%this) { echo("DISC" SPC getRealTime() - \$start); schedule(500, 0, quit); }
function beat() { echo("BEAT"); schedule(100, 0, beat); }
beat();
schedule(($seconds + 60) * 1000, 0, quit);
$start
SCRIPT
  if [ "$kind" = listen ]; then
    (cd "$work/game" && exec "$korval" main.cs >"$work/out.txt" 2>&1) &
    pid=$!
    pids+=($pid)
    python3 "$work/peer.py" "$kind" "$port" "$seconds" >"$work/sent.txt" &
  else
    rm -f "$work/ready"
    python3 "$work/peer.py" "$kind" "$port" "$seconds" "$work/ready" >"$work/sent.txt" &
    peer=$!
    while [ ! -e "$work/ready" ]; do sleep 0.05; done
    (cd "$work/game" && exec "$korval" main.cs >"$work/out.txt" 2>&1) &
    pid=$!
    pids+=($pid)
  fi
  [ "$kind" = listen ] && peer=$!
  local startKb="" peakKb=0
  while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$startKb" ] && grep -qs CONNECTED "$work/out.txt"; then
      startKb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
      [ "${startKb:-0}" -gt 0 ] || startKb=""
    fi
    local hwm
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    if [ -n "$hwm" ]; then peakKb=$hwm; fi
    sleep 0.2
  done
  wait "$peer" || true
  local beats elapsed sent
  beats=$(awk '/CONNECTED/ {on = 1} /^DISC/ {on = 0} on && /^BEAT/ {n++} END {print n + 0}' "$work/out.txt")
  elapsed=$(awk '/^DISC/ {print $2}' "$work/out.txt")
  sent=$(cat "$work/sent.txt")
  printf "%-8s start %4d MB  peak %4d MB (+%d MB)  sent %6d MB in %5d ms  beats %3d of %d (%d%%)\n" "$kind" \
    $((startKb / 1024)) $((peakKb / 1024)) $(((peakKb - startKb) / 1024)) $((${sent:-0} >> 20)) "${elapsed:-0}" \
    "$beats" $((${elapsed:-0} / 100)) $((beats * 10000 / (${elapsed:-1} + 1) ))
}

for kind in ${KORVAL_FLOOD_KINDS:-lines listen empty headers chunked}; do
  run "$kind"
done
