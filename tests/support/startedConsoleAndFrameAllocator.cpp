// Starting and stopping the console and the frame allocator around a test
// binary.
#include "support/startedConsoleAndFrameAllocator.h"

#include "platform/frameAllocator.h"

void StartedConsoleAndFrameAllocator::SetUp()
{
   StartedConsole::SetUp();
   FrameAllocator::init(0x300000);
}

void StartedConsoleAndFrameAllocator::TearDown()
{
   FrameAllocator::destroy();
   StartedConsole::TearDown();
}
