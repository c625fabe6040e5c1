// StartedConsoleAndFrameAllocator: the test environment of binaries whose
// tests print through the console and read images: libpng takes its memory
// from the frame allocator, which lives as long as the console.
#pragma once

#include "support/startedConsole.h"

class StartedConsoleAndFrameAllocator : public StartedConsole
{
public:
   void SetUp() override;
   void TearDown() override;
};
