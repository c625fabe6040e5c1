// The util tests' one environment: the console, started once for the binary.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gUtilTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
