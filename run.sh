#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample game in example/.
#   ./run.sh                       runs example/main.cs
#   ./run.sh -project DIR [script] runs another game
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh
korval_setup
if [ $# -eq 0 ]; then
  exec "$KORVAL_BUILD/korval" -project "$KORVAL_ROOT/example"
fi
exec "$KORVAL_BUILD/korval" "$@"
