// The scene object configuration datablock's fields, in the order and with
// the console types of the scene object's own, and the default configuration.
#include "K2D/core/k2dSceneObjectDatablock.h"

#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObject.h"
#include "K2D/physics/k2dPhysics.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"

DEFINE_SCRIPT_CLASS_IN_GROUPS(k2dSceneObjectDatablock, 1, AbstractClassRep::DataBlockClass);

namespace
{
SafeObjectPtr gDefaultDatablock;
} // namespace

k2dSceneObjectDatablock::k2dSceneObjectDatablock()
   : collisionDetectionMode(k2dPhysics::DetectPolygon), collisionResponseMode(k2dPhysics::ResponseClamp)
{
   collisionPolyList.pushBack(Point2F(-1, -1));
   collisionPolyList.pushBack(Point2F(1, -1));
   collisionPolyList.pushBack(Point2F(1, 1));
   collisionPolyList.pushBack(Point2F(-1, 1));
}

void k2dSceneObjectDatablock::declareFields()
{
   Parent::declareFields();
   using This = k2dSceneObjectDatablock;
   registerField("UseMouseEvents", TypeBool, fieldOffset(&This::useMouseEvents));
   registerField("Enabled", TypeBool, fieldOffset(&This::enabled));
   registerField("Paused", TypeBool, fieldOffset(&This::paused));
   registerField("Visible", TypeBool, fieldOffset(&This::visible));
   registerField("Lifetime", TypeF32, fieldOffset(&This::lifetime));
   registerField("Position", TypePoint2F, fieldOffset(&This::position));
   registerField("Size", TypePoint2F, fieldOffset(&This::size));
   registerField("Rotation", TypeF32, fieldOffset(&This::rotation));
   registerField("AutoRotation", TypeF32, fieldOffset(&This::autoRotation));
   registerField("FlipX", TypeBool, fieldOffset(&This::flipX));
   registerField("FlipY", TypeBool, fieldOffset(&This::flipY));
   registerField("SortPoint", TypePoint2F, fieldOffset(&This::sortPoint));
   registerField("Layer", TypeS32, fieldOffset(&This::layer));
   registerField("GraphGroup", TypeS32, fieldOffset(&This::graphGroup));
   registerField("MountRotation", TypeF32, fieldOffset(&This::mountRotation));
   registerField("AutoMountRotation", TypeF32, fieldOffset(&This::autoMountRotation));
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
   registerField("CollisionPolyScale", TypePoint2F, fieldOffset(&This::collisionPolyScale));
   registerField("CollisionCircleScale", TypeF32, fieldOffset(&This::collisionCircleScale));
   registerField("CollisionMaxIterations", TypeS32, fieldOffset(&This::collisionMaxIterations));
   registerFieldArray("CollisionDetectionMode", TypeEnum, fieldOffset(&This::collisionDetectionMode), 1,
                      &k2dPhysics::collisionDetectionTable());
   registerFieldArray("CollisionResponseMode", TypeEnum, fieldOffset(&This::collisionResponseMode), 1,
                      &k2dPhysics::collisionResponseTable());
   registerField("CollisionCircleSuperscribed", TypeBool, fieldOffset(&This::collisionCircleSuperscribed));
   registerField("CollisionPolyList", TypePoint2FVector, fieldOffset(&This::collisionPolyList));
   registerField("BlendingEnabled", TypeBool, fieldOffset(&This::blendingEnabled));
   registerFieldArray("SrcBlendFactor", TypeEnum, fieldOffset(&This::srcBlendFactor), 1, &k2dSrcBlendFactorTable());
   registerFieldArray("DstBlendFactor", TypeEnum, fieldOffset(&This::dstBlendFactor), 1, &k2dDstBlendFactorTable());
   registerField("BlendColor", TypeColorF, fieldOffset(&This::blendColor));
   registerField("ConstantForce", TypePoint2F, fieldOffset(&This::constantForce));
   registerField("ConstantForceGravitic", TypeBool, fieldOffset(&This::constantForceGravitic));
   registerField("ForceScale", TypeF32, fieldOffset(&This::forceScale));
   registerField("Immovable", TypeBool, fieldOffset(&This::immovable));
   registerField("ForwardOnly", TypeBool, fieldOffset(&This::forwardOnly));
   registerField("AutoMassInertia", TypeBool, fieldOffset(&This::autoMassInertia));
   registerField("Mass", TypeF32, fieldOffset(&This::mass));
   registerField("Inertia", TypeF32, fieldOffset(&This::inertia));
   registerField("Density", TypeF32, fieldOffset(&This::density));
   registerField("Friction", TypeF32, fieldOffset(&This::friction));
   registerField("Restitution", TypeF32, fieldOffset(&This::restitution));
   registerField("Damping", TypeF32, fieldOffset(&This::damping));
   registerField("LinearVelocity", TypePoint2F, fieldOffset(&This::linearVelocity));
   registerField("AngularVelocity", TypeF32, fieldOffset(&This::angularVelocity));
   registerField("MinLinearVelocity", TypeF32, fieldOffset(&This::minLinearVelocity));
   registerField("MinAngularVelocity", TypeF32, fieldOffset(&This::minAngularVelocity));
   registerField("MaxLinearVelocity", TypeF32, fieldOffset(&This::maxLinearVelocity));
   registerField("MaxAngularVelocity", TypeF32, fieldOffset(&This::maxAngularVelocity));
   registerField("LinkPoints", TypePoint2FVector, fieldOffset(&This::linkPoints));
   registerField("MountOffset", TypePoint2F, fieldOffset(&This::mountOffset));
   registerField("MountForce", TypeF32, fieldOffset(&This::mountForce));
   registerField("MountTrackRotation", TypeBool, fieldOffset(&This::mountTrackRotation));
   registerField("MountOwned", TypeBool, fieldOffset(&This::mountOwned));
   registerField("MountInheritAttributes", TypeBool, fieldOffset(&This::mountInheritAttributes));
}

k2dSceneObjectDatablock* k2dSceneObjectDatablock::getDefault()
{
   return gDefaultDatablock.getAs<k2dSceneObjectDatablock>();
}

void k2dSceneObjectDatablock::setDefault(SimObject* datablock)
{
   if (auto* configuration = dynamic_cast<k2dSceneObjectDatablock*>(datablock))
      gDefaultDatablock = configuration;
}

void k2dSceneObjectDatablock::setDefaultFieldValue(const char* fieldName, const char* value)
{
   if (k2dSceneObjectDatablock* defaults = getDefault())
      defaults->assignFieldValue(StringTable::intern(fieldName), nullptr, value);
}
