#!/usr/bin/env bash
# Installs what is missing, builds everything (korval, the sample game's media,
# the tests, fuzz targets and benchmarks), and runs the whole test suite
# through ctest; the arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
korval_setup
korval_test "$@"
