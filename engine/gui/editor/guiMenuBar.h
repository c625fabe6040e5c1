// GuiMenuBar: a horizontal bar of menus inside a screen. A press opens the
// menu's drop-down, a small tree pushed onto the canvas one layer above the
// bar (a background as large as the canvas that catches presses outside, a
// frame and a list of the items), with one level of submenus, check marks,
// bitmaps from the profile's bitmap array and keyboard accelerators. Scripts
// build the menus and hear the choices through callbacks, any of which may
// delete the bar: every step after a callback checks that it is still there.
#pragma once

#include "gui/controls/guiTextListCtrl.h"
#include "gui/core/guiTickCtrl.h"
#include "input/actionMap.h"

#include <memory>
#include <string>
#include <vector>

class GuiMenuBar;

// The list of an open drop-down or submenu.
class GuiMenuTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   // How a row looks besides its texts.
   struct RowLook
   {
      // -1 for none.
      S32 bitmap;
      bool submenu;
      bool separator;
   };

   GuiMenuTextListCtrl(GuiMenuBar* bar, bool isSubmenu);

   void appendMenuRow(S32 id, const char* text, const char* accelerator, const RowLook& look);
   // The cell size stays the one the bar gave, whatever the rows measure.
   void setGridSize(S32 columns, S32 rows) override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override { onMouseDown(event); }
   void onCellHover(S32 column, S32 row) override;
   bool isSubmenu() const { return mIsSubmenu; }
   // The open list takes the keys whatever its profile says.
   bool takesKeyFocus() const override { return true; }

private:
   GuiMenuBar* bar() const;

   SafeObjectPtr mBar;
   bool mIsSubmenu;
   std::vector<RowLook> mLooks;
};

// The canvas-sized background of an open drop-down.
class GuiMenuBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiMenuBackgroundCtrl(GuiMenuBar* bar, GuiMenuTextListCtrl* list);

   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override { onMouseMove(event); }
   // Only the frame and the list: the screen stays in sight around them.
   void renderControl(const Point2I& offset, const RectI& updateRect) override { renderChildren(offset, updateRect); }

protected:
   GuiMenuBar* bar() const;
   GuiMenuTextListCtrl* list() const;

   SafeObjectPtr mBar;
   SafeObjectPtr mList;
};

// The background of an open submenu: it holds a point only where its frame
// is, so presses outside reach the drop-down's background below it.
class GuiSubmenuBackgroundCtrl : public GuiMenuBackgroundCtrl
{
public:
   using GuiMenuBackgroundCtrl::GuiMenuBackgroundCtrl;
   bool pointInControl(const Point2I& parentPoint) override;
};

class GuiMenuBar : public GuiTickCtrl
{
   DECLARE_SCRIPT_CLASS(GuiMenuBar, GuiTickCtrl);

public:
   struct Menu;

   struct MenuItem
   {
      std::string text;
      S32 id = 0;
      std::string accelerator;
      // The accelerator's key, read once when the item is added.
      InputTrigger trigger;
      bool hasTrigger = false;
      S32 acceleratorIndex = 0;
      bool enabled = true;
      bool visible = true;
      S32 bitmapIndex = -1;
      S32 checkGroup = -1;
      bool isSubmenu = false;
      std::vector<std::unique_ptr<MenuItem>> submenuItems;
      // For a submenu entry, the menu that owns its parent item.
      Menu* ownerMenu = nullptr;
   };

   struct Menu
   {
      std::string text;
      S32 id = 0;
      RectI bounds;
      bool visible = true;
      S32 bitmapIndex = -1;
      bool bitmapOnly = false;
      bool drawBorder = true;
      std::vector<std::unique_ptr<MenuItem>> items;
   };

   typedef std::vector<std::unique_ptr<MenuItem>> ItemList;

   GuiMenuBar();
   ~GuiMenuBar() override;
   static void declareFields();

   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onAction() override { openMenu(); }
   void registerAccelerators() override;
   void onAcceleratorDown(S32 index) override;
   void processTick() override;

   // Menus and items, named by id (a text beginning with a digit) or by text.
   Menu* findMenu(const char* name) const;
   static MenuItem* findItem(const ItemList& items, const char* name);
   MenuItem* findSubmenuItem(Menu* menu, const char* itemName, const char* entryName) const;

   void clearMenus();
   // False (after the error) for a text beginning with a digit.
   bool addMenu(const char* text, S32 id);
   MenuItem* addMenuItem(Menu* menu, const char* text, S32 id, const char* accelerator, S32 checkGroup);
   static MenuItem* addSubmenuItem(Menu* menu, MenuItem* item, const char* text, S32 id, const char* accelerator,
                                   S32 checkGroup);
   void removeMenuItem(Menu* menu, MenuItem* item);
   void clearMenuItems(Menu* menu);
   void clearSubmenuItems(MenuItem* item);
   // The mark of the other items of its check group in the list goes.
   void setItemChecked(ItemList& list, MenuItem* item, bool checked);
   void setMenuMargins(S32 horizontal, S32 vertical, S32 bitmapSpacing);
   void setCheckmarkBitmapIndex(S32 index) { mCheckmarkBitmapIndex = index; }
   void setLayoutDirty() { mLayoutDirty = true; }
   static bool startsWithDigit(const char* text) { return text && *text >= '0' && *text <= '9'; }

   // The drop-down.
   void openMenu();
   void closeMenu();
   void closeSubmenu();
   void chooseItem(Menu* menu, MenuItem* item);
   // Opens the submenu of the row's item beside the list (closing another).
   void hoverItem(S32 row, const RectI& listRect, const Point2I& cellSize);
   // The visible menu under a canvas point, or null.
   Menu* findHitMenu(const Point2I& canvasPoint) const;
   // A press or move over an open drop-down's background at this canvas
   // point: another menu of the bar under it opens in place of the open one.
   void slideTo(const Point2I& canvasPoint, GuiMenuBackgroundCtrl* background);

   // A bitmap index whose three rectangles the profile's bitmap array holds.
   bool isUsableBitmap(S32 index) const;
   const std::vector<std::unique_ptr<Menu>>& menus() const { return mMenus; }
   Menu* pressedMenu() const { return mPressedMenu; }
   Menu* hoveredMenu() const { return mHoveredMenu; }
   GuiMenuBackgroundCtrl* openBackground() const { return mBackground.getAs<GuiMenuBackgroundCtrl>(); }
   GuiMenuTextListCtrl* openList() const { return mList.getAs<GuiMenuTextListCtrl>(); }
   GuiMenuBackgroundCtrl* openSubmenuBackground() const { return mSubmenuBackground.getAs<GuiMenuBackgroundCtrl>(); }
   GuiMenuTextListCtrl* openSubmenuList() const { return mSubmenuList.getAs<GuiMenuTextListCtrl>(); }
   const Point2I& largestBitmap() const { return mLargestBitmap; }
   S32 bitmapSpacing() const { return mBitmapSpacing; }

private:
   void layoutMenus();
   static MenuItem* appendItem(ItemList& list, const char* text, S32 id, const char* accelerator, S32 checkGroup);
   // Closes an open drop-down, choosing nothing, before menus or items that
   // it may show go.
   void dropOpenMenus();
   // The row-th visible item of the list, or null.
   static MenuItem* visibleItem(const ItemList& items, S32 row);
   // Builds the list, its frame and its background for the items; false when
   // no item is visible or nothing could be registered.
   bool buildDropDown(const ItemList& items, bool submenu, S32 cellHeightExtra, GuiMenuTextListCtrl*& list,
                      GuiControl*& frame, GuiMenuBackgroundCtrl*& background);
   // The canvas layer one above the one that holds the bar.
   S32 dropDownLayer();
   void callMenuSelect(Menu* menu);
   static void deleteTree(const SafeObjectPtr& held);

   SafeObjectPtr mBackground;
   SafeObjectPtr mList;
   SafeObjectPtr mSubmenuBackground;
   SafeObjectPtr mSubmenuList;
   std::vector<std::unique_ptr<Menu>> mMenus;
   Menu* mPressedMenu = nullptr;
   Menu* mHoveredMenu = nullptr;
   MenuItem* mSubmenuItem = nullptr;
   bool mLayoutDirty = true;
   S32 mAcceleratorCounter = 0;
   Point2I mLargestBitmap = Point2I(0, 0);
   S32 mCheckmarkBitmapIndex = 0;
   S32 mHorizontalMargin = 6;
   S32 mVerticalMargin = 1;
   S32 mBitmapSpacing = 2;
   S32 mHoverTicks = 0;
   bool mMouseInBar = false;
   S32 mHoverDelay = 30;
   S32 mPadding = 0;
};
