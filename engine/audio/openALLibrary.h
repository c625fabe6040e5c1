// Loading and unloading OpenAL for the audio layer, with the console lines
// that name what the library lacks.
#pragma once

// Unloads first, then loads the library and fills the binding's table. Each
// missing entry point prints " Missing OpenAL function '<name>'" and leaves
// the stubs in place (false); each missing EAX extension prints
// " Missing OpenAL Extension function '<name>'" and does not matter.
bool loadOpenAL();
// Closes the library; every OpenAL call lands on a stub afterwards.
void unloadOpenAL();
