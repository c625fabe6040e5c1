// The captioned containers: GuiPaneControl collapses to its header bar and
// hides its first child when the header is clicked; GuiFormCtrl holds one
// content child (plus a menu bar with "HasMenu"), drags by its header and
// shortens a caption that does not fit. Both draw their header bar from
// pieces 2-4 of the profile's bitmap array.
#pragma once

#include "gui/core/guiControl.h"

#include <string>

// The header size both containers measure on wake; 20 x 20 until then.
Point2I measureHeader(GuiControlProfile* profile);
// Pieces 2 (left end), 3 (stretched) and 4 (right end) across a header from
// left to right, centred on the header's height.
void drawHeaderBar(const GuiControlProfile& profile, S32 left, S32 right, S32 top, S32 headerHeight);

class GuiPaneControl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiPaneControl, GuiControl);

public:
   GuiPaneControl();
   static void declareFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   virtual void setCaptionID(const char* variableName);
   virtual void setCaptionFromId(S32 id);
   void setCollapsed(bool collapse);
   bool isCollapsed() const { return mCollapsed; }

private:
   bool mCollapsable = true;
   bool mCollapsed = false;
   bool mBarBehindText = true;
   Point2I mExpandedExtent = Point2I(10, 10);
   StringEntry mCaption = nullptr;
   StringEntry mCaptionID = nullptr;
   Point2I mHeaderSize = Point2I(20, 20);
   bool mMouseOver = false;
   bool mPressed = false;
};

class GuiFormCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiFormCtrl, GuiControl);

public:
   GuiFormCtrl();
   static void declareFields();

   bool onAdd() override;
   void addObject(SimObject* object) override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;

   SimId getMenuId() const;
   void setCaption(const char* caption) { mCaption = StringTable::intern(caption, true); }
   bool usesShortCaption() const { return mUseShortCaption; }
   const char* getShortCaption() const { return mShortCaption.c_str(); }

private:
   // True when a child other than the menu bar is there.
   bool hasContentChild() const;
   void updateShortCaption();

   StringEntry mCaption = nullptr;
   bool mMovable = false;
   bool mUseShortCaption = false;
   std::string mShortCaption;
   StringEntry mContentLibrary = nullptr;
   StringEntry mContent = nullptr;
   Point2I mHeaderSize = Point2I(20, 20);
   bool mHasMenu = false;
   SafeObjectPtr mMenuBar;
   bool mMoving = false;
   Point2I mMouseDownPoint = Point2I(0, 0);
   RectI mBoundsAtMouseDown;
   bool mMouseOver = false;
};
