// GuiStackControl: a container that lines its visible children up one after
// another, vertically, horizontally or by its own aspect, each taking the
// stack's full width (or height), and grows (vertically also shrinks) to fit.
// It restacks on every change of its children and its own size; the busy flag
// both guards the restack against re-entry and suspends it.
#pragma once

#include "gui/core/guiControl.h"

class GuiStackControl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiStackControl, GuiControl);

public:
   enum StackingType : S32
   {
      StackVertical = 4,
      StackHorizontal = 5,
      StackDynamic = 6
   };
   enum HorizStacking : S32
   {
      LeftToRight = 0,
      RightToLeft = 1
   };
   enum VertStacking : S32
   {
      TopToBottom = 2,
      BottomToTop = 3
   };

   GuiStackControl();
   static void declareFields();

   bool reorderChild(SimObject* object, SimObject* before) override;
   void addObject(SimObject* object) override;
   void removeMember(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onChildResized(GuiControl* child) override;
   bool onWake() override;

   void updateStack();
   void suspendUpdates(bool suspend) { mBusy = suspend; }

protected:
   void stackFromLeft();
   void stackFromRight();
   void stackFromTop();
   void stackFromBottom();
   // The visible control children, in order.
   void visibleChildren(Vector<GuiControl*>& children) const;
   // The vertical stacks' own height: grown to the sum, or shrunk to it (not
   // below the minimum extent).
   void fitHeight(S32 total);

   bool mBusy = false;
   S32 mPadding = 0;
   S32 mHorizStacking = LeftToRight;
   S32 mVertStacking = TopToBottom;
   S32 mStackingType = StackVertical;
};
