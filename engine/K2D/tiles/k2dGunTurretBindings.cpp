// The gun turret's script methods.
#include "K2D/core/k2dScriptMethod.h"
#include "K2D/tiles/k2dGunTurret.h"

// Passes three script calls to the turret; the two count limits are each two above the arguments
// read.
K2D_SCRIPT_METHOD(k2dGunTurret, setImageMap, bool, 3, 4, "(imageMapName, [int frame]) - Sets imageMap/Frame.")
{
   // An omitted frame becomes 0.
   return object->setImageMap(args.text(0), U32(args.getInt(1, 0)));
}

K2D_SCRIPT_METHOD(k2dGunTurret, setFrame, bool, 3, 3, "(frame) - Sets imageMap frame.")
{
   return object->setFrame(U32(args.getInt(0)));
}

K2D_SCRIPT_METHOD(k2dGunTurret, setTrackObject, bool, 3, 3, "(k2dSceneObject) - Sets Object to Track.")
{
   return object->setTrackObject(args.text(0));
}
