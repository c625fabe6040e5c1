#!/usr/bin/env bash
# Installs what is missing, builds korval and the sample game's media, and
# runs the sample game in example/.
#   ./run.sh                       runs example/main.cs
#   ./run.sh -project DIR [script] runs another game
#   ./run.sh DIR/script.cs         runs another game from DIR
#   ./run.sh -dedicated            runs the sample game's match server alone
#                                  (no window, no sound; Ctrl+C stops it)
# Relative folders and scripts are taken from the folder this is started in,
# as korval itself would take them.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
# A build folder given relative is the checkout's, as for test.sh.
case "${KORVAL_BUILD:-}" in
  "" | /*) ;;
  *) KORVAL_BUILD="$root/$KORVAL_BUILD" ;;
esac
source "$root/tools/setup.sh"
# Only what the game needs: korval and the sample game's media.
(cd "$root" && korval_setup korval_game_files)
if [ $# -eq 0 ]; then
  exec "$KORVAL_BUILD/korval" -project "$KORVAL_ROOT/example"
fi
# The game reads the arguments after its script.
if [ "$1" = "-dedicated" ]; then
  exec "$KORVAL_BUILD/korval" -project "$KORVAL_ROOT/example" main.cs "$@"
fi
exec "$KORVAL_BUILD/korval" "$@"
