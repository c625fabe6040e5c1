#!/usr/bin/env bash
# Runs each script benchmark of bench/script/ (NAME.cs with its twins NAME.lua
# and NAME.py, which print the same value) under a release korval, Lua 5.4 and
# the Debian python3, and prints the median times of interleaved runs less
# each interpreter's start-up (the time of a script that does nothing:
# korval's only quits, as korval runs frames until a script quits), the ratios
# korval/lua and korval/python with the worst of each, and each process's peak
# memory. Lua, GNU time (which reads the peak memory) and python3 are
# installed when missing.
#   KORVAL_COMPARE_RUNS   rounds of runs (default 5)
#   KORVAL_COMPARE_BEFORE an older korval to run in the same rounds, with
#                         columns of its own
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${KORVAL_BENCH_BUILD:-$root/build-release}
missing=()
command -v lua5.4 >/dev/null 2>&1 || missing+=(lua5.4)
[ -x /usr/bin/time ] || missing+=(time)
[ -x /usr/bin/python3 ] || missing+=(python3)
source "$root/bench/releaseKorval.sh"
install_packages "${missing[@]}"
build_release_korval

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/bench/script/*.cs "$root"/bench/script/*.lua "$root"/bench/script/*.py "$work"/
echo "quit();" > "$work/empty.cs"
: > "$work/empty.lua"
: > "$work/empty.py"

/usr/bin/python3 "$root/bench/compareScripts.py" "$work" "${KORVAL_COMPARE_RUNS:-5}" "$build/korval" \
  ${KORVAL_COMPARE_BEFORE:+"$KORVAL_COMPARE_BEFORE"}
