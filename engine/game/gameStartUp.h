// The fixed order in which the program starts and stops: the libraries, then
// the game (engine globals, object model, global action map, entry script),
// and the reverse at the end.
#pragma once

#include "platform/types.h"

class ApplicationServices;

// False when a library can't start; nothing is shut down then.
bool initLibraries(ApplicationServices& services);
void shutdownLibraries(ApplicationServices& services);

// The engine globals, the object model and the entry script; false when the
// entry script can't be found, its folder entered or its text compiled.
bool initGame(ApplicationServices& services, S32 argc, const char** argv);
// "-project DIR" makes DIR the game folder (the working folder, searched and
// writable); without it, so does the folder of a script named with one. The
// script named (else "main.cs") is read there and run, unless it has a syntax
// error, and its folder becomes the main-script folder and the working
// folder.
bool runEntryScript(S32 argc, const char** argv);
// "onExit", then the object model.
void shutdownGame();
