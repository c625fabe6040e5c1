// The fixed order in which the program starts and stops: the libraries, then
// the game (engine globals, object model, global action map, entry script),
// and the reverse at the end.
#pragma once

#include "platform/types.h"

// False when a library can't start; nothing is shut down then.
bool initLibraries();
void shutdownLibraries();

// The engine globals, the object model and the entry script; false when the
// entry script can't be found or its folder entered.
bool initGame(S32 argc, const char** argv);
// "-project DIR" makes DIR the working folder; the script named next (else
// "main.cs") is read and run, and its folder becomes the main-script folder
// and the working folder.
bool runEntryScript(S32 argc, const char** argv);
// "onExit", then the object model.
void shutdownGame();
