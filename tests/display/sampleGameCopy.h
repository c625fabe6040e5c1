// The sample game copied into a case's scratch folder, as the build left it
// (its media written), without compiled scripts or screenshots of earlier runs.
#pragma once

#include "support/scratchFolder.h"

void copyExample(const ScratchFolder& folder);
