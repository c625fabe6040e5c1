// The engine-drawn menu: opening levels beside their item and inside the
// canvas, keys and mouse that move the current row, open and close submenus
// and choose, and rows drawn as the pop-up control's open list draws them,
// with marks, greyed text and submenu arrows.
#include "gui/controls/guiMenuPopUpCtrl.h"

#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiEventInfo.h"
#include "platform/keyCodes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The layer the pop-up control's open list takes too.
const S32 popUpLayer = 99;
// Between a title and its accelerator.
const S32 acceleratorGap = 16;

// Accepts null, so an itemAt result can be passed straight in. A greyed item passes: the current
// row may rest on it, and the code that chooses or opens tests enabled separately.
bool canBeCurrent(const MenuPopUpItem* item)
{
   return item && !item->separator;
}

// Where a value of the given size starts so that it lies inside 0..limit,
// as near the wanted start as it can.
S32 keepInside(S32 start, S32 size, S32 limit)
{
   // The lower bound is applied last, so something larger than the limit starts at 0 and runs over
   // the far edge. With limit 800, start 700 and size 200 give 600; size 900 gives 0.
   return std::max(0, std::min(start, limit - size));
}

// A tick of 2 x 2 squares: a short arm down to the right, a long one up.
void drawCheckMark(S32 left, S32 middle, const ColorI& colour)
{
   for (S32 i = 0; i < 3; ++i)
      DGL::fillRect(RectI(left + 1 + i, middle - 1 + i, 2, 2), colour);
   // Starts on the square where the short arm ended, (left + 3, middle + 1), so the arms join; the
   // last square is at (left + 8, middle - 4), well within MarkWidth.
   for (S32 i = 0; i < 6; ++i)
      DGL::fillRect(RectI(left + 3 + i, middle + 1 - i, 2, 2), colour);
}

// A filled diamond 7 pixels across.
void drawRadioMark(S32 left, S32 middle, const ColorI& colour)
{
   for (S32 dy = -3; dy <= 3; ++dy)
   {
      // The rows widen towards the middle: dy -3 gives half 0 and one pixel, dy 0 gives half 3 and
      // seven pixels from left + 2 to left + 8.
      const S32 half = 3 - std::abs(dy);
      DGL::fillRect(RectI(left + 5 - half, middle + dy, 2 * half + 1, 1), colour);
   }
}

// A triangle 4 wide and 8 high pointing right, its tip at the middle.
void drawSubMenuArrow(S32 left, S32 middle, const ColorI& colour)
{
   // The columns are 8, 6, 4 and 2 pixels high, each starting one pixel lower than the one before,
   // which keeps them centred on middle.
   for (S32 column = 0; column < 4; ++column)
      DGL::fillRect(RectI(left + column, middle - 4 + column, 1, 8 - 2 * column), colour);
}
} // namespace

// ---------------------------------------------------------------------------
// One level

GuiMenuListCtrl::GuiMenuListCtrl(GuiMenuPopUpCtrl* popUp, const std::vector<MenuPopUpItem>* items, U32 level)
   : mPopUp(popUp), mItems(items), mLevel(level)
{
   // Separators get a row too, and a row carries its index, not the item's id, so itemAt can index
   // the items directly. The list keeps just a pointer into the pop-up's item tree, which must
   // outlive it and stay unchanged.
   for (size_t i = 0; i < items->size(); ++i)
      appendRow(S32(i), (*items)[i].text.c_str());
}

GuiMenuPopUpCtrl* GuiMenuListCtrl::popUp() const
{
   return mPopUp.getAs<GuiMenuPopUpCtrl>();
}

const MenuPopUpItem* GuiMenuListCtrl::itemAt(S32 row) const
{
   // The range test lets callers pass mSelectedCell.y unchecked: -1, for no current row, answers
   // null.
   return row >= 0 && size_t(row) < mItems->size() ? &(*mItems)[size_t(row)] : nullptr;
}

void GuiMenuListCtrl::makeCurrent(S32 row)
{
   selectCell(0, row);
}

bool GuiMenuListCtrl::selectFirst()
{
   for (S32 row = 0; row < S32(mItems->size()); ++row)
      if (canBeCurrent(itemAt(row)))
      {
         makeCurrent(row);
         return true;
      }
   return false;
}

void GuiMenuListCtrl::step(S32 direction)
{
   const S32 count = S32(mItems->size());
   S32 row = mSelectedCell.y;
   // With no current row the walk begins just outside the list, so down lands on row 0 first and
   // up on the last row.
   if (row < 0)
      row = direction > 0 ? -1 : count;
   // At most count tries, so a level of nothing but separators ends with the selection as it was
   // instead of looping forever. An empty level never reaches the remainder below.
   for (S32 tried = 0; tried < count; ++tried)
   {
      // The second remainder is needed because % keeps the sign in C++: from row 0 going up in 5
      // rows, -1 % 5 is -1, and adding 5 gives row 4.
      row = ((row + direction) % count + count) % count;
      if (canBeCurrent(itemAt(row)))
      {
         makeCurrent(row);
         return;
      }
   }
}

void GuiMenuListCtrl::onMouseDown(const GuiEventInfo& event)
{
   // A press just arms the menu; choosing waits for the release in onMouseUp.
   if (GuiMenuPopUpCtrl* menu = popUp())
      menu->arm();
}

void GuiMenuListCtrl::onMouseMove(const GuiEventInfo& event)
{
   Parent::onMouseMove(event);
   GuiMenuPopUpCtrl* menu = popUp();
   Point2I cell;
   if (!menu || !cellAt(event.mousePoint, cell))
      return;
   menu->arm();
   // Within the current row: whatever it opened stays open.
   if (cell.y == mSelectedCell.y)
      return;
   const MenuPopUpItem* item = itemAt(cell.y);
   // A different row is under the pointer, so submenus opened from the old one go first, which
   // also brings the key focus back to this level.
   menu->closeLevelsAbove(mLevel);
   if (!isRegistered())
      return;
   if (!canBeCurrent(item))
   {
      // On a separator no row is current, so Return does nothing and the next arrow key starts
      // from an end of the level.
      mSelectedCell = Point2I(-1, -1);
      invalidate();
      return;
   }
   makeCurrent(cell.y);
   // The submenu opens with no current row and the keys stay with this level; openSubMenu itself
   // turns down a greyed item.
   if (item->hasSubMenu)
      menu->openSubMenu(this, cell.y, false);
}

void GuiMenuListCtrl::onMouseUp(const GuiEventInfo& event)
{
   GuiMenuPopUpCtrl* menu = popUp();
   Point2I cell;
   if (!menu || !menu->isArmed() || !cellAt(event.mousePoint, cell))
      return;
   const MenuPopUpItem* item = itemAt(cell.y);
   // A release on a separator or greyed item leaves the menu open as it is.
   if (!canBeCurrent(item) || !item->enabled)
      return;
   // Either call is the last thing done here, as close takes the whole pop-up out of the
   // simulation.
   if (item->hasSubMenu)
      menu->openSubMenu(this, cell.y, false);
   else
      menu->close(item->id);
}

bool GuiMenuListCtrl::onKeyDown(const GuiEventInfo& event)
{
   GuiMenuPopUpCtrl* menu = popUp();
   if (!menu || !mAwake)
      return false;
   const S32 row = mSelectedCell.y;
   const MenuPopUpItem* item = itemAt(row);
   switch (event.keyCode)
   {
   case KeyCode::Up:
      step(-1);
      break;
   case KeyCode::Down:
      step(1);
      break;
   case KeyCode::Home:
      // Clearing the current row makes step begin outside the list, so Home finds the first row
      // that is not a separator, and End likewise the last.
      mSelectedCell = Point2I(-1, -1);
      step(1);
      break;
   case KeyCode::End:
      mSelectedCell = Point2I(-1, -1);
      step(-1);
      break;
   case KeyCode::Right:
      // Unlike the pointer, the keys move into the submenu, with its first usable row current. The
      // enabled test is left to openSubMenu.
      if (canBeCurrent(item) && item->hasSubMenu)
         menu->openSubMenu(this, row, true);
      break;
   case KeyCode::Return:
      if (canBeCurrent(item) && item->enabled)
      {
         if (item->hasSubMenu)
            menu->openSubMenu(this, row, true);
         else
            menu->close(item->id);
      }
      break;
   case KeyCode::Left:
      // Closes this list's own level and hands the keys to its parent: from level 2, levels 0 and
      // 1 remain. The test also keeps the unsigned mLevel - 1 from wrapping at the outermost
      // level, where Left does nothing.
      if (mLevel > 0)
         menu->closeLevelsAbove(mLevel - 1);
      break;
   case KeyCode::Escape:
      if (mLevel > 0)
         menu->closeLevelsAbove(mLevel - 1);
      else
         menu->close(0);
      break;
   default:
      break;
   }
   // The open menu takes every key, as the system's does.
   return true;
}

void GuiMenuListCtrl::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   const MenuPopUpItem* item = itemAt(cell.y);
   GuiControlProfile* profile = getProfile();
   GFont* font = rowFont();
   if (!item || !profile || !font)
      return;
   const S32 middle = offset.y + mCellSize.y / 2;
   if (item->separator)
   {
      DGL::drawLineXY(offset.x + 2, middle, offset.x + mCellSize.x - 3, middle, profile->mFontColorNA);
      return;
   }
   GuiPopupTextListCtrl::drawRowHighlight(RectI(offset, mCellSize), selected, false);
   // Greyed wins over selected, so a disabled current row keeps its grey text on the highlight.
   const ColorI colour =
      !item->enabled ? profile->mFontColorNA : (selected ? profile->mFontColorHL : profile->mFontColor);
   const S32 markLeft = offset.x + profile->mTextOffset.x;
   if (item->checked)
   {
      if (item->radio)
         drawRadioMark(markLeft, middle, colour);
      else
         drawCheckMark(markLeft, middle, colour);
   }
   // Where the text area ends and the arrow's room begins. A row 200 wide at 0 with a text offset
   // of 4 gives 184, and the 4-pixel arrow, centred in its 12, starts at 188.
   const S32 right = offset.x + mCellSize.x - profile->mTextOffset.x - ArrowWidth;
   if (item->hasSubMenu)
      drawSubMenuArrow(right + (ArrowWidth - 4) / 2, middle, colour);
   DGL::setModulationColor(colour);
   // The text starts after the mark's room whether or not a mark is drawn, so the titles of a
   // level line up.
   GuiPopupTextListCtrl::drawRowText(font, Point2I(markLeft + MarkWidth, offset.y), right, item->text.c_str());
}

// ---------------------------------------------------------------------------
// The pop-up

GuiMenuPopUpCtrl::GuiMenuPopUpCtrl(std::vector<MenuPopUpItem> items, MenuPopUpOutcome* outcome)
   : mItems(std::move(items)), mOutcome(outcome)
{
   // It takes every press outside the levels, whatever its profile.
   mActive = true;
}

GuiControlProfile* GuiMenuPopUpCtrl::findProfile()
{
   // Stays null when neither profile is defined; open then gives up.
   GuiControlProfile* profile = nullptr;
   char name[256];
   classProfileName(GuiPopUpMenuCtrl::ownClassRep()->className(), name, sizeof(name));
   if (!Sim::findGuiControlProfile(name, profile))
      Sim::findGuiControlProfile("GuiDefaultProfile", profile);
   if (profile)
      if (GuiControlProfile* children = profile->mProfileForChildren.getAs<GuiControlProfile>())
         return children;
   return profile;
}

GuiMenuPopUpCtrl* GuiMenuPopUpCtrl::open(GuiCanvas* canvas, std::vector<MenuPopUpItem> items, Point2I at,
                                         MenuPopUpOutcome* outcome)
{
   GuiControlProfile* found = findProfile();
   // Set to closed before the first early return, so a failed open reads as closed with no choice.
   // It turns open once the pop-up is registered, and from then on onUnregister closes it.
   outcome->closed = true;
   outcome->chosen = 0;
   if (!canvas || !found || items.empty())
      return nullptr;
   if (at.x == -1 && at.y == -1)
      at = canvas->getCursorPos();
   // A menu takes the keys and the mouse whatever its profile says: it draws
   // with its own copy, which holds the key focus and is hit by the pointer.
   GuiControlProfile* profile = new GuiControlProfile;
   profile->copyFieldsFrom(found);
   profile->mCanKeyFocus = true;
   profile->mModal = true;
   // An object that failed to register is deleted directly; a registered one has to leave through
   // deleteSelf, as the profile does further down.
   if (!profile->addToSimulation())
   {
      delete profile;
      return nullptr;
   }
   GuiMenuPopUpCtrl* popUp = new GuiMenuPopUpCtrl(std::move(items), nullptr);
   popUp->mOwnProfile = profile;
   popUp->setProfile(profile);
   // Covering the canvas from (0, 0) makes the levels' positions canvas coordinates and lets the
   // background catch presses beside them.
   popUp->resize(Point2I(0, 0), canvas->getExtent());
   if (!popUp->addToSimulation())
   {
      delete popUp;
      profile->deleteSelf();
      return nullptr;
   }
   outcome->closed = false;
   popUp->mOutcome = outcome;
   const SafeObjectPtr held(popUp);
   canvas->pushDialog(popUp, popUpLayer);
   // The push wakes it, which loads the profile's font; a script's "onWake"
   // may have deleted it meanwhile.
   if (!held || !popUp->isAwake() || !profile->getFont())
   {
      // Going through close lets onUnregister mark the outcome closed and remove the profile copy.
      if (held)
         popUp->close(0);
      return nullptr;
   }
   GuiMenuListCtrl* list = popUp->openLevel(&popUp->mItems, at, nullptr);
   if (!held || !list)
   {
      if (held)
         popUp->close(0);
      return nullptr;
   }
   list->setFirstResponder();
   return popUp;
}

GuiMenuListCtrl* GuiMenuPopUpCtrl::openLevel(const std::vector<MenuPopUpItem>* items, Point2I at,
                                             const GuiControl* beside)
{
   GuiControlProfile* profile = getProfile();
   GFont* font = profile ? profile->getFont() : nullptr;
   if (!font || items->empty())
      return nullptr;
   GuiScrollCtrl* scroll = new GuiScrollCtrl;
   // The current number of levels is the index this one will get in mLevels, which
   // closeLevelsAbove relies on.
   GuiMenuListCtrl* list = new GuiMenuListCtrl(this, items, U32(mLevels.size()));
   scroll->setProfile(profile);
   list->setProfile(profile);
   scroll->assignFieldByName("hScrollBar", "AlwaysOff");
   scroll->assignFieldByName("vScrollBar", "dynamic");

   S32 widestTitle = 0;
   S32 widestAccelerator = 0;
   for (const MenuPopUpItem& item : *items)
   {
      if (item.separator)
         continue;
      const char* text = item.text.c_str();
      // Titles and accelerators are measured apart, because the widest of each may sit in
      // different rows.
      const char* tab = std::strchr(text, '\t');
      const U32 titleLength = tab ? U32(tab - text) : U32(item.text.size());
      widestTitle = std::max(widestTitle, S32(font->textWidthN(text, titleLength)));
      if (tab)
         widestAccelerator = std::max(widestAccelerator, S32(font->textWidth(tab + 1)));
   }
   const S32 frameX = 2 * (profile->mBorderThickness + scroll->getChildMargin().x);
   const S32 frameY = 2 * (profile->mBorderThickness + scroll->getChildMargin().y);
   const Point2I canvasExtent = getExtent();
   // With text offset 4, titles up to 80, accelerators up to 40 and a frame of 4, this gives 8 +
   // 14 + 80 + 16 + 40 + 12 + 4 = 174; without accelerators, 118.
   S32 width = 2 * profile->mTextOffset.x + GuiMenuListCtrl::MarkWidth + widestTitle +
               (widestAccelerator ? acceleratorGap + widestAccelerator : 0) + GuiMenuListCtrl::ArrowWidth + frameX;
   S32 height = S32(items->size()) * (S32(font->getHeight()) + 2) + frameY;
   // A level taller than the canvas is cut to its height and scrolls; the extra width keeps the
   // bar from covering the rows.
   if (height > canvasExtent.y)
   {
      height = canvasExtent.y;
      width += scroll->getBarThickness();
   }
   if (beside)
   {
      const RectI parent(beside->getPosition(), beside->getExtent());
      at.x = parent.point.x + parent.extent.x;
      // A parent at 600, 150 wide, on a canvas of 800 has no room for a submenu of 100 on its
      // right (850), so it goes to 500. keepInside then corrects a left side that is too narrow as
      // well.
      if (at.x + width > canvasExtent.x)
         at.x = parent.point.x - width;
   }
   at.x = keepInside(at.x, width, canvasExtent.x);
   at.y = keepInside(at.y, height, canvasExtent.y);
   scroll->resize(at, Point2I(width, height));

   if (!scroll->addToSimulation())
   {
      delete scroll;
      delete list;
      return nullptr;
   }
   if (!list->addToSimulation())
   {
      delete list;
      scroll->deleteSelf();
      return nullptr;
   }
   // Recorded before it joins the control tree, so closeLevelsAbove can already find the level
   // while the additions run.
   mLevels.push_back(SafeObjectPtr(scroll));
   scroll->addObject(list);
   addObject(scroll);
   return list->isRegistered() && list->isAwake() ? list : nullptr;
}

GuiMenuListCtrl* GuiMenuPopUpCtrl::levelList(U32 level) const
{
   if (level >= mLevels.size())
      return nullptr;
   GuiScrollCtrl* scroll = mLevels[level].getAs<GuiScrollCtrl>();
   if (!scroll)
      return nullptr;
   for (U32 i = 0; i < scroll->count(); ++i)
      if (GuiMenuListCtrl* list = dynamic_cast<GuiMenuListCtrl*>(scroll->at(i)))
         return list;
   return nullptr;
}

void GuiMenuPopUpCtrl::closeLevelsAbove(U32 level)
{
   // Goes from the innermost level outwards and drops each entry before deleting its control, so
   // code run by the deletion no longer sees that level. Level 0 with three open leaves one.
   while (mLevels.size() > level + 1)
   {
      const SafeObjectPtr scroll = mLevels.back();
      mLevels.pop_back();
      if (SimObject* held = scroll.get())
         held->deleteSelf();
   }
   if (GuiMenuListCtrl* list = levelList(level))
      list->setFirstResponder();
}

void GuiMenuPopUpCtrl::openSubMenu(GuiMenuListCtrl* list, S32 row, bool selectFirst)
{
   const U32 level = list->level();
   // Deeper levels must go first, so that the new one lands at level + 1. A greyed item therefore
   // still closes them but opens nothing.
   closeLevelsAbove(level);
   const MenuPopUpItem* item = list->itemAt(row);
   if (!item || !item->hasSubMenu || !item->enabled || level >= mLevels.size())
      return;
   const GuiScrollCtrl* beside = mLevels[level].getAs<GuiScrollCtrl>();
   if (!beside)
      return;
   // The submenu's first row lines up with its item's row.
   const S32 frameY = getProfile()->mBorderThickness + beside->getChildMargin().y;
   // From the list's row to pop-up coordinates: row 3 with cells 16 high lies 48 below the list's
   // top. The x of 0 passed below is replaced, since openLevel works it out from beside.
   const Point2I rowTop = list->toGlobalCoords(Point2I(0, row * list->getCellSize().y)) - getPosition();
   GuiMenuListCtrl* subList = openLevel(&item->subItems, Point2I(0, rowTop.y - frameY), beside);
   if (subList && selectFirst)
   {
      subList->selectFirst();
      subList->setFirstResponder();
   }
}

void GuiMenuPopUpCtrl::close(U32 chosen)
{
   if (!isRegistered())
      return;
   // Must precede the pop: leaving the simulation runs onUnregister, which drops mOutcome.
   if (mOutcome)
      mOutcome->chosen = chosen;
   if (GuiCanvas* canvas = getCanvas())
      canvas->popDialog(this);
   // The pop may already have removed the pop-up; deleteSelf covers the case where it has not.
   if (isRegistered())
      deleteSelf();
}

void GuiMenuPopUpCtrl::onUnregister()
{
   if (mOutcome)
   {
      mOutcome->closed = true;
      // Dropped after the one write, so the pop-up does not touch the owner's outcome again.
      mOutcome = nullptr;
   }
   Parent::onUnregister();
   // The copy goes after the parent's unregistering, as the pop-up and its levels were given this
   // profile to draw with.
   if (SimObject* profile = mOwnProfile.get())
      profile->deleteSelf();
}
