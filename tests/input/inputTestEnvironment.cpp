// The input tests share one started console: the device functions are
// script functions and the layer binds its preferences there.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gInputTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
