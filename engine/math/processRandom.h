// The process-wide random state: the default-seed source and the three shared
// generators (general, script, platform), made together in that order so their
// default seeds don't depend on the order of static initialisers.
#pragma once

#include "math/randomLCG.h"

// The next default seed. The shared generators are made first, so they always
// take the first three seeds of the chain.
U32 nextDefaultSeed();

// The engine's general generator (2-D code, randomRangeF32).
MRandomLCG& generalRandom();
// The generator behind the script functions getRandom and getRandomSeed.
MRandomLCG& scriptRandom();
// The platform's generator (unit draws for the platform, temporary names).
MRandomLCG& platformRandom();

// Seeds the script generator. While a journal is played back the journaled
// seed replaces the argument; while one is recorded the seed is written to it.
void setScriptRandomSeed(S32 seed);
// The seed last given to setScriptRandomSeed (as given, before the generator
// keeps its low 31 bits).
S32 getLastScriptRandomSeed();
