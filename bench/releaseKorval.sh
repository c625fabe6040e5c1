# Sourced by the comparison scripts: installs the Debian packages named that
# are missing, and builds the release korval (with the targets named) into
# $build as the comparisons run it.
install_packages() {
  [ $# -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "$@"
}

build_release_korval() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAL_BUILD_TESTS=OFF -DKORVAL_BUILD_BENCH=OFF
  fi
  cmake --build "$build" --target korval "$@" -j "${KORVAL_BUILD_JOBS:-4}"
}
