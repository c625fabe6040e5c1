# Sourced by the bench scripts that run korval processes on loopback: a
# scratch folder in $work, removed at exit; every process whose id the script
# adds to pids is killed then; korval runs headless with its per-user folder
# in the scratch folder.
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export KORVAL_HEADLESS=1 XDG_DATA_HOME="$work/user"

# A port on 127.0.0.1 nobody uses right now: freePort STREAM or freePort DGRAM.
freePort() {
  python3 -c "import socket; s = socket.socket(socket.AF_INET, socket.SOCK_$1); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"
}
