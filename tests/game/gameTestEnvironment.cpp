// The game tests share one started console, with the time manager's
// preferences bound as library start-up binds them.
#include "console/console.h"
#include "core/stringTable.h"
#include "game/timeManager.h"

#include <gtest/gtest.h>

namespace
{
class GameEnvironment : public ::testing::Environment
{
public:
   void SetUp() override
   {
      if (!StringTable::isStarted())
         StringTable::startUp();
      Con::startUp();
      TimeManager::bindPreferences();
   }
   void TearDown() override { Con::closeDown(); }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);
} // namespace
