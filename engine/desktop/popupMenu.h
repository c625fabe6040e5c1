// PopupMenu: a script menu kept as data (SDL has no native menus): items,
// separators, accelerators and submenus with their enabled, checked and radio
// states, shown by a pop-up shower a higher layer installs (the engine-drawn
// menu on the canvas), or attached to the window's menu bar (a list of menus
// nothing draws). A chosen item reaches the script through handleSelect as
// "onSelectItem(position, text)".
#pragma once

#include "console/objects/simObject.h"
#include "util/messaging/dispatcher.h"

#include <functional>
#include <string>
#include <vector>

class SimSet;

class PopupMenu : public SimObject, public virtual Dispatcher::IMessageListener
{
   DECLARE_SCRIPT_CLASS(PopupMenu, SimObject);

public:
   struct Item
   {
      U32 id = 0;
      // "title\taccelerator"; a separator has none.
      std::string text;
      bool separator = false;
      bool enabled = true;
      bool checked = false;
      bool radio = false;
      // The submenu this item opens, 0 for none.
      SimId subMenu = 0;
   };

   // Shows the menu at the window point (x, y), or at the pointer when both
   // are -1, and gives the chosen item's id, or 0 for none. The game layer
   // installs the GUI's engine-drawn menu; without a shower nothing shows.
   typedef std::function<U32(PopupMenu& menu, S32 x, S32 y)> PopupShower;
   static void setPopupShower(PopupShower shower);

   PopupMenu();
   ~PopupMenu() override;

   static void declareFields();

   bool onAdd() override;
   void onUnregister() override;

   // A message heard on a queue calls "onMessageReceived" on the script side,
   // with the message object's id for a message object.
   bool onMessageReceived(const char* queue, const char* event, const char* data) override;
   bool onMessageObjectReceived(const char* queue, Message* message) override;

   // The new item's id (-1 when it can't be inserted); without a title, or
   // with an empty one, the item is a separator.
   S32 insertItem(S32 position, const char* title, const char* accelerator);
   // The new item's id, or -1 with a console error for a submenu that is no
   // PopupMenu or is one of this menu's already.
   S32 insertSubMenu(S32 position, const char* title, const char* subMenuName);
   // A submenu the item opens leaves the submenu set; it is not deleted.
   void removeItem(S32 position);
   void enableItem(S32 position, bool enabled);
   void checkItem(S32 position, bool checked);
   void checkRadioItem(S32 first, S32 last, S32 checked);
   bool isItemChecked(S32 position) const;

   void attachToMenuBar(S32 position, const char* title);
   void removeFromMenuBar();

   // Sets the native-cursor flag while the menu is up and hands a chosen id
   // to handleSelect.
   void showPopup(S32 x, S32 y);

   // Whether the id belongs to this menu or one of its submenus.
   bool canHandleId(U32 id) const;
   // Runs "onSelectItem(position, text)" for the item with the id, routed to
   // the submenu that holds it; the callback's answer, or false for an
   // unknown id or (without a text) a greyed item.
   bool handleSelect(U32 id, const char* text);

   U32 menuId() const { return mMenuId; }
   const std::vector<Item>& items() const { return mItems; }
   bool isPopup() const { return mIsPopup; }

private:
   // The submenus this menu owns, in insertion order.
   std::vector<PopupMenu*> subMenus() const;
   SimSet* subMenuSet() const;
   U32 takeItemId();
   // Inserts before the position (at the end for one out of range).
   S32 insert(S32 position, Item item);
   Item* itemAt(S32 position);
   const Item* itemAt(S32 position) const;

   bool mIsPopup;
   U32 mMenuId;
   U32 mInsertCount;
   SimId mSubMenuSet;
   std::vector<Item> mItems;
};

// The window's menu bar: the attached menus and their titles, in order. It
// is kept as data only; nothing draws it.
struct MenuBarEntry
{
   SimId menu;
   std::string title;
};
const std::vector<MenuBarEntry>& menuBarEntries();
