// The 2-D tests' one environment: the console, started once for the binary.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gK2dTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
