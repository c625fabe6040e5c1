// The console for the whole video player test binary timed against real sound.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gTheoraTestMainEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
