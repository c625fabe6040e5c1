// The GL tests print through and write variables of one started console.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
