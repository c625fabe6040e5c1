// The built-in self-test of the growable array.
#pragma once

#include "unit/test.h"

class TestVectorAllocate : public UnitTesting::UnitTest
{
public:
   void runTest() override;
};
