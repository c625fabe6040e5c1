#!/usr/bin/env bash
# Times .ci/run as CI's machine runs it: a clean clone of a revision of this
# checkout (HEAD by default) pinned to two processors, first with an empty
# compiler cache ("cold"), then in a second clean clone, in another folder,
# with the cache the first run filled ("warm"). Prints each run's phases, wall
# and processor time, and the warm run's cache hits. The clones' logs stay in
# the work folder.
#
#   tools/timeCi.sh [--cpus LIST] [--work FOLDER] [REVISION]
#
# --cpus takes taskset's list (default 0,1); --work an empty or new folder
# (default a new one under $TMPDIR or /tmp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cpus=0,1
work=""
revision=HEAD
while [ $# -gt 0 ]; do
  case $1 in
    --cpus) cpus=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    -*) echo "usage: tools/timeCi.sh [--cpus LIST] [--work FOLDER] [REVISION]" >&2; exit 2 ;;
    *) revision=$1; shift ;;
  esac
done
if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/korval-ci-times.XXXXXX")
fi
mkdir -p "$work"
commit=$(git -C "$root" rev-parse --verify "$revision^{commit}")
export CCACHE_DIR=$work/ccache
mkdir -p "$CCACHE_DIR"
echo "Timing .ci/run at $commit on processors $cpus; logs in $work"

# run NAME: .ci/run in a clean clone at $work/NAME, its output in NAME.log.
run() {
  local name=$1
  local clone=$work/$name
  git clone --quiet --no-checkout "$root" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  ccache --zero-stats > /dev/null
  local start=$EPOCHREALTIME status=0
  taskset -c "$cpus" "$clone/.ci/run" > "$work/$name.log" 2>&1 || status=$?
  awk -v name="$name" -v start="$start" -v end="$EPOCHREALTIME" -v status="$status" \
    'BEGIN { printf "%s: %.1f min, exit code %d\n", name, (end - start) / 60, status }'
  awk '/^== / && !seen[$0]++' "$work/$name.log"
  ccache --print-stats | awk -F'\t' '$1 ~ /^(direct_cache_hit|preprocessed_cache_hit|cache_miss)$/ { printf "   %s %s\n", $1, $2 }'
  # The builds take gigabytes; the log is what is kept.
  rm -rf "$clone"
}

run cold
run warm
