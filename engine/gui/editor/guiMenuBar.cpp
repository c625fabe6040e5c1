// The menu bar: layout and drawing of the bar, the mouse over it, the
// drop-down and submenu trees with their lists and backgrounds, choosing,
// check marks, accelerators and the hover report.
#include "gui/editor/guiMenuBar.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultRender.h"
#include "input/actionMap.h"
#include "platform/keyCodes.h"
#include "platform/numberText.h"
#include "platform/platformString.h"

#include <algorithm>

// Turns press, drag, hover and key events into open drop-downs and script callbacks. Menus and
// items live in vectors of unique_ptr, and mPressedMenu, mHoveredMenu and mSubmenuItem point into
// them, so code that frees menus or items closes the drop-downs first. A press sets mPressedMenu
// and runs openMenu, which builds a background, a frame and a list and pushes them on the canvas.
// The list and background report back through closeMenu, hoverItem and slideTo. Closing reads the
// list's selected row, and that selection alone decides whether an item is chosen, so cancelling
// means setting it to -1 before the close.
DEFINE_SCRIPT_CLASS(GuiMenuBar);

namespace
{
// The separator row's grey line.
const ColorI SeparatorGrey(128, 128, 128, 255);
// A row carries its bitmap index + 2 as one character, so higher indices
// can't be told apart.
const S32 HighestRowBitmap = 253;

S32 textWidth(GFont* font, const std::string& text)
{
   return font ? S32(font->textWidth(text.c_str())) : 0;
}
} // namespace

// ---------------------------------------------------------------------------
// The drop-down list

GuiMenuTextListCtrl::GuiMenuTextListCtrl(GuiMenuBar* bar, bool isSubmenu) : mBar(bar), mIsSubmenu(isSubmenu)
{
   mFitParentWidth = false;
   mResizeCell = false;
}

GuiMenuBar* GuiMenuTextListCtrl::bar() const
{
   return mBar.getAs<GuiMenuBar>();
}

// Keeps mLooks parallel to the rows: the look at index n belongs to row n, so rows of this list
// have to be added through here. For bitmap 0, no submenu, "Open" and "Ctrl O", the text is the
// characters 2 and 1, a tab, "Open", a tab and "Ctrl O".
void GuiMenuTextListCtrl::appendMenuRow(S32 id, const char* text, const char* accelerator, const RowLook& look)
{
   // Scripts reading the row see the bitmap and submenu marks first, as
   // rows of menus always showed them.
   std::string row;
   // The shift by 2 keeps 0 out of the text, which would end the C string handed to appendRow; 1
   // means no bitmap, and the highest index 253 becomes 255.
   row += char(look.bitmap >= 0 ? look.bitmap + 2 : 1);
   row += char(look.submenu ? 2 : 1);
   row.append("\t").append(text).append("\t").append(accelerator);
   mLooks.push_back(look);
   appendRow(id, row.c_str());
}

// Goes straight to GuiArrayCtrl and so skips the override of the direct parent class.
void GuiMenuTextListCtrl::setGridSize(S32 columns, S32 rows)
{
   GuiArrayCtrl::setGridSize(columns, rows);
}

// Draws in layers: separator or highlighted texts first, then the bitmap, then the submenu arrow.
// The highlight call returns the colour for both texts.
void GuiMenuTextListCtrl::drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver)
{
   // Rows and looks are separate vectors, so the index is checked against each before either is
   // read.
   if (cell.y < 0 || cell.y >= S32(mRows.size()) || cell.y >= S32(mLooks.size()))
      return;
   GuiControlProfile* profile = getProfile();
   GFont* font = profile->getFont();
   const Entry& entry = mRows[U32(cell.y)];
   const RowLook& look = mLooks[U32(cell.y)];
   const bool lit = selected || mouseOver;
   if (look.separator)
   {
      const S32 y = offset.y + mCellSize.y / 2;
      DGL::drawLineXY(offset.x, y, offset.x + mCellSize.x, y, SeparatorGrey);
      DGL::drawLineXY(offset.x, y + 1, offset.x + mCellSize.x, y + 1, ColorI(255, 255, 255, 255));
   }
   else if (font)
   {
      const ColorI colour = drawRowHighlight(offset, entry, selected, mouseOver);
      // The texts after the marks, in the second and third columns.
      const size_t textStart = entry.text.find('\t');
      const size_t acceleratorStart = entry.text.find('\t', textStart + 1);
      const std::string text = entry.text.substr(textStart + 1, acceleratorStart - textStart - 1);
      const std::string accelerator = entry.text.substr(acceleratorStart + 1);
      DGL::setModulationColor(colour);
      if (mColumns.count() > 1)
         DGL::drawTextUtf8(font, Point2I(offset.x + mColumns[1] + 4, offset.y), text.c_str());
      DGL::setModulationColor(colour);
      if (mColumns.count() > 2)
         DGL::drawTextUtf8(font, Point2I(offset.x + mColumns[2] + 4, offset.y), accelerator.c_str());
   }
   GuiMenuBar* owner = bar();
   const TextureEntry* texture = profile->getTexture().entry();
   if (look.bitmap >= 0 && owner && texture)
   {
      const Vector<RectI>& rects = profile->bitmapArrayRects();
      // Each bitmap has three rectangles in a row: plain, lit, inactive. Bitmap 2 on an inactive
      // row takes rectangle 2 * 3 + 2 = 8, and inactive wins over lit. The index needs no check
      // here because buildDropDown passes -1 for a bitmap that the array can't supply.
      const RectI& source = rects[U32(look.bitmap * 3 + (!entry.active ? 2 : lit ? 1 : 0))];
      const Point2I largest = owner->largestBitmap();
      DGL::setModulationColor(ColorI(255, 255, 255, 255));
      DGL::blitTextureRegion(texture,
                             Point2I(offset.x + (largest.x - source.extent.x) / 2,
                                     offset.y + (largest.y - source.extent.y) / 2),
                             source, 0);
   }
   if (look.submenu)
   {
      // The arrow is 8 wide and 8 high and ends 4 short of the right edge: in a cell of 138 by 16
      // it runs from x 126 to 134 and from y 4 to 12.
      const S32 x0 = offset.x + mCellSize.x - 12;
      const S32 y0 = offset.y + mCellSize.y / 2 - 4;
      DGL::fillTriangle(Point2I(x0, y0), Point2I(x0 + 8, y0 + 4), Point2I(x0, y0 + 8),
                        lit ? profile->mFontColorHL : profile->mFontColor);
   }
}

bool GuiMenuTextListCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return Parent::onKeyDown(event);
   // Return leaves the selection alone, so closeMenu chooses the selected row; Escape resets this
   // list's selection first, so this list yields no choice. The close takes the list's own tree
   // down, which is why no member is touched after it.
   if (event.modifier == 0 && (event.keyCode == KeyCode::Return || event.keyCode == KeyCode::Escape))
   {
      if (event.keyCode == KeyCode::Escape)
         mSelectedCell = Point2I(-1, -1);
      if (GuiMenuBar* owner = bar())
         owner->closeMenu();
      return true;
   }
   return Parent::onKeyDown(event);
}

void GuiMenuTextListCtrl::onMouseDown(const GuiEventInfo& event)
{
   // The bar is held in a local pointer that turns null if the bar goes while the parent handles
   // the press. The selection left by that handling is what closeMenu then chooses from. Releases
   // come through here too, so letting go over a row closes the menu in the same way.
   const SafeObjectPtr owner(bar());
   Parent::onMouseDown(event);
   if (GuiMenuBar* menuBar = owner.getAs<GuiMenuBar>(); menuBar && isRegistered())
      menuBar->closeMenu();
}

// Submenu lists stop here, which limits the tree to one level of submenus. The list's rectangle is
// passed in canvas coordinates because hoverItem places the submenu on the canvas.
void GuiMenuTextListCtrl::onCellHover(S32 column, S32 row)
{
   GuiMenuBar* owner = bar();
   if (mIsSubmenu || !owner)
      return;
   owner->hoverItem(row, RectI(toGlobalCoords(Point2I(0, 0)), mExtent), mCellSize);
}

// ---------------------------------------------------------------------------
// The backgrounds

GuiMenuBackgroundCtrl::GuiMenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* list) : mBar(bar), mList(list)
{
   mActive = true;
}

GuiMenuBar* GuiMenuBackgroundCtrl::bar() const
{
   return mBar.getAs<GuiMenuBar>();
}

GuiMenuTextListCtrl* GuiMenuBackgroundCtrl::list() const
{
   return mList.getAs<GuiMenuTextListCtrl>();
}

// Resetting the selection before the close makes a press outside the list dismiss the menu without
// choosing a row.
void GuiMenuBackgroundCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (GuiMenuTextListCtrl* menuList = list())
      menuList->selectCell(-1, -1);
   if (!isRegistered())
      return;
   if (GuiMenuBar* owner = bar())
      owner->closeMenu();
}

void GuiMenuBackgroundCtrl::onMouseMove(const GuiEventInfo& event)
{
   if (GuiMenuBar* owner = bar())
      owner->slideTo(event.mousePoint, this);
}

bool GuiSubmenuBackgroundCtrl::pointInControl(const Point2I& parentPoint)
{
   const Point2I local = parentPoint - mPosition;
   for (SimObject* object : mObjects)
      if (static_cast<GuiControl*>(object)->pointInControl(local))
         return true;
   return false;
}

// ---------------------------------------------------------------------------
// The bar: fields, layout and drawing

GuiMenuBar::GuiMenuBar()
{
   mActive = true;
   setProcessTicks(false);
}

GuiMenuBar::~GuiMenuBar() = default;

void GuiMenuBar::declareFields()
{
   Parent::declareFields();
   registerField("Padding", TypeS32, fieldOffset(&GuiMenuBar::mPadding));
}

// The bitmap array has to be built before its rectangles are measured. Width and height are
// maximised separately: bitmaps of 16 by 16 and 20 by 12 give 20 by 16, the box that drop-down
// columns and rows are laid out around.
bool GuiMenuBar::onWake()
{
   if (!Parent::onWake())
      return false;
   GuiControlProfile* profile = getProfile();
   profile->buildBitmapArray();
   mLargestBitmap = Point2I(0, 0);
   for (const RectI& rect : profile->bitmapArrayRects())
   {
      mLargestBitmap.x = std::max(mLargestBitmap.x, rect.extent.x);
      mLargestBitmap.y = std::max(mLargestBitmap.y, rect.extent.y);
   }
   return true;
}

// The drop-down hangs on the canvas and not under the bar, so it has to be taken down here. That
// happens before the parent's onSleep, while the bar can still reach its canvas, and with the
// selection reset so that nothing is chosen.
void GuiMenuBar::onSleep()
{
   if (GuiMenuTextListCtrl* list = openList())
   {
      list->selectCell(-1, -1);
      closeMenu();
   }
   Parent::onSleep();
}

bool GuiMenuBar::isUsableBitmap(S32 index) const
{
   if (index < 0 || index > HighestRowBitmap)
      return false;
   const GuiControlProfile* profile = getProfile();
   // Bitmap n uses rectangles n * 3 to n * 3 + 2, so index 2 needs at least 9 of them. Callers
   // index the array without a further check once this returns true.
   return profile && profile->getTexture() && S32(profile->bitmapArrayRects().count()) >= index * 3 + 3;
}

// Layout waits for the next frame, so a script that adds many menus pays for one pass.
void GuiMenuBar::onPreRender()
{
   if (mLayoutDirty)
      layoutMenus();
}

// Packs the visible menus from left to right, starting at mPadding. With padding 0, margin 6 and
// text widths of 24 and 30, the first box is 36 wide at x 0 and the second 42 wide at x 36. Hidden
// menus take no room and keep their old bounds, so bounds mean something only for visible ones.
void GuiMenuBar::layoutMenus()
{
   mLayoutDirty = false;
   GFont* font = getProfile()->getFont();
   const Vector<RectI>& rects = getProfile()->bitmapArrayRects();
   S32 x = mPadding;
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      const S32 textWidthOfMenu = textWidth(font, menu->text);
      S32 width, height;
      // A menu whose bitmap the array lacks is laid out as one without.
      if (!isUsableBitmap(menu->bitmapIndex))
      {
         width = textWidthOfMenu + 2 * mHorizontalMargin;
         height = mExtent.y - 2 * mVerticalMargin;
      }
      else
      {
         const S32 bitmapWidth = rects[U32(menu->bitmapIndex * 3)].extent.x;
         if (menu->bitmapOnly)
            width = bitmapWidth + 2 * mHorizontalMargin + mBitmapSpacing;
         else
            width = textWidthOfMenu + bitmapWidth + 2 * mHorizontalMargin;
         height = mExtent.y + 2 * mVerticalMargin;
      }
      menu->bounds = RectI(x, 0, width, height);
      x += width;
   }
   // The boxes may have moved away from under the mouse, so the old hover and press no longer
   // hold; the next mouse event finds the menu again from the new bounds.
   mHoveredMenu = nullptr;
   mPressedMenu = nullptr;
}

void GuiMenuBar::renderControl(const Point2I& offset, const RectI& updateRect)
{
   GuiControlProfile* profile = getProfile();
   const RectI bounds(offset, mExtent);
   if (profile->mOpaque)
      DGL::fillRect(bounds, profile->mFillColor);
   if (profile->mBorder)
      drawProfileBorder(bounds, *profile);
   GFont* font = profile->getFont();
   const TextureEntry* texture = profile->getTexture().entry();
   const Vector<RectI>& rects = profile->bitmapArrayRects();
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      const RectI& box = menu->bounds;
      const bool pressed = menu.get() == mPressedMenu;
      // While a menu is pressed no other one is shown as hovered.
      const bool hovered = menu.get() == mHoveredMenu && !mPressedMenu;
      if (menu->drawBorder)
      {
         const RectI frame(offset.x + box.point.x + 1, offset.y + box.point.y + 1, box.extent.x - 2, box.extent.y - 2);
         if (pressed)
            drawFilledFrame(frame, profile->mBorderColorHL, profile->mFillColorHL);
         else if (hovered)
            drawFilledFrame(frame, profile->mBorderColor, profile->mFillColor);
      }
      S32 textX = offset.x + box.point.x + mHorizontalMargin;
      if (isUsableBitmap(menu->bitmapIndex))
      {
         // The order here is plain, pressed, hovered, unlike the rows of a drop-down, where the
         // third rectangle means inactive.
         const RectI& source = rects[U32(menu->bitmapIndex * 3 + (pressed ? 1 : hovered ? 2 : 0))];
         DGL::setModulationColor(ColorI(255, 255, 255, 255));
         DGL::blitTextureRegion(texture,
                                Point2I(textX, offset.y + box.point.y + (box.extent.y - source.extent.y) / 2),
                                source, 0);
         // A menu marked bitmapOnly loses its text only when its bitmap can be drawn; otherwise
         // the text below stands in for it.
         if (menu->bitmapOnly)
            continue;
         textX += mBitmapSpacing;
      }
      if (font)
      {
         DGL::setModulationColor(profile->mFontColor);
         DGL::drawTextUtf8(font,
                           Point2I(textX, offset.y + box.point.y + (box.extent.y - S32(font->getHeight())) / 2),
                           menu->text.c_str());
      }
   }
   renderChildren(offset, updateRect);
}

// ---------------------------------------------------------------------------
// Menus and items

GuiMenuBar::Menu* GuiMenuBar::findMenu(const char* name) const
{
   if (!name)
      return nullptr;
   // The first character decides how the name is read: "12" is compared with ids, "File" with
   // texts regardless of case. "-1" counts as text, so a negative id can't be looked up. With
   // duplicates the first match wins.
   const bool byId = startsWithDigit(name);
   const S32 id = byId ? parseInt(name) : 0;
   for (const std::unique_ptr<Menu>& menu : mMenus)
      if (byId ? menu->id == id : compareStringNoCase(menu->text.c_str(), name) == 0)
         return menu.get();
   return nullptr;
}

GuiMenuBar::MenuItem* GuiMenuBar::findItem(const ItemList& items, const char* name)
{
   if (!name)
      return nullptr;
   const bool byId = startsWithDigit(name);
   const S32 id = byId ? parseInt(name) : 0;
   for (const std::unique_ptr<MenuItem>& item : items)
      if (byId ? item->id == id : compareStringNoCase(item->text.c_str(), name) == 0)
         return item.get();
   return nullptr;
}

GuiMenuBar::MenuItem* GuiMenuBar::findSubmenuItem(Menu* menu, const char* itemName, const char* entryName) const
{
   // An item named by id names its entry by id, one named by text by text.
   if (!menu)
      return nullptr;
   MenuItem* item;
   if (startsWithDigit(itemName))
   {
      item = findItem(menu->items, itemName);
      if (!item || !item->isSubmenu)
         return nullptr;
      // Entries of an item that isn't marked isSubmenu are not found, even if it holds some.
      const S32 id = parseInt(entryName);
      for (const std::unique_ptr<MenuItem>& entry : item->submenuItems)
         if (entry->id == id)
            return entry.get();
      return nullptr;
   }
   item = findItem(menu->items, itemName);
   if (!item || !item->isSubmenu)
      return nullptr;
   for (const std::unique_ptr<MenuItem>& entry : item->submenuItems)
      if (compareStringNoCase(entry->text.c_str(), entryName) == 0)
         return entry.get();
   return nullptr;
}

// Both selections are reset before closeMenu, because it and closeSubmenu each choose the row
// their list has selected. mSubmenuItem is cleared as well, since the item it points to may be
// freed by the caller next.
void GuiMenuBar::dropOpenMenus()
{
   if (GuiMenuTextListCtrl* list = openSubmenuList())
      list->selectCell(-1, -1);
   if (GuiMenuTextListCtrl* list = openList())
   {
      list->selectCell(-1, -1);
      closeMenu();
   }
   mSubmenuItem = nullptr;
}

// The drop-down has to go before the vector is emptied, since open lists lead back to these menus
// by row. The two raw pointers would dangle if they were left set.
void GuiMenuBar::clearMenus()
{
   dropOpenMenus();
   mMenus.clear();
   mPressedMenu = nullptr;
   mHoveredMenu = nullptr;
   mLayoutDirty = true;
}

// The new menu goes last and has empty bounds until the next layout, so the mouse can't hit it
// before then. The text is copied and must not be null.
bool GuiMenuBar::addMenu(const char* text, S32 id)
{
   auto menu = std::make_unique<Menu>();
   menu->text = text;
   menu->id = id;
   mMenus.push_back(std::move(menu));
   mLayoutDirty = true;
   return true;
}

// The text must not be null, while a null accelerator counts as none. The returned pointer stays
// valid as the list grows, because the vector moves the unique_ptr and not the item; it ends when
// the item is removed.
GuiMenuBar::MenuItem* GuiMenuBar::appendItem(ItemList& list, const char* text, S32 id, const char* accelerator,
                                             S32 checkGroup)
{
   auto item = std::make_unique<MenuItem>();
   item->text = text;
   item->id = id;
   item->accelerator = accelerator ? accelerator : "";
   // hasTrigger is true only for a non-empty accelerator that parses, and registerAccelerators
   // skips the other items.
   item->hasTrigger = !item->accelerator.empty() && ActionMap::parseInputTrigger(item->accelerator.c_str(), item->trigger);
   // A leading dash disables the item, so "-" and "-Recent" both start disabled, yet only a lone
   // "-" without an accelerator is drawn as a separator line.
   item->enabled = text[0] != '-';
   item->checkGroup = checkGroup;
   list.push_back(std::move(item));
   return list.back().get();
}

GuiMenuBar::MenuItem* GuiMenuBar::addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator,
                                              S32 checkGroup)
{
   return appendItem(menu->items, text, id, accelerator, checkGroup);
}

GuiMenuBar::MenuItem* GuiMenuBar::addSubmenuItem(Menu* menu, MenuItem* item, const char* text, S32 id,
                                                 const char* accelerator, S32 checkGroup)
{
   MenuItem* entry = appendItem(item->submenuItems, text, id, accelerator, checkGroup);
   // closeSubmenu passes this menu to the callback along with the entry. The parent item's
   // isSubmenu is not set here, and hoverItem opens no submenu without it.
   entry->ownerMenu = menu;
   return entry;
}

// The item must belong to this very menu: erase needs the position of an existing element. The
// pointer is dead afterwards.
void GuiMenuBar::removeMenuItem(Menu* menu, MenuItem* item)
{
   dropOpenMenus();
   menu->items.erase(std::find_if(menu->items.begin(), menu->items.end(),
                                  [item](const std::unique_ptr<MenuItem>& held) { return held.get() == item; }));
}

void GuiMenuBar::clearMenuItems(Menu* menu)
{
   dropOpenMenus();
   menu->items.clear();
}

void GuiMenuBar::clearSubmenuItems(MenuItem* item)
{
   dropOpenMenus();
   item->submenuItems.clear();
}

// A check mark is nothing but the bitmap index mCheckmarkBitmapIndex, so checking an item replaces
// its own bitmap and unchecking leaves it with none.
void GuiMenuBar::setItemChecked(ItemList& list, MenuItem* item, bool checked)
{
   if (!checked)
   {
      item->bitmapIndex = -1;
      return;
   }
   // Group -1 means ungrouped. If A and B share group 1 and A is checked, checking B resets A to
   // -1 and then marks B. Items of the group showing some other bitmap keep it. The item itself
   // may be reset here too, so its mark is set after the loop.
   if (item->checkGroup != -1)
      for (const std::unique_ptr<MenuItem>& other : list)
         if (other->checkGroup == item->checkGroup && other->bitmapIndex == mCheckmarkBitmapIndex)
            other->bitmapIndex = -1;
   item->bitmapIndex = mCheckmarkBitmapIndex;
}

// Stores the values only: the menus' bounds keep the old margins until layoutMenus runs again,
// which setLayoutDirty asks for.
void GuiMenuBar::setMenuMargins(S32 horizontal, S32 vertical, S32 bitmapSpacing)
{
   mHorizontalMargin = horizontal;
   mVerticalMargin = vertical;
   mBitmapSpacing = bitmapSpacing;
}

// ---------------------------------------------------------------------------
// The mouse over the bar and the hover report

GuiMenuBar::Menu* GuiMenuBar::findHitMenu(const Point2I& canvasPoint) const
{
   const Point2I local = toLocalCoords(canvasPoint);
   for (const std::unique_ptr<Menu>& menu : mMenus)
      if (menu->visible && menu->bounds.containsPoint(local))
         return menu.get();
   return nullptr;
}

void GuiMenuBar::onMouseMove(const GuiEventInfo& event)
{
   Menu* hit = findHitMenu(event.mousePoint);
   if (hit == mHoveredMenu)
      return;
   // Entering another menu restarts the hover delay, so "onMouseInMenu" can report "1" again
   // without a "0" in between. Moving to an empty part of the bar leaves the count running.
   if (hit)
   {
      mHoverTicks = 0;
      mMouseInBar = true;
   }
   mHoveredMenu = hit;
   invalidate();
}

void GuiMenuBar::onMouseLeave(const GuiEventInfo& event)
{
   if (mHoveredMenu)
      invalidate();
   mHoveredMenu = nullptr;
   // The decision is taken before the count is reset, and the state is reset before the callback,
   // which may delete the bar.
   const bool report = mMouseInBar && mHoverTicks >= mHoverDelay;
   mMouseInBar = false;
   mHoverTicks = 0;
   if (report && isMethod("onMouseInMenu"))
      Con::callScriptMethod(this, 2, "onMouseInMenu", "0");
}

void GuiMenuBar::onMouseDown(const GuiEventInfo& event)
{
   // A press beside the menus sets both pointers to null, and openMenu then returns at once.
   mPressedMenu = mHoveredMenu = findHitMenu(event.mousePoint);
   invalidate();
   openMenu();
}

// The comparison has to come before onMouseMove, which overwrites mHoveredMenu. It keeps a drag
// within one menu from opening that menu over and over.
void GuiMenuBar::onMouseDragged(const GuiEventInfo& event)
{
   Menu* hit = findHitMenu(event.mousePoint);
   if (hit == mHoveredMenu)
      return;
   onMouseMove(event);
   mPressedMenu = hit;
   openMenu();
}

void GuiMenuBar::onMouseUp(const GuiEventInfo& event)
{
   mPressedMenu = nullptr;
   invalidate();
}

void GuiMenuBar::processTick()
{
   tickEntry([this] {
      if (!mMouseInBar)
         return;
      // With a delay of 30, ticks 1 to 30 count up and the 31st reports "1" and raises the count
      // to 31. Neither branch matches after that, so the report comes once for each restart of the
      // count.
      if (mHoverTicks < mHoverDelay)
         ++mHoverTicks;
      else if (mHoverTicks == mHoverDelay)
      {
         ++mHoverTicks;
         if (isMethod("onMouseInMenu"))
            Con::callScriptMethod(this, 2, "onMouseInMenu", "1");
      }
   });
}

// ---------------------------------------------------------------------------
// Drop-downs

GuiMenuBar::MenuItem* GuiMenuBar::visibleItem(const ItemList& items, S32 row)
{
   if (row < 0)
      return nullptr;
   // Hidden items don't use up a row, which matches the row numbers buildDropDown hands out. With
   // A hidden and B and C visible, row 1 passes B, falls to 0 and returns C.
   for (const std::unique_ptr<MenuItem>& item : items)
      if (item->visible && row-- == 0)
         return item.get();
   return nullptr;
}

void GuiMenuBar::callMenuSelect(Menu* menu)
{
   if (!isMethod("onMenuSelect"))
      return;
   char idText[16];
   formatIntText(menu->id, idText);
   // The callback may free the menu, so its text is copied first. chooseItem and hoverItem copy
   // theirs for the same reason.
   const std::string text = menu->text;
   Con::callScriptMethod(this, 3, "onMenuSelect", idText, text.c_str());
}

// Climbs to the ancestor that sits directly on the canvas and adds one to its layer. slideTo
// relies on that distance of one when it looks for the bar below the background.
S32 GuiMenuBar::dropDownLayer()
{
   GuiControl* layer = this;
   while (GuiControl* parent = layer->getParent())
   {
      if (parent->asCanvas())
         break;
      layer = parent;
   }
   return layer->getLayer() + 1;
}

// Takes the tree off the canvas before deleting it. A pointer whose object is already gone does
// nothing.
void GuiMenuBar::deleteTree(const SafeObjectPtr& held)
{
   GuiControl* background = held.getAs<GuiControl>();
   if (!background)
      return;
   if (GuiCanvas* canvas = background->getCanvas())
      canvas->popDialog(background);
   if (background->isRegistered())
      background->deleteSelf();
}

// The three outputs may be used only when this returns true; otherwise they are unset or point to
// deleted controls. On success the tree is linked but not yet on the canvas, and pushing it is up
// to the caller.
bool GuiMenuBar::buildDropDown(const ItemList& items, bool submenu, S32 cellHeightExtra, GuiMenuTextListCtrl*& list,
                               GuiControl*& frame, GuiMenuBackgroundCtrl*& background)
{
   GuiCanvas* canvas = getCanvas();
   GuiControlProfile* profile = getProfile();
   GFont* font = profile->getFont();
   if (!canvas)
      return false;
   S32 widestText = 0, widestAccelerator = 0, visible = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (!item->visible)
         continue;
      ++visible;
      widestText = std::max(widestText, textWidth(font, item->text));
      widestAccelerator = std::max(widestAccelerator, textWidth(font, item->accelerator));
   }
   if (visible == 0)
      return false;

   list = new GuiMenuTextListCtrl(this, submenu);
   list->setProfile(profile);
   if (submenu)
      background = new GuiSubmenuBackgroundCtrl(this, list);
   else
      background = new GuiMenuBackgroundCtrl(this, list);
   frame = new GuiControl;
   frame->setProfile(profile);
   const S32 fontHeight = font ? S32(font->getHeight()) : 0;
   // With a largest bitmap 16 wide, a text of 60 and an accelerator of 40, the cell is 40 + 32 +
   // 60 + 6 = 138 wide and the columns become "-1 17 81". drawCell adds 4, so the text spans 21 to
   // 81 and the accelerator 85 to 125, just before the arrow at 126.
   list->setCellSize(Point2I(widestAccelerator + 2 * mLargestBitmap.x + widestText + 6, fontHeight + cellHeightExtra));
   char columns[64];
   formatString(columns, sizeof(columns), "-1 %d %d", mLargestBitmap.x + 1, mLargestBitmap.x + widestText + 5);
   list->assignFieldByName("columns", columns);
   S32 row = 0;
   for (const std::unique_ptr<MenuItem>& item : items)
   {
      if (!item->visible)
         continue;
      GuiMenuTextListCtrl::RowLook look;
      look.bitmap = isUsableBitmap(item->bitmapIndex) ? item->bitmapIndex : -1;
      look.submenu = !submenu && item->isSubmenu;
      look.separator = item->text == "-" && item->accelerator.empty();
      list->appendMenuRow(row, item->text.c_str(), item->accelerator.c_str(), look);
      if (!item->enabled)
         list->setRowActive(row, false);
      ++row;
   }
   background->resize(Point2I(0, 0), canvas->getExtent());
   // The frame is 6 larger than the list and holds it at (3, 3), which leaves an edge of 3 on each
   // side. hoverItem takes the same 6 off again.
   list->resize(Point2I(3, 3), list->getExtent());
   frame->resize(Point2I(0, 0), list->getExtent() + Point2I(6, 6));

   if (!list->addToSimulation() || !frame->addToSimulation() || !background->addToSimulation())
   {
      // Registration stops at the first failure, so some controls are registered and others not,
      // and each kind is disposed of differently. None of them has been linked to another yet, so
      // no control is deleted twice.
      for (SimObject* made : {static_cast<SimObject*>(list), static_cast<SimObject*>(frame),
                              static_cast<SimObject*>(background)})
         if (made->isRegistered())
            made->deleteSelf();
         else
            delete made;
      return false;
   }
   background->addObject(frame);
   frame->addObject(list);
   return true;
}

void GuiMenuBar::openMenu()
{
   if (!mPressedMenu)
      return;
   // The callback runs before the items are examined, so a script can add, hide or enable items
   // just in time. It can also delete the bar or clear the menus, hence the check that follows.
   callMenuSelect(mPressedMenu);
   if (!isRegistered() || !mPressedMenu)
      return;
   const bool anyVisible = std::any_of(mPressedMenu->items.begin(), mPressedMenu->items.end(),
                                       [](const std::unique_ptr<MenuItem>& item) { return item->visible; });
   GuiCanvas* canvas = getCanvas();
   if (!anyVisible || !canvas)
   {
      mPressedMenu = nullptr;
      return;
   }
   GuiMenuTextListCtrl* list;
   GuiControl* frame;
   GuiMenuBackgroundCtrl* background;
   if (!buildDropDown(mPressedMenu->items, false, 2, list, frame, background))
   {
      mPressedMenu = nullptr;
      return;
   }
   // The drop-down hangs from the lower left corner of the menu's box. If it would pass the canvas
   // bottom it moves up just enough: on a canvas 600 high, a frame of 200 at y 450 goes to 400.
   Point2I corner = toGlobalCoords(mPressedMenu->bounds.point) + Point2I(0, mPressedMenu->bounds.extent.y);
   if (corner.y + frame->getExtent().y > canvas->getExtent().y)
      corner.y = canvas->getExtent().y - frame->getExtent().y;
   frame->resize(corner, frame->getExtent());
   // The members are set before the push, so that anything it triggers already finds the drop-down
   // open and can close it.
   mBackground = background;
   mList = list;
   canvas->pushDialog(background, dropDownLayer());
   if (isRegistered() && list->isRegistered())
      list->setFirstResponder();
}

void GuiMenuBar::closeMenu()
{
   // The submenu goes first, since it hangs on an item of this drop-down. Its choice can run a
   // script that deletes the bar, so the bar is checked before its members are read.
   closeSubmenu();
   if (!isRegistered())
      return;
   GuiMenuTextListCtrl* list = openList();
   // The row is read while the list still exists; -1 stands for no list or no selection.
   const S32 row = list ? list->getSelectedCell().y : -1;
   const SafeObjectPtr background = mBackground;
   // The members are emptied before the tree is deleted, so a nested closeMenu finds nothing left
   // to delete or choose.
   mBackground = nullptr;
   mList = nullptr;
   deleteTree(background);
   // Read after the deletion, so a menu cleared in the meantime shows up as null. It is reset
   // before the choice, which lets the callback open another menu without this call undoing it.
   Menu* menu = mPressedMenu;
   mPressedMenu = nullptr;
   if (row != -1 && menu)
      if (MenuItem* item = visibleItem(menu->items, row))
         chooseItem(menu, item);
   if (isRegistered())
      invalidate();
}

void GuiMenuBar::chooseItem(Menu* menu, MenuItem* item)
{
   // Choosing a disabled item, a separator included, still closes the menu but reports nothing.
   if (!item->enabled || !isMethod("onMenuItemSelect"))
      return;
   char menuId[16], itemId[16];
   formatIntText(menu->id, menuId);
   formatIntText(item->id, itemId);
   const std::string menuText = menu->text;
   const std::string itemText = item->text;
   Con::callScriptMethod(this, 5, "onMenuItemSelect", menuId, menuText.c_str(), itemId, itemText.c_str());
}

void GuiMenuBar::hoverItem(S32 row, const RectI& listRect, const Point2I& cellSize)
{
   if (row < 0 || !mPressedMenu)
      return;
   MenuItem* item = visibleItem(mPressedMenu->items, row);
   // Moving within the row whose submenu is open leaves that submenu alone instead of rebuilding
   // it.
   if (!item || item == mSubmenuItem)
      return;
   closeSubmenu();
   if (!isRegistered() || !mPressedMenu || !item->isSubmenu || item->submenuItems.empty())
      return;
   // Set before the callback so that it can serve as a check afterwards: a script that clears or
   // removes items goes through dropOpenMenus, which nulls it, and the item is then not touched
   // again.
   mSubmenuItem = item;

   if (isMethod("onSubmenuSelect"))
   {
      char idText[16];
      formatIntText(item->id, idText);
      const std::string text = item->text;
      Con::callScriptMethod(this, 3, "onSubmenuSelect", idText, text.c_str());
      if (!isRegistered() || mSubmenuItem != item || !openList())
         return;
   }
   GuiCanvas* canvas = getCanvas();
   GuiMenuTextListCtrl* list;
   GuiControl* frame;
   GuiMenuBackgroundCtrl* background;
   if (!canvas || !buildDropDown(item->submenuItems, true, 3, list, frame, background))
   {
      mSubmenuItem = nullptr;
      return;
   }
   const S32 cellHeight = list->getCellSize().y;
   const S32 listWidth = frame->getExtent().x - 6, listHeight = frame->getExtent().y - 6;
   // Places the submenu at the list's right edge, slightly above the row: for a list at (40, 30),
   // 138 wide with cells 16 high, row 2 gives x 178 and y 32 + 30 - 6 = 56.
   Point2I corner(listRect.point.x + listRect.extent.x, row * cellSize.y + listRect.point.y - 6);
   if (corner.y + frame->getExtent().y > canvas->getExtent().y)
      corner.y = corner.y - listHeight + cellHeight + 9;
   if (corner.x + frame->getExtent().x > canvas->getExtent().x)
      corner.x = corner.x - listWidth - cellSize.x - 6;
   frame->resize(corner, frame->getExtent());
   mSubmenuBackground = background;
   mSubmenuList = list;
   canvas->pushDialog(background, dropDownLayer());
   if (isRegistered() && list->isRegistered())
      list->setFirstResponder();
}

// Follows the same order as closeMenu: read the row, empty the members, delete the tree, then
// choose. With no submenu open it just forgets the item, so callers needn't check first.
void GuiMenuBar::closeSubmenu()
{
   GuiMenuTextListCtrl* list = openSubmenuList();
   const SafeObjectPtr background = mSubmenuBackground;
   if (!background)
   {
      mSubmenuItem = nullptr;
      return;
   }
   const S32 row = list ? list->getSelectedCell().y : -1;
   mSubmenuBackground = nullptr;
   mSubmenuList = nullptr;
   deleteTree(background);
   MenuItem* item = mSubmenuItem;
   mSubmenuItem = nullptr;
   if (row != -1 && item && isRegistered())
      if (MenuItem* entry = visibleItem(item->submenuItems, row))
         chooseItem(entry->ownerMenu, entry);
}

void GuiMenuBar::slideTo(const Point2I& canvasPoint, GuiMenuBackgroundCtrl* background)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas || !mPressedMenu)
      return;
   // The search starts one layer below the background, where the bar's screen lies. Comparing the
   // hit with the bar itself rules out points where another control covers it.
   GuiControl* hit = canvas->findHitControl(canvasPoint, background->getLayer() - 1);
   if (hit != this)
      return;
   Menu* menu = findHitMenu(canvasPoint);
   if (!menu || menu == mPressedMenu)
      return;
   // Sliding to another menu must not choose the row last selected in the old one.
   if (GuiMenuTextListCtrl* list = openList())
      list->selectCell(-1, -1);
   closeMenu();
   if (!isRegistered())
      return;
   // closeMenu has reset mPressedMenu, and openMenu does nothing without it.
   mPressedMenu = mHoveredMenu = menu;
   openMenu();
}

// ---------------------------------------------------------------------------
// Accelerators

void GuiMenuBar::registerAccelerators()
{
   Parent::registerAccelerators();
   GuiCanvas* canvas = getCanvas();
   if (!canvas || !isRegistered())
      return;
   // Numbering starts at 1 because 0 is the acceleratorIndex of an item that was never registered.
   // Only the menus' own items get a number; submenu entries are not visited.
   mAcceleratorCounter = 1;
   for (const std::unique_ptr<Menu>& menu : mMenus)
      for (const std::unique_ptr<MenuItem>& item : menu->items)
      {
         if (!item->hasTrigger)
            continue;
         canvas->addAccelerator(this, mAcceleratorCounter, item->trigger.code, item->trigger.modifiers);
         item->acceleratorIndex = mAcceleratorCounter++;
      }
}

// Gives scripts the same sequence as a choice by mouse, onMenuSelect and then onMenuItemSelect,
// without opening a drop-down. Items of hidden menus don't respond.
void GuiMenuBar::onAcceleratorDown(S32 index)
{
   for (const std::unique_ptr<Menu>& menu : mMenus)
   {
      if (!menu->visible)
         continue;
      for (const std::unique_ptr<MenuItem>& item : menu->items)
         if (item->acceleratorIndex == index && !item->accelerator.empty())
         {
            Menu* owner = menu.get();
            MenuItem* chosen = item.get();
            // Visibility is taken before the callback, so a hidden item isn't chosen even if the
            // script shows it. Whether it is enabled is tested in chooseItem afterwards, so the
            // script can still decide that.
            const bool visible = chosen->visible;
            callMenuSelect(owner);
            // The script may have changed the menus: the item is looked up again.
            if (!isRegistered() || !visible)
               return;
            // The two saved pointers may be dead by now, so they are only compared with what the
            // bar still holds and are used once a match is found.
            for (const std::unique_ptr<Menu>& still : mMenus)
               if (still.get() == owner)
                  for (const std::unique_ptr<MenuItem>& candidate : owner->items)
                     if (candidate.get() == chosen)
                     {
                        chooseItem(owner, chosen);
                        return;
                     }
            return;
         }
   }
}
