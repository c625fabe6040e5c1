// GuiFadeinBitmapCtrl: a splash picture that fades in from black, holds and
// fades out again on the tick count from its wake, then sets "done"; a mouse
// or key press calls its script method "click".
#pragma once

#include "gui/controls/guiBitmapCtrl.h"

class GuiFadeinBitmapCtrl : public GuiBitmapCtrl
{
   DECLARE_SCRIPT_CLASS(GuiFadeinBitmapCtrl, GuiBitmapCtrl);

public:
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onPreRender() override { invalidate(); }
   void onMouseDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   bool isDone() const { return mDone; }
   // The black overlay's alpha t milliseconds after the wake; times below 0
   // count as 0. Sets done once the fade-out is over.
   U8 overlayAlpha(U32 elapsedMs);

private:
   S32 mFadeinTime = 1000;
   S32 mWaitTime = 2000;
   S32 mFadeoutTime = 1000;
   bool mDone = false;
   U32 mWakeTime = 0;
};
