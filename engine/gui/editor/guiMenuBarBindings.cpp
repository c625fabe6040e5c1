// The script methods of GuiMenuBar, with their look-up messages.
#include "console/console.h"
#include "gui/core/guiScriptMethod.h"
#include "gui/editor/guiMenuBar.h"

namespace
{
// Exposes the menu bar to scripts. A typical method turns its text arguments into a menu and,
// where needed, an item or submenu entry, then writes the fields directly or hands the change to
// the bar. A failed look-up ends the call with nothing changed. New texts are tested for a leading
// digit before any look-up. The argument limits count two more than the script's own arguments, so
// a limit of 5 stands for indexes 0 to 2. Pointers found here serve one call and are not stored.
typedef GuiMenuBar::Menu Menu;
typedef GuiMenuBar::MenuItem MenuItem;

// The menu, or null after "Cannot find menu %s for <method>.".
Menu* menuFor(GuiMenuBar* bar, const char* name, const char* method)
{
   // The method name is passed in only for the message, so it has to match the script method that
   // calls.
   Menu* menu = bar->findMenu(name);
   if (!menu)
      Con::printError("Cannot find menu %s for %s.", name, method);
   return menu;
}

// The menu's item, or null after "Cannot find menu item %s for <method>."
MenuItem* itemFor(Menu* menu, const char* name, const char* method)
{
   // Searches the list of the menu it is given, so a caller needs a menu that is not null,
   // normally from menuFor.
   MenuItem* item = GuiMenuBar::findItem(menu->items, name);
   if (!item)
      Con::printError("Cannot find menu item %s for %s.", name, method);
   return item;
}
} // namespace

GUI_SCRIPT_METHOD(GuiMenuBar, clearMenus, void, 2, 2, "() Removes every menu.")
{
   object->clearMenus();
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuMargins, void, 5, 5, "(horizontalMargin, verticalMargin, bitmapToTextSpacing)")
{
   object->setMenuMargins(args.getInt(0), args.getInt(1), args.getInt(2));
}

GUI_SCRIPT_METHOD(GuiMenuBar, addMenu, void, 4, 4, "(menuText, menuId) Appends a menu.")
{
   // The text is tested before the bar is touched, so a refused menu leaves no trace.
   if (GuiMenuBar::startsWithDigit(args.text(0)))
   {
      Con::printError("Cannot add menu %s (id = %s).  First character of a menu's text cannot be a digit.",
                      args.text(0), args.text(1));
      return;
   }
   object->addMenu(args.text(0), args.getInt(1));
}

GUI_SCRIPT_METHOD(GuiMenuBar, addMenuItem, void, 5, 7, "(menu, menuItemText, menuItemId, accelerator = NULL, checkGroup = -1)")
{
   const char* text = args.text(1);
   if (GuiMenuBar::startsWithDigit(text))
   {
      Con::printError("Cannot add menu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
                      text, args.text(2));
      return;
   }
   // A missing menu stops the call here, because addMenuItem below is handed the menu itself and
   // not its name.
   Menu* menu = object->findMenu(args.text(0));
   if (!menu)
   {
      Con::printError("Cannot find menu %s for addMenuItem.", args.text(0));
      return;
   }
   // The limits allow three to five arguments, and count() leaves out the two extra ones. With
   // four given, text(3) is the accelerator and the check group becomes -1; with three, the
   // accelerator is null as well.
   object->addMenuItem(menu, text, args.getInt(2), args.count() > 3 ? args.text(3) : nullptr, args.getInt(4, -1));
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuItemEnable, void, 5, 5, "(menu, menuItem, enabled)")
{
   // The item is looked up only once the menu is found, so a failed call prints one message and
   // not two. The other item setters are nested the same way.
   if (Menu* menu = menuFor(object, args.text(0), "setMenuItemEnable"))
      if (MenuItem* item = itemFor(menu, args.text(1), "setMenuItemEnable"))
         item->enabled = args.getBool(2);
}

GUI_SCRIPT_METHOD(GuiMenuBar, setCheckmarkBitmapIndex, void, 3, 3, "(bitmapIndex) The bitmap of checked items.")
{
   object->setCheckmarkBitmapIndex(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuItemChecked, void, 5, 5, "(menu, menuItem, checked)")
{
   // The list holding the item goes along with it. Here that is the menu's own list, while
   // setSubmenuItemChecked passes the submenu's.
   if (Menu* menu = menuFor(object, args.text(0), "setMenuItemChecked"))
      if (MenuItem* item = itemFor(menu, args.text(1), "setMenuItemChecked"))
         object->setItemChecked(menu->items, item, args.getBool(2));
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuText, void, 4, 4, "(menu, newMenuText)")
{
   const char* text = args.text(1);
   if (GuiMenuBar::startsWithDigit(text))
   {
      Con::printError("Cannot name menu %s to %s.  First character of a menu's text cannot be a digit.", args.text(0),
                      text);
      return;
   }
   // The digit test has already passed here, so an unknown menu is reported only for an acceptable
   // text.
   if (Menu* menu = menuFor(object, args.text(0), "setMenuText"))
   {
      menu->text = text;
      // Changes to a menu's own text, bitmap or visibility mark the bar's layout dirty; the item
      // setters leave it alone.
      object->setLayoutDirty();
   }
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuBitmapIndex, void, 6, 6, "(menu, bitmapIndex, bitmapOnly, drawBorder)")
{
   if (Menu* menu = menuFor(object, args.text(0), "setMenuBitmapIndex"))
   {
      // All three values are written on each call, so a script that wants to change one has to
      // repeat the other two.
      menu->bitmapIndex = args.getInt(1);
      menu->bitmapOnly = args.getBool(2);
      menu->drawBorder = args.getBool(3);
      object->setLayoutDirty();
   }
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuVisible, void, 4, 4, "(menu, visible)")
{
   if (Menu* menu = menuFor(object, args.text(0), "setMenuVisible"))
   {
      menu->visible = args.getBool(1);
      // Both the layout and the picture on screen are out of date after a menu appears or
      // vanishes, hence the redraw request as well.
      object->setLayoutDirty();
      object->invalidate();
   }
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuItemText, void, 5, 5, "(menu, menuItem, newMenuItemText)")
{
   const char* text = args.text(2);
   if (GuiMenuBar::startsWithDigit(text))
   {
      Con::printError("Cannot name menu item %s to %s.  First character of a menu item's text cannot be a digit.",
                      args.text(1), text);
      return;
   }
   if (Menu* menu = menuFor(object, args.text(0), "setMenuItemText"))
      if (MenuItem* item = itemFor(menu, args.text(1), "setMenuItemText"))
         item->text = text;
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuItemVisible, void, 5, 5, "(menu, menuItem, visible)")
{
   if (Menu* menu = menuFor(object, args.text(0), "setMenuItemVisible"))
      if (MenuItem* item = itemFor(menu, args.text(1), "setMenuItemVisible"))
         item->visible = args.getBool(2);
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuItemBitmap, void, 5, 5, "(menu, menuItem, bitmapIndex)")
{
   if (Menu* menu = menuFor(object, args.text(0), "setMenuItemBitmap"))
      if (MenuItem* item = itemFor(menu, args.text(1), "setMenuItemBitmap"))
         item->bitmapIndex = args.getInt(2);
}

GUI_SCRIPT_METHOD(GuiMenuBar, removeMenuItem, void, 4, 4, "(menu, menuItem)")
{
   // Removal goes through the bar, with both the menu and the item found afresh in this call,
   // instead of editing the list here.
   if (Menu* menu = menuFor(object, args.text(0), "removeMenuItem"))
      if (MenuItem* item = itemFor(menu, args.text(1), "removeMenuItem"))
         object->removeMenuItem(menu, item);
}

GUI_SCRIPT_METHOD(GuiMenuBar, clearMenuItems, void, 3, 3, "(menu) Removes every item of the menu.")
{
   // The menu is looked up without menuFor, so an unknown name is passed over with no message.
   if (Menu* menu = object->findMenu(args.text(0)))
      object->clearMenuItems(menu);
}

GUI_SCRIPT_METHOD(GuiMenuBar, removeMenu, void, 3, 3, "(menu) Removes the menu's items; the menu stays on the bar.")
{
   // An unknown menu is ignored silently, as in clearMenuItems.
   if (Menu* menu = object->findMenu(args.text(0)))
   {
      object->clearMenuItems(menu);
      object->setLayoutDirty();
   }
}

GUI_SCRIPT_METHOD(GuiMenuBar, setMenuItemSubmenuState, void, 5, 5, "(menu, menuItem, isSubmenu)")
{
   Menu* menu = menuFor(object, args.text(0), "setMenuItemSubmenuState");
   if (!menu)
      return;
   // The look-up is written out because its message says "menuitem" in one word, where itemFor
   // prints "menu item".
   MenuItem* item = GuiMenuBar::findItem(menu->items, args.text(1));
   if (!item)
   {
      Con::printError("Cannot find menuitem %s for setMenuItemSubmenuState.", args.text(1));
      return;
   }
   // This flag decides whether addSubmenuItem and clearSubmenuItems accept the item, so a script
   // has to set it before adding entries. Changing it here leaves the existing entries in place.
   item->isSubmenu = args.getBool(2);
}

GUI_SCRIPT_METHOD(GuiMenuBar, addSubmenuItem, void, 6, 8, "(menu, menuItem, submenuItemText, submenuItemId, accelerator = NULL, checkGroup = -1)")
{
   const char* text = args.text(2);
   if (GuiMenuBar::startsWithDigit(text))
   {
      Con::printError("Cannot add submenu item %s (id = %s).  First character of a menu item's text cannot be a digit.",
                      text, args.text(3));
      return;
   }
   Menu* menu = menuFor(object, args.text(0), "addSubmenuItem");
   if (!menu)
      return;
   MenuItem* item = GuiMenuBar::findItem(menu->items, args.text(1));
   if (!item)
   {
      Con::printError("Cannot find menuitem %s for addSubmenuItem.", args.text(1));
      return;
   }
   // The item must first have been marked by setMenuItemSubmenuState. The message names the entry
   // that was to be added, not the item.
   if (!item->isSubmenu)
   {
      Con::printError("GuiMenuBar::addSubmenuItem: Attempting to add menuitem '%s' to an invalid submenu", text);
      return;
   }
   // The optional arguments sit one place later than in addMenuItem, because the item's name comes
   // before the new text: the id is 3, the accelerator 4 and the check group 5.
   GuiMenuBar::addSubmenuItem(menu, item, text, args.getInt(3), args.count() > 4 ? args.text(4) : nullptr,
                              args.getInt(5, -1));
}

GUI_SCRIPT_METHOD(GuiMenuBar, clearSubmenuItems, void, 4, 4, "(menu, menuItem) Removes the submenu's entries.")
{
   Menu* menu = menuFor(object, args.text(0), "clearSubmenuItems");
   if (!menu)
      return;
   MenuItem* item = GuiMenuBar::findItem(menu->items, args.text(1));
   if (!item)
   {
      Con::printError("Cannot find menuitem %s for clearSubmenuItems.", args.text(1));
      return;
   }
   // An item whose submenu flag was turned off is refused too, so its entries can be cleared by
   // this method only while the flag is on.
   if (!item->isSubmenu)
   {
      Con::printError("GuiMenuBar::clearSubmenuItems: Attempting to clear an invalid submenu");
      return;
   }
   object->clearSubmenuItems(item);
}

GUI_SCRIPT_METHOD(GuiMenuBar, setSubmenuItemChecked, void, 6, 6, "(menu, menuItem, submenuItemText, checked)")
{
   // Three look-ups follow one another, for the menu, the item and the entry. Each has its own
   // message, so the printed line tells which name was wrong.
   Menu* menu = menuFor(object, args.text(0), "setSubmenuItemChecked");
   if (!menu)
      return;
   MenuItem* item = itemFor(menu, args.text(1), "setSubmenuItemChecked");
   if (!item)
      return;
   // The entry is searched by the item's name, not by the pointer found above; that pointer is
   // still needed for its list of entries below.
   MenuItem* entry = object->findSubmenuItem(menu, args.text(1), args.text(2));
   if (!entry)
   {
      Con::printError("Cannot find submenu item %s for setSubmenuItemChecked.", args.text(2));
      return;
   }
   // The entry lives in the item's submenu list, so that list is passed and not the menu's.
   object->setItemChecked(item->submenuItems, entry, args.getBool(3));
}
