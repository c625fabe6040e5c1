// GuiFrameSetCtrl: a grid of frames, filled by the children in row-major
// order, with dividers the user drags within the frames' minimum extents and
// movable states. A frame detail per child keeps those; dividers draw as bars.
#pragma once

#include "gui/core/guiControl.h"

class GuiFrameSetCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiFrameSetCtrl, GuiControl);

public:
   enum DragRegion : S32
   {
      VerticalDivider = 0,
      HorizontalDivider = 1,
      DividerCrossing = 2,
      NoDivider = 3
   };

   struct FrameDetail
   {
      SimId child = 0;
      S32 borderWidth = 4;
      ColorI borderColor = ColorI(0, 0, 0, 255);
      S32 borderState = 2;
      S32 movableState = 2;
      Point2I minExtent = Point2I(0, 0);
   };

   GuiFrameSetCtrl();
   static void declareFields();

   void addObject(SimObject* object) override;
   void removeMember(SimObject* object) override;
   void pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;

   // Places the children in their frames; spreading first sets equal frames.
   void layoutFrames(bool spreadEvenly);

   Vector<S32>& columnOffsets() { return mColumns; }
   Vector<S32>& rowOffsets() { return mRows; }
   // The detail of the child at this index, or null.
   FrameDetail* detailAt(S32 childIndex);
   // A frame without a child (or without a detail) has no minimum extent.
   Point2I frameMinExtent(S32 childIndex);
   // "No columns exist to remove" and the rows' message come from the callers.
   void addColumn();
   void addRow();
   bool removeColumn();
   bool removeRow();

private:
   // The divider region under a point in control coordinates; the column and
   // row found are written when hit, -1 otherwise.
   S32 findDivider(const Point2I& point, S32& column, S32& row) const;
   // False when a neighbouring frame forbids the move; a crossing may become
   // a single divider drag.
   bool moveAllowed();
   void columnRange(S32 column, S32& low, S32& high);
   void rowRange(S32 row, S32& low, S32& high);
   void endDrag();

   Vector<S32> mColumns;
   Vector<S32> mRows;
   S32 mBorderWidth = 4;
   ColorI mBorderColor = ColorI(0, 0, 0, 255);
   S32 mBorderEnable = 2;
   S32 mBorderMovable = 2;
   Vector<FrameDetail> mFrameDetails;
   bool mAutoBalance = false;
   S32 mFudgeFactor = 0;
   S32 mDragRegion = NoDivider;
   Point2I mGrabOffset = Point2I(0, 0);
   S32 mDraggedColumn = -1;
   S32 mDraggedRow = -1;
};
