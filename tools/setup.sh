#!/usr/bin/env bash
# Shared by run.sh and test.sh: install the missing Debian packages, then
# configure (once) and build, everything or the targets named. Quick when
# nothing changed.
set -euo pipefail

KORVAL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KORVAL_BUILD=${KORVAL_BUILD:-$KORVAL_ROOT/build}

# Installs the missing packages of a list (tools/packages.txt by default).
korval_install_packages() {
  local list=${1:-$KORVAL_ROOT/tools/packages.txt}
  local wanted missing=()
  wanted=$(grep -v '^\s*#' "$list" | grep -v '^\s*$')
  for pkg in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# korval_build [TARGET...]: builds the targets named, or everything. A new
# build folder compiles the engine's sources in batches (a first build takes
# half the processor time); KORVAL_CMAKE_ARGS come after, so
# -DKORVAL_UNITY_ENGINE=OFF there compiles every file alone.
korval_build() {
  if [ ! -f "$KORVAL_BUILD/build.ninja" ]; then
    cmake -S "$KORVAL_ROOT" -B "$KORVAL_BUILD" -G Ninja -DKORVAL_UNITY_ENGINE=ON ${KORVAL_CMAKE_ARGS:-}
  fi
  cmake --build "$KORVAL_BUILD" ${KORVAL_BUILD_JOBS:+-j "$KORVAL_BUILD_JOBS"} ${1:+--target "$@"}
}

# korval_setup [TARGET...]: the packages, then korval_build.
korval_setup() {
  korval_install_packages
  korval_build "$@"
}

# Runs the tests of the build through ctest, twice as many at once as there
# are processors, since a third of the tests' time is spent waiting (network
# cases on their loss and latency timers, processes on one another, display
# cases on their X server); the cases timed against real time run alone
# (RUN_SERIAL, cmake/KorvalTests.cmake). KORVAL_TEST_JOBS sets another count.
# The arguments go to ctest.
korval_test() {
  local processors
  processors=$(nproc 2>/dev/null || echo 2)
  ctest --test-dir "$KORVAL_BUILD" --output-on-failure -j "${KORVAL_TEST_JOBS:-$((2 * processors))}" "$@"
}
