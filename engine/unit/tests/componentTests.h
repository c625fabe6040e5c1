// The built-in self-tests of components and behaviors: the sample
// components' interfaces, and a behavior template's instance added to a
// behavior component through its interface, with script methods from the
// game's "unitTests/behaviorUnitTest.cs".
#pragma once

#include "unit/test.h"

// A MoreAdvancedComponent finds the interface of a SimpleComponent beside it.
class MoreAdvancedComponentTest : public UnitTesting::UnitTest
{
public:
   void runTest() override;
};

// A SimpleComponent's interface is the one its owner finds.
class TestSimpleComponent : public UnitTesting::UnitTest
{
public:
   void runTest() override;
};

class TestComponentInterfacing : public UnitTesting::UnitTest
{
public:
   void runTest() override;
};
