// The display tests without a display print through, and write the variables
// of, one started console.
#include "support/startedConsole.h"

namespace
{
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new StartedConsole);
} // namespace
