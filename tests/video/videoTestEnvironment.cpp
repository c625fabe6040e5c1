// The display tests without a display print through, and write the variables
// of, one started console; libpng takes its memory from the frame allocator.
#include "support/startedConsoleAndFrameAllocator.h"

namespace
{
::testing::Environment* const gVideoTestEnvironmentEnvironment =
   ::testing::AddGlobalTestEnvironment(new StartedConsoleAndFrameAllocator);
} // namespace
