// GuiListBoxCtrl: a vertical list of text items, each with an optional colour
// swatch and a number of data, with single or multiple selection (Ctrl
// toggles, Shift selects a range from the anchor). It sizes itself to its
// items and usually sits in a scroll container.
#pragma once

#include "gui/core/guiControl.h"
#include "math/color.h"

#include <memory>
#include <string>
#include <vector>

class GuiListBoxCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiListBoxCtrl, GuiControl);

public:
   struct ListBoxItem
   {
      std::string text;
      bool isSelected = false;
      S32 itemData = 0;
      ColorF color;
      bool hasColor = false;
   };

   GuiListBoxCtrl();
   ~GuiListBoxCtrl() override;
   static void declareFields();

   void onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   virtual void onRenderItem(const RectI& rect, const ListBoxItem& item);

   // The index given, or -1 (with its error) for a null text.
   S32 insertItem(S32 index, const char* text, S32 itemData = 0);
   S32 insertItemWithColor(S32 index, const char* text, const ColorF& color, S32 itemData = 0);
   S32 addItem(const char* text, S32 itemData = 0) { return insertItem(S32(mItems.size()), text, itemData); }
   void deleteItem(S32 index);
   void clearItems();
   bool setItemText(S32 index, const char* text);
   bool setItemColor(S32 index, const ColorF& color);
   bool clearItemColor(S32 index);
   const char* getItemText(S32 index) const;

   void addSelection(S32 index);
   void removeSelection(S32 index);
   void clearSelection();
   void setCurSel(S32 index);
   void setCurSelRange(S32 start, S32 stop);
   S32 getSelectedItem() const;
   // Every selected index, ascending.
   std::vector<S32> getSelectedItems() const;
   S32 findItemText(const char* text, bool caseSensitive) const;

   S32 getItemCount() const { return S32(mItems.size()); }
   S32 getSelCount() const { return S32(mSelection.size()); }
   void setMultipleSelection(bool multiple) { mMultipleSelections = multiple; }
   bool isMultipleSelection() const { return mMultipleSelections; }
   const Point2I& itemSize() const { return mItemSize; }
   void updateSize();

protected:
   void addSelection(ListBoxItem* item, S32 index);
   void removeSelection(ListBoxItem* item, S32 index);
   S32 indexOf(const ListBoxItem* item) const;
   bool validIndex(S32 index) const { return index >= 0 && index < S32(mItems.size()); }
   // The widest item text, measured again only after the widest one changed.
   S32 widestText();
   void itemLeaving(const ListBoxItem& item);

   std::vector<std::unique_ptr<ListBoxItem>> mItems;
   // Most recently selected first.
   std::vector<ListBoxItem*> mSelection;
   bool mMultipleSelections = true;
   Point2I mItemSize = Point2I(10, 20);
   bool mFitParentWidth = true;
   ListBoxItem* mAnchor = nullptr;
   S32 mWidest = 1;
   bool mWidestKnown = false;
};
