// The script methods of GuiTreeViewCtrl: items, inspector trees, selection
// and navigation. Result texts are never cut.
#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "gui/controls/guiTreeViewCtrl.h"
#include "gui/core/guiScriptMethod.h"
#include "platform/platformString.h"

namespace
{
// The item, or null after the method's own message.
GuiTreeViewCtrl::Item* itemOrMessage(GuiTreeViewCtrl* tree, S32 id, const char* method)
{
   // An unknown id prints one message carrying the caller's method name and yields null, so
   // callers still have to choose their own empty result.
   GuiTreeViewCtrl::Item* item = tree->getItem(id);
   if (!item)
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::%s: invalid item id!", method);
   return item;
}

// The id of a linked item, 0 for none.
S32 idOf(const GuiTreeViewCtrl::Item* item)
{
   // Links are null at the ends of a sibling chain, above a top-level item and below a leaf;
   // scripts see them as 0.
   return item ? item->id : 0;
}

// The first child of the parent whose value equals the text, ignoring case.
GuiTreeViewCtrl::Item* childByValue(GuiTreeViewCtrl* tree, S32 parentId, const char* value)
{
   // An unknown parent id gives a null parent, so the loop is skipped and the answer is null.
   // Inspector children are passed over; when two script children share a value, the earlier
   // sibling wins.
   GuiTreeViewCtrl::Item* parent = tree->getItem(parentId);
   for (GuiTreeViewCtrl::Item* child = parent ? parent->child : nullptr; child; child = child->next)
      if (!child->isInspector() && compareStringNoCase(child->value.c_str(), value) == 0)
         return child;
   return nullptr;
}
} // namespace

// The two numbers after the result type are argument limits that count two words ahead of the
// script's own arguments: 3, 3 leaves exactly one, which is read at index 0, and 2, 2 leaves none.
GUI_SCRIPT_METHOD(GuiTreeViewCtrl, findItemByName, S32, 3, 3, "(name) The first item with exactly that text, or 0.")
{
   return object->findItemByName(args.text(0));
}

// The limits 4 to 8 leave two required arguments, parent and text, and up to four optional ones at
// indexes 2 to 5.
GUI_SCRIPT_METHOD(GuiTreeViewCtrl, insertItem, S32, 4, 8,
                  "(parent, text, [value], [icon], [normalImage], [expandedImage]) Adds a script item; its id.")
{
   return object->insertItem(args.getInt(0), args.text(1), args.text(2), args.text(3), args.getInt(4),
                             args.getInt(5));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, lockSelection, void, 2, 3, "([lock]) Sets \"locked\" on the selected objects.")
{
   // Calling it without an argument locks; unlocking needs an explicit false.
   object->lockSelection(args.getBool(0, true));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, clearSelection, void, 2, 2, "() Deselects every item.")
{
   object->clearSelection();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, deleteSelection, void, 2, 2, "() Deletes the selected items and their objects.")
{
   object->deleteSelection();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, addSelection, void, 3, 3, "(id) Adds an item, or an object's item, to the selection.")
{
   object->addSelection(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, addChildSelectionByValue, void, 4, 4,
                  "(parent, value) Selects the child with that value.")
{
   // When no child matches, the selection stays as it is and no message is printed.
   if (GuiTreeViewCtrl::Item* child = childByValue(object, args.getInt(0), args.text(1)))
      object->addSelection(child->id);
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, removeSelection, void, 3, 3, "(id) Takes an item out of the selection.")
{
   object->removeSelection(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, removeChildSelectionByValue, void, 4, 4,
                  "(parent, value) Deselects the child with that value.")
{
   if (GuiTreeViewCtrl::Item* child = childByValue(object, args.getInt(0), args.text(1)))
      object->removeSelection(child->id);
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, selectItem, bool, 3, 4, "(id, [select]) Selects or deselects an item.")
{
   // Selecting an id that has no item yet returns false, but setItemSelected keeps the id so that
   // a later syncSelection can select the item once it has a row.
   return object->setItemSelected(args.getInt(0), args.getBool(1, true));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, expandItem, bool, 3, 4, "(id, [expand]) Expands or collapses an item.")
{
   return object->setItemExpanded(args.getInt(0), args.getBool(1, true));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, scrollVisible, void, 3, 3, "(id) Opens the item's ancestors and shows its row.")
{
   // An unknown id is ignored silently here, unlike in the getters that go through itemOrMessage.
   if (GuiTreeViewCtrl::Item* item = object->getItem(args.getInt(0)))
      object->scrollVisible(item);
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, buildIconTable, bool, 3, 3, "(icons) Loads the icon slots from a ':' list.")
{
   return object->buildIconTable(args.text(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, open, void, 3, 4, "(set, [editable]) Shows a set's hierarchy.")
{
   // The cast gives null both for a name that finds nothing and for an object that is not a set;
   // in either case the tree shows the root group.
   SimSet* set = dynamic_cast<SimSet*>(Sim::lookupObject(args.text(0)));
   if (!set)
      set = Sim::rootGroup();
   object->open(set, args.getBool(1, true));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getItemText, const char*, 3, 3, "(id) The item's text.")
{
   GuiTreeViewCtrl::Item* item = itemOrMessage(object, args.getInt(0), "getItemText");
   // An item with empty text and a missing item both read as an empty text; the printed message is
   // what separates them.
   return item ? Con::copyResultText(object->getItemText(item)) : "";
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getItemValue, const char*, 3, 3, "(id) The item's value, or its object's id.")
{
   GuiTreeViewCtrl::Item* item = itemOrMessage(object, args.getInt(0), "getItemValue");
   return item ? Con::copyResultText(object->getItemValue(item)) : "";
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, editItem, bool, 5, 5, "(id, text, value) Replaces a script item's text and value.")
{
   return object->editItem(args.getInt(0), args.text(1), args.text(2));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, removeItem, bool, 3, 3, "(id) Removes an item and everything below it.")
{
   return object->removeItem(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, removeAllChildren, void, 3, 3, "(id) Removes everything below an item.")
{
   object->removeAllChildren(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, clear, void, 2, 2, "() Removes every item.")
{
   // The id 0, which means no item elsewhere in these methods, makes removeItem take the whole
   // tree.
   object->removeItem(0);
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getFirstRootItem, S32, 2, 2, "() The first top-level item, or 0.")
{
   return object->getFirstRootItem();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getChild, S32, 3, 3, "(id) The first child, or 0.")
{
   // A bad id and a childless item both return 0, but the bad id also prints a message.
   GuiTreeViewCtrl::Item* item = itemOrMessage(object, args.getInt(0), "getChild");
   return item ? idOf(item->child) : 0;
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, buildVisibleTree, void, 3, 3, "(force) Rebuilds the rows.")
{
   object->buildVisibleTree(args.getBool(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getParent, S32, 3, 3, "(id) The parent, or 0.")
{
   GuiTreeViewCtrl::Item* item = itemOrMessage(object, args.getInt(0), "getParent");
   return item ? idOf(item->parent) : 0;
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getNextSibling, S32, 3, 3, "(id) The next sibling, or 0.")
{
   GuiTreeViewCtrl::Item* item = itemOrMessage(object, args.getInt(0), "getNextSibling");
   return item ? idOf(item->next) : 0;
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getPrevSibling, S32, 3, 3, "(id) The previous sibling, or 0.")
{
   GuiTreeViewCtrl::Item* item = itemOrMessage(object, args.getInt(0), "getPrevSibling");
   return item ? idOf(item->previous) : 0;
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getItemCount, S32, 2, 2, "() The number of items.")
{
   return object->getItemCount();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getSelectedItem, S32, 2, 2, "() The item last selected, or 0.")
{
   // This id is recorded by notifyItemSelected, which setItemSelected calls; addSelection by
   // itself leaves it unchanged.
   return object->getSelectedItemId();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getSelectedObject, S32, 2, 2, "() The object of the item last selected, or -1.")
{
   // The -1 also covers a script item and an inspector item whose object is gone.
   return object->getSelectedObjectId();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, moveItemUp, void, 3, 3, "(id) Swaps an item with its previous sibling.")
{
   object->moveItemUp(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getSelectedItemsCount, S32, 2, 2, "() The number of selected items.")
{
   return object->getSelectedItemsCount();
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, moveItemDown, void, 3, 3, "(id) Swaps an item with its next sibling.")
{
   object->moveItemDown(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getTextToRoot, const char*, 4, 4,
                  "(id, delimiter) The texts from the top item down to this one.")
{
   return Con::copyResultText(object->getTextToRoot(args.getInt(0), args.text(1)).c_str());
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, getSelectedItemList, const char*, 2, 2, "() Every selected id, each with a blank.")
{
   // The list comes back as a string by value that dies with this statement, so its characters go
   // through copyResultText rather than being returned directly.
   return Con::copyResultText(object->getSelectedItemList().c_str());
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, findItemByObjectId, S32, 3, 3, "(objectId) The item showing that object, or -1.")
{
   // A miss is -1 here, while findItemByName reports 0; testing for an id above 0 suits both.
   return object->findItemByObjectId(args.getInt(0));
}

GUI_SCRIPT_METHOD(GuiTreeViewCtrl, scrollVisibleByObjectId, S32, 3, 3,
                  "(objectId) Opens the way to the object's item and shows it; 1 when shown.")
{
   return object->scrollVisibleByObjectId(args.getInt(0)) ? 1 : 0;
}
