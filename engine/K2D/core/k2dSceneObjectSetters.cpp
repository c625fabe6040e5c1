// The scene object's checked setters: layer and graph group, collision
// flags and masks, the collision shape's scales and polygons, the material
// values and the blend factors. Each refuses a bad value with its message and
// leaves the object as it was.
#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dSceneObject.h"

#include "K2D/physics/k2dCollisionMaterialDatablock.h"
#include "console/console.h"
#include "console/objects/simManager.h"

#include <algorithm>

namespace
{
// Checks values before they reach the object's fields or its physics. Most setters print a warning
// and return false on a bad value, with nothing written; a good one is stored and returns true.
// The collision flags differ: a flag that is not allowed is stored as off. setCollisionMaterial
// passes some of its values through the same checked setters and hands the others straight to the
// physics. Graph groups share the layers' limit of 31, as both are numbered by the bits of a
// 32-bit mask.
const S32 maxLayer = 31;
} // namespace

bool k2dSceneObject::setLayer(S32 layer)
{
   if (layer < 0 || layer > maxLayer)
   {
      Con::printWarning("k2dSceneObject::setLayer() - Invalid Layer '%d' (0-31).", layer);
      return false;
   }
   assignLayer(layer);
   return true;
}

bool k2dSceneObject::setGraphGroup(S32 group)
{
   if (group < 0 || group > maxLayer)
   {
      Con::printWarning("k2dSceneObject::setGroup() - Invalid Group '%d' (0-31).", group);
      return false;
   }
   assignGraphGroup(group);
   return true;
}

// Each flag is judged on its own. Asking for both on an object that may not send warns, stores
// send as off and still turns receive on. Turning a flag off is never refused.
void k2dSceneObject::setCollisionActive(bool send, bool receive)
{
   if (send && !mSendCollisionAllowed)
   {
      Con::printWarning("k2dSceneObject::setCollisionActive() - Send collision not allowed for this object! (%d).",
                        S32(getId()));
      send = false;
   }
   if (receive && !mReceiveCollisionAllowed)
   {
      Con::printWarning("k2dSceneObject::setCollisionActive() - Receive collision not allowed for this object! (%d).",
                        S32(getId()));
      receive = false;
   }
   mCollisionActiveSend = send;
   mCollisionActiveReceive = receive;
}

void k2dSceneObject::setCollisionActiveSend(bool active)
{
   // Goes through the shared check with the other flag's present value, so the permission rule
   // stands in one place.
   setCollisionActive(active, mCollisionActiveReceive);
}

void k2dSceneObject::setCollisionActiveReceive(bool active)
{
   setCollisionActive(mCollisionActiveSend, active);
}

void k2dSceneObject::setCollisionPhysics(bool send, bool receive)
{
   mCollisionPhysicsSend = send;
   mCollisionPhysicsReceive = receive;
}

void k2dSceneObject::setCollisionMasks(U32 groups, U32 layers)
{
   // Stored signed with the same bits: a mask of 4294967295 is held as -1, and a cast back to U32
   // restores it.
   mCollisionGroups = S32(groups);
   mCollisionLayers = S32(layers);
}

bool k2dSceneObject::setCollisionPolyScale(const Point2F& scale)
{
   // Both axes must lie above 0 and at most at 1. One bad axis refuses the pair, so x is not
   // changed without y.
   if (scale.x <= 0 || scale.y <= 0)
   {
      Con::printWarning("k2dSceneObject::setCollisionPolyScale() - Collision Scales must be greater than zero! '%f,%f'.",
                        F64(scale.x), F64(scale.y));
      return false;
   }
   if (scale.x > 1 || scale.y > 1)
   {
      Con::printWarning("k2dSceneObject::setCollisionPolyScale() - Collision Scales cannot be greater than one! '%f,%f'.",
                        F64(scale.x), F64(scale.y));
      return false;
   }
   mPhysics.setCollisionPolyScale(scale);
   return true;
}

bool k2dSceneObject::setCollisionCircleScale(F32 scale)
{
   // The circle has no upper limit here, unlike the polygon, so a scale above 1 is passed on.
   if (scale <= 0)
   {
      Con::printWarning("k2dSceneObject::setCollisionCircleScale() - Collision scale must be greater than zero! '%f'.",
                        F64(scale));
      return false;
   }
   mPhysics.setCollisionCircleScale(scale);
   return true;
}

bool k2dSceneObject::setCollisionPolyPrimitive(U32 count)
{
   if (count == 0)
   {
      Con::printWarning("k2dSceneObject::setCollisionPolyPrimitive() - Invalid Polygon Edge Count '%d' (>1).", 0);
      return false;
   }
   // Counts from 1 up to the maximum go on to the physics, whose answer is returned, so false can
   // also come without a warning from here.
   if (count > k2dPhysics::MaxPolygonVertices)
   {
      Con::printWarning(
         "k2dSceneObject::setCollisionPolyPrimitive() - Cannot generate a %d edged collision polygon.  Maximum is %d!",
         S32(count), S32(k2dPhysics::MaxPolygonVertices));
      return false;
   }
   return mPhysics.setCollisionPolyPrimitive(count);
}

bool k2dSceneObject::setCollisionPolyCustom(U32 count, const Point2F* vertices)
{
   // Every vertex is checked before the polygon is handed over, so one bad vertex leaves the old
   // polygon whole. Exactly -1 and 1 are allowed. The caller's array must hold count vertices.
   for (U32 i = 0; i < count; ++i)
   {
      const Point2F& vertex = vertices[i];
      if (vertex.x < -1 || vertex.x > 1 || vertex.y < -1 || vertex.y > 1)
      {
         Con::printWarning(
            "k2dSceneObject::setCollisionPolyCustom() - Invalid Polygon Coordinate range; Must be -1 to +1! '(%f,%f)'",
            F64(vertex.x), F64(vertex.y));
         return false;
      }
   }
   return mPhysics.setCollisionPolyCustom(count, vertices);
}

bool k2dSceneObject::setFriction(F32 friction)
{
   if (friction < 0)
   {
      Con::printWarning("k2dSceneObject::setDynamicFriction() - Cannot have negative friction! (%f)", F64(friction));
      return false;
   }
   mPhysics.setFriction(friction);
   return true;
}

bool k2dSceneObject::setRestitution(F32 restitution)
{
   // Both ends are allowed, 0 and 1 included.
   if (restitution < 0 || restitution > 1)
   {
      Con::printWarning("k2dSceneObject::setRestitution() - Restitution must be in the range (0->1)! (%f)",
                        F64(restitution));
      return false;
   }
   mPhysics.setRestitution(restitution);
   return true;
}

bool k2dSceneObject::setDensity(F32 density)
{
   if (density < 0)
   {
      Con::printWarning("k2dSceneObject::setDensity() - Cannot have negative density! (%f)", F64(density));
      return false;
   }
   mPhysics.setDensity(density);
   return true;
}

bool k2dSceneObject::setDamping(F32 damping)
{
   if (damping < 0)
   {
      Con::printWarning("k2dSceneObject::setDamping - Invalid Damping! (%f)", F64(damping));
      return false;
   }
   mPhysics.setDamping(damping);
   return true;
}

bool k2dSceneObject::setCollisionMaterial(const char* name)
{
   // No name is no request: it returns false without a warning, unlike a name that finds nothing.
   if (!name || !name[0])
      return false;
   // The cast gives null both for a name that finds nothing and for an object of another class, so
   // one test covers the two.
   auto* datablock = dynamic_cast<k2dCollisionMaterialDatablock*>(Sim::lookupObject(name));
   if (!datablock)
   {
      Con::printWarning("k2dSceneObject::setCollisionMaterial() - Invalid k2dCollisionMaterialDatablock datablock (%s)",
                        name);
      return false;
   }
   const k2dBodyMaterial& material = datablock->material;
   // Friction, restitution, density and damping pass through the checks above. A value refused
   // there prints its warning and leaves the object's own in place, while the rest of the material
   // is still taken.
   setFriction(material.friction);
   setRestitution(material.restitution);
   mPhysics.setAutoMassInertia(material.autoMassInertia);
   mPhysics.setMass(material.mass);
   mPhysics.setInertialMoment(material.inertialMoment);
   setDensity(material.density);
   mPhysics.setForceScale(material.forceScale);
   setDamping(material.damping);
   mPhysics.setImmovable(material.immovable);
   return true;
}

bool k2dSceneObject::setSrcBlendFactor(const char* name)
{
   const S32 factor = k2dSrcBlendFactorFromName(name);
   // A negative factor means the name is unknown; 0 and above are stored as they are.
   if (factor < 0)
   {
      Con::printWarning("k2dSceneObject::setSrcBlendFactor() - Invalid srcBlendFactor '%s'!", name);
      return false;
   }
   mSrcBlendFactor = factor;
   return true;
}

bool k2dSceneObject::setDstBlendFactor(const char* name)
{
   const S32 factor = k2dDstBlendFactorFromName(name);
   if (factor < 0)
   {
      Con::printWarning("k2dSceneObject::setDstBlendFactor() - Invalid dstBlendFactor '%s'!", name);
      return false;
   }
   mDstBlendFactor = factor;
   return true;
}

void k2dSceneObject::setFlip(bool flipX, bool flipY)
{
   // Returns early so that an unchanged flip does not rebuild the polygon or mark the physics
   // changed.
   if (flipX == mFlipX && flipY == mFlipY)
      return;
   mFlipX = flipX;
   mFlipY = flipY;
   mPhysics.generateCollisionPoly();
   mPhysics.markChanged();
}

void k2dSceneObject::setArea(const Point2F& cornerA, const Point2F& cornerB)
{
   // Any two opposite corners will do: (10, 0) and (0, 4) sort to (0, 0) and (10, 4), which gives
   // the centre (5, 2) and the size (10, 4).
   const Point2F minimum(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y));
   const Point2F maximum(std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y));
   // The area is given along the world axes, and the size matches it only on an unturned object.
   setRotation(0);
   setPosition((minimum + maximum) * 0.5f);
   setSize(maximum - minimum);
}

void k2dSceneObject::setDebugOn(U32 mask)
{
   // Adds the modes to those already on. Mode 6 also needs the contact history, which the physics
   // does not start to keep until it is told to.
   mDebugMask |= mask;
   if (mask & (1u << 6))
      mPhysics.setContactHistoryEnabled(true);
}

void k2dSceneObject::setDebugOff(U32 mask)
{
   mDebugMask &= ~mask;
   if (mask & (1u << 6))
   {
      // The next overlay takes the history up again if the scene asks.
      mOverlayContactHistory = false;
      // Stops the recording and then drops what was recorded, so no old contacts are left when
      // mode 6 is turned on again.
      mPhysics.setContactHistoryEnabled(false);
      mPhysics.clearContactHistory();
   }
}
