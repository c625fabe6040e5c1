// The console for the whole audio test binary.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
