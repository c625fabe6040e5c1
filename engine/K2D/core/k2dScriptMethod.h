// K2D_SCRIPT_METHOD: SCRIPT_METHOD for 2-D classes. Every script method is an
// entry into a scene, so its body runs inside a deferred-destruction scope: an
// object the body deletes through a script callback stays readable until the
// body has returned, and the body tests isRegistered() before going on.
#pragma once

#include "console/objects/simObject.h"
#include "console/scriptBinding.h"

#define K2D_SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage)                                         \
   static Type k2dMethodBody_##Class##_##name(Class* object, const ScriptArgs& args);                        \
   SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage)                                                  \
   {                                                                                                          \
      DeferredDestructionScope scope;                                                                         \
      return k2dMethodBody_##Class##_##name(object, args);                                                   \
   }                                                                                                          \
   static Type k2dMethodBody_##Class##_##name(Class* object, const ScriptArgs& args)
