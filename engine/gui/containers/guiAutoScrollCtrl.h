// GuiAutoScrollCtrl: a container that moves its child upward at a steady
// speed (credits, tickers): it waits, scrolls the child past its lower border,
// waits again and puts the child back. Scrolling runs on elapsed time, so it
// goes on while tick processing (and with it "onTick") is off. Its own
// resizes of the child are guarded, so a child that reports every resize (a
// stack) is not reset by them.
#pragma once

#include "gui/core/guiTickCtrl.h"

class GuiAutoScrollCtrl : public GuiTickCtrl
{
   DECLARE_SCRIPT_CLASS(GuiAutoScrollCtrl, GuiTickCtrl);

public:
   GuiAutoScrollCtrl();
   static void declareFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onChildResized(GuiControl* child) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;

   void processTick() override;
   void advanceElapsed(F32 seconds) override;

   bool isScrolling() const { return mScrolling; }

protected:
   // Back to the top-left border with the control's width, and a new
   // initial pause.
   void resetChild(GuiControl* child);
   // Resizes the child without taking its report for a change of its own.
   void moveChild(GuiControl* child, const Point2I& position, const Point2I& extent);

   // Set while this control resizes its child.
   bool mBusy = false;
   bool mScrolling = false;
   F32 mElapsed = 0.0f;
   F32 mStartDelay = 3.0f;
   F32 mResetDelay = 5.0f;
   S32 mChildBorder = 10;
   F32 mScrollSpeed = 1.0f;
   bool mTickCallback = false;
   F32 mChildTop = 0.0f;
};
