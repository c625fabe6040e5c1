// The scene graph configuration datablock's fields.
#include "K2D/core/k2dSceneGraphDatablock.h"

#include "console/consoleTypes.h"

// Makes the container and sorting settings of the datablock available to scripts by name, on top
// of the fields its parent class declares.
DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dSceneGraphDatablock, 1, AbstractClassRep::DataBlockClass);

void k2dSceneGraphDatablock::declareFields()
{
   Parent::declareFields();
   // Each type constant must match its member's C++ type, because values are reached through the
   // offset alone.
   registerField("containerBinSize", TypeF32, fieldOffset(&k2dSceneGraphDatablock::containerBinSize));
   registerField("containerBinCount", TypeS32, fieldOffset(&k2dSceneGraphDatablock::containerBinCount));
   registerField("useLayerSorting", TypeBool, fieldOffset(&k2dSceneGraphDatablock::useLayerSorting));
   registerField("lastInFrontSorting", TypeBool, fieldOffset(&k2dSceneGraphDatablock::lastInFrontSorting));
}
