// DynamicConsoleMethodComponent (the name is kept; a "console method" is a
// script method): a component that offers the script methods called on it to
// its enabled child components of its own kind too, last child first, before
// the object runs them itself. Calls made through Con::execute (engine
// callbacks, "schedule", "call") always reach the children; calls written in
// script code reach them when findMethodRoute sends them there.
#pragma once

#include "component/simComponent.h"

class DynamicConsoleMethodComponent : public SimComponent
{
   DECLARE_SCRIPT_CLASS(DynamicConsoleMethodComponent, SimComponent);

public:
   // -1 when the object's own namespace has the method, -2 when a child has
   // it; false when neither has.
   bool findMethodRoute(StringEntry methodName, S32& route) override;

   // argv[0] is the method name, argv[1] the object slot. Runs the method on
   // the enabled children of this class, last first, then, with callOnSelf,
   // on this object alone, whose result it hands back ("" otherwise). Each
   // object deleted meanwhile is passed over, and the walk stops when this
   // one goes.
   const char* callOnComponents(S32 argc, const char** argv, bool callOnSelf);
   // The same with argv[0] already found in the string table (null when it
   // never was, so that nothing can run).
   virtual const char* callOnComponents(StringEntry name, S32 argc, const char** argv, bool callOnSelf);
   virtual const char* callMethod(S32 argc, const char** argv, bool callOnSelf)
   {
      return callOnComponents(argc, argv, callOnSelf);
   }
};
