// The scene object configuration datablock's fields, in the order and with
// the console types of the scene object's own, and the default configuration.
#include "K2D/core/k2dSceneObjectDatablock.h"

#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/physics/k2dPhysics.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"

// Declares a datablock whose fields carry the settings of a scene object, and keeps one such
// datablock as the default for all. Applying a configuration walks the scene object's own fields
// and looks each up here by name, so a value reaches an object only if both classes register it
// under the same name. A value equal to the default's is then passed over: with a default Layer of
// 5, a configuration with Layer 5 assigns nothing, while one with Layer 7 assigns 7. The default
// may be missing, and its users test for that.
DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dSceneObjectDatablock, 1, AbstractClassRep::DataBlockClass);

namespace
{
// The pointer does not own the datablock and turns null when it is deleted, after which there is
// no default until another is set.
SafeObjectPtr gDefaultDatablock;
} // namespace

k2dSceneObjectDatablock::k2dSceneObjectDatablock()
{
   // A new datablock starts with the corners of the box as its collision polygon, so the list is
   // not empty before script sets one.
   for (U32 i = 0; i < k2dBodyDef::BoxVertexCount; ++i)
      collisionPolyList.pushBack(k2dBodyDef::boxVertices()[i]);
}

// The registered name is what script and the configuration code use, and it need not match the
// member: "ForwardOnly" is stored in forwardMovementOnly and "Inertia" in inertialMoment. Renaming
// a field here without renaming the scene object's cuts the link between them silently, as the
// lookup then finds no value.
void k2dSceneObjectDatablock::declareFields()
{
   // The base class registers its own fields first, and this class adds to them.
   Parent::declareFields();
   using This = k2dSceneObjectDatablock;
   // Many values sit in the nested body definition and not in the datablock itself. This helper
   // adds the offset of the member to that of body; the next goes one level deeper, into the
   // body's material. Picking the wrong helper does not compile, since the member pointer belongs
   // to another struct.
   const auto bodyField = [](auto member) { return fieldOffset(&This::body, member); };
   const auto materialField = [](auto member) { return fieldOffset(&This::body, &k2dBodyDef::material, member); };
   registerField("UseMouseEvents", TypeBool, fieldOffset(&This::useMouseEvents));
   registerField("Enabled", TypeBool, fieldOffset(&This::enabled));
   registerField("Paused", TypeBool, fieldOffset(&This::paused));
   registerField("Visible", TypeBool, fieldOffset(&This::visible));
   registerField("Lifetime", TypeF32, fieldOffset(&This::lifetime));
   registerField("Position", TypePoint2F, bodyField(&k2dBodyDef::position));
   registerField("Size", TypePoint2F, bodyField(&k2dBodyDef::size));
   registerField("Rotation", TypeF32, bodyField(&k2dBodyDef::rotation));
   registerField("AutoRotation", TypeF32, bodyField(&k2dBodyDef::autoRotation));
   registerField("FlipX", TypeBool, fieldOffset(&This::flipX));
   registerField("FlipY", TypeBool, fieldOffset(&This::flipY));
   registerField("SortPoint", TypePoint2F, fieldOffset(&This::sortPoint));
   registerField("Layer", TypeS32, fieldOffset(&This::layer));
   registerField("GraphGroup", TypeS32, fieldOffset(&This::graphGroup));
   registerField("MountRotation", TypeF32, fieldOffset(&This::mountRotation));
   registerField("AutoMountRotation", TypeF32, fieldOffset(&This::autoMountRotation));
   // An enum field needs the table that turns its text into a value, which is why it goes through
   // the array form with a count of 1. With one element it is still read and assigned without an
   // index, like the plain fields.
   registerFieldArray("WorldLimitMode", TypeEnum, fieldOffset(&This::worldLimitMode), 1,
                      &k2dSceneObject::worldLimitTable());
   registerField("WorldLimitMin", TypePoint2F, fieldOffset(&This::worldLimitMin));
   registerField("WorldLimitMax", TypePoint2F, fieldOffset(&This::worldLimitMax));
   registerField("WorldLimitCallback", TypeBool, fieldOffset(&This::worldLimitCallback));
   registerField("CollisionActiveSend", TypeBool, fieldOffset(&This::collisionActiveSend));
   registerField("CollisionActiveReceive", TypeBool, fieldOffset(&This::collisionActiveReceive));
   registerField("CollisionPhysicsSend", TypeBool, fieldOffset(&This::collisionPhysicsSend));
   registerField("CollisionPhysicsReceive", TypeBool, fieldOffset(&This::collisionPhysicsReceive));
   registerField("CollisionGroups", TypeS32, fieldOffset(&This::collisionGroups));
   registerField("CollisionLayers", TypeS32, fieldOffset(&This::collisionLayers));
   registerField("CollisionCallback", TypeBool, fieldOffset(&This::collisionCallback));
   registerField("CollisionPolyScale", TypePoint2F, bodyField(&k2dBodyDef::collisionPolyScale));
   registerField("CollisionCircleScale", TypeF32, bodyField(&k2dBodyDef::collisionCircleScale));
   registerField("CollisionMaxIterations", TypeS32, bodyField(&k2dBodyDef::collisionMaxIterations));
   // The table comes from k2dPhysics, so the mode names accepted here are those of the physics
   // code and need no second list.
   registerFieldArray("CollisionDetectionMode", TypeEnum, bodyField(&k2dBodyDef::collisionDetection), 1,
                      &k2dPhysics::collisionDetectionTable());
   registerFieldArray("CollisionResponseMode", TypeEnum, bodyField(&k2dBodyDef::collisionResponse), 1,
                      &k2dPhysics::collisionResponseTable());
   registerField("CollisionCircleSuperscribed", TypeBool, bodyField(&k2dBodyDef::collisionCircleSuperscribed));
   // The point lists hold a varying number of points in one field, so they too count as a single
   // element when a configuration is applied.
   registerField("CollisionPolyList", TypePoint2FVector, fieldOffset(&This::collisionPolyList));
   registerField("BlendingEnabled", TypeBool, fieldOffset(&This::blendingEnabled));
   registerFieldArray("SrcBlendFactor", TypeEnum, fieldOffset(&This::srcBlendFactor), 1, &k2dSrcBlendFactorTable());
   registerFieldArray("DstBlendFactor", TypeEnum, fieldOffset(&This::dstBlendFactor), 1, &k2dDstBlendFactorTable());
   registerField("BlendColor", TypeColorF, fieldOffset(&This::blendColor));
   registerField("ConstantForce", TypePoint2F, bodyField(&k2dBodyDef::constantForce));
   registerField("ConstantForceGravitic", TypeBool, bodyField(&k2dBodyDef::constantForceGravitic));
   registerField("ForceScale", TypeF32, materialField(&k2dBodyMaterial::forceScale));
   registerField("Immovable", TypeBool, materialField(&k2dBodyMaterial::immovable));
   registerField("ForwardOnly", TypeBool, bodyField(&k2dBodyDef::forwardMovementOnly));
   registerField("AutoMassInertia", TypeBool, materialField(&k2dBodyMaterial::autoMassInertia));
   registerField("Mass", TypeF32, materialField(&k2dBodyMaterial::mass));
   registerField("Inertia", TypeF32, materialField(&k2dBodyMaterial::inertialMoment));
   registerField("Density", TypeF32, materialField(&k2dBodyMaterial::density));
   registerField("Friction", TypeF32, materialField(&k2dBodyMaterial::friction));
   registerField("Restitution", TypeF32, materialField(&k2dBodyMaterial::restitution));
   registerField("Damping", TypeF32, materialField(&k2dBodyMaterial::damping));
   registerField("LinearVelocity", TypePoint2F, bodyField(&k2dBodyDef::linearVelocity));
   registerField("AngularVelocity", TypeF32, bodyField(&k2dBodyDef::angularVelocity));
   registerField("MinLinearVelocity", TypeF32, bodyField(&k2dBodyDef::minLinearVelocity));
   registerField("MinAngularVelocity", TypeF32, bodyField(&k2dBodyDef::minAngularVelocity));
   registerField("MaxLinearVelocity", TypeF32, bodyField(&k2dBodyDef::maxLinearVelocity));
   registerField("MaxAngularVelocity", TypeF32, bodyField(&k2dBodyDef::maxAngularVelocity));
   registerField("LinkPoints", TypePoint2FVector, fieldOffset(&This::linkPoints));
   registerField("MountOffset", TypePoint2F, fieldOffset(&This::mountOffset));
   registerField("MountForce", TypeF32, fieldOffset(&This::mountForce));
   registerField("MountTrackRotation", TypeBool, fieldOffset(&This::mountTrackRotation));
   registerField("MountOwned", TypeBool, fieldOffset(&This::mountOwned));
   registerField("MountInheritAttributes", TypeBool, fieldOffset(&This::mountInheritAttributes));
}

k2dSceneObjectDatablock* k2dSceneObjectDatablock::getDefault()
{
   // This gives null when no default was set or when it has since been deleted.
   return gDefaultDatablock.getAs<k2dSceneObjectDatablock>();
}

void k2dSceneObjectDatablock::setDefault(SimObject* datablock)
{
   // Null or an object of another class is ignored, so the former default stays and this method
   // cannot be used to clear it.
   if (auto* configuration = dynamic_cast<k2dSceneObjectDatablock*>(datablock))
      gDefaultDatablock = configuration;
}

void k2dSceneObjectDatablock::setDefaultFieldValue(const char* fieldName, const char* value)
{
   // The field name is interned because fields are looked up by string table entry and not by
   // arbitrary text. Without a default the call does nothing. A change made here also shifts which
   // values of other configurations count as equal to the default the next time they are applied.
   if (k2dSceneObjectDatablock* defaults = getDefault())
      defaults->assignFieldValue(StringTable::intern(fieldName), nullptr, value);
}
