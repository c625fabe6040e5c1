// The math tests share one started console: the math console types reach
// object fields through the class registry it builds.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gMathTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
