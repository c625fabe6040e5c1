// k2dShape3D: a scene object that shows one 3-D shape inside its rectangle,
// fitted to the shape's bounds and turned, offset, scaled and spun in 3-D,
// with one animation thread whose triggers reach scripts as
// "onAnimationTrigger". Scripts give vectors as (x, y, z) with y up the screen
// and z into it; the shape's axes have z up, so every vector is kept with its
// last two components exchanged (x, z, y).
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "core/stringTable.h"
#include "math/point3.h"
#include "math/quat.h"

#include <string>
#include <vector>

class QSShapeInstance;
class QSThread;

class k2dShape3D : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dShape3D, k2dSceneObject);

public:
   k2dShape3D();
   ~k2dShape3D() override;
   static void declareFields();

   void onUnregister() override;
   void copyStateTo(SimObject* target) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DS3" block after the scene object's: version 1.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   // Each refusal prints its message and changes nothing.
   bool setShape(const char* fileName);
   bool setSkin(const char* skinSet, const char* skinName);
   // False, with its warning, without a shape.
   bool getTextureFileList(std::vector<std::string>& files);
   bool playAnimation(const char* name, F32 start, F32 transition);
   bool playAnimationSequence(S32 index, F32 start, F32 transition);
   bool setTimeScale(F32 scale);
   bool setTriggerActive(bool active);
   bool setDetailLevel(S32 level, F32 intraDetail);
   S32 getDetailLevelCount() const;
   S32 getCurrentDetailLevel() const;
   F32 getCurrentIntraDetailLevel() const;

   // A vector as scripts give it in the internal order (its last two
   // components exchanged; the exchange is its own inverse), and degrees as
   // radians.
   static Point3F internalOrder(const Point3F& script) { return Point3F(script.x, script.z, script.y); }
   static Point3F radiansOf(const Point3F& degrees);

   // Vectors in the internal order.
   void setShapeRotation(const Point3F& radians);
   void setShapeAngularVelocity(const Point3F& radiansPerSecond);
   void setShapeOffset(const Point3F& offset) { mOffset = offset; }
   bool setShapeScale(const Point3F& scale);
   const Point3F& getShapeRotation() const { return mRotation; }
   const Quat4F& getShapeQuaternion() const { return mRotationQuat; }
   const Point3F& getShapeAngularVelocity() const { return mAngularVelocity; }
   const Point3F& getShapeOffset() const { return mOffset; }
   const Point3F& getShapeScale() const { return mScale; }
   bool getSpinning() const { return mSpinning; }

   StringEntry getShapeFile() const { return mShapeFile; }
   StringEntry getAnimationName() const { return mAnimationName; }
   bool getTriggerActive() const { return mTriggerActive; }
   S32 getStoredDetailLevel() const { return mDetailLevel; }
   F32 getStoredIntraDetailLevel() const { return mIntraDetailLevel; }
   QSShapeInstance* getShapeInstance() const { return mShapeInstance; }
   QSThread* getAnimationThread() const { return mThread; }

private:
   void releaseShape();
   // The thread set to the sequence from start (kept inside the sequence's
   // range, with the method's message), or transitioning to it.
   void startSequence(S32 index, F32 start, F32 transition, const char* method);
   // Raises "onAnimationTrigger" for every trigger the thread crossed; stops
   // when a callback took the object out of the simulation.
   void raiseTriggers();

   StringEntry mShapeFile = nullptr;
   QSShapeInstance* mShapeInstance = nullptr;
   QSThread* mThread = nullptr;
   StringEntry mAnimationName = nullptr;
   S32 mDetailLevel = 0;
   F32 mIntraDetailLevel = 0;
   Point3F mRotation;
   Quat4F mRotationQuat;
   Point3F mAngularVelocity;
   bool mSpinning = false;
   bool mTriggerActive = false;
   Point3F mOffset;
   Point3F mScale = Point3F(1, 1, 1);
   U32 mShape3DLastSavePass = 0;
};
