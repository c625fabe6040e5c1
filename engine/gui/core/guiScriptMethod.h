// GUI_SCRIPT_METHOD: SCRIPT_METHOD for GUI classes, whose bodies run inside a
// deferred-destruction scope (every script method of a GUI class is an entry
// into the GUI; see guiControl.h).
#pragma once

#include "console/scriptBinding.h"

#define GUI_SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage)                                         \
   static Type guiMethodBody_##Class##_##name(Class* object, const ScriptArgs& args);                        \
   SCRIPT_METHOD(Class, name, Type, minArgs, maxArgs, usage)                                                  \
   {                                                                                                          \
      DeferredDestructionScope scope;                                                                         \
      return guiMethodBody_##Class##_##name(object, args);                                                   \
   }                                                                                                          \
   static Type guiMethodBody_##Class##_##name(Class* object, const ScriptArgs& args)
