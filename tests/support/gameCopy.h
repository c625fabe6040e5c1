// A game's folder copied for a test run: korval writes into the folder it
// runs a game from (compiled scripts, logs, screenshots), never into the
// checkout's.
#pragma once

#include "support/scratchFolder.h"

#include <string>

// The game folder (relative to the checkout) as the build left it, without
// compiled scripts, logs or screenshots of earlier runs, copied into the
// scratch folder.
void copyGame(const std::string& gameFolder, const ScratchFolder& folder);
