// Script methods of components that forward calls: calling a method on the
// enabled children and then on the object.
#include "component/dynamicConsoleMethodComponent.h"
#include "console/scriptBinding.h"

#include <algorithm>
#include <vector>

SCRIPT_METHOD(DynamicConsoleMethodComponent, callMethod, void, 3, 64,
              "(methodName, argi) Calls the method with the arguments on the enabled child components, last first, "
              "then on the object.")
{
   // The call's vector: the method name, the object slot (which the call
   // fills) and the arguments.
   std::vector<const char*> callArgv(size_t(args.count() + 1));
   callArgv[0] = args.text(0);
   std::copy(args.texts(), args.texts() + args.count(), callArgv.begin() + 1);
   object->callMethod(S32(callArgv.size()), callArgv.data(), true);
}
