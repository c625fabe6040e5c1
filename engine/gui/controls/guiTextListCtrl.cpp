// The text list: rows and their cells, the widest row kept as rows come and
// go, row drawing with hidden and clipped columns, key navigation that scrolls
// the parent without selecting, and stable sorts on keys found once per row.
#include "gui/controls/guiTextListCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiDefaultRender.h"
#include "platform/keyCodes.h"
#include "platform/numberText.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstring>

// Holds the rows and funnels each change of them through rowsChanged into setGridSize, which works
// out the cell size and resizes the control. The expensive part, measuring text, is cached in
// mWidestRow; the cache counts only while mWidestKnown is set and mWidestColumns still equals
// mColumns. Text can be measured only while rowFont returns a font, so waking measures afresh and
// sleeping drops the cache. Drawing and measuring walk a row the same way, pairing the n-th
// tab-separated field with the n-th entry of mColumns.
DEFINE_SCRIPT_CLASS(GuiTextListCtrl);

GuiTextListCtrl::GuiTextListCtrl()
{
   mActive = true;
   mSize = Point2I(1, 0);
   // One column at 0 makes a row without tabs visible, since measuring and drawing loop over
   // mColumns and would do nothing if it were empty.
   mColumns.pushBack(0);
}

void GuiTextListCtrl::declareFields()
{
   Parent::declareFields();
   registerField("enumerate", TypeBool, fieldOffset(&GuiTextListCtrl::mEnumerate));
   registerField("resizeCell", TypeBool, fieldOffset(&GuiTextListCtrl::mResizeCell));
   registerField("columns", TypeS32Vector, fieldOffset(&GuiTextListCtrl::mColumns));
   registerField("fitParentWidth", TypeBool, fieldOffset(&GuiTextListCtrl::mFitParentWidth));
   registerField("clipColumnText", TypeBool, fieldOffset(&GuiTextListCtrl::mClipColumnText));
}

void GuiTextListCtrl::onUnregister()
{
   clear();
   Parent::onUnregister();
}

bool GuiTextListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Rows may have changed while there was no font to measure them with, when setGridSize keeps
   // the old cell size. Running it again with the same grid size now gives the cells their real
   // size.
   mWidestKnown = false;
   setGridSize(mSize.x, mSize.y);
   return true;
}

void GuiTextListCtrl::onSleep()
{
   Parent::onSleep();
   mWidestKnown = false;
}

GFont* GuiTextListCtrl::rowFont() const
{
   return mFont.isValid() ? getProfile()->getFont() : nullptr;
}

// ---------------------------------------------------------------------------
// Rows

S32 GuiTextListCtrl::getRowWidth(const Entry& entry)
{
   // The result is the furthest right edge of the shown fields, and at least 1. With columns 0 and
   // 80 and fields 12 and 15 wide, it is max(1, 0 + 12, 80 + 15) = 95. A negative column is
   // hidden: it adds no width but still uses up its field. Fields beyond the last column are not
   // measured.
   GFont* font = rowFont();
   S32 width = 1;
   if (!font)
      return width;
   const char* field = entry.text.c_str();
   for (U32 column = 0; column < mColumns.count(); ++column)
   {
      const char* tab = std::strchr(field, '\t');
      const U32 length = tab ? U32(tab - field) : U32(std::strlen(field));
      if (mColumns[column] >= 0)
         width = std::max(width, mColumns[column] + S32(font->textWidthN(field, length)));
      if (!tab)
         break;
      field = tab + 1;
   }
   return width;
}

void GuiTextListCtrl::checkWidestColumns()
{
   // mColumns is registered as a script field and nothing here is told when it is written, so the
   // cache is compared with a copy of the columns it was measured for.
   if (mWidestKnown && (mWidestColumns.count() != mColumns.count() ||
                        !std::equal(mColumns.begin(), mColumns.end(), mWidestColumns.begin())))
      mWidestKnown = false;
}

void GuiTextListCtrl::rowAdded(const Entry& entry)
{
   checkWidestColumns();
   if (mWidestKnown)
      mWidestRow = std::max(mWidestRow, getRowWidth(entry));
}

void GuiTextListCtrl::rowLeaving(const Entry& entry)
{
   // Must run while the entry still holds its old text, as that text is measured here. The test is
   // >= because a row exactly as wide as the maximum may be the one that set it.
   checkWidestColumns();
   if (mWidestKnown && getRowWidth(entry) >= mWidestRow)
      mWidestKnown = false;
}

void GuiTextListCtrl::appendRow(S32 id, const char* text)
{
   mRows.push_back(Entry{text ? text : "", id, true});
   rowAdded(mRows.back());
   rowsChanged();
}

void GuiTextListCtrl::insertRowAt(S32 id, const char* text, S32 index)
{
   // The clamp keeps the iterator within the vector: in a list of 4 rows, -3 becomes 0 and 10
   // becomes 4, which is the end.
   const S32 at = std::clamp<S64>(index, 0, S64(mRows.size()));
   mRows.insert(mRows.begin() + at, Entry{text ? text : "", id, true});
   rowAdded(mRows[at]);
   rowsChanged();
}

void GuiTextListCtrl::removeRow(S32 row)
{
   // Callers may pass the -1 of a failed findRowById straight in; nothing then changes, not even
   // the selection.
   if (row < 0 || row >= S32(mRows.size()))
      return;
   rowLeaving(mRows[row]);
   mRows.erase(mRows.begin() + row);
   rowsChanged();
   selectCell(-1, -1);
}

void GuiTextListCtrl::clear()
{
   mRows.clear();
   // Dropped before rowsChanged so that the resize starts again from a widest row of 1 and does
   // not keep the width of rows that are gone.
   mWidestKnown = false;
   rowsChanged();
   mMouseOverCell = Point2I(-1, -1);
   selectCell(-1, -1);
}

void GuiTextListCtrl::setRowById(S32 id, const char* text)
{
   const S32 row = findRowById(id);
   if (row < 0)
      appendRow(id, text);
   else
   {
      // The order matters: the old text is measured, then replaced, then the new one is measured.
      // If the widest row shrinks from 95 to 40, rowLeaving drops the cache, rowAdded does
      // nothing, and rowsChanged measures every row again.
      rowLeaving(mRows[row]);
      mRows[row].text = text ? text : "";
      rowAdded(mRows[row]);
      rowsChanged();
   }
   if (isRegistered())
      invalidate();
}

bool GuiTextListCtrl::setRowActive(S32 id, bool active)
{
   const S32 row = findRowById(id);
   // The result is also false when the row already has the requested state, so true means that
   // something changed.
   if (row < 0 || mRows[row].active == active)
      return false;
   mRows[row].active = active;
   if (!active && mSelectedCell.y >= 0 && mSelectedCell.y < S32(mRows.size()) && mRows[mSelectedCell.y].id == id)
      selectCell(-1, -1);
   if (isRegistered())
      invalidate();
   return true;
}

S32 GuiTextListCtrl::findRowById(S32 id) const
{
   for (size_t i = 0; i < mRows.size(); ++i)
      if (mRows[i].id == id)
         return S32(i);
   return -1;
}

S32 GuiTextListCtrl::findRowByText(const char* text) const
{
   // Compares the whole row text, tabs included, without regard to case; the first match wins.
   for (size_t i = 0; i < mRows.size(); ++i)
      if (compareStringNoCase(mRows[i].text.c_str(), text) == 0)
         return S32(i);
   return -1;
}

const char* GuiTextListCtrl::getValue()
{
   const S32 row = mSelectedCell.y;
   if (row < 0 || row >= S32(mRows.size()))
      return "";
   // The pointer belongs to the row and is good only until that row is changed, moved or removed.
   return mRows[row].text.c_str();
}

void GuiTextListCtrl::setValue(const char* value)
{
   const S32 row = findRowByText(value ? value : "");
   if (row < 0)
      selectCell(-1, -1);
   else
      selectCell(0, row);
}

void GuiTextListCtrl::onSelect(S32 column, S32 row)
{
   if (row < 0 || row >= S32(mRows.size()))
      return;
   char idText[16];
   formatIntText(mRows[row].id, idText);
   // The row may go while the script runs; the callback gets its own copy.
   const std::string text = mRows[row].text;
   // The 3 counts the method name along with its two arguments. The script may unregister the
   // control, so mCommand is run only if it is still registered.
   Con::callScriptMethod(this, 3, "onSelect", idText, text.c_str());
   if (isRegistered() && mCommand && *mCommand)
      Con::evaluateText(mCommand, false, nullptr);
}

// ---------------------------------------------------------------------------
// Sizes

void GuiTextListCtrl::setGridSize(S32 columns, S32 rows)
{
   mSize = Point2I(columns, rows);
   if (GFont* font = rowFont())
   {
      GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
      // A single column that fits its parent takes the scroll control's content width and skips
      // measuring; without a scroll parent the previous width stays.
      if (columns == 1 && mFitParentWidth)
      {
         if (scroll)
            mCellSize.x = scroll->getContentExtent().x;
      }
      else
      {
         checkWidestColumns();
         if (!mWidestKnown)
         {
            mWidestColumns = mColumns;
            mWidestRow = 1;
            for (const Entry& entry : mRows)
               mWidestRow = std::max(mWidestRow, getRowWidth(entry));
            mWidestKnown = true;
         }
         // drawCell starts text 4 pixels in, so the 8 leaves 4 on each side: a widest row of 95
         // gives a cell of 103.
         mCellSize.x = 8 + mWidestRow;
      }
      mCellSize.y = S32(font->getHeight()) + 2;
   }
   resize(mPosition, Point2I(mCellSize.x * columns + mHeaderDim.x, mCellSize.y * rows + mHeaderDim.y));
}

// ---------------------------------------------------------------------------
// Keys

bool GuiTextListCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return true;
   const S32 count = S32(mRows.size());
   // A reference, so it follows the assignments to mSelectedCell below. They write the cell
   // directly and bypass selectCell.
   S32& selected = mSelectedCell.y;
   S32 scroll = 0;
   switch (event.keyCode)
   {
   case KeyCode::Return:
      if (mAltCommand && *mAltCommand)
         Con::evaluateText(mAltCommand, false, nullptr);
      if (!isRegistered())
         return true;
      break;
   case KeyCode::End:
      if (count > 0)
      {
         mSelectedCell = Point2I(0, count - 1);
         // One more than the height of all rows, so the distance does not depend on where the view
         // stands: 10 rows of 16 give 161. Home uses the same amount upwards.
         scroll = count * mCellSize.y + 1;
      }
      break;
   case KeyCode::Home:
      if (count > 0)
      {
         mSelectedCell = Point2I(0, 0);
         scroll = -(count * mCellSize.y + 1);
      }
      break;
   case KeyCode::Left:
   case KeyCode::Up:
      if (selected > 0)
      {
         mSelectedCell = Point2I(0, selected - 1);
         scroll = -mCellSize.y;
      }
      break;
   case KeyCode::Right:
   case KeyCode::Down:
      // With nothing selected, selected is -1 and the first row is taken. In an empty list the
      // test is -1 < -1, so nothing moves.
      if (selected < count - 1)
      {
         mSelectedCell = Point2I(0, selected < 0 ? 0 : selected + 1);
         scroll = mCellSize.y;
      }
      break;
   case KeyCode::Delete:
      if (selected >= 0 && selected < count)
      {
         char idText[16];
         // The list does not remove the row itself; that is left to the script. The script may
         // also unregister the control, hence the check before the parent and the control are used
         // again.
         formatIntText(mRows[selected].id, idText);
         Con::callScriptMethod(this, 2, "onDeleteKey", idText);
         if (!isRegistered())
            return true;
      }
      break;
   default:
      return Parent::onKeyDown(event);
   }
   if (GuiScrollCtrl* parent = dynamic_cast<GuiScrollCtrl*>(getParent()))
      parent->moveContentBy(0, scroll);
   invalidate();
   return true;
}

// ---------------------------------------------------------------------------
// Drawing

ColorI GuiTextListCtrl::drawRowHighlight(const Point2I& offset, const Entry& entry, bool selected, bool mouseOver)
{
   const GuiControlProfile* profile = getProfile();
   // Tested first, so an inactive row gets no frame even when it is selected or under the mouse.
   if (!entry.active)
      return profile->mFontColorNA;
   if (selected || (mouseOver && profile->mMouseOverSelected))
   {
      // The frame reaches one pixel past the cell above and below: a cell 16 high at y 32 is
      // framed from 31 to 49.
      drawFilledFrame(RectI(offset.x, offset.y - 1, mCellSize.x, mCellSize.y + 2), profile->mBorderColorHL,
                      profile->mFillColorHL);
      return profile->mFontColorHL;
   }
   return mouseOver ? profile->mFontColorHL : profile->mFontColor;
}

void GuiTextListCtrl::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   if (cell.y < 0 || cell.y >= S32(mRows.size()))
      return;
   GuiControlProfile* profile = getProfile();
   GFont* font = rowFont();
   if (!profile || !font)
      return;
   const Entry& entry = mRows[cell.y];
   DGL::setModulationColor(drawRowHighlight(offset, entry, selected, mouseOver));

   const char* field = entry.text.c_str();
   const U32 columnCount = mColumns.count();
   for (U32 column = 0; column < columnCount; ++column)
   {
      const char* tab = std::strchr(field, '\t');
      const U32 length = tab ? U32(tab - field) : U32(std::strlen(field));
      const S32 left = mColumns[column];
      if (left >= 0)
      {
         const Point2I at(offset.x + left + 4, offset.y);
         if (mClipColumnText && column + 1 < columnCount)
         {
            const RectI saved = DGL::getDrawClipRect();
            // The clip ends where the next column begins: with offset 10 and columns 0 and 60,
            // text starts at 14 and is 56 wide, ending at 70. The last column has no right
            // neighbour and is not clipped here.
            RectI clip(at.x, at.y, mColumns[column + 1] - left - 4, mCellSize.y);
            // A column too narrow for any text shows nothing.
            if (clip.intersectWith(saved))
            {
               DGL::setDrawClipRect(clip);
               DGL::drawTextUtf8N(font, at, field, length, profile->mFontColors, 9);
               // The clip rectangle is shared drawing state, so it must be put back before the
               // next field is drawn.
               DGL::setDrawClipRect(saved);
            }
         }
         else
            DGL::drawTextUtf8N(font, at, field, length, profile->mFontColors, 9);
      }
      if (!tab)
         break;
      field = tab + 1;
   }
}

// ---------------------------------------------------------------------------
// Sorting

const char* GuiTextListCtrl::sortKey(const std::string& text, S32 column)
{
   // The key points into the row's own string and runs to its end: column 1 of "a\tb\tc" gives
   // "b\tc". Rows with too few tabs share one fixed key, so a stable sort keeps their order among
   // themselves.
   if (column < 0)
      return "";
   const char* key = text.c_str();
   for (S32 i = 0; i < column; ++i)
   {
      key = std::strchr(key, '\t');
      if (!key)
         return "";
      ++key;
   }
   return key;
}

namespace
{
// Puts the rows in the order of the sorted keys; each key names its row.
template <typename Key>
void reorderRows(std::vector<GuiTextListCtrl::Entry>& rows, std::vector<Key>& keys)
{
   // Each row must be named by exactly one key, because its entry is moved out. Text keys point
   // into those strings and must not be read once the moving starts.
   std::vector<GuiTextListCtrl::Entry> sorted;
   sorted.reserve(rows.size());
   for (const Key& key : keys)
      sorted.push_back(std::move(rows[key.row]));
   rows.swap(sorted);
}
} // namespace

void GuiTextListCtrl::sort(S32 column, bool increasing)
{
   if (mRows.size() < 2)
      return;
   struct TextKey
   {
      const char* key;
      U32 row;
   };
   std::vector<TextKey> keys;
   keys.reserve(mRows.size());
   for (size_t i = 0; i < mRows.size(); ++i)
      keys.push_back(TextKey{sortKey(mRows[i].text, column), U32(i)});
   // Descending order uses its own comparison instead of reversing the result, so rows with equal
   // keys keep their order in both directions. The widest row does not depend on order, so no
   // resize is needed.
   if (increasing)
      std::stable_sort(keys.begin(), keys.end(),
                       [](const TextKey& a, const TextKey& b) { return compareStringNoCase(a.key, b.key) < 0; });
   else
      std::stable_sort(keys.begin(), keys.end(),
                       [](const TextKey& a, const TextKey& b) { return compareStringNoCase(a.key, b.key) > 0; });
   reorderRows(mRows, keys);
   if (isRegistered())
      invalidate();
}

void GuiTextListCtrl::sortNumerical(S32 column, bool increasing)
{
   if (mRows.size() < 2)
      return;
   struct NumberKey
   {
      // Keys are single precision, so whole numbers above 16777216 can compare equal and then stay
      // in their previous order.
      F32 key;
      U32 row;
   };
   std::vector<NumberKey> keys;
   keys.reserve(mRows.size());
   for (size_t i = 0; i < mRows.size(); ++i)
      keys.push_back(NumberKey{parseFloat(sortKey(mRows[i].text, column)), U32(i)});
   if (increasing)
      std::stable_sort(keys.begin(), keys.end(), [](const NumberKey& a, const NumberKey& b) { return a.key < b.key; });
   else
      std::stable_sort(keys.begin(), keys.end(), [](const NumberKey& a, const NumberKey& b) { return a.key > b.key; });
   reorderRows(mRows, keys);
   if (isRegistered())
      invalidate();
}
