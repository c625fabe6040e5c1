// The tree view's selection (the item list and the id list, kept in step at
// every build), its script notifications, hit testing, the mouse (selecting,
// expanding, dragging and dropping between sets) and the keys (navigation and
// restructuring). Every step after a script callback looks its items up again.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/core/guiEventInfo.h"
#include "platform/keyCodes.h"
#include "platform/numberText.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace
{
const U32 hoverFlags = GuiTreeViewCtrl::Item::MouseOverImage | GuiTreeViewCtrl::Item::MouseOverText;

S32 atLeastOne(S32 value)
{
   return value < 1 ? 1 : value;
}
} // namespace

// ---------------------------------------------------------------------------
// Notifications and lists

void GuiTreeViewCtrl::raise(const char* callback, S32 number)
{
   if (!isMethod(callback))
      return;
   // The longest S32 text, -2147483648, needs 11 characters and the terminator, so 16 are enough.
   // The count 2 below covers the callback name and the number.
   char text[16];
   formatIntText(number, text);
   Con::callScriptMethod(this, 2, callback, text);
}

void GuiTreeViewCtrl::raise(const char* callback)
{
   if (isMethod(callback))
      Con::callScriptMethod(this, 1, callback);
}

S32 GuiTreeViewCtrl::selectionIdOf(const Item* item) const
{
   return item->isInspector() && item->object ? S32(item->object->getId()) : item->id;
}

bool GuiTreeViewCtrl::isSelectedItem(const Item* item) const
{
   return std::find(mSelectedItems.begin(), mSelectedItems.end(), item) != mSelectedItems.end();
}

void GuiTreeViewCtrl::dropFromSelectedItems(const Item* item)
{
   mSelectedItems.erase(std::remove(mSelectedItems.begin(), mSelectedItems.end(), item), mSelectedItems.end());
}

void GuiTreeViewCtrl::eraseSelectedId(S32 id)
{
   auto at = std::find(mSelectedIds.begin(), mSelectedIds.end(), id);
   if (at != mSelectedIds.end())
      mSelectedIds.erase(at);
}

void GuiTreeViewCtrl::pushSelectedId(S32 id)
{
   // New ids go to the front, so the list runs from newest to oldest; an id already present keeps
   // its place.
   if (std::find(mSelectedIds.begin(), mSelectedIds.end(), id) == mSelectedIds.end())
      mSelectedIds.insert(mSelectedIds.begin(), id);
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::findInspectorItem(S32 objectId) const
{
   const S32 id = findItemByObjectId(objectId);
   return id > 0 ? getItem(id) : nullptr;
}

// ---------------------------------------------------------------------------
// Selection

void GuiTreeViewCtrl::addSelection(S32 id)
{
   // The number is tried as an item id first and as an object id second, so an item wins when both
   // exist.
   Item* item = getItem(id);
   if (item)
   {
      const ItemRef ref = refOf(item);
      // Clearing has to come before the push, because clearSelection empties the id list too. It
      // also raises script callbacks, so the item is looked up again through its ref.
      if (!mMultipleSelections)
         clearSelection();
      pushSelectedId(id);
      if (!isRegistered() || !(item = liveItem(ref)))
         return;
   }
   else
   {
      item = findInspectorItem(id);
      if (item && isSelectedItem(item))
         return;
      // Nothing shows this id yet, so just the id is kept; syncSelection can select a row for it
      // after a later build.
      if (!item)
      {
         if (!mMultipleSelections)
            clearSelection();
         pushSelectedId(id);
         return;
      }
   }
   item->flags |= Item::Selected;
   const ItemRef ref = refOf(item);
   scrollVisible(item);
   if (!isRegistered() || !(item = liveItem(ref)))
      return;
   // The build inside scrollVisible can already have listed the item through syncSelection, so the
   // list is searched before the insert. The newest item goes to the front, where onMouseDown
   // finds its Shift anchor.
   bool listed = false;
   for (const Item* selected : mSelectedItems)
      listed = listed || selected->id == item->id;
   if (!listed)
      mSelectedItems.insert(mSelectedItems.begin(), item);
   if (item->object)
      raise("onAddSelection", S32(item->object->getId()));
}

void GuiTreeViewCtrl::removeSelection(S32 id)
{
   Item* item = getItem(id);
   // The id goes even when no item is found, or a later syncSelection could select the row again.
   // A selection can be listed under the item id or the object id, so both are erased.
   eraseSelectedId(id);
   if (item && item->object)
      eraseSelectedId(S32(item->object->getId()));
   if (!item && !(item = findInspectorItem(id)))
      return;
   item->flags &= ~Item::Selected;
   dropFromSelectedItems(item);
   if (item->object)
      raise("onRemoveSelection", S32(item->object->getId()));
}

bool GuiTreeViewCtrl::setItemSelected(S32 id, bool select)
{
   Item* item = getItem(id);
   if (select)
      pushSelectedId(id);
   else
   {
      eraseSelectedId(id);
      if (item && item->object)
         eraseSelectedId(S32(item->object->getId()));
   }
   if (!item && !(item = findInspectorItem(id)))
      return false;
   const ItemRef ref = refOf(item);
   if (select)
   {
      addSelection(item->id);
      if (!isRegistered() || !(item = liveItem(ref)))
         return true;
      notifyItemSelected(item);
   }
   else
   {
      item->flags &= ~Item::Selected;
      // During this callback the item is still in mSelectedItems although its flag is cleared; it
      // is dropped afterwards, provided the script left it alive.
      raise("onUnSelect", selectionIdOf(item));
      if (Item* still = liveItem(ref))
         dropFromSelectedItems(still);
   }
   if (isRegistered())
      invalidate();
   return true;
}

void GuiTreeViewCtrl::notifyItemSelected(Item* item)
{
   const ItemRef ref = refOf(item);
   // Both values are read ahead of the callbacks, since a script may destroy the item. Parents and
   // leaves alike raise onSelect, onInspect is kept for items that are not parents, and the id is
   // recorded last if the item survived.
   const S32 number = selectionIdOf(item);
   const bool parent = isParent(item);
   raise("onSelect", number);
   if (!parent && isRegistered())
      raise("onInspect", number);
   if (isRegistered() && liveItem(ref))
      mSelectedItemId = ref.id;
}

void GuiTreeViewCtrl::clearSelection()
{
   while (!mSelectedItems.empty())
   {
      // Items leave from the back, oldest first. If setItemSelected did not drop this one, it is
      // popped by hand so that the loop cannot stall on it. By then the pointer is merely
      // compared, not followed, as the item may be gone.
      Item* last = mSelectedItems.back();
      setItemSelected(last->id, false);
      if (!isRegistered())
         return;
      if (!mSelectedItems.empty() && mSelectedItems.back() == last)
         mSelectedItems.pop_back();
   }
   mSelectedItems.clear();
   mSelectedIds.clear();
   raise("onClearSelection");
}

void GuiTreeViewCtrl::deleteSelection()
{
   // Raised before the selection is read, so the script can still change what will be deleted.
   raise("onDeleteSelection");
   if (!isRegistered())
      return;
   if (!mSelectedItems.empty())
   {
      // Refs are kept instead of pointers, because deselecting and removing run callbacks and one
      // removal can take other selected items with it. If a folder goes before its selected child,
      // the child's ref is dead and the child is skipped.
      std::vector<ItemRef> selection;
      for (const Item* item : mSelectedItems)
         selection.push_back(refOf(item));
      mSelectedItems.clear();
      for (const ItemRef& ref : selection)
      {
         Item* item = liveItem(ref);
         if (!item)
            continue;
         setItemSelected(item->id, false);
         if (!isRegistered())
            return;
         item = liveItem(ref);
         if (item && item->parent)
            removeItemTree(item, true);
         if (!isRegistered())
            return;
      }
   }
   else
   {
      // With ids but no items, the objects are deleted directly. The loop works on a copy because
      // a deletion may change mSelectedIds.
      const std::vector<S32> ids = mSelectedIds;
      for (S32 id : ids)
         if (SimObject* object = Sim::findObjectById(SimId(id)))
            object->deleteSelf();
      if (!isRegistered())
         return;
   }
   mSelectedItems.clear();
   mSelectedIds.clear();
   raise("onObjectDeleteCompleted");
}

void GuiTreeViewCtrl::lockSelection(bool lock)
{
   for (const Item* item : mSelectedItems)
      if (item->isInspector() && item->object)
         item->object->writeLockedFlag(lock);
}

S32 GuiTreeViewCtrl::getSelectedObjectId() const
{
   const Item* item = getItem(mSelectedItemId);
   return item && item->isInspector() && item->object ? S32(item->object->getId()) : -1;
}

std::string GuiTreeViewCtrl::getSelectedItemList() const
{
   // Ids stand newest first and each ends in a blank: with multiple selection, adding 5 and then 9
   // gives "9 5 ".
   std::string list;
   for (S32 id : mSelectedIds)
      list += std::to_string(id) + " ";
   return list;
}

void GuiTreeViewCtrl::syncSelection()
{
   if (mSelectedIds.empty())
      return;
   // Entries already matched by a selected item, and the entries still open.
   std::unordered_set<S32> matched;
   for (const Item* item : mSelectedItems)
   {
      matched.insert(item->id);
      if (item->object)
         matched.insert(S32(item->object->getId()));
   }
   std::unordered_set<S32> wanted(mSelectedIds.begin(), mSelectedIds.end());
   for (S32 row = 0; row < visibleRowCount(); ++row)
   {
      Item* item = rowItem(row);
      if (!item)
         continue;
      // The item id is tried before the object id, and 0 means that this row matches nothing. With
      // 12 in the id list and item 3 showing object 12, the entry becomes 12; marking it matched
      // keeps a second row for object 12 unselected. No callback is raised here.
      S32 entry = 0;
      if (wanted.count(item->id) && !matched.count(item->id))
         entry = item->id;
      else if (item->object && wanted.count(S32(item->object->getId())) &&
               !matched.count(S32(item->object->getId())))
         entry = S32(item->object->getId());
      if (!entry)
         continue;
      matched.insert(entry);
      item->flags |= Item::Selected;
      mSelectedItems.insert(mSelectedItems.begin(), item);
   }
}

bool GuiTreeViewCtrl::scrollVisible(Item* item)
{
   if (!item->isInspector() && item->has(Item::BuildOnExpand))
      expandHook(item);
   for (Item* ancestor = item->parent; ancestor; ancestor = ancestor->parent)
   {
      setExpanded(ancestor, true);
      if (!ancestor->isInspector() && ancestor->has(Item::BuildOnExpand))
         expandHook(ancestor);
   }
   GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent());
   if (!scroll)
   {
      Con::printWarning("GuiTreeViewCtrl::scrollVisible - parent control is not a GuiScrollCtrl!");
      return false;
   }
   // Rows have to be current before rowOf, because the expansions above changed them. The position
   // follows from the row: row 10 at height 20 starts at y 200.
   buildVisibleTree(false);
   const S32 row = rowOf(item);
   if (row < 0)
   {
      Con::printError("GuiTreeViewCtrl::scrollVisible - was unable to find specified item in visible list!");
      return false;
   }
   scroll->revealRect(0, row * mItemHeight, mMaxRowWidth, mItemHeight);
   return true;
}

bool GuiTreeViewCtrl::scrollVisibleByObjectId(S32 objectId)
{
   Item* item = findInspectorItem(objectId);
   if (!item)
   {
      // Without an item the way down has to be opened first. The recursion climbs through the
      // groups until one has an item; on the way back each group found is expanded and the tree
      // rebuilt, so that the next level can get its items. An object without a group ends the
      // climb with false.
      SimObject* object = Sim::findObjectById(SimId(objectId));
      SimGroup* group = object ? object->getGroup() : nullptr;
      if (!group)
         return false;
      scrollVisibleByObjectId(S32(group->getId()));
      Item* groupItem = findInspectorItem(S32(group->getId()));
      if (!groupItem)
         return false;
      setExpanded(groupItem, true);
      buildVisibleTree(false);
      item = findInspectorItem(objectId);
      if (!item)
         return false;
   }
   scrollVisible(item);
   return true;
}

// ---------------------------------------------------------------------------
// Hit test and mouse

bool GuiTreeViewCtrl::hitTest(const Point2I& canvasPoint, Item*& item, U32& flags)
{
   item = nullptr;
   flags = 0;
   const Point2I local = toLocalCoords(canvasPoint);
   // Negative positions are set to -1 by hand, as integer division rounds toward zero: -5 / 20 is
   // 0 and would count as the first row.
   const S32 row = local.y < 0 ? -1 : local.y / atLeastOne(mCellSize.y);
   const S32 column = local.x < 0 ? -1 : local.x / atLeastOne(mCellSize.x);
   if (row < 0 || column < 0 || row >= mSize.y || column >= mSize.x)
      return false;
   flags |= OnRow;
   item = rowItem(row);
   // Rows of destroyed items, and of objects gone, wait for the next build.
   if (!item || (item->isInspector() && !item->object))
   {
      item = nullptr;
      return false;
   }
   GuiControlProfile* profile = getProfile();
   // The row is split from left to right into indent, image and text. With tab level 2, tab size
   // 16, an image 16 wide, text offset 4 and text width 60, the indent ends at x 32, the image at
   // 48 and the text at 112. Further right just OnRow is set, and the result is still true.
   S32 edge = item->tabLevel * mTabSize;
   if (local.x < edge)
   {
      flags |= OnIndent;
      return true;
   }
   const bool expanded = isExpanded(item);
   const S32 piece = item->isInspector() ? (expanded ? 3 : 7) : (expanded ? item->expandedImage : item->normalImage);
   if (profile && piece < S32(profile->bitmapArrayRects().count()))
      edge += profile->bitmapArrayRects()[piece].extent.x;
   if (local.x < edge)
      flags |= OnImage;
   else
   {
      GFont* font = profile ? profile->getFont() : nullptr;
      const S32 textWidth = font ? S32(font->textWidth(getDisplayText(item).c_str())) : 0;
      if (local.x < edge + mTextOffset + textWidth)
         flags |= OnText;
   }
   return true;
}

void GuiTreeViewCtrl::clearHover(S32 row)
{
   if (Item* item = rowItem(row))
      item->flags &= ~hoverFlags;
}

// Marks the image or text of the item under the point as hovered and redraws
// the cell under the mouse.
void GuiTreeViewCtrl::markHover(const Point2I& point)
{
   Item* item = nullptr;
   U32 flags = 0;
   if (!hitTest(point, item, flags) || !item)
      return;
   if (flags & OnImage)
      item->flags |= Item::MouseOverImage;
   if (flags & OnText)
      item->flags |= Item::MouseOverText;
   invalidateCell(mMouseOverCell);
}

void GuiTreeViewCtrl::onMouseMove(const GuiEventInfo& event)
{
   // The old row is cleared before the parent call, which updates mMouseOverCell to the new
   // position.
   clearHover(mMouseOverCell.y);
   Parent::onMouseMove(event);
   if (mMouseOverCell.y < 0)
      return;
   markHover(event.mousePoint);
}

void GuiTreeViewCtrl::onMouseEnter(const GuiEventInfo& event)
{
   Parent::onMouseEnter(event);
   onMouseMove(event);
}

void GuiTreeViewCtrl::onMouseLeave(const GuiEventInfo& event)
{
   clearHover(mMouseOverCell.y);
   Parent::onMouseLeave(event);
}

void GuiTreeViewCtrl::onMouseDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return;
   if (getProfile()->mCanKeyFocus)
      setFirstResponder();
   mDropRow = 0;
   mDropMode = 0;
   Item* item;
   U32 flags;
   if (!isRegistered() || !hitTest(event.mousePoint, item, flags))
      return;
   // Callbacks below can destroy the item or the tree; stillThere refreshes item from its ref and
   // must pass before item is used again.
   const ItemRef ref = refOf(item);
   auto stillThere = [&]() { return isRegistered() && (item = liveItem(ref)) != nullptr; };

   if (event.modifier & InputModifier::Control)
   {
      const bool wasSelected = item->has(Item::Selected);
      if (wasSelected)
         removeSelection(item->id);
      else
         addSelection(item->id);
      if (!stillThere())
         return;
      if (item->isInspector() && item->object)
         raise(wasSelected ? "onRemoveSelection" : "onAddSelection", S32(item->object->getId()));
   }
   else if (event.modifier & InputModifier::Shift)
   {
      if (!mSelectedItems.empty())
      {
         // The front of the list is the item added last, so ranges start from there. An anchor
         // without a row is given row 0, and the comparison with rowItem then rejects it.
         const Item* anchor = mSelectedItems.front();
         S32 anchorRow = rowOf(anchor);
         if (anchorRow < 0)
            anchorRow = 0;
         const S32 mouseRow = rowOf(item);
         if (rowItem(anchorRow) == anchor && mouseRow >= 0)
         {
            // The anchor itself is left out, being selected already: with the anchor at 5, a click
            // on 2 gives 2 to 4, on 8 gives 6 to 8, and on 5 gives 6 to 5, which is empty.
            const S32 first = mouseRow < anchorRow ? mouseRow : anchorRow + 1;
            const S32 last = mouseRow < anchorRow ? anchorRow - 1 : mouseRow;
            // The items are gathered before the first is selected, because addSelection can
            // rebuild the rows and shift the indexes.
            std::vector<ItemRef> range;
            for (S32 row = first; row <= last; ++row)
               if (Item* rowEntry = rowItem(row))
                  range.push_back(refOf(rowEntry));
            for (const ItemRef& entry : range)
            {
               Item* target = liveItem(entry);
               if (!target || target->has(Item::Selected))
                  continue;
               addSelection(target->id);
               if (!isRegistered())
                  return;
               if ((target = liveItem(entry)) && target->isInspector() && target->object)
                  raise("onAddSelection", S32(target->object->getId()));
               if (!isRegistered())
                  return;
            }
         }
      }
   }
   else if (event.modifier & InputModifier::Alt)
   {
      SimGroup* group = item->isInspector() ? item->object.getAs<SimGroup>() : nullptr;
      if (group)
      {
         Con::writeVariable("$instantGroup", group->idText());
         mInstantGroupItemId = item->id;
         raise("onInstantGroupSelected", S32(group->getId()));
      }
   }
   else if (!(flags & OnImage) && !item->has(Item::Selected))
   {
      // A click on the image leaves the selection alone, and a click on an already selected item
      // keeps the whole selection, so several items can be dragged together.
      clearSelection();
      if (!stillThere())
         return;
      setItemSelected(item->id, true);
   }
   if (!stillThere())
      return;

   if ((flags & OnText) && event.mouseClickCount > 1 && mAltCommand && *mAltCommand)
   {
      Con::evaluateText(mAltCommand, false, nullptr);
      if (!stillThere())
         return;
   }
   if (isParent(item) && (mFullRowSelect || (flags & OnImage)))
   {
      setExpanded(item, !isExpanded(item));
      if (!item->isInspector() && item->has(Item::BuildOnExpand))
         expandHook(item);
      scrollVisible(item);
   }
}

void GuiTreeViewCtrl::onMouseDragged(const GuiEventInfo& event)
{
   if (!mMouseDragging || !mVisible || !mActive || !mAwake || mSelectedItems.empty())
      return;
   GuiArrayCtrl::onMouseMove(event);
   lockMouse();
   mDragRow = mMouseOverCell.y;
   mDragging = true;
   clearHover(mPreviousDragRow);
   const S32 height = mItemHeight;
   // The distance is measured from the middle of the row. At height 20, row 3 has its middle at 70
   // and a band of 4 either way: y 60 gives mode 1, above; y 78 gives mode 2, below; y 72 gives
   // mode 0, onto the item.
   const S32 distance = toLocalCoords(event.mousePoint).y - (height * mDragRow + height / 2);
   if (std::abs(distance) > height / 5)
   {
      mDropMode = distance < 0 ? 1 : 2;
      invalidate();
      return;
   }
   mDropMode = 0;
   mPreviousDragRow = mDragRow;
   if (mDragRow < 0)
      return;
   markHover(event.mousePoint);
}

void GuiTreeViewCtrl::onMouseUp(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return;
   unlockMouse();
   if (mSelectedItems.empty())
   {
      mDropMode = 0;
      return;
   }
   if (!mDragging)
      return;
   mDragging = false;
   // The marker shows only while dragging; whatever happens below, the
   // release ends it.
   const S32 dropMode = mDropMode;
   mDropMode = 0;
   if (!(mTreeFlags & Editable))
      return;
   GuiArrayCtrl::onMouseMove(event);
   const S32 row = mMouseOverCell.y;
   if (row == mDropRow)
      return;
   mDropRow = row;
   Item* target;
   U32 flags;
   if (!hitTest(event.mousePoint, target, flags))
      return;
   target->flags &= ~hoverFlags;
   dropSelection(target, dropMode);
}

void GuiTreeViewCtrl::onRightMouseDown(const GuiEventInfo& event)
{
   if (!mActive)
   {
      Parent::onRightMouseDown(event);
      return;
   }
   Item* item;
   U32 flags;
   if (!hitTest(event.mousePoint, item, flags) || !isMethod("onRightMouseDown"))
      return;
   char idText[16];
   char pointText[32];
   formatIntText(item->id, idText);
   formatString(pointText, sizeof(pointText), "%d %d", event.mousePoint.x, event.mousePoint.y);
   if (item->isInspector() && item->object)
   {
      char objectText[16];
      formatIntText(S32(item->object->getId()), objectText);
      // The object's id is an extra argument for an item with a live object; the counts 4 and 3
      // include the callback name.
      Con::callScriptMethod(this, 4, "onRightMouseDown", idText, pointText, objectText);
   }
   else
      Con::callScriptMethod(this, 3, "onRightMouseDown", idText, pointText);
}

// ---------------------------------------------------------------------------
// Moving items and their objects

SimSet* GuiTreeViewCtrl::parentSetOf(const Item* item)
{
   // The nearest inspector ancestor decides, and script folders on the way are passed over. If its
   // object is gone or is not a set, the answer is null without looking higher.
   for (const Item* ancestor = item->parent; ancestor; ancestor = ancestor->parent)
      if (ancestor->isInspector())
         return ancestor->object ? ancestor->object.getAs<SimSet>() : nullptr;
   return nullptr;
}

void GuiTreeViewCtrl::moveObjectBetweenSets(SimObject* object, SimSet* oldSet, SimSet* newSet)
{
   // Without a set to go to, the object stays where it is: an object is
   // never left without its group.
   if (!newSet || oldSet == newSet)
      return;
   if (oldSet)
      oldSet->removeMember(object);
   newSet->addObject(object);
}

// Called once the item hangs in its new place: the new set is read from the tree, while the old
// set and parent had to be saved before unlinking.
void GuiTreeViewCtrl::placeMovedItem(Item* item, SimSet* oldSet, const Item* oldParent)
{
   SimSet* newSet = parentSetOf(item);
   if (item->isInspector() && item->object)
   {
      SimObject* object = item->object;
      if (item->parent != oldParent)
         moveObjectBetweenSets(object, oldSet, newSet);
      if (!newSet || !newSet->isMember(object))
         return;
      // Siblings without an object have no place in the set and are skipped. If a script item and
      // then object 30 follow, object 30 is the neighbour passed on.
      const Item* following = item->next;
      while (following && !(following->isInspector() && following->object))
         following = following->next;
      // With nothing after it, the object goes to the end of its set.
      newSet->reorderChild(object, following ? following->object.get() : nullptr);
   }
   else if (!item->isInspector() && newSet && oldSet != newSet)
   {
      // A script item has no object of its own, so objects shown below it change sets instead.
      // SafeObjectPtr lets the loop skip one that is destroyed while others move.
      std::vector<ItemRef> below;
      collectSubtree(item, below);
      std::vector<SafeObjectPtr> objects;
      for (const ItemRef& ref : below)
         if (Item* entry = liveItem(ref))
            if (entry->isInspector() && entry->object)
               objects.emplace_back(entry->object.get());
      for (const SafeObjectPtr& object : objects)
         if (object)
            moveObjectBetweenSets(object, oldSet, newSet);
   }
}

void GuiTreeViewCtrl::dropSelection(Item* target, S32 dropMode)
{
   // Refuses a target that is selected or lies below a selected item, which would hang a branch
   // inside itself.
   for (const Item* selected : mSelectedItems)
      for (const Item* step = target; step; step = step->parent)
         if (step == selected)
            return;
   Item* targetParent = target;
   // Dropping onto a leaf means dropping into its parent, unless mDragToItemAllowed lets the leaf
   // take children. A top-level leaf has no such parent and the drop ends.
   if (dropMode == 0 && !mDragToItemAllowed && !isParent(target))
   {
      if (!target->parent || !isParent(target->parent))
         return;
      targetParent = target->parent;
   }
   // Above a top-level item that has no previous sibling there is no place.
   if (dropMode == 1 && !target->parent && !target->previous)
      return;

   const ItemRef targetRef = refOf(target);
   const ItemRef targetParentRef = refOf(targetParent);
   std::vector<ItemRef> selection;
   for (const Item* item : mSelectedItems)
      selection.push_back(refOf(item));
   for (const ItemRef& ref : selection)
   {
      // Looked up again on every pass, since expanding and moving objects can run scripts. Losing
      // the target ends the drop; losing one moved item skips just that one.
      Item* moved = liveItem(ref);
      target = liveItem(targetRef);
      targetParent = liveItem(targetParentRef);
      if (!isRegistered() || !target || !targetParent)
         return;
      if (!moved)
         continue;
      moved->flags &= ~hoverFlags;
      SimSet* oldSet = parentSetOf(moved);
      const Item* oldParent = moved->parent;
      unlinkItem(moved);
      // The list runs newest first, so repeated first-child links restore the order of picking: A,
      // B, C are listed C, B, A and end as A, B, C. In mode 2, below an open parent means its
      // first child, and below the last child of a nested parent the item moves out one level,
      // after that parent.
      if (dropMode == 0)
         linkAsFirstChild(targetParent, moved);
      else if (dropMode == 1)
         linkBefore(target, moved);
      else if (isParent(target) && isExpanded(target))
         linkAsFirstChild(target, moved);
      else if (!target->next && target->parent && target->parent->parent)
         linkAfter(target->parent, moved);
      else
         linkAfter(target, moved);
      if (moved->parent && !isExpanded(moved->parent))
         setItemExpanded(moved->parent->id, true);
      placeMovedItem(moved, oldSet, oldParent);
   }
   if (!isRegistered())
      return;
   if (Item* reveal = liveItem(targetParentRef))
      scrollVisible(reveal);
   buildVisibleTree(false);
}

// ---------------------------------------------------------------------------
// Keys

bool GuiTreeViewCtrl::keyRestructure(Item* item, U8 keyCode)
{
   SimSet* oldSet = parentSetOf(item);
   const Item* oldParent = item->parent;
   switch (keyCode)
   {
   case KeyCode::Left:
      // Moving out needs a grandparent, so a child of a top-level item stays and no item becomes
      // top-level this way.
      if (!item->parent || !item->parent->parent)
         break;
      {
         Item* parent = item->parent;
         unlinkItem(item);
         linkAfter(parent, item);
         placeMovedItem(item, oldSet, oldParent);
         buildVisibleTree(false);
      }
      break;
   case KeyCode::Up:
      if (item->previous)
         moveItemUp(item->id);
      break;
   case KeyCode::Right:
      if (Item* previous = item->previous)
      {
         unlinkItem(item);
         linkAsLastChild(previous, item);
         if (!isExpanded(previous))
            setItemExpanded(previous->id, true);
         placeMovedItem(item, oldSet, oldParent);
         buildVisibleTree(false);
      }
      break;
   case KeyCode::Down:
      // Moving down is the next sibling moving up: with A, B, moving B up gives B, A.
      if (item->next)
         moveItemUp(item->next->id);
      break;
   default:
      return false;
   }
   // True even when nothing could move, so an Alt arrow is not used for navigation as well.
   return true;
}

bool GuiTreeViewCtrl::keyNavigate(Item* item, const GuiEventInfo& event)
{
   Item* next = nullptr;
   switch (event.keyCode)
   {
   case KeyCode::Left:
      if (isExpanded(item))
      {
         setItemExpanded(item->id, false);
         buildVisibleTree(false);
         return true;
      }
      next = item->parent;
      break;
   case KeyCode::Up:
      if ((next = item->previous))
      {
         // The row above is the last open descendant of the previous sibling: if that sibling is
         // open with children C1 and C2, and C2 is closed, the result is C2.
         while (isParent(next) && isExpanded(next) && next->child)
         {
            next = next->child;
            while (next->next)
               next = next->next;
         }
      }
      else
         next = item->parent;
      break;
   case KeyCode::Right:
      if (!isParent(item))
         return false;
      if (!isExpanded(item))
      {
         setItemExpanded(item->id, true);
         buildVisibleTree(false);
         return true;
      }
      if (!item->child)
         return true;
      next = item->child;
      break;
   case KeyCode::Down:
      // Down enters an open item; otherwise the climb stops at the first next sibling found on the
      // item or an ancestor.
      if (isParent(item) && isExpanded(item) && item->child)
         next = item->child;
      else
         for (const Item* step = item; step && !next; step = step->parent)
            next = step->next;
      break;
   default:
      return Parent::onKeyDown(event);
   }
   if (!next)
      return false;
   const ItemRef target = refOf(next);
   // Deselecting raises a callback, so the destination is held by ref and looked up again before
   // it is selected and scrolled to.
   setItemSelected(item->id, false);
   if (!isRegistered() || !(next = liveItem(target)))
      return true;
   setItemSelected(next->id, true);
   if (isRegistered() && (next = liveItem(target)))
      scrollVisible(next);
   return true;
}

bool GuiTreeViewCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mVisible || !mActive || !mAwake)
      return true;
   if (event.modifier == 0)
   {
      if (event.keyCode == KeyCode::Return)
      {
         if (mAltCommand && *mAltCommand)
            Con::evaluateText(mAltCommand, false, nullptr);
         return true;
      }
      if (event.keyCode == KeyCode::Delete && mDeleteObjectAllowed)
      {
         if (!mSelectedItems.empty())
            deleteSelection();
         return true;
      }
      // The script hears of the key first, but its answer does not stop the handling below.
      if (isMethod("onKeyDown"))
      {
         char keyText[16];
         formatIntText(event.keyCode, keyText);
         Con::callScriptMethod(this, 3, "onKeyDown", "0", keyText);
         if (!isRegistered())
            return true;
      }
   }
   // Moving and navigating need one definite item; with none or several selected, the key is used
   // up here.
   if (mSelectedItems.size() != 1)
      return true;
   Item* item = mSelectedItems.front();
   if ((event.modifier & InputModifier::Alt) && (mTreeFlags & Editable) && keyRestructure(item, event.keyCode))
   {
      if (isRegistered() && (item = mSelectedItems.empty() ? nullptr : mSelectedItems.front()))
         scrollVisible(item);
      return true;
   }
   return keyNavigate(item, event);
}
