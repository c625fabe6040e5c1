// The list box: items and their colours, the selection with its anchor, the
// size taken from the items (the widest text kept as items are added), item
// drawing with swatches, and the clicks of single and multiple selection.
#include "gui/controls/guiListBoxCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiEventInfo.h"
#include "platform/keyCodes.h"
#include "platform/numberText.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

// Keeps a column of text rows, sizes itself to them, and turns clicks into a selection reported to
// script. mItems owns the items, while mSelection and mAnchor hold plain pointers into it, so
// these must be dropped before an item is destroyed. Each item's isSelected flag mirrors its
// presence in mSelection, and both are changed together. Selecting calls script, which may change
// the items or remove the control, so code that goes on afterwards checks both again.
DEFINE_SCRIPT_CLASS(GuiListBoxCtrl);

GuiListBoxCtrl::GuiListBoxCtrl() = default;

GuiListBoxCtrl::~GuiListBoxCtrl() = default;

void GuiListBoxCtrl::declareFields()
{
   Parent::declareFields();
   registerField("AllowMultipleSelections", TypeBool, fieldOffset(&GuiListBoxCtrl::mMultipleSelections));
   registerField("FitParentWidth", TypeBool, fieldOffset(&GuiListBoxCtrl::mFitParentWidth));
}

bool GuiListBoxCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Forgets the measured width, so the texts are measured with the font in use after waking.
   mWidestKnown = false;
   updateSize();
   return true;
}

void GuiListBoxCtrl::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   Parent::onParentResized(oldParentExtent, newParentExtent);
   updateSize();
}

// ---------------------------------------------------------------------------
// Size

S32 GuiListBoxCtrl::widestText()
{
   // The caller must have made sure there is a font. Measuring happens only when the stored width
   // is unknown, and starts at 1 so that an empty list still gets a positive width.
   GFont* font = getProfile()->getFont();
   if (!mWidestKnown)
   {
      mWidest = 1;
      for (const auto& item : mItems)
         mWidest = std::max(mWidest, S32(font->textWidth(item->text.c_str())));
      mWidestKnown = true;
   }
   return mWidest;
}

// Must be called while the item still has its old text. With a widest text of 80, losing one of 50
// leaves the stored width right; losing one of 80 makes it unknown, since nothing records whether
// another item is as wide.
void GuiListBoxCtrl::itemLeaving(const ListBoxItem& item)
{
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (mWidestKnown && font && S32(font->textWidth(item.text.c_str())) >= mWidest)
      mWidestKnown = false;
}

// Sets the row size that drawing and clicks both use, then the control's extent. With a font
// height of 14, a widest text of 50 and three items, rows are 16 high and the control is 56 by 48.
void GuiListBoxCtrl::updateSize()
{
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font)
   {
      // Without a font nothing can be measured; the widest is found again later.
      mWidestKnown = false;
      return;
   }
   mItemSize.y = S32(font->getHeight()) + 2;
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   // Fitting the parent works only directly inside a scroll control; under any other parent the
   // width comes from the texts.
   if (mFitParentWidth && scroll)
      mItemSize.x = scroll->getContentExtent().x;
   else
      mItemSize.x = widestText() + 6;
   resize(mPosition, Point2I(mItemSize.x, S32(mItems.size()) * mItemSize.y));
}

// ---------------------------------------------------------------------------
// Items

S32 GuiListBoxCtrl::insertItem(S32 index, const char* text, S32 itemData)
{
   if (!text)
   {
      Con::printError("GuiListBoxCtrl::insertItem - cannot add NULL string");
      return -1;
   }
   // An index out of range is moved to the nearest end: with three items, 10 appends at 3 and -5
   // inserts at 0. The index returned is the one really used.
   index = std::clamp<S32>(index, 0, S32(mItems.size()));
   auto item = std::make_unique<ListBoxItem>();
   item->text = text;
   item->itemData = itemData;
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   // Compares just the new text with the stored width, which saves measuring every item on each
   // insertion. If the width is unknown, the next full measurement includes this item.
   if (mWidestKnown && font)
      mWidest = std::max(mWidest, S32(font->textWidth(text)));
   mItems.insert(mItems.begin() + index, std::move(item));
   // Comes after the insertion because the height is taken from the number of items.
   updateSize();
   return index;
}

S32 GuiListBoxCtrl::insertItemWithColor(S32 index, const char* text, const ColorF& color, S32 itemData)
{
   // This exact value, -1 in red, green and blue with alpha 1, stands for no colour and is refused
   // before anything is inserted.
   if (color.red == -1.0f && color.green == -1.0f && color.blue == -1.0f && color.alpha == 1.0f)
   {
      Con::printError("GuiListBoxCtrl::insertItem - cannot add NULL color");
      return -1;
   }
   const S32 at = insertItem(index, text, itemData);
   if (at >= 0)
   {
      // Uses the returned index, since the requested one may have been clamped.
      mItems[at]->color = color;
      mItems[at]->hasColor = true;
   }
   return at;
}

// Compares addresses without reading through the pointer, so it can be asked about an item that
// script may already have deleted; -1 then says it is gone.
S32 GuiListBoxCtrl::indexOf(const ListBoxItem* item) const
{
   for (size_t i = 0; i < mItems.size(); ++i)
      if (mItems[i].get() == item)
         return S32(i);
   return -1;
}

// Removes the item from the selection and the anchor before destroying it, as both hold plain
// pointers. The script isn't told through "onUnSelect".
void GuiListBoxCtrl::deleteItem(S32 index)
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::deleteItem - index out of range!");
      return;
   }
   ListBoxItem* item = mItems[index].get();
   auto selected = std::find(mSelection.begin(), mSelection.end(), item);
   if (selected != mSelection.end())
   {
      // The last selected entry takes the removed one's place.
      *selected = mSelection.back();
      mSelection.pop_back();
   }
   if (mAnchor == item)
      mAnchor = nullptr;
   itemLeaving(*item);
   mItems.erase(mItems.begin() + index);
}

// Drops the selection without "onUnSelect" calls, then shrinks the control to no rows.
void GuiListBoxCtrl::clearItems()
{
   mSelection.clear();
   mItems.clear();
   mAnchor = nullptr;
   mWidestKnown = false;
   updateSize();
}

bool GuiListBoxCtrl::setItemText(S32 index, const char* text)
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::setItemText - index out of range!");
      return false;
   }
   if (!text)
   {
      Con::printError("GuiListBoxCtrl::setItemText - Invalid Text Specified!");
      return false;
   }
   itemLeaving(*mItems[index]);
   mItems[index]->text = text;
   updateSize();
   return true;
}

bool GuiListBoxCtrl::setItemColor(S32 index, const ColorF& color)
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::setItemColor - invalid index");
      return false;
   }
   mItems[index]->color = color;
   mItems[index]->hasColor = true;
   return true;
}

bool GuiListBoxCtrl::clearItemColor(S32 index)
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::clearItemColor - index out of range!");
      return false;
   }
   // Only the flag decides whether a swatch is drawn; the old colour value stays behind unused.
   mItems[index]->hasColor = false;
   return true;
}

const char* GuiListBoxCtrl::getItemText(S32 index) const
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::getItemText - index out of range!");
      return "";
   }
   // The pointer belongs to the item and is good only until its text changes or it is deleted.
   return mItems[index]->text.c_str();
}

// Finds the first item whose whole text matches. An empty search text is refused, so items with
// empty text can't be found this way.
S32 GuiListBoxCtrl::findItemText(const char* text, bool caseSensitive) const
{
   if (!text || !*text)
   {
      Con::printError("GuiListBoxCtrl::findItemText - No Text Specified!");
      return -1;
   }
   for (size_t i = 0; i < mItems.size(); ++i)
   {
      const char* itemText = mItems[i]->text.c_str();
      if ((caseSensitive ? std::strcmp(itemText, text) : compareStringNoCase(itemText, text)) == 0)
         return S32(i);
   }
   return -1;
}

// ---------------------------------------------------------------------------
// Selection

void GuiListBoxCtrl::addSelection(ListBoxItem* item, S32 index)
{
   // Both modes return early for an item already selected, so "onSelect" isn't repeated. In single
   // mode the previous selection is cleared first, without an "onUnSelect" call.
   if (mMultipleSelections)
   {
      if (item->isSelected)
         return;
   }
   else
   {
      if (!mSelection.empty() && mSelection.front() == item)
         return;
      clearSelection();
   }
   item->isSelected = true;
   // The newest selection goes to the front, where single mode looks for the current one.
   mSelection.insert(mSelection.begin(), item);
   char indexText[16];
   formatIntText(index, indexText);
   // The text is copied because the callback may delete the item while its argument is still in
   // use. The call comes last, when the selection is already consistent.
   const std::string text = item->text;
   Con::callScriptMethod(this, 3, "onSelect", indexText, text.c_str());
}

void GuiListBoxCtrl::removeSelection(ListBoxItem* item, S32 index)
{
   // An item that isn't selected ends here, without a callback.
   auto found = std::find(mSelection.begin(), mSelection.end(), item);
   if (found == mSelection.end())
      return;
   mSelection.erase(found);
   item->isSelected = false;
   char indexText[16];
   formatIntText(index, indexText);
   const std::string text = item->text;
   Con::callScriptMethod(this, 3, "onUnSelect", indexText, text.c_str());
}

void GuiListBoxCtrl::addSelection(S32 index)
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::addSelection- index out of range!");
      return;
   }
   addSelection(mItems[index].get(), index);
}

void GuiListBoxCtrl::removeSelection(S32 index)
{
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::removeSelection - index out of range!");
      return;
   }
   removeSelection(mItems[index].get(), index);
}

// Silent: unlike removeSelection it doesn't call "onUnSelect".
void GuiListBoxCtrl::clearSelection()
{
   for (ListBoxItem* item : mSelection)
      item->isSelected = false;
   mSelection.clear();
}

// Only -1 clears. In multiple mode the item is added to the selection rather than replacing it.
void GuiListBoxCtrl::setCurSel(S32 index)
{
   if (index == -1)
   {
      clearSelection();
      return;
   }
   if (!validIndex(index))
   {
      Con::printError("GuiListBoxCtrl::setCurSel - index out of range!");
      return;
   }
   addSelection(mItems[index].get(), index);
}

// Takes the ends in either order and clamps them: with five items, 7 and 2 select 2 to 4. In
// single mode each step replaces the one before, leaving only the last selected.
void GuiListBoxCtrl::setCurSelRange(S32 start, S32 stop)
{
   if (mItems.empty())
      return;
   const S32 last = S32(mItems.size()) - 1;
   start = std::clamp(start, 0, last);
   stop = std::clamp(stop, 0, last);
   const S32 from = std::min(start, stop);
   const S32 to = std::max(start, stop);
   // Callbacks may change the items or delete the box: each step checks again.
   const bool registered = isRegistered();
   // The registration test applies only if the box was registered at the start, so the range also
   // works on one that never was.
   for (S32 i = from; i <= to && i < S32(mItems.size()) && (!registered || isRegistered()); ++i)
      addSelection(mItems[i].get(), i);
}

// Gives the lowest selected index, not the latest selection, because it walks the items instead of
// mSelection.
S32 GuiListBoxCtrl::getSelectedItem() const
{
   for (size_t i = 0; i < mItems.size(); ++i)
      if (mItems[i]->isSelected)
         return S32(i);
   return -1;
}

std::vector<S32> GuiListBoxCtrl::getSelectedItems() const
{
   std::vector<S32> indexes;
   for (size_t i = 0; i < mItems.size(); ++i)
      if (mItems[i]->isSelected)
         indexes.push_back(S32(i));
   return indexes;
}

// ---------------------------------------------------------------------------
// Mouse

void GuiListBoxCtrl::onMouseDown(const GuiEventInfo& event)
{
   const Point2I local = toLocalCoords(event.mousePoint);
   // The row height is 0 or less until the box has been sized, and would break the division below.
   // With rows of 16, a click at y 35 falls on index 2; one below the last row changes nothing.
   if (local.y < 0 || mItemSize.y < 1)
      return;
   const S32 index = local.y / mItemSize.y;
   if (!validIndex(index))
      return;
   ListBoxItem* item = mItems[index].get();
   if (mMultipleSelections)
   {
      if (event.modifier & InputModifier::Control)
      {
         // Control toggles the item. Deselecting returns at once, so the anchor stays where it
         // was.
         if (item->isSelected)
         {
            removeSelection(item, index);
            return;
         }
         addSelection(item, index);
      }
      else if (event.modifier & InputModifier::Shift)
      {
         // Shift selects from the last anchor to the clicked item and keeps what was selected
         // already; without an anchor it selects just the clicked item.
         const S32 anchor = mAnchor ? indexOf(mAnchor) : -1;
         if (anchor >= 0)
            setCurSelRange(anchor, index);
         else
            addSelection(item, index);
      }
      else
      {
         if (!mSelection.empty() && getSelectedItem() != index)
            clearSelection();
         addSelection(item, index);
      }
      // The selection callbacks may have removed the box or the item, so neither is used until
      // this has passed.
      if (!isRegistered() || indexOf(item) < 0)
         return;
      // The anchor still holds the item of the previous click, so both clicks of the pair must
      // have hit the same item.
      if (event.mouseClickCount == 2 && mAnchor == item)
      {
         callIfDefined("onDoubleClick");
         if (!isRegistered() || indexOf(item) < 0)
            return;
      }
      mAnchor = item;
      return;
   }

   // Taken before the selection changes, as afterwards the item would be selected in any case. A
   // double click thus counts only if the item was already selected when its second click arrived.
   const bool wasSelected = item->isSelected;
   if (getSelectedItem() != index && !mSelection.empty())
      clearSelection();
   setCurSel(index);
   if (!isRegistered() || indexOf(item) < 0)
      return;
   if (event.mouseClickCount == 2 && wasSelected)
   {
      callIfDefined("onDoubleClick");
      if (!isRegistered() || indexOf(item) < 0)
         return;
   }
   mAnchor = item;
   // Runs last because the command may delete the box; nothing is touched after it.
   if (event.mouseClickCount > 1 && wasSelected && mAltCommand && *mAltCommand)
      Con::evaluateText(mAltCommand, false, nullptr);
}

void GuiListBoxCtrl::onMouseDragged(const GuiEventInfo& event)
{
   Parent::onMouseDragged(event);
   callIfDefined("onMouseDragged");
}

// ---------------------------------------------------------------------------
// Drawing

void GuiListBoxCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   if (!profile)
      return;
   const S32 updateBottom = updateRect.point.y + updateRect.extent.y;
   for (size_t i = 0; i < mItems.size(); ++i)
   {
      const ListBoxItem& item = *mItems[i];
      const S32 top = offset.y + S32(i) * mItemSize.y;
      // Rows go from top to bottom, so those above the update area are skipped and the first one
      // below ends the loop. With rows of 16, offset 0 and an area from 40 to 80, rows 2 to 4 are
      // drawn.
      if (top + mItemSize.y < updateRect.point.y)
         continue;
      if (top >= updateBottom)
         break;
      S32 indent = 0;
      if (item.hasColor)
      {
         const Point2I centre(offset.x + profile->mTextOffset.x + 3, top + 8);
         // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128. The swatch is always opaque;
         // the colour's own alpha is ignored.
         const ColorI swatch(U8(item.color.red * 255.0f + 0.5f), U8(item.color.green * 255.0f + 0.5f),
                             U8(item.color.blue * 255.0f + 0.5f), 255);
         // The 7 by 7 outline leaves a 5 by 5 inside for the fill, both around the same centre.
         DGL::drawRectOutline(RectI(centre.x - 3, centre.y - 3, 7, 7), ColorI(0, 0, 0, 255));
         DGL::fillRect(RectI(centre.x - 2, centre.y - 2, 5, 5), swatch);
         indent = 6;
      }
      onRenderItem(RectI(offset.x + profile->mTextOffset.x + indent, top, mItemSize.x, mItemSize.y), item);
   }
   // Puts the clip back to the update area, whatever drawing the items left set.
   DGL::setDrawClipRect(updateRect);
}

void GuiListBoxCtrl::onRenderItem(const RectI& rect, const ListBoxItem& item)
{
   GuiControlProfile* profile = getProfile();
   // The highlight is filled first so that the text lies on top of it.
   if (item.isSelected)
      DGL::fillRect(rect, profile->mFillColor);
   DGL::setModulationColor(profile->mFontColor);
   renderJustifiedText(rect.point + Point2I(2, 0), rect.extent, item.text.c_str());
}
