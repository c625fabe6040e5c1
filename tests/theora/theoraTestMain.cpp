// The console for the whole video player test binary.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gTheoraTestMainEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
