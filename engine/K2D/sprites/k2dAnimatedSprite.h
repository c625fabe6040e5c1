// k2dAnimatedSprite: the scene object that plays animation datablocks through
// its own controller and shows the controller's frame over its oriented box.
// Each tick advances the controller and raises "onAnimationEnd" and, when
// enabled, "onFrameChange"; a play raises "onAnimationStart".
#pragma once

#include "K2D/core/k2dSceneObject.h"
#include "K2D/sprites/k2dAnimationController.h"

class k2dAnimatedSprite : public k2dSceneObject
{
   DECLARE_SCRIPT_CLASS(k2dAnimatedSprite, k2dSceneObject);

public:
   k2dAnimatedSprite();
   ~k2dAnimatedSprite() override;
   static void declareFields();

   void copyStateTo(SimObject* other) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   bool drawsThroughQuadBatch() const override;
   void renderObject(const RectF& view, const RectF& clip) override;
   // The "2DAS" block after the scene object's, holding the controller's
   // "2DAC" block written in the same pass.
   bool saveStream(Stream& stream, U32 savePass, U32 serial) override;
   bool loadStream(Stream& stream, k2dSceneGraph* scene, const k2dLoadedObjects& loadedObjects, U32 flags) override;

   bool playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime);
   void setFrameChangeCallback(bool enabled) { mFrameChangeCallback = enabled; }
   bool getFrameChangeCallback() const { return mFrameChangeCallback; }
   bool getEndReported() const { return mEndReported; }

   k2dAnimationController& getController() { return mController; }
   const k2dAnimationController& getController() const { return mController; }

private:
   // Whether the sprite may go on after a script callback.
   bool stillInScene(k2dSceneGraph* scene) const;

   k2dAnimationController mController;
   bool mEndReported = true;
   bool mFrameChangeCallback = false;
   U32 mSpriteLastSavePass = 0;
   // What the "animationName" field points at; never written, its getter
   // reads the controller.
   StringEntry mFieldStandName = nullptr;
};
