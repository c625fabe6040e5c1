// The display tests without a display print through, and write the variables
// of, one started console; libpng takes its memory from the frame allocator.
#include "platform/frameAllocator.h"
#include "support/startedConsole.h"

namespace
{
class VideoEnvironment : public StartedConsole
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

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new VideoEnvironment);
} // namespace
