// The random seed in the journal: recorded while a journal is recorded, and
// read back instead of the given one while a journal plays back.
#include "math/randomSeedJournal.h"

#include "platform/gameInterface.h"

S32 journalRandomSeed(S32 seed)
{
   if (!Game)
      return seed;
   if (Game->isJournalPlaying())
   {
      U32 recorded;
      return Game->readJournalWord(recorded) ? S32(recorded) : seed;
   }
   if (Game->isJournalRecording())
      Game->writeJournalWord(U32(seed));
   return seed;
}
