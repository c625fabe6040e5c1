// Menus as data: item ids, submenu ownership and routing, the window's menu
// bar list, and the script callbacks of a chosen item.
#include "desktop/popupMenu.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/nativeCursorWhileUp.h"
#include "platform/platformString.h"
#include "util/messaging/message.h"

#include <algorithm>
#include <string>

// Keeps menus as lists of items and routes a chosen item id to the menu holding it, whose
// onSelectItem script method decides the result. Ids come from a block of a hundred per menu, then
// from a shared overflow counter, which lets handleSelect find the right submenu by id alone.
// Submenus are named by object id and gathered in a SimSet made in onAdd, so a menu must be
// registered before it can take any. The menu bar is one list shared by all menus, and showing a
// popup is left to the function given to setPopupShower.
DEFINE_SCRIPT_CLASS(PopupMenu);

namespace
{
// Menu ids, one per menu ever made.
U32 gNextMenuId = 0;
// Item ids from a menu's 100th insert on: above every menu's own range, so a
// long-lived menu never takes ids of the menu after it.
const U32 firstOverflowItemId = 1u << 30;
U32 gNextOverflowItemId = firstOverflowItemId;
const U32 idsPerMenu = 100;

PopupMenu::PopupShower& popupShower()
{
   // Empty until setPopupShower is called; showPopup then chooses nothing.
   static PopupMenu::PopupShower shower;
   return shower;
}

std::vector<MenuBarEntry>& menuBar()
{
   static std::vector<MenuBarEntry> entries;
   return entries;
}

} // namespace

const std::vector<MenuBarEntry>& menuBarEntries()
{
   return menuBar();
}

void PopupMenu::setPopupShower(PopupShower shower)
{
   popupShower() = std::move(shower);
}

PopupMenu::PopupMenu() : mIsPopup(false), mMenuId(gNextMenuId++), mInsertCount(0), mSubMenuSet(0)
{
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::declareFields()
{
   Parent::declareFields();
   registerField("isPopup", TypeBool, fieldOffset(&PopupMenu::mIsPopup));
}

bool PopupMenu::onAdd()
{
   if (!Parent::onAdd())
      return false;
   SimSet* set = new SimSet;
   if (!set->addToSimulation())
   {
      delete set;
      return false;
   }
   // Stored before the script's onAdd runs, so that script can already insert submenus.
   mSubMenuSet = set->getId();
   Con::callScriptMethod(this, 1, "onAdd");
   return true;
}

void PopupMenu::onUnregister()
{
   // The script hears of the removal first, while the items, the submenus and the menu bar entry
   // still exist.
   Con::callScriptMethod(this, 1, "onRemove");
   removeFromMenuBar();
   // subMenus() returns its own vector, so deleting the menus does not disturb a walk over the
   // set. Submenus still in the set are owned and go with their parent.
   for (PopupMenu* subMenu : subMenus())
      subMenu->deleteSelf();
   if (SimSet* set = subMenuSet())
      set->deleteSelf();
   mSubMenuSet = 0;
   Parent::onUnregister();
}

bool PopupMenu::onMessageReceived(const char* queue, const char* event, const char* data)
{
   // The count includes the method name: 4 stands for the name and three arguments.
   return parseBool(Con::callScriptMethod(this, 4, "onMessageReceived", queue, event, data));
}

bool PopupMenu::onMessageObjectReceived(const char* queue, Message* message)
{
   // Calls the same script method as onMessageReceived, but with two arguments after the name
   // instead of three.
   return parseBool(Con::callScriptMethod(this, 3, "onMessageReceived", queue, message ? message->idText() : ""));
}

SimSet* PopupMenu::subMenuSet() const
{
   // Looked up by id on each use, so a set that has been deleted gives null rather than a dangling
   // pointer.
   return mSubMenuSet ? dynamic_cast<SimSet*>(Sim::findObjectById(mSubMenuSet)) : nullptr;
}

std::vector<PopupMenu*> PopupMenu::subMenus() const
{
   std::vector<PopupMenu*> menus;
   if (SimSet* set = subMenuSet())
   {
      for (U32 i = 0; i < set->count(); ++i)
      {
         if (PopupMenu* menu = dynamic_cast<PopupMenu*>(set->at(i)))
            menus.push_back(menu);
      }
   }
   return menus;
}

U32 PopupMenu::takeItemId()
{
   ++mInsertCount;
   // Menu 3 hands out 301 to 399 for its first 99 inserts; the 100th takes the next shared id,
   // starting at 1073741824. Removing an item does not lower the count, so ids are not used again.
   return mInsertCount < idsPerMenu ? mMenuId * idsPerMenu + mInsertCount : gNextOverflowItemId++;
}

S32 PopupMenu::insert(S32 position, Item item)
{
   item.id = takeItemId();
   // A negative position or one past the end appends. The sign is tested before the cast, which
   // would turn -1 into a huge number.
   const size_t at = position < 0 || size_t(position) > mItems.size() ? mItems.size() : size_t(position);
   mItems.insert(mItems.begin() + std::ptrdiff_t(at), item);
   return S32(item.id);
}

PopupMenu::Item* PopupMenu::itemAt(S32 position)
{
   return position >= 0 && size_t(position) < mItems.size() ? &mItems[size_t(position)] : nullptr;
}

const PopupMenu::Item* PopupMenu::itemAt(S32 position) const
{
   return position >= 0 && size_t(position) < mItems.size() ? &mItems[size_t(position)] : nullptr;
}

S32 PopupMenu::insertItem(S32 position, const char* title, const char* accelerator)
{
   Item item;
   // An item without a title is a separator.
   item.separator = !title || !title[0];
   if (!item.separator)
      item.text = std::string(title) + "\t" + (accelerator ? accelerator : "");
   return insert(position, item);
}

S32 PopupMenu::insertSubMenu(S32 position, const char* title, const char* subMenuName)
{
   PopupMenu* subMenu = dynamic_cast<PopupMenu*>(Sim::lookupObject(subMenuName));
   SimSet* set = subMenuSet();
   if (!subMenu || !set)
   {
      Con::printError("PopupMenu::insertSubMenu - Invalid PopupMenu object specified for submenu");
      return -1;
   }
   // A submenu may appear only once in a given parent, as the set holds it once and removeItem
   // takes it out with its one item.
   if (set->isMember(subMenu))
   {
      Con::printError("PopupMenu::insertSubMenu - Attempting to add submenu twice");
      return -1;
   }
   Item item;
   item.separator = !title || !title[0];
   if (!item.separator)
      item.text = title;
   item.subMenu = subMenu->getId();
   const S32 id = insert(position, item);
   set->addObject(subMenu);
   return id;
}

void PopupMenu::removeItem(S32 position)
{
   Item* item = itemAt(position);
   if (!item)
      return;
   if (item->subMenu)
   {
      SimObject* subMenu = Sim::findObjectById(item->subMenu);
      SimSet* set = subMenuSet();
      // Ends the ownership without deleting the submenu: once out of the set, it is no longer
      // deleted together with this menu.
      if (subMenu && set && set->isMember(subMenu))
         set->removeMember(subMenu);
   }
   mItems.erase(mItems.begin() + position);
}

void PopupMenu::enableItem(S32 position, bool enabled)
{
   if (Item* item = itemAt(position))
      item->enabled = enabled;
}

void PopupMenu::checkItem(S32 position, bool checked)
{
   if (Item* item = itemAt(position))
      item->checked = checked;
}

void PopupMenu::checkRadioItem(S32 first, S32 last, S32 checked)
{
   // With both ends valid and checked between them, every position in the range has an item, so
   // the loop needs no null test.
   if (checked < first || checked > last || !itemAt(first) || !itemAt(last))
      return;
   for (S32 position = first; position <= last; ++position)
   {
      Item* item = itemAt(position);
      // For the range 2 to 4 with 3 checked, items 2 and 4 are unchecked and 3 is checked. The
      // radio mark is only ever added, so an item chosen earlier keeps it.
      item->checked = position == checked;
      if (position == checked)
         item->radio = true;
   }
}

bool PopupMenu::isItemChecked(S32 position) const
{
   const Item* item = itemAt(position);
   return item && item->checked;
}

void PopupMenu::attachToMenuBar(S32 position, const char* title)
{
   std::vector<MenuBarEntry>& entries = menuBar();
   const size_t at = position < 0 || size_t(position) > entries.size() ? entries.size() : size_t(position);
   // The entry holds the menu's id, not a pointer, and removeFromMenuBar finds it by that id.
   entries.insert(entries.begin() + std::ptrdiff_t(at), MenuBarEntry{getId(), title ? title : ""});
}

void PopupMenu::removeFromMenuBar()
{
   std::vector<MenuBarEntry>& entries = menuBar();
   const SimId id = getId();
   const auto found =
      std::find_if(entries.begin(), entries.end(), [id](const MenuBarEntry& entry) { return entry.menu == id; });
   if (found != entries.end())
      entries.erase(found);
}

void PopupMenu::showPopup(S32 x, S32 y)
{
   // Scripts run while the menu is up and may delete it.
   const SafeObjectPtr self(this);
   U32 chosen = 0;
   {
      // The inner block ends this object before handleSelect runs the script callback.
      NativeCursorWhileUp nativeCursor;
      if (popupShower())
         chosen = popupShower()(*this, x, y);
   }
   // 0 means nothing was chosen and cannot be an item id, since even menu 0 starts at 1. self is
   // tested because the menu may be gone by now.
   if (chosen && self)
      handleSelect(chosen, nullptr);
}

bool PopupMenu::canHandleId(U32 id) const
{
   for (const PopupMenu* subMenu : subMenus())
   {
      if (subMenu->canHandleId(id))
         return true;
   }
   // The whole block is claimed, including ids of removed items: menu 3 answers for 300 to 399.
   // The item search below is for overflow ids, which lie outside it.
   if (id >= mMenuId * idsPerMenu && id < mMenuId * idsPerMenu + idsPerMenu)
      return true;
   return std::any_of(mItems.begin(), mItems.end(), [id](const Item& item) { return item.id == id; });
}

bool PopupMenu::handleSelect(U32 id, const char* text)
{
   for (PopupMenu* subMenu : subMenus())
   {
      // The first submenu claiming the id gives the final answer, even when it finds no item;
      // canHandleId also looks through nested submenus.
      if (subMenu->canHandleId(id))
         return subMenu->handleSelect(id, text);
   }
   for (size_t position = 0; position < mItems.size(); ++position)
   {
      const Item& item = mItems[position];
      if (item.id != id)
         continue;
      // showPopup passes no text: a disabled item is then refused, and otherwise the item's own
      // text goes to the script.
      if (!text)
      {
         if (!item.enabled)
            return false;
         // Interned because the script may change mItems during the callback, which would leave a
         // pointer into the item dangling.
         text = StringTable::intern(item.text.c_str(), true);
      }
      const std::string positionText = std::to_string(position);
      // The script receives the item's current position, not its id, so the number shifts when
      // earlier items are inserted or removed.
      return parseBool(Con::callScriptMethod(this, 3, "onSelectItem", positionText.c_str(), text));
   }
   Con::printError("PopupMenu::handleSelect - Could not find menu item position for ID %d ... this shouldn't happen!",
                   S32(id));
   return false;
}
