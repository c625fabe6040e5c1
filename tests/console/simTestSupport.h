// Shared by the object-model tests: a fresh simulation for each test, objects
// made and registered in one call, and objects whose removal runs a callback
// (as a script "onRemove" would).
#pragma once

#include "consoleTestSupport.h"

#include "console/objects/simManager.h"
#include "console/objects/simSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Runs its callback while it is being unregistered, before its own clean-up.
template <class Base>
class WithRemovalCallback : public Base
{
public:
   std::function<void(SimObject*)> onRemove;

   void onUnregister() override
   {
      if (onRemove)
         onRemove(this);
      Base::onUnregister();
   }
};

using CallbackObject = WithRemovalCallback<SimObject>;
using CallbackGroup = WithRemovalCallback<SimGroup>;

// The ids of a set's members, in order, as "a b c".
std::string memberIds(const SimSet* set);
// Every object a NestedSetIterator visits from the set, in order.
std::vector<SimObject*> nestedWalk(SimSet* set);
