// The physics record's "2DPM" stream block: version 5 written, versions 2 to
// 5 read. Like every versioned 2-D block, it comes from files and copies made
// outside, so it is read whole into locals and checked first (every count
// against the bytes left and the record's 64-vertex limit, every mode against
// its table), and nothing is applied unless all of it is sound; a refused
// block prints "<Class>::loadStream() - Invalid stream contents!" and returns
// false. The values are then applied through the same checked setters
// scripts use, in a fixed order.
#include "K2D/physics/k2dPhysics.h"
#include "K2D/physics/k2dPhysicsStreamFields.h"
#include "K2D/physics/k2dStreamBlock.h"

#include "console/console.h"
#include "core/stream.h"
#include "core/streamBytesLeft.h"
#include "math/mathScalar.h"

#include <algorithm>
#include <cmath>

namespace
{
const k2dStreamBlock physicsBlock("k2dPhysics", "2DPM", {{2, true}, {3, true}, {4, true}, {5, false}});
} // namespace

bool k2dPhysics::readStreamFields(Stream& stream, U32 version, StreamFields& f)
{
   k2dBodyDef& b = f.body;
   k2dBodyMaterial& m = b.material;
   F32 unused = 0;
   bool ok = stream.read(&f.vertexCount) && k2dReadPoint(stream, b.collisionPolyScale);
   if (version >= 4)
      ok = ok && stream.read(&b.collisionCircleScale);
   if (version == 4)
      ok = ok && stream.read(&f.circleScaleBound);
   ok = ok && k2dReadPoint(stream, b.constantForce) && stream.read(&m.forceScale) &&
        stream.read(&b.constantForceGravitic) && stream.read(&b.physicsSuppress) && k2dReadPoint(stream, b.position) &&
        k2dReadPoint(stream, b.size) && stream.read(&b.rotation) && stream.read(&b.autoRotation);
   if (version >= 4)
      ok = ok && stream.read(&f.positionTargetActive) && k2dReadPoint(stream, f.positionTarget) &&
           stream.read(&f.positionTargetAutoStop) && stream.read(&f.positionTargetCallback) &&
           stream.read(&f.positionTargetSnap) && stream.read(&f.positionTargetMargin) &&
           stream.read(&f.rotationTargetActive) && stream.read(&f.rotationTarget) &&
           stream.read(&f.rotationTargetAutoStop) && stream.read(&f.rotationTargetCallback) &&
           stream.read(&f.rotationTargetSnap) && stream.read(&f.rotationTargetMargin);
   if (version == 5)
      ok = ok && stream.read(&m.immovable);
   if (version >= 3)
      ok = ok && stream.read(&m.autoMassInertia) && stream.read(&m.mass) && stream.read(&m.inertialMoment);
   if (version >= 4)
      ok = ok && stream.read(&m.density) && stream.read(&m.friction) && stream.read(&m.restitution);
   else
      ok = ok && stream.read(&m.density) && stream.read(&m.friction) && stream.read(&m.restitution) &&
           stream.read(&unused);
   if (version == 4)
      ok = ok && stream.read(&unused);
   ok = ok && k2dReadPoint(stream, b.linearVelocity) && stream.read(&b.angularVelocity) &&
        stream.read(&b.minLinearVelocity) && stream.read(&b.minAngularVelocity) &&
        stream.read(&b.maxLinearVelocity) && stream.read(&b.maxAngularVelocity);
   if (version >= 4)
      ok = ok && stream.read(&b.collisionMaxIterations);
   if (version >= 3)
      ok = ok && stream.read(&b.collisionResponse);
   if (version >= 4)
      ok = ok && stream.read(&b.collisionDetection) && stream.read(&b.collisionCircleSuperscribed);
   if (!ok)
      return false;

   // A shape always has a vertex (scene objects refuse a count of 0): a block
   // without one would leave detection on the previous shape.
   if (f.vertexCount == 0 || f.vertexCount > MaxPolygonVertices || f.vertexCount * 8 > streamBytesLeft(stream))
      return false;
   // The modes are stored unsigned: a negative value is as far out of range.
   if (version >= 4 && U32(b.collisionDetection) >= U32(DetectModeCount))
      return false;
   if (version >= 3 && U32(b.collisionResponse) >= U32(ResponseModeCount))
      return false;
   for (U32 i = 0; i < f.vertexCount; ++i)
      if (!k2dReadPoint(stream, f.vertices[i]))
         return false;
   U8 nameLength = 0;
   if (!stream.read(&nameLength) || nameLength > streamBytesLeft(stream))
      return false;
   if (nameLength && !stream.readExactly(nameLength, f.name))
      return false;
   f.name[nameLength] = 0;
   return true;
}

void k2dPhysics::applyStreamFields(const StreamFields& f, U32 version)
{
   const k2dBodyDef& b = f.body;
   const k2dBodyMaterial& m = b.material;
   if (version == 5)
      setImmovable(m.immovable);
   if (version >= 3)
   {
      setAutoMassInertia(m.autoMassInertia);
      setMass(m.mass);
      setInertialMoment(m.inertialMoment);
   }
   if (version >= 4)
      setCollisionCircleSuperscribed(b.collisionCircleSuperscribed);
   // The polygon goes in before the shape is rebuilt from it; its vertices
   // are stored as saved (already in positive turns).
   mLocalPolygon.setCount(f.vertexCount);
   std::copy(f.vertices, f.vertices + f.vertexCount, mLocalPolygon.begin());
   setCollisionPolyScale(b.collisionPolyScale);
   if (version == 4)
      setCollisionCircleScale(std::max(b.collisionCircleScale, f.circleScaleBound));
   else if (version == 5)
      setCollisionCircleScale(b.collisionCircleScale);
   setSize(b.size);
   setDensity(m.density);
   if (version == 5)
      generateCollisionCircle();
   generateCollisionPoly();
   if (version >= 4)
   {
      setCollisionMaxIterations(b.collisionMaxIterations);
      setCollisionDetection(b.collisionDetection);
   }
   if (version >= 3)
      setCollisionResponse(b.collisionResponse);
   setName(f.name);
   setPhysicsSuppress(b.physicsSuppress);
   // The saved limits first, so the saved velocities come back as they were
   // saved and not clamped by the limits this record had before.
   setMaxLinearVelocity(b.maxLinearVelocity);
   setMaxAngularVelocity(b.maxAngularVelocity);
   setMinLinearVelocity(b.minLinearVelocity);
   setMinAngularVelocity(b.minAngularVelocity);
   setLinearVelocity(b.linearVelocity);
   // Version 3 alone kept the spin in radians per second.
   setAngularVelocity(version == 3 ? b.angularVelocity * 180.0f / kPiF32 : b.angularVelocity);
   setConstantForce(b.constantForce, b.constantForceGravitic);
   setFriction(m.friction);
   setRestitution(m.restitution);
   setForceScale(m.forceScale);
   setPosition(b.position);
   setRotation(b.rotation);
   setAutoRotation(b.autoRotation);
   if (version >= 4)
   {
      if (f.positionTargetActive)
         setPositionTarget(f.positionTarget, f.positionTargetAutoStop, f.positionTargetCallback,
                           f.positionTargetSnap, f.positionTargetMargin);
      else
         setPositionTargetOff();
      if (f.rotationTargetActive)
         setRotationTarget(f.rotationTarget, f.rotationTargetAutoStop, f.rotationTargetCallback,
                           f.rotationTargetSnap, f.rotationTargetMargin);
      else
         setRotationTargetOff();
   }
   clearNet();
}

bool k2dPhysics::readStream(Stream& stream, StreamFields& fields)
{
   if (!physicsBlock.readHeader(stream, fields.version))
      return false;
   if (!readStreamFields(stream, fields.version, fields))
   {
      physicsBlock.reportInvalid();
      return false;
   }
   return true;
}

void k2dPhysics::applyStream(const StreamFields& fields)
{
   applyStreamFields(fields, fields.version);
}

bool k2dPhysics::loadStream(Stream& stream)
{
   StreamFields fields;
   if (!readStream(stream, fields))
      return false;
   applyStream(fields);
   return true;
}

bool k2dPhysics::saveStream(Stream& stream, U32 savePass)
{
   if (savePass == mLastSavePass)
      return true;
   mLastSavePass = savePass;
   if (!physicsBlock.writeHeader(stream))
      return false;
   const U32 count = mLocalPolygon.count();
   bool ok = stream.write(count) && k2dWritePoint(stream, mCollisionPolyScale) && stream.write(mCollisionCircleScale) &&
             k2dWritePoint(stream, mConstantForce) && stream.write(mForceScale) && stream.write(mConstantForceGravitic) &&
             stream.write(mPhysicsSuppress) && k2dWritePoint(stream, mPosition) && k2dWritePoint(stream, mSize) &&
             stream.write(mRotation) && stream.write(mAutoRotation) && stream.write(mPositionTargetActive) &&
             k2dWritePoint(stream, mPositionTarget) && stream.write(mPositionTargetAutoStop) &&
             stream.write(mPositionTargetCallback) && stream.write(mPositionTargetSnap) &&
             stream.write(mPositionTargetMargin) && stream.write(mRotationTargetActive) &&
             stream.write(mRotationTarget) && stream.write(mRotationTargetAutoStop) &&
             stream.write(mRotationTargetCallback) && stream.write(mRotationTargetSnap) &&
             stream.write(mRotationTargetMargin) && stream.write(isImmovableOrMassless()) &&
             stream.write(mAutoMassInertia) && stream.write(mMass) && stream.write(mInertialMoment) &&
             stream.write(mDensity) && stream.write(mFriction) && stream.write(mRestitution) &&
             k2dWritePoint(stream, mLinearVelocity) && stream.write(mAngularVelocity) &&
             stream.write(mMinLinearVelocity) && stream.write(mMinAngularVelocity) &&
             stream.write(mMaxLinearVelocity) && stream.write(mMaxAngularVelocity) &&
             stream.write(mCollisionMaxIterations) && stream.write(U32(mCollisionResponse)) &&
             stream.write(U32(mCollisionDetection)) && stream.write(mCollisionCircleSuperscribed);
   for (U32 i = 0; ok && i < count; ++i)
      ok = k2dWritePoint(stream, mLocalPolygon[i]);
   return ok && stream.writeString8(mName);
}
