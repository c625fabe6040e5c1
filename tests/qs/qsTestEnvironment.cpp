// The shape tests share one started console: the reader prints its refusals there.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gQsTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
