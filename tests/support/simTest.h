// SimTest: the fixture of tests that use the simulation: it is started for
// each test and shut down after it, and objects are made, registered and put
// in a group in one call.
#pragma once

#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

// The simulation is started for each test and shut down after it, so every
// test sees the start-up ids.
class SimTest : public ::testing::Test
{
protected:
   void SetUp() override { Sim::startUp(); }
   void TearDown() override { Sim::closeDown(); }

   // Registered (with the name, when given) and put in the group (the root
   // group by default; none when group is null and inRoot is false).
   template <class T>
   T* make(const char* name = nullptr, SimGroup* group = Sim::rootGroup())
   {
      T* object = new T;
      if (name)
         object->assignName(name);
      EXPECT_TRUE(object->addToSimulation());
      if (group)
         group->addObject(object);
      return object;
   }
};
