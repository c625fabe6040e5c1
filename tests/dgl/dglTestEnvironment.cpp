// The bitmap tests share one started console (the readers print their
// refusals on it) and the frame allocator libpng takes its memory from.
#include "platform/frameAllocator.h"
#include "support/startedConsole.h"

namespace
{
class BitmapEnvironment : public StartedConsole
{
public:
   void SetUp() override
   {
      StartedConsole::SetUp();
      FrameAllocator::init(0x300000);
   }
   void TearDown() override
   {
      FrameAllocator::destroy();
      StartedConsole::TearDown();
   }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new BitmapEnvironment);
} // namespace
