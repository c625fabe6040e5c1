// Script methods of the scene object's configuration, and the function that
// sets the default configuration.
#include "K2D/core/k2dSceneObject.h"
#include "K2D/core/k2dSceneObjectDatablock.h"
#include "K2D/core/k2dScriptMethod.h"

#include "console/objects/simManager.h"

// Lets script read, apply and remove an object's configuration datablock, and choose the default
// one that configurations are compared with.
K2D_SCRIPT_METHOD(k2dSceneObject, getConfigDatablock, const char*, 2, 2,
                  "() The name of the configuration datablock, \"\" when there is none or it has no name.")
{
   SimObject* configuration = object->getConfigDatablock();
   return configuration && configuration->getName() ? configuration->getName() : "";
}

K2D_SCRIPT_METHOD(k2dSceneObject, setConfigDatablock, void, 2, 3,
                  "([datablock]) Applies a k2dSceneObjectDatablock; \"NONE\" or no argument takes the "
                  "configuration away.")
{
   // Null, "" and "NONE" all mean no configuration. Removing it only drops the link; values it
   // assigned earlier stay on the object.
   object->setConfigDatablock(args.count() > 0 ? args.text(0) : nullptr);
}

SCRIPT_FUNCTION(setDefaultSceneObjectDatablock, void, 2, 2,
                "(datablock) Makes the k2dSceneObjectDatablock the default configuration: configurations apply "
                "and objects write only what differs from it.")
{
   // A name that leads to no k2dSceneObjectDatablock leaves the former default in place, without a
   // warning.
   k2dSceneObjectDatablock::setDefault(Sim::lookupObject(args.text(0)));
}
