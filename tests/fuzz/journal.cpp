// Fuzz target: journals. The bytes are a journal file, played back as
// playJournal plays one: a record a frame, each dispatched to the program's
// own handlers (time steps run the simulation, console lines run script under
// the step budget), until the journal ends or a bad record stops it.
#include "fuzzEngine.h"

#include "platform/gameInterface.h"

namespace
{
const U32 MaxFrames = 20000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   Fuzz::beginInput();
   Fuzz::writeScratchFile("input.jrn", data, size);
   Game->playJournal(Fuzz::scratchPath("input.jrn").c_str(), false);
   // Every record takes at least its header, so the journal ends, unless the
   // script it runs starts it again.
   for (U32 frame = 0; frame < MaxFrames && Game->isJournalPlaying(); ++frame)
      Game->journalProcess();
   Fuzz::stopJournal();
   Fuzz::endInput();
   return 0;
}
