// GuiWindowCtrl: a movable, resizable window inside another control, drawn
// from 23 pieces of its profile's bitmap array: a title bar with the caption
// (the text) and close, minimize and maximize buttons, grab zones along the
// right and bottom edges, minimizing into title-bar slots along the parent's
// bottom, maximizing to the parent, Tab kept inside and Ctrl+Tab between
// sibling windows. The Tab walks that keep focus inside are shared with the
// tab page.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiTextCtrl.h"

// Tab walks that never leave a container: none when the container does not
// hold the control walked from; otherwise its children's answer, or its own
// first (next) or last (previous) stop, so the walk wraps inside. The answer
// is what the container remembers as its first responder.
GuiControl* tabStopInside(GuiControl* container, GuiControl* from, bool firstCall, bool forward);

class GuiWindowCtrl : public GuiTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiWindowCtrl, GuiTextCtrl);

public:
   // Pieces of the profile's bitmap array.
   enum Piece : S32
   {
      CloseButton = 0,
      MaximizeButton = 3,
      RestoreButton = 6,
      MinimizeButton = 9,
      SelectedTitle = 12,
      UnselectedTitle = 15,
      LeftEdge = 18,
      RightEdge = 19,
      BottomLeft = 20,
      BottomEdge = 21,
      BottomRight = 22,
      PieceCount = 23
   };
   // Minimized windows take slots this far apart.
   static const S32 SlotWidth = 100;

   GuiWindowCtrl();
   static void declareFields();

   void pickCursor(GuiCursor*& cursor, bool& showCursor, const GuiEventInfo& lastEvent) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   GuiControl* findHitControl(const Point2I& point, S32 initialLayer = -1) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   GuiControl* previousTabStop(GuiControl* from, bool firstCall = true) override;
   GuiControl* nextTabStop(GuiControl* from, bool firstCall = true) override;
   bool onKeyDown(const GuiEventInfo& event) override;

   void bringToFront();
   void placeButtons();
   // The slot; true when the window is minimized and visible.
   bool minimizedSlot(S32& slot) const;
   bool isMinimized() const { return mMinimized; }
   bool isMaximized() const { return mMaximized; }
   S32 getTitleHeight() const { return mTitleHeight; }
   S32 getWindowTabIndex() const { return mTabIndex; }
   const RectI& closeButton() const { return mCloseButton; }
   const RectI& minimizeButton() const { return mMinimizeButton; }
   const RectI& maximizeButton() const { return mMaximizeButton; }

private:
   void maximizeOrRestore(GuiControl* parent);
   void minimizeOrRestore(GuiControl* parent);
   // Back to the restore bounds, kept inside the parent.
   void restore(GuiControl* parent);
   const RectI* pieces() const;

   bool mResizeWidth = true;
   bool mResizeHeight = true;
   bool mCanMove = true;
   bool mCanClose = true;
   bool mCanMinimize = true;
   bool mCanMaximize = true;
   bool mClosePressed = false;
   bool mMinimizePressed = false;
   bool mMaximizePressed = false;
   Point2I mMinSize = Point2I(50, 50);
   StringEntry mCloseCommand = nullptr;
   S32 mTitleHeight = 20;
   S32 mResizeZoneWidth = 10;
   S32 mResizeZoneHeight = 10;
   bool mMoving = false;
   bool mResizingWidth = false;
   bool mResizingHeight = false;
   bool mMinimized = false;
   bool mMaximized = false;
   Point2I mMouseDownPoint = Point2I(0, 0);
   RectI mBoundsAtMouseDown;
   RectI mRestoreBounds;
   RectI mCloseButton = RectI(80, 2, 16, 16);
   RectI mMinimizeButton = RectI(44, 2, 16, 16);
   RectI mMaximizeButton = RectI(62, 2, 16, 16);
   S32 mMinimizedSlot = -1;
   S32 mTabIndex = -1;
   TextureRef mTexture;
};
