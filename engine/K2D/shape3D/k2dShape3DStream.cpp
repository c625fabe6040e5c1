// The shape object's "2DS3" block (version 1): its shape file, trigger flag,
// detail level, rotation quaternion, and its spin, offset and scale in the
// order scripts give them. The Euler rotation is not kept.
#include "K2D/shape3D/k2dShape3D.h"

#include "K2D/physics/k2dStreamBlock.h"
#include "core/stream.h"
#include "math/mathScalar.h"

namespace
{
const k2dStreamBlock shapeBlock("k2dShape3D", "2DS3", {{1, false}});

// Quaternion parts and spins are kept in degrees.
const F32 DegreesPerRadian = F32(180.0 / kPi);

// A vector kept as (x, z, y) in the order scripts give it, and back.
bool writeScriptOrder(Stream& stream, const Point3F& internal, F32 factor)
{
   return stream.write(internal.x * factor) && stream.write(internal.z * factor) && stream.write(internal.y * factor);
}

bool readPoint3(Stream& stream, Point3F& point)
{
   return stream.read(&point.x) && stream.read(&point.y) && stream.read(&point.z);
}

} // namespace

bool k2dShape3D::saveStream(Stream& stream, U32 savePass, U32 serial)
{
   if (!Parent::saveStream(stream, savePass, serial))
      return false;
   if (k2dStreamBlock::alreadySaved(mShape3DLastSavePass, savePass))
      return true;
   return shapeBlock.writeHeader(stream) && stream.writeString8(mShapeFile) && stream.write(mTriggerActive) &&
          stream.write(U32(mDetailLevel)) && stream.write(mIntraDetailLevel) &&
          stream.write(mRotationQuat.x * DegreesPerRadian) && stream.write(mRotationQuat.y * DegreesPerRadian) &&
          stream.write(mRotationQuat.z * DegreesPerRadian) && stream.write(mRotationQuat.w * DegreesPerRadian) &&
          writeScriptOrder(stream, mAngularVelocity, DegreesPerRadian) && writeScriptOrder(stream, mOffset, 1) &&
          writeScriptOrder(stream, mScale, 1);
}

bool k2dShape3D::loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags)
{
   U32 version = 0;
   if (!Parent::loadStream(stream, scene, loadedObjects, flags) || !shapeBlock.readHeader(stream, version))
      return false;
   char fileName[256];
   bool triggerActive = false;
   U32 detailLevel = 0;
   F32 intraDetail = 0;
   Quat4F rotation;
   Point3F angularVelocity;
   Point3F offset;
   Point3F scale;
   if (!(k2dReadName(stream, fileName) && stream.read(&triggerActive) && stream.read(&detailLevel) &&
         stream.read(&intraDetail) && stream.read(&rotation.x) && stream.read(&rotation.y) &&
         stream.read(&rotation.z) && stream.read(&rotation.w) && readPoint3(stream, angularVelocity) &&
         readPoint3(stream, offset) && readPoint3(stream, scale)))
   {
      shapeBlock.reportInvalid();
      return false;
   }
   // A shape that no longer loads leaves the rest of the object as saved.
   if (*fileName && setShape(fileName))
   {
      setTriggerActive(triggerActive);
      setDetailLevel(S32(detailLevel), intraDetail);
   }
   mRotationQuat = Quat4F(rotation.x / DegreesPerRadian, rotation.y / DegreesPerRadian, rotation.z / DegreesPerRadian,
                          rotation.w / DegreesPerRadian);
   setShapeAngularVelocity(internalOrder(radiansOf(angularVelocity)));
   setShapeOffset(internalOrder(offset));
   setShapeScale(internalOrder(scale));
   return true;
}
