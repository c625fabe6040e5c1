// The sample game copied into a case's scratch folder, as the build left it
// (its media written), without compiled scripts or screenshots of earlier runs.
#pragma once

#include "support/scopedEnvironment.h"
#include "support/scratchFolder.h"

void copyExample(const ScratchFolder& folder);
// A run of it keeps its per-user folder in the folder's "user" and plays its
// sound on OpenAL Soft's null device, so the music, the button sounds and the
// clip's sound all play somewhere.
void useSampleGameFolders(const ScratchFolder& folder, ScopedEnvironment& environment);
