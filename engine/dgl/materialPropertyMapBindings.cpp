// The script function addMaterialMapping.
#include "console/console.h"
#include "console/scriptBinding.h"
#include "dgl/materialPropertyMap.h"

// Passes the script's texts to the global map, with the material name first as addMapping expects.
// The map object must exist before the call; otherwise an error is printed, nothing is stored and
// the script gets false.
SCRIPT_FUNCTION(addMaterialMapping, bool, 2, 99,
                "(materialName, [mapping ...]) Gives a material its detail texture (\"detail: name\"), "
                "environment map (\"environment: name factor\"), puff colours (\"color: r g b a1 a2\") and "
                "sound type (\"sound: type\"), on the object named MaterialPropertyMap.\n"
                "@return false when there is no such object.")
{
   MaterialPropertyMap* map = MaterialPropertyMap::findGlobalMap();
   if (!map)
   {
      Con::printError("Error, cannot find the global material map object");
      return false;
   }
   return map->addMapping(args.count(), args.texts());
}
