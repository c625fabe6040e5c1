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
   // "2DAS" in its four little-endian bytes.
   static constexpr U32 StreamTag = 0x53414432;
   static constexpr U32 StreamVersion = 4;

   k2dAnimatedSprite();
   ~k2dAnimatedSprite() override;
   static void declareFields();

   void copyStateTo(SimObject* other) override;
   void integrateObject(F32 sceneTime, F32 elapsed) override;
   bool drawsThroughQuadBatch() const override;
   void renderObject(const RectF& viewRect, const RectF& clipRect);

   bool playAnimation(const char* name, bool autoRestore, S32 frameIndex, bool mergeTime);
   void setFrameChangeCallback(bool enabled) { mFrameChangeCallback = enabled; }
   bool getFrameChangeCallback() const { return mFrameChangeCallback; }
   bool getEndReported() const { return mEndReported; }

   k2dAnimationController& getController() { return mController; }
   const k2dAnimationController& getController() const { return mController; }

   // The "2DAS" block with the controller's "2DAC" inside, after the scene
   // object's own; savePass is handed to the controller.
   bool writeSpriteBlock(Stream& stream, U32 savePass);
   bool readSpriteBlock(Stream& stream);

private:
   // Whether the sprite may go on after a script callback.
   bool stillInScene(k2dSceneGraph* scene) const;

   k2dAnimationController mController;
   bool mEndReported = true;
   bool mFrameChangeCallback = false;
   // What the "animationName" field points at; never written, its getter
   // reads the controller.
   StringEntry mFieldStandName = nullptr;
};
