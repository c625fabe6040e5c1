// The 2-D tests' one environment: the console, started once for the binary.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
