// The game tests share one started console, with the time manager's
// preferences bound as library start-up binds them.
#include "game/timeManager.h"
#include "support/startedConsole.h"

namespace
{
class GameEnvironment : public StartedConsole
{
public:
   void SetUp() override
   {
      StartedConsole::SetUp();
      TimeManager::bindPreferences();
   }
};

::testing::Environment* const gGameTestEnvironmentEnvironment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);
} // namespace
