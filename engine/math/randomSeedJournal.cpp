// Until the journal exists nothing is recorded or played back: the seed is
// used as given.
#include "math/randomSeedJournal.h"

S32 journalRandomSeed(S32 seed)
{
   return seed;
}
