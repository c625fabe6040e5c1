// The script methods of "PopupMenu": items, submenus, states, the menu bar
// and showing the menu.
#include "desktop/popupMenu.h"

#include "console/scriptBinding.h"

// Each binding turns the script's arguments into one call of the PopupMenu method with the same
// name and hands back its result where there is one. The two numbers in the macro count two more
// than the arguments a script writes, so 3, 5 takes one to three of them, while args is indexed
// from the first written one.
SCRIPT_METHOD(PopupMenu, insertItem, S32, 3, 5, "(pos[, title][, accelerator])")
{
   return object->insertItem(args.getInt(0), args.text(1), args.text(2));
}

SCRIPT_METHOD(PopupMenu, removeItem, void, 3, 3, "(pos)")
{
   object->removeItem(args.getInt(0));
}

SCRIPT_METHOD(PopupMenu, insertSubMenu, S32, 5, 5, "(pos, title, subMenu)")
{
   return object->insertSubMenu(args.getInt(0), args.text(1), args.text(2));
}

SCRIPT_METHOD(PopupMenu, enableItem, void, 4, 4, "(pos, enabled)")
{
   object->enableItem(args.getInt(0), args.getBool(1));
}

SCRIPT_METHOD(PopupMenu, checkItem, void, 4, 4, "(pos, checked)")
{
   object->checkItem(args.getInt(0), args.getBool(1));
}

SCRIPT_METHOD(PopupMenu, checkRadioItem, void, 5, 5, "(firstPos, lastPos, checkPos)")
{
   object->checkRadioItem(args.getInt(0), args.getInt(1), args.getInt(2));
}

SCRIPT_METHOD(PopupMenu, isItemChecked, bool, 3, 3, "(pos)")
{
   return object->isItemChecked(args.getInt(0));
}

SCRIPT_METHOD(PopupMenu, attachToMenuBar, void, 4, 4, "(pos, title)")
{
   object->attachToMenuBar(args.getInt(0), args.text(1));
}

SCRIPT_METHOD(PopupMenu, removeFromMenuBar, void, 2, 2, "()")
{
   object->removeFromMenuBar();
}

// Both coordinates must be given before either is used: a lone x leaves the count at 1, so the
// menu gets -1, -1.
SCRIPT_METHOD(PopupMenu, showPopup, void, 2, 4, "([x, y])")
{
   object->showPopup(args.count() >= 2 ? args.getInt(0) : -1, args.count() >= 2 ? args.getInt(1) : -1);
}
