// GuiTabBookCtrl shows one GuiTabPageCtrl child at a time and a strip of tabs,
// one per page, along one side, wrapping into balanced rows (columns at the
// sides); a click on a tab shows its page. GuiTabPageCtrl is a text control
// whose text is its tab's caption and whose Tab walks stay inside it.
#pragma once

#include "gui/controls/guiTextCtrl.h"

#include <vector>

class GuiTabPageCtrl : public GuiTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiTabPageCtrl, GuiTextCtrl);

public:
   GuiTabPageCtrl();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override;
   bool onEditorMouseDown(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor) override;
   GuiControl* previousTabStop(GuiControl* from, bool firstCall = true) override;
   GuiControl* nextTabStop(GuiControl* from, bool firstCall = true) override;
   // The book relays its tabs when a caption changes (once the page has one).
   void setText(const char* text) override;
};

class GuiTabBookCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiTabBookCtrl, GuiControl);

public:
   enum TabPosition : S32
   {
      AlignTop = 0,
      AlignBottom = 1,
      AlignLeft = 2,
      AlignRight = 3
   };

   struct TabEntry
   {
      SafeObjectPtr page;
      S32 row = -1;
      S32 column = -1;
      RectI tab;
   };

   GuiTabBookCtrl();
   static void declareFields();

   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void onChildResized(GuiControl* child) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void invalidate() override;
   bool onWake() override;
   void onPreRender() override;
   void removeMember(SimObject* object) override;
   void onChildRemoved(GuiControl* child) override;
   void onChildAdded(GuiControl* child) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   bool onEditorMouseDown(const GuiEventInfo& event, const Point2I& offset, GuiControl* editor) override;

   void selectPage(GuiTabPageCtrl* page);
   // Every page whose caption matches (without letter case) is selected in
   // turn; the others are hidden.
   void selectPageName(const char* caption);
   void layoutTabs();
   GuiTabPageCtrl* tabAt(const Point2I& point) const;
   GuiTabPageCtrl* addNewPage();

   U32 pageCount() const { return U32(mPages.size()); }
   GuiTabPageCtrl* pageAt(U32 index) const { return mPages[index].page.getAs<GuiTabPageCtrl>(); }
   GuiTabPageCtrl* activePage() const { return mActivePage.getAs<GuiTabPageCtrl>(); }
   const RectI& pageRect() const { return mPageRect; }
   const RectI& tabStripRect() const { return mTabRect; }
   const TabEntry& entryAt(U32 index) const { return mPages[index]; }

private:
   S32 tabLength(GuiTabPageCtrl* page) const;
   // Grows the tabs [first, end) by equal shares of what the row leaves.
   void balanceRow(U32 first, U32 end, S32 room, bool across);
   // Takes a page's entry out; the first page becomes active when the
   // active one went.
   void forgetPage(GuiControl* child);
   void placePages();
   void renderTab(const Point2I& offset, const TabEntry& entry, GuiTabPageCtrl* page);

   RectI mPageRect = RectI(0, 0, 0, 0);
   RectI mTabRect = RectI(0, 0, 0, 0);
   std::vector<TabEntry> mPages;
   SafeObjectPtr mActivePage;
   SafeObjectPtr mHoverPage;
   S32 mMinTabWidth = 64;
   S32 mTabPosition = AlignTop;
   S32 mLastTabPosition = AlignTop;
   S32 mTabHeight = 24;
   S32 mLastTabHeight = 24;
   S32 mEmptyCaptionTabWidth = 0;
   S32 mLastEmptyCaptionTabWidth = 0;
   S32 mTabMargin = 7;
   bool mHasBitmap = false;
   bool mPlacingPages = false;
};
