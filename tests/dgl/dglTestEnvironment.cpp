// The bitmap tests share one started console (the readers print their
// refusals on it) and the frame allocator libpng takes its memory from.
#include "support/startedConsoleAndFrameAllocator.h"

namespace
{
::testing::Environment* const gDglTestEnvironmentEnvironment =
   ::testing::AddGlobalTestEnvironment(new StartedConsoleAndFrameAllocator);
} // namespace
