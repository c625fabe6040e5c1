// Turning a PopupMenu into the GUI's menu items and running frames while the
// menu is open.
#include "game/menuPopUps.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "desktop/popupMenu.h"
#include "game/demoGame.h"
#include "gui/controls/guiMenuPopUpCtrl.h"
#include "gui/core/guiCanvas.h"

#include <algorithm>

namespace
{
// Whether a menu is open: one at a time, as on the system's desktop.
bool gMenuOpen = false;

// The items of the menu and its submenus; path holds the menus above, so a
// menu that holds itself, directly or further down, opens only once.
std::vector<MenuPopUpItem> menuItems(const PopupMenu& menu, std::vector<SimId>& path)
{
   std::vector<MenuPopUpItem> items;
   path.push_back(menu.getId());
   for (const PopupMenu::Item& item : menu.items())
   {
      MenuPopUpItem row;
      row.text = item.text;
      row.id = item.id;
      row.separator = item.separator;
      row.enabled = item.enabled;
      row.checked = item.checked;
      row.radio = item.radio;
      const PopupMenu* subMenu = item.subMenu ? dynamic_cast<PopupMenu*>(Sim::findObjectById(item.subMenu)) : nullptr;
      if (subMenu && std::find(path.begin(), path.end(), subMenu->getId()) == path.end())
      {
         row.hasSubMenu = true;
         row.subItems = menuItems(*subMenu, path);
      }
      items.push_back(std::move(row));
   }
   path.pop_back();
   return items;
}
} // namespace

void installMenuPopUps()
{
   PopupMenu::setPopupShower(showMenuPopUp);
}

U32 showMenuPopUp(PopupMenu& menu, S32 x, S32 y)
{
   DemoGame* game = dynamic_cast<DemoGame*>(Game);
   GuiCanvas* canvas = game ? dynamic_cast<GuiCanvas*>(game->services().canvas()) : nullptr;
   if (!canvas || !game->isRunning())
      return 0;
   if (gMenuOpen)
   {
      Con::printError("PopupMenu::showPopup - another menu is open; %s is not shown.", menu.idText());
      return 0;
   }
   std::vector<SimId> path;
   MenuPopUpOutcome outcome;
   const SafeObjectPtr heldMenu(&menu);
   const SafeObjectPtr popUp(GuiMenuPopUpCtrl::open(canvas, menuItems(menu, path), Point2I(x, y), &outcome));
   if (!popUp)
      return 0;
   gMenuOpen = true;
   // A script that deletes the menu while it is up takes the pop-up with it.
   game->runModalFrames([&] { return outcome.closed || !heldMenu; });
   gMenuOpen = false;
   // The outcome lives on this stack: the pop-up goes before it does.
   if (GuiMenuPopUpCtrl* stillOpen = popUp.getAs<GuiMenuPopUpCtrl>())
      stillOpen->close(0);
   return heldMenu && game->isRunning() ? outcome.chosen : 0;
}
