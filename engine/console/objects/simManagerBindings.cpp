// The script functions that find objects by name, id or path.
#include "console/objects/simManager.h"

#include "console/scriptBinding.h"
#include "console/objects/simObject.h"
#include "platform/platformString.h"

// Both functions hand their argument to the same lookup, nameToID turning the object found into
// its id and isObject into a yes or no.
SCRIPT_GROUP_BEGIN(SimFunctions, "Functions relating to Sim.");

SCRIPT_FUNCTION(nameToID, S32, 2, 2, "(objectName) The id of the object of that name, id or path, or -1.")
{
   SimObject* object = args.findObject<SimObject>(0);
   return object ? S32(object->getId()) : -1;
}

SCRIPT_FUNCTION(isObject, bool, 2, 2, "(handle) Whether the name, id or path names an object.")
{
   // "0" and "" answer false without a lookup; other texts, "00" included, are looked up.
   if (compareString(args.text(0), "0") == 0 || !args.text(0)[0])
      return false;
   return args.findObject<SimObject>(0) != nullptr;
}

SCRIPT_GROUP_END(SimFunctions);
