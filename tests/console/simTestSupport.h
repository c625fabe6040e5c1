// Shared by the object-model tests: the simulation fixture (support/simTest.h)
// and objects whose removal runs a callback (as a script "onRemove" would).
#pragma once

#include "consoleTestSupport.h"

#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "support/simTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
