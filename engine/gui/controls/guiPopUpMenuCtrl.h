// GuiPopUpMenuCtrl: the drop-down choice control. Closed it is a label showing
// the choice with a frame, an optional bitmap and an arrow; opened it builds a
// background as large as the canvas, a scroll control and a text list of its
// entries on dialog layer 99 and deletes them again at every close. Entries
// carry an id, a text, an optional colour box and an optional colour scheme.
// GuiPopUpMenuCtrlEx adds category rows and a hover callback.
#pragma once

#include "dgl/textureManager.h"
#include "gui/controls/guiTextCtrl.h"
#include "gui/controls/guiTextListCtrl.h"

#include <string>
#include <vector>

class GFont;
class GuiScrollCtrl;
class GuiPopUpMenuCtrl;

// The list shown while the pop-up is open; it answers with the text list's
// class record.
class GuiPopupTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   explicit GuiPopupTextListCtrl(GuiPopUpMenuCtrl* owner);

   void onMouseDown(const GuiEventInfo& event) override {}
   void onMouseUp(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   void onSelect(S32 column, S32 row) override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;

   // The look of an open list's row, shared with the menu pop-up: filled
   // black under the mouse, grey when selected.
   static void drawRowHighlight(const RectI& cell, bool selected, bool mouseOver);
   // A text of two or more tab-separated fields draws field 0 at `at` and
   // field 1 ending at rightEdge; any other text draws whole at `at` moved
   // right by wholeIndent. Empty fields draw nothing.
   static void drawRowText(GFont* font, const Point2I& at, S32 rightEdge, const char* text, S32 wholeIndent = 0);

protected:
   GuiPopUpMenuCtrl* owner() const { return mOwner.getAs<GuiPopUpMenuCtrl>(); }
   // Draws the row's colour box and text from x; the Ex list indents.
   void drawRowContents(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver, S32 textIndent);

   SafeObjectPtr mOwner;
};

// The canvas-sized background behind the open list; a press on it closes.
class GuiPopUpBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* owner, GuiPopupTextListCtrl* list);
   void onMouseDown(const GuiEventInfo& event) override;
   // Only the list: the screen under the open list stays in sight whatever
   // the default profile fills.
   void renderControl(const Point2I& offset, const RectI& updateRect) override { renderChildren(offset, updateRect); }

protected:
   SafeObjectPtr mOwner;
   SafeObjectPtr mList;
};

class GuiPopUpMenuCtrl : public GuiTextCtrl
{
   DECLARE_SCRIPT_CLASS(GuiPopUpMenuCtrl, GuiTextCtrl);

public:
   // Bytes an entry text keeps, cut at a whole character.
   static const U32 EntryTextCapacity = 255;

   struct Entry
   {
      std::string text;
      S32 id;
      U16 scheme;
      bool usesColorBox;
      ColorI colorBox;
   };

   struct Scheme
   {
      S32 id;
      ColorI fontColor;
      ColorI fontColorHL;
      ColorI fontColorSEL;
   };

   GuiPopUpMenuCtrl();
   ~GuiPopUpMenuCtrl() override;
   static void declareFields();

   bool onAdd() override;
   bool onWake() override;
   void onSleep() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void onMouseDown(const GuiEventInfo& event) override { onAction(); }
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   void onAction() override;

   virtual void createPopupControls();
   virtual void sparePopupHook() {}
   virtual void forceClose();
   virtual ColorI getFontColor(S32 id, bool selected, bool mouseOver);

   void add(const char* text, S32 id, U32 scheme);
   void addScheme(S32 id, const ColorI& fontColor, const ColorI& fontColorHL, const ColorI& fontColorSEL);
   void clear();
   // Both keep the choice on the entry it named.
   void sort();
   void sortID();
   void setSelected(S32 id, bool notify);
   void setFirstSelected();
   void setNoneSelected();
   void setEnumContent(const char* className, const char* fieldName);
   void setBitmap(const char* name);

   S32 getSelected() const;
   const char* getTextById(S32 id) const;
   S32 findText(const char* text) const;
   S32 findEntryById(S32 id) const;
   const Entry* entryById(S32 id) const;
   U32 size() const { return U32(mEntries.size()); }
   const Entry& entry(U32 index) const { return mEntries[index]; }
   void setReplaceText(bool replace) { mReplaceText = replace; }
   bool isListOpen() const { return mListOpen; }
   GuiPopupTextListCtrl* openList() const { return mListCtrl.getAs<GuiPopupTextListCtrl>(); }
   GuiScrollCtrl* openScroll() const;
   GuiControl* openBackground() const { return mBackgroundCtrl.getAs<GuiControl>(); }
   void setBackgroundCancel(bool cancel) { mBackgroundCancel = cancel; }
   bool isBackgroundCancel() const { return mBackgroundCancel; }

protected:
   // The profile the companions take: the children's profile when there is one.
   GuiControlProfile* companionProfile();
   // The profile has children's profile and a bitmap array: the frame is drawn from pieces.
   bool usesBitmapFrame();
   void drawColorBox(const Point2I& at, const ColorI& color);
   // Reorders the entries by the comparison, keeping the choice on its entry.
   template <typename Less>
   void sortEntries(Less less);

   bool mBackgroundCancel = false;
   // Held while the list is open; a script may delete any of them.
   SafeObjectPtr mListCtrl;
   SafeObjectPtr mScrollCtrl;
   SafeObjectPtr mBackgroundCtrl;
   std::vector<Entry> mEntries;
   std::vector<Scheme> mSchemes;
   S32 mSelectedIndex = -1;
   S32 mMaxPopupHeight = 200;
   S32 mReverseBase = 0;
   bool mListOpen = false;
   bool mReplaceText = false;
   bool mMouseOver = false;
   bool mSbUsesNAColor = false;
   bool mReverseTextList = false;
   StringEntry mBitmapName = nullptr;
   Point2I mBitmapBounds = Point2I(16, 16);
   TextureRef mTextureNormal;
   TextureRef mTextureDown;

   // Companions made before they are registered; null once handed over.
   GuiPopupTextListCtrl* mNewList = nullptr;
   GuiScrollCtrl* mNewScroll = nullptr;
   GuiPopUpBackgroundCtrl* mNewBackground = nullptr;
};

// The Ex list: presses select, category rows (id -1) stay open on release and
// report hovering to the owner's "onHotTrackItem".
class GuiPopupTextListCtrlEx : public GuiPopupTextListCtrl
{
   typedef GuiPopupTextListCtrl Parent;

public:
   explicit GuiPopupTextListCtrlEx(GuiPopUpMenuCtrl* owner) : GuiPopupTextListCtrl(owner) {}

   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;
};

class GuiPopUpBackgroundCtrlEx : public GuiPopUpBackgroundCtrl
{
public:
   using GuiPopUpBackgroundCtrl::GuiPopUpBackgroundCtrl;
};

class GuiPopUpMenuCtrlEx : public GuiPopUpMenuCtrl
{
   DECLARE_SCRIPT_CLASS(GuiPopUpMenuCtrlEx, GuiPopUpMenuCtrl);

public:
   static void declareFields();
   void createPopupControls() override;
   ColorI getFontColor(S32 id, bool selected, bool mouseOver) override;
   bool hasCategories() const;

protected:
   bool mHotTrackCallback = false;
};
