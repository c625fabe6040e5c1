// The collision material datablock's fields.
#include "K2D/physics/k2dCollisionMaterialDatablock.h"

#include "console/consoleTypes.h"

DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dCollisionMaterialDatablock, 1, AbstractClassRep::DataBlockClass);

void k2dCollisionMaterialDatablock::declareFields()
{
   Parent::declareFields();
   registerField("friction", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::friction));
   registerField("restitution", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::restitution));
   registerField("density", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::density));
   registerField("mass", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::mass));
   registerField("inertialmoment", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::inertialMoment));
   registerField("forceScale", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::forceScale));
   registerField("damping", TypeF32, fieldOffset(&k2dCollisionMaterialDatablock::damping));
   registerField("automassinertia", TypeBool, fieldOffset(&k2dCollisionMaterialDatablock::autoMassInertia));
   registerField("immovable", TypeBool, fieldOffset(&k2dCollisionMaterialDatablock::immovable));
}
