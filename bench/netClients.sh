#!/usr/bin/env bash
# One server and 64 client korvals on loopback, at packet rate 32 both ways
# and packet size 450, each client sending a five-argument command every
# 100 ms and the server answering each. Prints the packets per second the
# server sends and receives against the configured rate (a packet each
# 1024/32 ms for each connection and direction), the server's share of a
# core per client, one client's share of a core, and the commands the server
# answered against the 10 a second each client sends; once without and once
# with 10% simulated loss on both ends (a lost packet is never sent, so the
# rate compared with is the configured one less the loss). Datagrams are
# counted in the kernel
# (perf, on the server's sendto and recvfrom calls that moved one); times
# come from /proc.
#   bench/netClients.sh              build/korval
# KORVAL_NET_CLIENTS (64), KORVAL_NET_SECONDS (30) and KORVAL_NET_LOSSES
# ("0 0.1") set the count of clients, the measured seconds and the runs.
# KORVAL_NET_GHOSTS=500 also has the server hold that many always-in-scope
# SimpleNetObjects, a tenth of them changed every 32 ms, ghosted to every
# client; the ghost updates the clients print and the bytes the server sent
# then give the bytes per ghost update.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
korval=${KORVAL_BUILD:-$root/build}/korval
clients=${KORVAL_NET_CLIENTS:-64}
seconds=${KORVAL_NET_SECONDS:-30}
losses=${KORVAL_NET_LOSSES:-0 0.1}
ghosts=${KORVAL_NET_GHOSTS:-0}
command -v perf >/dev/null || { echo "netClients.sh needs perf (linux-perf)" >&2; exit 1; }
# shellcheck source=bench/loopbackRuns.sh
source "$root/bench/loopbackRuns.sh"

rates='$Pref::Net::PacketRateToServer = 32; $Pref::Net::PacketRateToClient = 32; $Pref::Net::PacketSize = 450;'

cpuTicks() {
  local stat
  read -r -a stat <"/proc/$1/stat"
  echo $((stat[13] + stat[14]))
}

run() {
  local loss=$1 port
  port=$(freePort DGRAM)
  rm -rf "$work/server" "$work"/client-*
  mkdir -p "$work/server"
  cat >"$work/server/main.cs" <<SCRIPT
$rates
setNetPort($port);
allowConnections(true);
\$connected = 0;
\$commands = 0;
function GameConnection::onConnect(%this, %name) { %this.setSimulatedNetParams($loss, 0); \$connected++; echo("CONNECTED" SPC \$connected); if ($ghosts > 0) %this.activateGhosting(); }
for (%i = 0; %i < $ghosts; %i++) { %object = new SimpleNetObject("Ghost" @ %i); %object.setScopeAlways(); }
\$change = 0;
function change() { for (%i = 0; %i < $ghosts / 10; %i++) { \$change++; ("Ghost" @ (\$change % $ghosts)).setMessage("m" @ \$change); } schedule(32, 0, change); }
if ($ghosts > 0) change();
function serverCmdWork(%client, %a, %b, %c, %d, %e) { \$commands++; commandToClient(%client, 'Done', %a, %b, %c, %d, %e); }
SCRIPT
  # The server's console reads its standard input: asked, it tells how many
  # commands it answered.
  rm -f "$work/console" && mkfifo "$work/console"
  (cd "$work/server" && exec "$korval" main.cs >out.txt 2>&1 <"$work/console") &
  local server=$!
  pids+=("$server")
  exec 4>"$work/console"
  for _ in $(seq 100); do grep -q "UDP initialized" "$work/server/out.txt" 2>/dev/null && break; sleep 0.1; done

  local client_pids=()
  for i in $(seq "$clients"); do
    mkdir -p "$work/client-$i"
    cat >"$work/client-$i/main.cs" <<SCRIPT
$rates
setNetPort(0);
\$sent = 0;
function work() { \$sent++; commandToServer('Work', \$sent, "two", 3, "four", 5.5); schedule(100, 0, work); }
function clientCmdDone(%a, %b, %c, %d, %e) {}
function GameConnection::onConnectionAccepted(%this) { %this.setSimulatedNetParams($loss, 0); work(); }
new GameConnection(ServerConnection);
ServerConnection.setConnectArgs("client$i");
ServerConnection.connect("127.0.0.1:$port");
SCRIPT
    (cd "$work/client-$i" && exec "$korval" main.cs >out.txt 2>&1 </dev/null) &
    client_pids+=("$!")
    pids+=("$!")
  done
  for _ in $(seq 300); do grep -q "^CONNECTED $clients\$" "$work/server/out.txt" && break; sleep 0.1; done
  grep -q "^CONNECTED $clients\$" "$work/server/out.txt" ||
    { echo "only $(grep -c '^CONNECTED' "$work/server/out.txt") clients connected" >&2; exit 1; }
  sleep 3

  local one=${client_pids[0]} server_first one_first
  local window_first window_last updates_first updates_last
  updates_first=$(cat "$work"/client-*/out.txt | grep -c "^Got message: m" || true)
  window_first=$(date +%s.%N)
  echo 'echo("COMMANDS" SPC $commands);' >&4
  server_first=$(cpuTicks "$server")
  one_first=$(cpuTicks "$one")
  perf record -q -o "$work/perf.data" \
    -e syscalls:sys_exit_sendto --filter 'ret > 0' \
    -e syscalls:sys_exit_recvfrom --filter 'ret > 0' \
    -p "$server" -- sleep "$seconds" 2>/dev/null
  local server_used=$(($(cpuTicks "$server") - server_first))
  local one_used=$(($(cpuTicks "$one") - one_first))
  echo 'echo("COMMANDS" SPC $commands);' >&4
  window_last=$(date +%s.%N)
  updates_last=$(cat "$work"/client-*/out.txt | grep -c "^Got message: m" || true)
  sleep 0.5
  local sent received commands sent_bytes
  perf script -i "$work/perf.data" 2>/dev/null >"$work/perf.txt"
  sent=$(grep -c "sys_exit_sendto:" "$work/perf.txt" || true)
  received=$(grep -c "sys_exit_recvfrom:" "$work/perf.txt" || true)
  sent_bytes=$(awk 'function hex(text,   value, i) {
      value = 0
      for (i = 3; i <= length(text); i++) value = value * 16 + index("0123456789abcdef", substr(text, i, 1)) - 1
      return value
    }
    /sys_exit_sendto:/ { total += hex($NF) } END { print total + 0 }' "$work/perf.txt")
  commands=$(awk '/^COMMANDS / { if (seen) last = $2 - first; else first = $2; seen = 1 } END { print last }' "$work/server/out.txt")

  exec 4>&-
  for pid in "${client_pids[@]}" "$server"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()

  awk -v sent="$sent" -v received="$received" -v commands="$commands" -v s="$seconds" -v clients="$clients" \
    -v server="$server_used" -v one="$one_used" -v ticks="$(getconf CLK_TCK)" -v loss="$loss" \
    -v window_first="$window_first" -v window_last="$window_last" -v bytes="$sent_bytes" \
    -v updates="$((updates_last - updates_first))" -v ghosts="$ghosts" 'BEGIN {
      rate = clients * 1000 / 32 * (1 - loss)
      printf "%-5s %8.0f %7.1f%% %8.0f %7.1f%% %8.0f %12.3f%% %10.2f%% %9.1f%%", loss,
        sent / s, 100 * sent / s / rate, received / s, 100 * received / s / rate, rate,
        100 * server / ticks / s / clients, 100 * one / ticks / s, 100 * commands / (window_last - window_first) / (clients * 10)
      if (ghosts > 0)
        printf " %10.0f %9.1f", updates / (window_last - window_first), updates ? bytes / updates : 0
      printf "\n"
    }'
}

printf "%-5s %8s %8s %8s %8s %8s %13s %11s %10s" loss "out/s" "of rate" "in/s" "of rate" "rate/s" \
  "server/client" "one client" "commands"
[ "$ghosts" -gt 0 ] && printf " %10s %9s" "updates/s" "bytes/upd"
printf "\n"
for loss in $losses; do run "$loss"; done
