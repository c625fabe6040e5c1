// Where the script's random seed meets the journal: recording writes the seed,
// playback replaces it with the recorded one, so a replay draws the same values.
#pragma once

#include "platform/types.h"

// Answers the seed to use: the journaled one during playback, else seed.
S32 journalRandomSeed(S32 seed);
