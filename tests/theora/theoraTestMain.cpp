// The console for the whole video player test binary.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
