// The collision material datablock's fields.
#include "K2D/physics/k2dCollisionMaterialDatablock.h"

#include "console/consoleTypes.h"

DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dCollisionMaterialDatablock, 1, AbstractClassRep::DataBlockClass);

// Scripts reach these values by field name, so the quoted strings are the public interface, and
// renaming one breaks scripts that use it.
void k2dCollisionMaterialDatablock::declareFields()
{
   // Adds the inherited fields; without this call, the parent's declarations would not run for
   // this class.
   Parent::declareFields();
   using This = k2dCollisionMaterialDatablock;
   // The values sit inside the nested material member, so each offset takes two steps: to material
   // in this class, then to the member within k2dBodyMaterial.
   registerField("friction", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::friction));
   registerField("restitution", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::restitution));
   registerField("density", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::density));
   registerField("mass", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::mass));
   registerField("inertialmoment", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::inertialMoment));
   registerField("forceScale", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::forceScale));
   registerField("damping", TypeF32, fieldOffset(&This::material, &k2dBodyMaterial::damping));
   // The type tag has to match the member's C++ type: TypeF32 here would treat a bool as a
   // four-byte float.
   registerField("automassinertia", TypeBool, fieldOffset(&This::material, &k2dBodyMaterial::autoMassInertia));
   registerField("immovable", TypeBool, fieldOffset(&This::material, &k2dBodyMaterial::immovable));
}
