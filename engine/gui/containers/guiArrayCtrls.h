// The grid array containers: GuiControlArrayControl lays its children out in
// a fixed number of columns of given widths (one may take the rest) and fixed
// rows on every resize; GuiDynamicCtrlArrayControl flows equal cells into as
// many columns as fit and sets its own height to the rows used.
#pragma once

#include "gui/core/guiControl.h"

class GuiControlArrayControl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiControlArrayControl, GuiControl);

public:
   GuiControlArrayControl();
   static void declareFields();

   void onInspectPostApply() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;

private:
   void layoutColumns();

   S32 mColumnCount = 0;
   Vector<S32> mColumnSizes;
   S32 mRowSize = 30;
   S32 mRowSpacing = 2;
   S32 mColumnSpacing = 0;
};

class GuiDynamicCtrlArrayControl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiDynamicCtrlArrayControl, GuiControl);

public:
   GuiDynamicCtrlArrayControl();
   static void declareFields();

   void onInspectPostApply() override;
   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onChildResized(GuiControl* child) override;

   // Places the visible children in cells; nothing while a refresh runs.
   void refresh();
   // Refreshes that laid the children out, for tests of the re-entry guard.
   U32 refreshCount() const { return mRefreshCount; }

private:
   S32 mColumnCount = 0;
   S32 mRowSize = 64;
   S32 mColumnSize = 64;
   S32 mRowSpacing = 0;
   S32 mColumnSpacing = 0;
   bool mBusy = false;
   U32 mRefreshCount = 0;
};
