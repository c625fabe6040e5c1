// GuiRolloutCtrl: a captioned section that collapses to its header bar and
// expands to show its one content child, animating its height over about
// three 32 ms ticks. While it animates it tells its parent it resized and,
// inside a scroll control's child, keeps itself scrolled into view. Drawn from
// the profile's 12-piece bitmap array (bar 0-2, frame 3-11).
#pragma once

#include "gui/core/guiTickCtrl.h"

class GuiRolloutCtrl : public GuiTickCtrl
{
   DECLARE_SCRIPT_CLASS(GuiRolloutCtrl, GuiTickCtrl);

public:
   static const S32 PieceCount = 12;
   // The header's height without the bitmap array.
   static const S32 DefaultHeaderHeight = 20;

   GuiRolloutCtrl();
   static void declareFields();

   bool onAdd() override;
   void addObject(SimObject* object) override;
   void removeMember(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onChildResized(GuiControl* child) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void processTick() override;

   virtual void layoutRegions();
   virtual void sizeToContents();

   bool isExpanded() const { return mIsExpanded; }
   bool isAnimating() const { return mIsAnimating; }
   void collapse() { startHeightAnimation(mHeader.extent.y); }
   void expand() { startHeightAnimation(mExpanded.extent.y); }
   void instantCollapse();
   void instantExpand();

protected:
   void startHeightAnimation(S32 target);
   // The profile's pieces when all 12 are there, else null.
   const RectI* framePieces() const;
   GuiControl* contentChild() const;

   StringEntry mCaption = nullptr;
   RectI mHeader = RectI(0, 0, 0, 0);
   RectI mExpanded = RectI(0, 0, 200, 60);
   RectI mChildRect = RectI(0, 0, 0, 0);
   Point2I mMargin = Point2I(2, 2);
   bool mIsExpanded = true;
   bool mIsAnimating = false;
   bool mCollapsing = false;
   S32 mAnimateDestHeight = 40;
   S32 mAnimateStep = 1;
   S32 mDefaultHeight = 40;
   bool mCanCollapse = true;
   bool mHasBitmap = false;

private:
   static bool setCollapsedField(ConsoleObject* object, const char* data);
   static const char* readCollapsedField(ConsoleObject* object, const char* data);
   // Storage the guarded "Collapsed" field names; the state is the expanded flag.
   bool mCollapsedFieldSlot = false;
};
