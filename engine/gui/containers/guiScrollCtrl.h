// GuiScrollCtrl: the container that shows a window onto a larger first child,
// with scroll bars cut from its profile's 37-piece bitmap array (plain
// rectangles when the array is short), auto-repeating arrows and pages, thumb
// drags, the wheel and the cursor keys; and the scrolling services the
// controls inside it call (revealRect, stepRegion, moveContentBy/To).
#pragma once

#include "console/objects/consoleObject.h"
#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"

// When a bar is shown; the frame set's states share the table.
enum ScrollBarMode : S32
{
   ScrollBarAlwaysOn = 0,
   ScrollBarAlwaysOff = 1,
   ScrollBarDynamic = 2
};
extern const EnumNameTable scrollBarModeTable;

class GuiScrollCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiScrollCtrl, GuiControl);

public:
   enum ScrollRegion : S32
   {
      UpArrow = 0,
      DownArrow = 1,
      LeftArrow = 2,
      RightArrow = 3,
      UpPage = 4,
      DownPage = 5,
      LeftPage = 6,
      RightPage = 7,
      VertThumb = 8,
      HorizThumb = 9,
      None = 10
   };
   // Pieces of the profile's bitmap array the bars are drawn from.
   static const S32 BarPieceCount = 37;

   GuiScrollCtrl();
   static void declareFields();

   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onChildResized(GuiControl* child) override;
   void revealChildRect(const RectI& rect) override
   {
      revealRect(rect.point.x, rect.point.y, rect.extent.x, rect.extent.y);
   }
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   bool onMouseWheelUp(const GuiEventInfo& event) override;
   bool onMouseWheelDown(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   // Fills the child position and extent from the first child; false without one.
   virtual bool measureChild();
   virtual void layoutBarRects();
   // A spare slot for subclasses; nothing calls it.
   virtual void spareScrollHook(S32 first, S32 second) {}
   virtual void renderVerticalBar(const Point2I& offset);
   virtual void renderHorizontalBar(const Point2I& offset);
   virtual void renderBarCorner(const Point2I& offset);

   // Services of the controls inside: offsets are how far the child is scrolled.
   void moveContentTo(S32 x, S32 y);
   void moveContentBy(S32 dx, S32 dy) { moveContentTo(mScrollOffset.x + dx, mScrollOffset.y + dy); }
   void stepRegion(ScrollRegion region);
   // The rectangle in the child's coordinates.
   void revealRect(S32 x, S32 y, S32 width, S32 height);
   ScrollRegion regionAt(const Point2I& point) const;
   void recomputeContent();
   void placeThumbs();

   const Point2I& getScrollOffset() const { return mScrollOffset; }
   const Point2I& getContentPosition() const { return mContentPos; }
   const Point2I& getContentExtent() const { return mContentExt; }
   bool hasHorizontalBar() const { return mHasHBar; }
   bool hasVerticalBar() const { return mHasVBar; }
   bool isHorizontalBarEnabled() const { return mHBarEnabled; }
   bool isVerticalBarEnabled() const { return mVBarEnabled; }
   S32 getVerticalThumbPos() const { return mVThumbPos; }
   S32 getVerticalThumbSize() const { return mVThumbSize; }
   S32 getHorizontalThumbPos() const { return mHThumbPos; }
   S32 getHorizontalThumbSize() const { return mHThumbSize; }
   const RectI& getVerticalTrack() const { return mVTrackRect; }
   const RectI& getHorizontalTrack() const { return mHTrackRect; }
   S32 getBarThickness() const { return mScrollBarThickness; }
   const Point2I& getChildMargin() const { return mChildMargin; }
   void setBarModes(S32 horizontal, S32 vertical);

protected:
   // The profile's pieces while awake and all 37 are there, else null (the
   // bars are then plain rectangles).
   const RectI* barPieces() const;
   S32 borderThickness() const;
   // A bar piece from the array, or a plain rectangle (see renderControl).
   void drawPiece(S32 index, const RectI& destination, bool stretched);
   void drawPlainPiece(S32 index, const RectI& destination);
   bool isPressed(ScrollRegion region) const { return mPressed && mHitRegion == region; }

   TextureRef mTexture;
   Point2I mChildMargin = Point2I(0, 0);
   S32 mScrollBarThickness = 16;
   S32 mScrollBarArrowBtnLength = 16;
   S32 mScrollBarDragTolerance = 130;
   bool mHBarEnabled = false;
   bool mVBarEnabled = false;
   bool mHasHBar = false;
   bool mHasVBar = false;
   Point2I mContentPos = Point2I(0, 0);
   Point2I mContentExt = Point2I(0, 0);
   Point2I mChildPos = Point2I(0, 0);
   Point2I mChildExt = Point2I(0, 0);
   Point2I mScrollOffset = Point2I(0, 0);
   Point2I mChildRelPosAnchor = Point2I(0, 0);
   S32 mThumbMouseDelta = 0;
   S32 mLastUpdated = 0;
   S32 mHThumbSize = 0;
   S32 mHThumbPos = 0;
   S32 mVThumbSize = 0;
   S32 mVThumbPos = 0;
   S32 mBaseThumbSize = 16;
   RectI mUpArrowRect;
   RectI mDownArrowRect;
   RectI mLeftArrowRect;
   RectI mRightArrowRect;
   RectI mHTrackRect;
   RectI mVTrackRect;
   bool mPressed = false;
   ScrollRegion mHitRegion = None;
   S32 mForceHScrollBar = ScrollBarAlwaysOn;
   S32 mForceVScrollBar = ScrollBarAlwaysOn;
   bool mUseConstantHeightThumb = false;
   bool mWillFirstRespond = true;

private:
   bool wheel(const GuiEventInfo& event, bool up);
   void dragThumb(const Point2I& mouse, bool vertical);
};
