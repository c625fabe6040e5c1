// The scene object's stream block "2DSO": versions 8 to 11 read, 11 written.
// It begins with the object's serial (before its tag), holds the physics
// record's own block, and ends with the mount. The block comes from files
// and copies made outside, so it is read whole into locals and checked
// before anything of it is applied.
#include "K2D/core/k2dBlendFactors.h"
#include "K2D/core/k2dLoadedObjects.h"
#include "K2D/core/k2dSceneObject.h"

#include "K2D/physics/k2dPhysicsStreamFields.h"
#include "K2D/physics/k2dStreamBlock.h"
#include "console/objects/simManager.h"
#include "core/stream.h"

#include <cmath>

namespace
{
// Saving and loading mirror each other field by field, so the write chain in saveStream and the
// read chains of the two helpers must keep the same order. A load takes the serial and header, the
// object fields, the physics record and the mount, then makes one range check; only after that do
// the setters, the mounting and the spatial update run. Objects refer to each other by serial:
// saveStream keeps the serial it is given, a mounted child writes its parent's, and loadStream
// looks that up among the loaded objects. A parent therefore needs its serial of the current save
// before its child is written.
const k2dStreamBlock objectBlock("k2dSceneObject", "2DSO", {{8, true}, {9, false}, {10, false}, {11, false}});

// What versions 8 to 11 hold before the physics block.
struct ObjectBlockFields
{
   // Only paused, sortPoint and useMouseEvents can be absent from a block that reads well, and
   // loadStream fills those three from the object first. The other initial values are always
   // overwritten before use.
   bool integratedOnce = false;
   bool enabled = true;
   bool paused = false;
   bool visible = true;
   F32 mountRotation = 0;
   bool flipX = false;
   bool flipY = false;
   Point2F sortPoint;
   S32 layer = 0;
   S32 graphGroup = 0;
   F32 lifetime = 0;
   S32 worldLimitMode = 0;
   Point2F worldLimitMin;
   Point2F worldLimitMax;
   bool worldLimitCallback = false;
   F32 autoMountRotation = 0;
   bool activeSend = false;
   bool activeReceive = false;
   bool physicsSend = true;
   bool physicsReceive = true;
   U32 collisionLayers = ~0u;
   U32 collisionGroups = ~0u;
   bool collisionCallback = false;
   bool collisionSuppress = false;
   bool blendingEnabled = true;
   S32 srcBlendFactor = 0;
   S32 dstBlendFactor = 0;
   ColorF blendColor;
   S32 sceneOrder = 0;
   bool useMouseEvents = false;
};

struct MountFields
{
   bool mounted = false;
   U32 parentSerial = 0;
   Point2F offset;
   F32 force = 0;
   bool trackRotation = true;
   F32 preMountRotation = 0;
   bool owned = true;
   bool inheritAttributes = true;
};

// The first failed read stops all later ones, since each step runs only while ok holds. Version 8
// goes from enabled straight to visible and ends at sceneOrder; 9 adds useMouseEvents, 10 adds
// paused and 11 adds sortPoint, each at the place where saveStream writes it.
bool readObjectFields(Stream& stream, U32 version, ObjectBlockFields& f)
{
   bool ok = stream.read(&f.integratedOnce) && stream.read(&f.enabled);
   if (version >= 10)
      ok = ok && stream.read(&f.paused);
   ok = ok && stream.read(&f.visible) && stream.read(&f.mountRotation) && stream.read(&f.flipX) &&
        stream.read(&f.flipY);
   if (version >= 11)
      ok = ok && k2dReadPoint(stream, f.sortPoint);
   ok = ok && stream.read(&f.layer) && stream.read(&f.graphGroup) && stream.read(&f.lifetime) &&
        stream.read(&f.worldLimitMode) && k2dReadPoint(stream, f.worldLimitMin) && k2dReadPoint(stream, f.worldLimitMax) &&
        stream.read(&f.worldLimitCallback) && stream.read(&f.autoMountRotation) &&
        stream.read(&f.activeSend) && stream.read(&f.activeReceive) && stream.read(&f.physicsSend) &&
        stream.read(&f.physicsReceive) && stream.read(&f.collisionLayers) && stream.read(&f.collisionGroups) &&
        stream.read(&f.collisionCallback) && stream.read(&f.collisionSuppress) &&
        stream.read(&f.blendingEnabled) && stream.read(&f.srcBlendFactor) && stream.read(&f.dstBlendFactor) &&
        stream.readColorF(&f.blendColor) && stream.read(&f.sceneOrder);
   if (version >= 9)
      ok = ok && stream.read(&f.useMouseEvents);
   return ok;
}

bool readMountFields(Stream& stream, U32 version, MountFields& f)
{
   if (!stream.read(&f.mounted))
      return false;
   // An unmounted object's block ends with this one flag, so stopping here is a success and the
   // other fields go unused.
   if (!f.mounted)
      return true;
   bool ok = stream.read(&f.parentSerial) && k2dReadPoint(stream, f.offset) && stream.read(&f.force) &&
             stream.read(&f.trackRotation);
   // In version 8 the owned flag follows trackRotation directly; reading a rotation there would
   // swallow the bytes of the flags behind it.
   if (version >= 9)
      ok = ok && stream.read(&f.preMountRotation);
   return ok && stream.read(&f.owned) && stream.read(&f.inheritAttributes);
}

// The values the setters would refuse: a block holding one is refused whole.
bool objectFieldsInRange(const ObjectBlockFields& f)
{
   // Both numbers run from 0 to 31, so a layer of 32 or a group of -1 refuses the block.
   const bool layerValid = f.layer >= 0 && f.layer <= 31 && f.graphGroup >= 0 && f.graphGroup <= 31;
   // With the limit off, any area passes. Otherwise neither side may exceed 10000: x from -6000 to
   // 5000 spans 11000 and is refused, and so is a NaN corner, because its comparison is false.
   const bool limitValid = f.worldLimitMode >= k2dSceneObject::LimitOff &&
                           f.worldLimitMode < k2dSceneObject::LimitInvalid &&
                           k2dSceneObject::worldLimitAreaAllowed(f.worldLimitMode, f.worldLimitMin, f.worldLimitMax);
   // An empty name marks a factor the lookup doesn't know. loadStream assigns both factors without
   // a setter, so they are checked here.
   const bool blendValid = k2dSrcBlendFactorToName(f.srcBlendFactor)[0] && k2dDstBlendFactorToName(f.dstBlendFactor)[0];
   return layerValid && limitValid && blendValid;
}
} // namespace

bool k2dSceneObject::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   // A repeated call in one pass succeeds without writing anything, not even the serial.
   if (k2dStreamBlock::alreadySaved(mLastSavePass, savePass))
      return true;
   // Children mounted on this object write this value as their parent serial.
   mStreamSerial = serial;
   if (!stream.write(serial))
      return false;
   if (!objectBlock.writeHeader(stream))
      return false;

   // Blend colour channels are written clamped to 0..1, so a colour set
   // above 1 comes back as 1 rather than wrapped round.
   bool ok = stream.write(mIntegratedOnce) && stream.write(isEnabled()) && stream.write(mPaused) &&
             stream.write(mVisible) && stream.write(mMountRotation) && stream.write(mFlipX) && stream.write(mFlipY) &&
             k2dWritePoint(stream, mSortPoint) && stream.write(mLayer) && stream.write(mGraphGroup) &&
             stream.write(mLifetime) && stream.write(mWorldLimitMode) && k2dWritePoint(stream, mWorldLimitMin) &&
             k2dWritePoint(stream, mWorldLimitMax) && stream.write(mWorldLimitCallback) &&
             stream.write(mAutoMountRotation) && stream.write(mCollisionActiveSend) &&
             stream.write(mCollisionActiveReceive) && stream.write(mCollisionPhysicsSend) &&
             stream.write(mCollisionPhysicsReceive) && stream.write(U32(mCollisionLayers)) &&
             stream.write(U32(mCollisionGroups)) && stream.write(mCollisionCallback) &&
             stream.write(mCollisionSuppress) && stream.write(mBlendingEnabled) && stream.write(mSrcBlendFactor) &&
             stream.write(mDstBlendFactor) && stream.writeColorF(mBlendColor) && stream.write(mSceneOrder) &&
             stream.write(mUseMouseEvents) && mPhysics.saveStream(stream, savePass);
   if (!ok)
      return false;

   // The parent is stored as its serial, since a pointer would mean nothing to the reader. Without
   // a parent, a single false closes the block.
   const k2dSceneObject* parent = getMountParent();
   if (!stream.write(parent != nullptr))
      return false;
   if (!parent)
      return true;
   return stream.write(parent->mStreamSerial) && k2dWritePoint(stream, mMountOffset) && stream.write(mMountForce) &&
          stream.write(mMountTrackRotation) && stream.write(mPreMountRotation) && stream.write(mMountOwned) &&
          stream.write(mMountInheritAttributes);
}

bool k2dSceneObject::loadStream(Stream& stream, k2dSceneGraph*, const k2dLoadedObjects& loadedObjects, U32)
{
   U32 serial = 0;
   U32 version = 0;
   if (!stream.read(&serial) || !objectBlock.readHeader(stream, version))
      return false;

   // What a version lacks keeps the object's own setting.
   ObjectBlockFields f;
   f.paused = mPaused;
   f.sortPoint = mSortPoint;
   f.useMouseEvents = mUseMouseEvents;
   k2dPhysics::StreamFields physics;
   MountFields mount;
   mount.preMountRotation = mPhysics.getRotation();
   if (!readObjectFields(stream, version, f))
   {
      objectBlock.reportInvalid();
      return false;
   }
   if (!mPhysics.readStream(stream, physics))
      return false;
   // The range check comes last, so it sees only fields that were all read, and a refusal still
   // leaves the object's settings as they were.
   if (!readMountFields(stream, version, mount) || !objectFieldsInRange(f))
   {
      objectBlock.reportInvalid();
      return false;
   }

   // Nothing from here on makes the load fail. The result of setWorldLimit can be ignored because
   // objectFieldsInRange has already made the same tests.
   mStreamSerial = serial;
   mPhysics.applyStream(physics);
   mIntegratedOnce = f.integratedOnce;
   setEnabled(f.enabled);
   mPaused = f.paused;
   mVisible = f.visible;
   // The remainder keeps its sign: 450 becomes 90 and -450 becomes -90.
   mMountRotation = std::fmod(f.mountRotation, 360.0f);
   setFlip(f.flipX, f.flipY);
   mSortPoint = f.sortPoint;
   setLayer(f.layer);
   setGraphGroup(f.graphGroup);
   setLifetime(f.lifetime);
   setWorldLimit(f.worldLimitMode, f.worldLimitMin, f.worldLimitMax, f.worldLimitCallback);
   setAutoMountRotation(f.autoMountRotation);
   setCollisionActive(f.activeSend, f.activeReceive);
   setCollisionPhysics(f.physicsSend, f.physicsReceive);
   // Groups come first here, although the stream holds layers first; both are U32, so a swap would
   // compile unnoticed.
   setCollisionMasks(f.collisionGroups, f.collisionLayers);
   mCollisionCallback = f.collisionCallback;
   mCollisionSuppress = f.collisionSuppress;
   mBlendingEnabled = f.blendingEnabled;
   mSrcBlendFactor = f.srcBlendFactor;
   mDstBlendFactor = f.dstBlendFactor;
   mBlendColor = f.blendColor;
   mSceneOrder = f.sceneOrder;
   mUseMouseEvents = f.useMouseEvents;

   // If no loaded object has the parent's serial, this one stays unmounted and the load still
   // succeeds.
   if (mount.mounted)
      if (k2dSceneObject* parent = loadedObjects.findBySerial(mount.parentSerial))
      {
         // This replaces the rotation applied with the physics record and must precede the
         // mounting, which receives the value only as the object's current rotation. A version 8
         // block goes in with its physics rotation.
         if (version >= 9)
            setRotation(mount.preMountRotation);
         // The local variable mount hides the method of that name, hence the explicit this.
         this->mount(parent, mount.offset, mount.force, mount.trackRotation, false, mount.owned,
                     mount.inheritAttributes);
      }
   // This runs last, mounted or not, so that it works from the final position, size and rotation.
   updateSpatialConfig(true);
   return true;
}
