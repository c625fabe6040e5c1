// GuiEffectCanvas: the program's one canvas when a script makes it with
// "createEffectCanvas". It draws the GUI like any canvas and keeps a copy of
// the screen and a 16 x 12 distortion grid fitted to the window: "startEffect"
// plays the drift, a screen transition in which the last frame slides left
// a hundredth of its width a tick for 101 ticks before the live GUI returns.
//
// GuiVectorFieldCtrl: a test control that builds a swirl grid over a test
// picture and tints its bounds a faint green.
#pragma once

#include "core/iTickable.h"
#include "dgl/screenGrabTexture.h"
#include "dgl/vectorFieldGrid.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiTickCtrl.h"

#include <memory>

class GuiEffectCanvas : public GuiCanvas, public ITickable
{
   DECLARE_SCRIPT_CLASS(GuiEffectCanvas, GuiCanvas);

public:
   static const S32 GridColumns = 16;
   static const S32 GridRows = 12;
   // Ticks with counter values 0 to this one grab the screen again.
   static const U32 LastEffectTick = 100;

   GuiEffectCanvas();
   ~GuiEffectCanvas() override;

   void renderFrame(bool preRenderOnly, bool swapBuffers) override;
   void setContent(GuiControl* control) override;
   virtual void fitEffectToWindow();
   // The effect starts at the end of the next frame, from what it drew.
   void startEffect() { mStartRequest = true; }

   void processTick() override;
   void interpolateTick(F32 fraction) override {}
   void advanceElapsed(F32 seconds) override {}
   bool getProcessTicks() const override { return isRegistered() && ITickable::getProcessTicks(); }

   bool isEffectOn() const { return mEffectOn; }
   U32 tickCounter() const { return mTickCounter; }
   const VectorFieldGrid& grid() const { return *mGrid; }
   const ScreenGrabTexture& grabTexture() const { return mGrab; }
   // How many times the grab and the grid were fitted to the window.
   U32 fitCount() const { return mFitCount; }

   // Moves every field point a hundredth of the texture to the right, so
   // the picture drawn through it moves left.
   static void effectDriftField(S32 column, S32 row, const VectorFieldGrid* grid, F32 maxU, F32 maxV, Point2F* point);

private:
   void drawEffect();

   bool mEffectOn = false;
   bool mDebugDraw = false;
   bool mRegrabRequest = false;
   bool mStartRequest = false;
   U32 mTickCounter = 0;
   std::unique_ptr<VectorFieldGrid> mGrid;
   ScreenGrabTexture mGrab;
   Point2I mWindowSize;
   U32 mFitCount = 0;
};

class GuiVectorFieldCtrl : public GuiTickCtrl
{
   DECLARE_SCRIPT_CLASS(GuiVectorFieldCtrl, GuiTickCtrl);

public:
   static const S32 GridColumns = 16;
   static const S32 GridRows = 21;

   bool onAdd() override;
   void onUnregister() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   // Only the tint: no profile, no children.
   void renderControl(const Point2I& offset, const RectI& updateRect) override;

   const VectorFieldGrid* grid() const { return mGrid.get(); }

   // Turns each field point about the middle by an angle that grows with its
   // distance from the grid's centre.
   static void swirlField(S32 column, S32 row, const VectorFieldGrid* grid, F32 maxU, F32 maxV, Point2F* point);

private:
   std::unique_ptr<VectorFieldGrid> mGrid;
   ScreenGrabTexture mGrab;
   std::unique_ptr<TextureRef> mTestPicture;
};
