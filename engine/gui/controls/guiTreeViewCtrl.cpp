// The tree view's items: slots and ids, links, script and inspector items,
// expansion, the visible rows, icons, wake and sleep, and the drawing of rows
// and of the drop marker.
#include "gui/controls/guiTreeViewCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/core/guiControlProfile.h"
#include "platform/glBinding.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

DEFINE_SCRIPT_CLASS(GuiTreeViewCtrl);

namespace
{
// buildIconTable splits this at the colons and numbers the names from 0, so default lands in slot
// 0, simgroup in 1, simgroupClosed in 2, simgroupSelected in 3 and simgroupSelectedClosed in 4.
// The closing colon adds no slot, because empty names are skipped. Reordering the names means
// changing the slot constants below too.
const char* const defaultIconList = "common/gui/images/default:common/gui/images/simgroup:"
                                    "common/gui/images/simgroupClosed:common/gui/images/simgroupSelected:"
                                    "common/gui/images/simgroupSelectedClosed:";

// Slots of the default list and of the object marks.
const S32 openSetIcon = 1;
const S32 closedSetIcon = 2;
const S32 openInstantGroupIcon = 3;
const S32 closedInstantGroupIcon = 4;
const S32 hiddenIcon = 11;
const S32 lockedIcon = 14;

// Maps one exact class name to a slot in mIcons. Slots must stay below IconCount (32), since
// drawCell draws nothing for a slot outside the table.
struct ClassIcon
{
   const char* className;
   S32 icon;
};

// Searched from the top by iconForClass with a case-sensitive match. Base classes are not
// consulted, so a derived class needs a row of its own to avoid DefaultIcon.
const ClassIcon classIcons[] = {
   {"Sky", 23},          {"Sun", 25},
   {"Lightning", 13},    {"Water", 28},
   {"WaterBlock", 28},   {"Terrain", 26},
   {"TerrainBlock", 26}, {"AudioEmitter", 5},
   {"Precipitation", 21}, {"ParticleEmitter", 17},
   {"ParticleEmitterNode", 17}, {"fxSunLight", 10},
   {"fxLight", 8},       {"fxShapeReplicator", 9},
   {"fxFoliageReplicator", 7}, {"MissionArea", 16},
   {"Path", 18},         {"PathMarker", 19},
   {"Marker", 19},       {"Trigger", 27},
   {"PhysicalZone", 20}, {"Camera", 6},
   {"SimGroup", 1},      {"Interior", 12},
   {"InteriorInstance", 12}, {"QSStatic", 24},
   {"Item", 22},
};
} // namespace

GuiTreeViewCtrl::GuiTreeViewCtrl()
{
   // Placeholder size until the first buildVisibleTree, which measures the rows and sets the real
   // width.
   mCellSize = Point2I(1, mItemHeight);
   mSize = Point2I(1, 0);
}

GuiTreeViewCtrl::~GuiTreeViewCtrl()
{
   destroyTree();
}

void GuiTreeViewCtrl::declareFields()
{
   // The quoted names are what scripts see and differ from the members: destroyTreeOnSleep sets
   // mDestroyOnSleep, for instance. Renaming a member is harmless, while changing a quoted name
   // changes the script interface.
   Parent::declareFields();
   openFieldGroup("TreeView");
   registerField("tabSize", TypeS32, fieldOffset(&GuiTreeViewCtrl::mTabSize));
   registerField("textOffset", TypeS32, fieldOffset(&GuiTreeViewCtrl::mTextOffset));
   registerField("fullRowSelect", TypeBool, fieldOffset(&GuiTreeViewCtrl::mFullRowSelect));
   registerField("itemHeight", TypeS32, fieldOffset(&GuiTreeViewCtrl::mItemHeight));
   registerField("destroyTreeOnSleep", TypeBool, fieldOffset(&GuiTreeViewCtrl::mDestroyOnSleep));
   registerField("MouseDragging", TypeBool, fieldOffset(&GuiTreeViewCtrl::mMouseDragging));
   registerField("MultipleSelections", TypeBool, fieldOffset(&GuiTreeViewCtrl::mMultipleSelections));
   registerField("DeleteObjectAllowed", TypeBool, fieldOffset(&GuiTreeViewCtrl::mDeleteObjectAllowed));
   registerField("DragToItemAllowed", TypeBool, fieldOffset(&GuiTreeViewCtrl::mDragToItemAllowed));
   closeFieldGroup("TreeView");
}

// ---------------------------------------------------------------------------
// Slots and links

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::getItem(S32 id) const
{
   // Ids are slot indexes plus one: id 1 is mItemStore[0], and 0 is left free to mean "no item" or
   // "the root level". A slot inside the range may still be waiting on the free list, which the
   // live check below turns into null.
   if (id < 1 || id > S32(mItemStore.size()))
      return nullptr;
   Item* item = mItemStore[id - 1].get();
   return item->live ? item : nullptr;
}

// Resolves a remembered item. If id 5 was noted with generation 12 and the slot has since been
// given out again with generation 20, the generations differ and the result is null rather than
// the newcomer.
GuiTreeViewCtrl::Item* GuiTreeViewCtrl::liveItem(const ItemRef& ref) const
{
   Item* item = getItem(ref.id);
   return item && item->generation == ref.generation ? item : nullptr;
}

// Hands out an unlinked item, or null once MaxItems slots are in use. Freed ids are reused first,
// the most recently freed before the others. Text, value and object are not reset here, because
// destroyItem already emptied them when it released the slot.
GuiTreeViewCtrl::Item* GuiTreeViewCtrl::createItem(S32 icon)
{
   Item* item;
   if (!mFreeIds.empty())
   {
      item = mItemStore[mFreeIds.back() - 1].get();
      mFreeIds.pop_back();
   }
   else
   {
      if (S32(mItemStore.size()) >= MaxItems)
         return nullptr;
      mItemStore.emplace_back(new Item);
      item = mItemStore.back().get();
      // The slot was just appended, so the new size is its index plus one. MaxItems equals the
      // largest S16, which keeps this cast exact.
      item->id = S16(mItemStore.size());
   }
   item->flags = 0;
   item->tabLevel = 0;
   item->parent = item->child = item->next = item->previous = nullptr;
   // Icon 0 asks for the default, so slot 0 of the icon table can't be chosen through this
   // parameter.
   item->icon = icon ? icon : DefaultIcon;
   item->normalImage = item->expandedImage = 0;
   item->live = true;
   // The counter runs on through destroyTree too, so references taken before a clear don't match
   // items that later get the same ids.
   item->generation = mNextGeneration++;
   ++mItemCount;
   return item;
}

// Children must be gone before this is called: it does not touch item->child, and a surviving
// child would keep pointing at a released slot. removeItemTree and removeAllChildren ensure that
// through the order collectSubtree gives them.
void GuiTreeViewCtrl::destroyItem(Item* item, bool deleteObject)
{
   // Copied out because item->object is cleared below, before the object is deleted.
   SafeObjectPtr object = item->object.get();
   unlinkItem(item);
   item->live = false;
   item->object = nullptr;
   item->text.clear();
   item->value.clear();
   dropFromSelectedItems(item);
   mFreeIds.push_back(item->id);
   --mItemCount;
   // Kept last: deletion can run scripts that insert items and so reuse this very slot. By now the
   // links, free list and count agree, and item must not be used afterwards.
   if (deleteObject && object && object->isRegistered())
      object->deleteSelf();
}

// Frees the items at once and leaves the inspected objects alone. Item pointers held anywhere
// become invalid, whereas an ItemRef simply stops resolving.
void GuiTreeViewCtrl::destroyTree()
{
   mItemStore.clear();
   mFreeIds.clear();
   mVisibleRows.clear();
   mSelectedItems.clear();
   mRoot = nullptr;
   mItemCount = 0;
   mSelectedItemId = 0;
}

// Closes the gap among the siblings and moves the head pointer (the parent's child, or mRoot) when
// the item was first. The parent and child pointers are kept, so the caller must relink the item
// or release it.
void GuiTreeViewCtrl::unlinkItem(Item* item)
{
   if (item->previous)
      item->previous->next = item->next;
   else if (item->parent && item->parent->child == item)
      item->parent->child = item->next;
   else if (mRoot == item)
      mRoot = item->next;
   if (item->next)
      item->next->previous = item->previous;
   item->next = item->previous = nullptr;
}

// Walks the whole sibling list to find its end, so adding n items one by one costs on the order of
// n squared steps. buildChildItems avoids that by remembering the last child and going through
// linkAfter.
void GuiTreeViewCtrl::linkAsLastChild(Item* parent, Item* item)
{
   item->parent = parent;
   item->next = nullptr;
   Item* last = parent ? parent->child : mRoot;
   if (!last)
   {
      item->previous = nullptr;
      if (parent)
         parent->child = item;
      else
         mRoot = item;
      return;
   }
   while (last->next)
      last = last->next;
   last->next = item;
   item->previous = last;
}

void GuiTreeViewCtrl::linkAsFirstChild(Item* parent, Item* item)
{
   Item* first = parent ? parent->child : mRoot;
   if (first)
   {
      linkBefore(first, item);
      return;
   }
   item->parent = parent;
   item->next = item->previous = nullptr;
   if (parent)
      parent->child = item;
   else
      mRoot = item;
}

// The item must be unlinked first, because its old neighbours are not updated here. No head
// pointer can change, as the new item never comes first.
void GuiTreeViewCtrl::linkAfter(Item* sibling, Item* item)
{
   item->parent = sibling->parent;
   item->previous = sibling;
   item->next = sibling->next;
   if (sibling->next)
      sibling->next->previous = item;
   sibling->next = item;
}

// When the sibling was first, the head pointer has to move to the new item: the parent's child, or
// mRoot at the top level. The item must already be unlinked.
void GuiTreeViewCtrl::linkBefore(Item* sibling, Item* item)
{
   Item* previous = sibling->previous;
   item->parent = sibling->parent;
   item->next = sibling;
   item->previous = previous;
   sibling->previous = item;
   if (previous)
      previous->next = item;
   else if (item->parent)
      item->parent->child = item;
   else
      mRoot = item;
}

// Leaves out the item itself. For an item with children b and d, where b holds c, the result is c,
// b, d. It stores references instead of pointers because callers delete objects while walking the
// list.
void GuiTreeViewCtrl::collectSubtree(Item* item, std::vector<ItemRef>& out) const
{
   for (Item* child = item->child; child; child = child->next)
   {
      collectSubtree(child, out);
      out.push_back(refOf(child));
   }
}

// ---------------------------------------------------------------------------
// Questions about items

bool GuiTreeViewCtrl::isParent(const Item* item) const
{
   if (item->child)
      return true;
   if (!item->has(Item::BuildOnExpand))
      return false;
   // A set counts as a parent as soon as it has members, even before any child item exists. That
   // lets a collapsed set show its expand button while its children are still unbuilt.
   if (!item->isInspector())
      return true;
   const SimSet* set = item->object.getAs<SimSet>();
   return set && set->count() > 0;
}

bool GuiTreeViewCtrl::isExpanded(const Item* item) const
{
   // Inspector items keep this state on the object, not on the item. It therefore outlives
   // destroyTree and is shared by everything that reads the object's Expanded flag.
   if (item->isInspector())
      return item->object && (item->object->getFlags() & SimObject::Expanded) != 0;
   return item->has(Item::Expanded);
}

void GuiTreeViewCtrl::setExpanded(Item* item, bool on)
{
   if (item->isInspector())
   {
      if (!item->object)
         return;
      if (on)
         item->object->setFlags(SimObject::Expanded);
      else
         item->object->clearFlags(SimObject::Expanded);
      return;
   }
   if (on)
      item->flags |= Item::Expanded;
   else
      item->flags &= ~Item::Expanded;
}

std::string GuiTreeViewCtrl::getDisplayText(const Item* item) const
{
   if (!item->isInspector())
      return item->text;
   SimObject* object = item->object;
   if (!object)
      return std::string();
   // Object 12 of class SimGroup reads "12: SimGroup - Foo" when it is named Foo. With only the
   // internal name bar it reads "12: SimGroup [bar]"; a name takes precedence over an internal
   // name.
   std::string text = std::to_string(object->getId()) + ": " + object->getClassName();
   if (object->getName() && *object->getName())
      text += std::string(" - ") + object->getName();
   else if (object->getInternalName() && *object->getInternalName())
      text += std::string(" [") + object->getInternalName() + "]";
   return text;
}

S32 GuiTreeViewCtrl::iconForClass(const char* className)
{
   if (!className)
      return DefaultIcon;
   for (const ClassIcon& entry : classIcons)
      if (std::strcmp(entry.className, className) == 0)
         return entry.icon;
   return DefaultIcon;
}

const char* GuiTreeViewCtrl::getItemText(Item* item) const
{
   if (item->isInspector())
   {
      Con::printError("Tried to get the text for item %d, which is InspectorData!", item->id);
      return "";
   }
   // The pointer belongs to the item's string and is good only until the text is edited or the
   // item is destroyed.
   return item->text.c_str();
}

const char* GuiTreeViewCtrl::getItemValue(Item* item) const
{
   if (item->isInspector())
      return item->object ? item->object->idText() : "";
   return item->value.c_str();
}

// Returns the match with the lowest id, which need not be the first one in tree order, since freed
// ids are reused. Inspector items are passed over, and 0 means nothing was found.
S32 GuiTreeViewCtrl::findItemByName(const char* name) const
{
   for (const std::unique_ptr<Item>& item : mItemStore)
      if (item->live && !item->isInspector() && item->text == name)
         return item->id;
   return 0;
}

// Finds collapsed and hidden items as well, because it scans slots and not rows. A miss gives -1,
// unlike the 0 of findItemByName.
S32 GuiTreeViewCtrl::findItemByObjectId(S32 objectId) const
{
   for (const std::unique_ptr<Item>& item : mItemStore)
      if (item->live && item->object && S32(item->object->getId()) == objectId)
         return item->id;
   return -1;
}

std::string GuiTreeViewCtrl::getTextToRoot(S32 id, const char* delimiter)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::getTextToRoot: invalid start item id!");
      return std::string();
   }
   if (item->isInspector())
   {
      Con::printErrorOfType(ConsoleMessageGeneral,
                            "GuiTreeViewCtrl::getTextToRoot: cannot get text to root of inspector data items");
      return std::string();
   }
   std::string path = item->text;
   // Builds the path from the item upwards by prepending: item b below a with the delimiter "/"
   // gives "a/b". Only the start item must be a script item; an inspector ancestor contributes its
   // display text.
   for (Item* ancestor = item->parent; ancestor; ancestor = ancestor->parent)
      path = getDisplayText(ancestor) + delimiter + path;
   return path;
}

// ---------------------------------------------------------------------------
// Script items

S32 GuiTreeViewCtrl::insertItem(S32 parentId, const char* text, const char* value, const char* iconClass,
                                S32 normalImage, S32 expandedImage)
{
   if (parentId < 0 || parentId > S32(mItemStore.size()))
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::insertItem: invalid parent id!");
      return 0;
   }
   Item* parent = nullptr;
   // Parent id 0 means the root level and leaves parent null. Any other id must name a live item.
   if (parentId != 0 && !(parent = getItem(parentId)))
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::insertItem: parent item invalid!");
      return 0;
   }
   Item* item = createItem(iconForClass(iconClass));
   if (!item)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::insertItem: too many items!");
      return 0;
   }
   item->text = text ? text : "";
   item->value = value ? value : "";
   // Kept in 8 bits, so 256 wraps to 0, which draws no image.
   item->normalImage = U8(normalImage);
   item->expandedImage = U8(expandedImage);
   linkAsLastChild(parent, item);
   // Under a collapsed parent the new item has no row, so no rebuild is requested and a long fill
   // of a closed branch stays cheap.
   if (!parent || isExpanded(parent))
      mTreeFlags |= RebuildVisible;
   // Read before the rebuild so that the return value doesn't depend on the item still being there
   // afterwards.
   const S32 id = item->id;
   if (mTreeFlags & RebuildVisible)
      buildVisibleTree(false);
   return id;
}

bool GuiTreeViewCtrl::editItem(S32 id, const char* text, const char* value)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::editItem: invalid item id!");
      return false;
   }
   if (item->isInspector())
   {
      Con::printErrorOfType(ConsoleMessageGeneral,
                            "GuiTreeViewCtrl::editItem: item %d is inspector data and may not be modified!", id);
      return false;
   }
   item->text = text;
   item->value = value;
   // The grid's width follows the widest row, so a changed text needs a new measurement.
   buildVisibleTree(false);
   return true;
}

bool GuiTreeViewCtrl::removeItem(S32 id)
{
   // Clearing through id 0 drops items only. Removing an item by its own id also deletes the
   // objects shown by it and everything below it.
   if (id == 0)
   {
      destroyTree();
      return true;
   }
   Item* item = getItem(id);
   if (!item)
      return false;
   return removeItemTree(item, true);
}

// Pass deleteObjects as false when an item goes only because its object is already gone; no object
// below it is then deleted. When called during a rebuild, the closing buildVisibleTree returns at
// once and the running rebuild carries on.
bool GuiTreeViewCtrl::removeItemTree(Item* item, bool deleteObjects)
{
   // Object deletions run "onRemove" scripts, which may change the tree:
   // every step looks its item up again.
   std::vector<ItemRef> order;
   collectSubtree(item, order);
   order.push_back(refOf(item));
   for (const ItemRef& ref : order)
      if (Item* victim = liveItem(ref))
         destroyItem(victim, deleteObjects);
   buildVisibleTree(false);
   return true;
}

// The row list is not rebuilt here. Rows of destroyed items stay in it until the next rebuild, and
// rowItem answers null for them.
void GuiTreeViewCtrl::removeAllChildren(S32 id)
{
   Item* item = getItem(id);
   if (!item)
      return;
   std::vector<ItemRef> order;
   collectSubtree(item, order);
   for (const ItemRef& ref : order)
      if (Item* victim = liveItem(ref))
         destroyItem(victim, true);
}

bool GuiTreeViewCtrl::moveItemUp(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::moveItemUp: invalid item id!");
      return false;
   }
   Item* previous = item->previous;
   if (!previous || !item->parent)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::moveItemUp: Unable to move item up, bad data!");
      return false;
   }
   unlinkItem(item);
   linkBefore(previous, item);
   buildVisibleTree(false);
   return true;
}

bool GuiTreeViewCtrl::moveItemDown(S32 id)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::moveItemDown: invalid item id!");
      return false;
   }
   Item* next = item->next;
   if (!next)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::moveItemDown: no next sibling?");
      return false;
   }
   unlinkItem(item);
   linkAfter(next, item);
   if (item->isInspector() && item->object)
   {
      // The set has to follow the new order of the items. Script siblings have no member in the
      // set, so the search goes back to the nearest inspector sibling that still has an object;
      // without one, the set is left as it is.
      SimSet* set = parentSetOf(item);
      Item* preceding = item->previous;
      while (preceding && !(preceding->isInspector() && preceding->object))
         preceding = preceding->previous;
      if (set && preceding)
         set->reorderChild(preceding->object, item->object);
   }
   buildVisibleTree(false);
   return true;
}

bool GuiTreeViewCtrl::setItemExpanded(S32 id, bool expand)
{
   Item* item = getItem(id);
   if (!item)
   {
      Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::setItemExpanded: invalid item id!");
      return false;
   }
   // An item already in the wanted state returns here, before its ancestors are looked at.
   if (isExpanded(item) == expand)
      return true;
   if (expand)
   {
      // Opens the item and every ancestor, since an item below a collapsed parent gets no row.
      // Collapsing, in contrast, touches only the item itself.
      for (Item* step = item; step; step = step->parent)
      {
         if (step->has(Item::BuildOnExpand))
            expandHook(step);
         setExpanded(step, true);
      }
   }
   else
   {
      if (item->has(Item::BuildOnExpand))
         collapseHook(item);
      setExpanded(item, false);
   }
   // Only the state has changed. The rows follow at the next buildVisibleTree, which onPreRender
   // also triggers periodically.
   return true;
}

// ---------------------------------------------------------------------------
// Inspector items

void GuiTreeViewCtrl::open(SimSet* set, bool editable)
{
   destroyTree();
   if (editable)
      mTreeFlags |= Editable;
   else
      mTreeFlags &= ~Editable;
   // The onDefineIcons script may delete the set or unregister this control, so both are checked
   // again after the call. A null set just leaves the tree empty.
   SafeObjectPtr target = set;
   const bool defined = isMethod("onDefineIcons");
   const bool iconsDefined = defined && parseBool(Con::callScriptMethod(this, 1, "onDefineIcons"));
   if (!isRegistered() || !target)
      return;
   if (!iconsDefined)
      buildIconTable(defaultIconList);
   addInspectorItem(nullptr, target);
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::addInspectorItem(Item* parent, SimObject* object, Item* lastChild)
{
   Item* item = createItem(iconForClass(object->getClassName()));
   if (!item)
   {
      // Said once until buildVisibleTree resets the flag; otherwise a large set could repeat the
      // message for every member that no longer fits.
      if (!mLimitReported)
         Con::printErrorOfType(ConsoleMessageGeneral, "GuiTreeViewCtrl::addInspectorItem: too many items!");
      mLimitReported = true;
      return nullptr;
   }
   item->flags |= Item::InspectorData;
   // Only sets are marked for building on demand. Their members get items once the set is expanded
   // or a rebuild is forced, so a deep hierarchy costs nothing while closed.
   if (dynamic_cast<SimSet*>(object))
      item->flags |= Item::BuildOnExpand;
   item->object = object;
   if (lastChild)
      linkAfter(lastChild, item);
   else if (parent)
      linkAsLastChild(parent, item);
   else
      linkAsFirstChild(nullptr, item);
   if (!parent || isExpanded(parent))
      mTreeFlags |= RebuildVisible;
   // Does nothing while a rebuild is running, the case when buildItem reaches this through
   // buildChildItems. The walk in progress then picks up the new child itself.
   buildVisibleTree(false);
   return item;
}

// Adds items for set members that have none yet. Returns false only when the item itself was
// removed, after which the caller must not touch it.
bool GuiTreeViewCtrl::buildChildItems(Item* item, bool force)
{
   if (!item->isInspector())
      return true;
   if (!item->object)
   {
      // The object went: its item goes, and only the item.
      removeItemTree(item, false);
      return false;
   }
   if (!isExpanded(item) && !force)
      return true;
   SimSet* set = item->object.getAs<SimSet>();
   if (!set)
      return true;
   // The usual case: the children show the members in set order already.
   Item* lastChild = nullptr;
   U32 matching = 0;
   // Compares both lists in one pass and tolerates extra children in between. For the set A, B, C
   // and the children A, x, B, matching ends at 2, so the slower path below runs and appends C
   // after B. The loop also leaves lastChild at the end of the list.
   for (Item* child = item->child; child; child = child->next)
   {
      if (matching < set->count() && child->object.get() == set->at(matching))
         ++matching;
      lastChild = child;
   }
   if (matching == set->count())
      return true;
   // Objects already shown below the item, and the sets on the path down to
   // it, which a set that lists one of them must not open again.
   std::unordered_set<const SimObject*> shown;
   // An explicit stack walks the whole subtree, not just the direct children, so a member already
   // shown deeper down is not added a second time.
   std::vector<const Item*> pending(1, item);
   while (!pending.empty())
   {
      const Item* at = pending.back();
      pending.pop_back();
      for (const Item* child = at->child; child; child = child->next)
      {
         if (child->object)
            shown.insert(child->object.get());
         pending.push_back(child);
      }
   }
   // Without the ancestors, a set that contains itself, directly or through another set, would be
   // opened below itself again and again during a forced rebuild.
   for (const Item* ancestor = item; ancestor; ancestor = ancestor->parent)
      if (ancestor->object)
         shown.insert(ancestor->object.get());
   for (U32 i = 0; i < set->count(); ++i)
   {
      SimObject* member = set->at(i);
      // Inserting also marks the member as shown. New members go to the end of the children
      // whatever their position in the set; existing items are not reordered.
      if (!shown.insert(member).second)
         continue;
      lastChild = addInspectorItem(item, member, lastChild);
      // Null means the item limit was reached, so trying the remaining members would be pointless.
      if (!lastChild)
         break;
   }
   return true;
}

// ---------------------------------------------------------------------------
// Visible rows

void GuiTreeViewCtrl::buildVisibleTree(bool force)
{
   // Adding and removing items calls this method again from inside the walk. Without the guard,
   // the nested call would clear the rows being collected.
   if (mTreeFlags & Rebuilding)
      return;
   mTreeFlags |= Rebuilding;
   mTreeFlags &= ~RebuildVisible;
   mMaxRowWidth = 0;
   mVisibleRows.clear();
   mLimitReported = false;
   for (Item* item = mRoot; item;)
   {
      // Fetched first because buildItem removes an item whose object is gone, which clears its
      // next pointer.
      Item* next = item->next;
      buildItem(item, 0, force);
      item = next;
   }
   mCellSize = Point2I(mMaxRowWidth + 1, mItemHeight);
   setGridSize(1, S32(mVisibleRows.size()));
   syncSelection();
   mTreeFlags &= ~Rebuilding;
}

void GuiTreeViewCtrl::buildItem(Item* item, S32 level, bool force)
{
   GuiControlProfile* profile = getProfile();
   // An inactive or hidden control gets no rows at all, and its sets are not filled either.
   if (!mActive || !mVisible || !profile)
      return;
   // Catches inspector items whose object was deleted since the last rebuild, including plain ones
   // that never reach buildChildItems. There is no object left to delete, hence the false.
   if (item->isInspector() && !item->object)
   {
      removeItemTree(item, false);
      return;
   }
   if (item->has(Item::BuildOnExpand) && !buildChildItems(item, force))
      return;
   item->tabLevel = S16(level);
   mVisibleRows.push_back(refOf(item));
   if (GFont* font = profile->getFont())
   {
      // Reserves one tab and one row height per level, plus the width of the first bitmap piece if
      // there is one. At level 1 with tabs of 16, rows of 20 and a text 50 wide, that is 50 + 32 +
      // 40 = 122 before the piece.
      S32 width = S32(font->textWidth(getDisplayText(item).c_str())) + (level + 1) * mTabSize;
      if (!profile->bitmapArrayRects().isEmpty())
         width += profile->bitmapArrayRects()[0].extent.x;
      width += (level + 1) * mItemHeight;
      mMaxRowWidth = std::max(mMaxRowWidth, width);
   }
   if (!isExpanded(item) && !force)
      return;
   for (Item* child = item->child; child;)
   {
      Item* next = child->next;
      buildItem(child, level + 1, force);
      child = next;
   }
}

GuiTreeViewCtrl::Item* GuiTreeViewCtrl::rowItem(S32 row) const
{
   if (row < 0 || row >= S32(mVisibleRows.size()))
      return nullptr;
   return liveItem(mVisibleRows[row]);
}

// A linear search that expects a non-null item, because rowItem also answers null for rows whose
// item was destroyed. Returns -1 for an item without a row, such as one below a collapsed parent.
S32 GuiTreeViewCtrl::rowOf(const Item* item) const
{
   for (S32 row = 0; row < S32(mVisibleRows.size()); ++row)
      if (rowItem(row) == item)
         return row;
   return -1;
}

void GuiTreeViewCtrl::onPreRender()
{
   if (!mRoot)
      return;
   // With the interval at 30, every 31st call rebuilds. This is how members added to a set
   // elsewhere, or objects deleted there, reach the tree without any notification.
   if (++mPreRenderCount > mRebuildInterval)
   {
      buildVisibleTree(false);
      mPreRenderCount = 0;
   }
}

// ---------------------------------------------------------------------------
// Icons, wake and sleep

bool GuiTreeViewCtrl::buildIconTable(const char* icons)
{
   std::string list = icons ? icons : "";
   // Only the text before the first tab is used as the list.
   list = list.substr(0, list.find('\t'));
   S32 slot = 0;
   size_t start = 0;
   while (start <= list.size() && slot < IconCount)
   {
      size_t end = list.find(':', start);
      if (end == std::string::npos)
         end = list.size();
      if (end > start)
      {
         const std::string name = list.substr(start, end - start);
         // Empty names don't advance the slot, so "a::b" fills slots 0 and 1. Slots beyond the
         // last name keep the textures they had, and names after the 32nd are ignored.
         mIcons[slot++] = TextureManager::obtainTexture(name.c_str(), KeepBitmapTexture, false, false);
      }
      start = end + 1;
   }
   return true;
}

bool GuiTreeViewCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!requireBitmapPieces(1))
      return false;
   if (mDestroyOnSleep)
   {
      // Cleared before the script's onWake runs, since that callback may fill the tree and its
      // items have to stay.
      destroyTree();
      callIfDefined("onWake");
      if (!isRegistered())
         return false;
      const bool iconsDefined = isMethod("onDefineIcons") &&
                                parseBool(Con::callScriptMethod(this, 1, "onDefineIcons"));
      if (!isRegistered())
         return false;
      if (!iconsDefined)
         buildIconTable(defaultIconList);
   }
   GuiControlProfile* profile = getProfile();
   if (profile->mAutoSizeHeight)
   {
      const S32 fontHeight = profile->getFont() ? S32(profile->getFont()->getHeight()) : 0;
      const S32 pieceHeight = profile->bitmapArrayRects().isEmpty() ? 0 : profile->bitmapArrayRects()[0].extent.y;
      // The taller of font and first bitmap piece sets the row height: 14 and 16 give 16. This
      // replaces an itemHeight set from script. The grid takes the value over when
      // buildVisibleTree next sets mCellSize.
      mItemHeight = std::max(fontHeight, pieceHeight);
   }
   return true;
}

void GuiTreeViewCtrl::onSleep()
{
   Parent::onSleep();
   // Script items are lost here and must be inserted again on waking. The expansion of inspector
   // items survives on their objects.
   if (mDestroyOnSleep)
      destroyTree();
}

// ---------------------------------------------------------------------------
// Drawing

void GuiTreeViewCtrl::drawCell(const Point2I& offset, const Point2I& cell, bool, bool)
{
   Item* item = rowItem(cell.y);
   if (!item || (item->isInspector() && !item->object))
      return;
   GuiControlProfile* profile = getProfile();
   const Vector<RectI>& pieces = profile->bitmapArrayRects();
   const TextureEntry* sheet = profile->getTexture().entry();
   // Profiles may supply fewer bitmap pieces than the indexes used below, and missing ones are
   // simply not drawn.
   auto drawPiece = [&](S32 index, const Point2I& at) {
      if (sheet && index >= 0 && index < S32(pieces.count()))
         DGL::blitTextureRegion(sheet, at, pieces[index], 0);
   };
   DGL::resetDrawModulation();

   if (mTreeFlags & DrawLines)
   {
      S32 x = offset.x + item->tabLevel * mTabSize;
      const Item* ancestor = item;
      // Walks up one ancestor and one tab at a time, drawing a vertical line where an ancestor has
      // further siblings below. For an item at level 2 with tabs of 16, that means x = 16 for its
      // parent and x = 0 for the root. The parent check covers a tabLevel that dates from before
      // the item was moved.
      for (S32 level = 0; level < item->tabLevel && ancestor->parent; ++level)
      {
         ancestor = ancestor->parent;
         x -= mTabSize;
         if (ancestor->next)
            drawPiece(11, Point2I(x, offset.y));
      }
   }

   S32 x = offset.x + item->tabLevel * mTabSize;
   const bool parent = isParent(item);
   const bool expanded = isExpanded(item);
   if (parent && item->has(Item::MouseOverImage))
      drawPiece(12, Point2I(x, offset.y));

   S32 connector;
   if (parent)
   {
      // Cases 0 and 1 are for the first root item, which has nothing above it to connect to; 2 and
      // 3 are for all other parents. The odd case of each pair has a sibling following.
      S32 siblingCase;
      if (!item->parent && !item->previous)
         siblingCase = item->next ? 1 : 0;
      else
         siblingCase = item->next ? 3 : 2;
      // Pieces 3 to 6 are expanded buttons and 7 to 10 collapsed ones. A collapsed set with a
      // parent and a following sibling gets 3 + 4 + 3 = 10. Items without children use 1 or 2
      // instead.
      connector = 3 + (expanded ? 0 : 4) + siblingCase;
   }
   else
      connector = item->next ? 2 : 1;
   S32 connectorWidth = 0;
   if (connector < S32(pieces.count()))
   {
      drawPiece(connector, Point2I(x, offset.y));
      connectorWidth = pieces[connector].extent.x;
   }

   auto drawIcon = [&](S32 slot, bool centred) {
      if (slot <= 0 || slot >= IconCount || !mIcons[slot])
         return;
      const TextureEntry* icon = mIcons[slot].entry();
      // Advances by the icon's own width before drawing, so successive marks line up side by side.
      // With a connector and icons all 16 wide, a single icon sits at x + 16, and adding
      // connectorWidth afterwards puts the text area at x + 32.
      x += S32(icon->bitmapWidth);
      S32 y = offset.y;
      const S32 gap = (mItemHeight - S32(icon->bitmapHeight)) / 2;
      if (centred && gap > 0)
         y += gap;
      DGL::blitTextureAt(icon, Point2I(x, y), 0);
   };
   if (item->isInspector())
   {
      SimObject* object = item->object;
      if (object->readLockedFlag())
         drawIcon(lockedIcon, false);
      if (object->readHiddenFlag())
         drawIcon(hiddenIcon, false);
      // Chosen anew on each draw because expansion and the instant group can change at any time. A
      // set without members is no parent here and keeps the icon it already has.
      if (parent)
      {
         const bool group = dynamic_cast<SimGroup*>(object) != nullptr;
         if (group && item->id == mInstantGroupItemId)
            item->icon = expanded ? openInstantGroupIcon : closedInstantGroupIcon;
         else if (group)
            item->icon = expanded ? openSetIcon : closedSetIcon;
         else
            item->icon = closedSetIcon;
      }
      drawIcon(item->icon, true);
   }
   else
      drawIcon(expanded ? item->expandedImage : item->normalImage, true);

   x += connectorWidth;

   const std::string text = getDisplayText(item);
   GFont* font = profile->getFont();
   if (!font)
      return;
   const S32 textWidth = S32(font->textWidth(text.c_str()));
   ColorI colour = profile->mFontColor;
   if (item->has(Item::Selected))
      colour = profile->mFontColorSEL;
   else if (item->has(Item::MouseOverText))
      colour = profile->mFontColorHL;
   // Overrides the selected colour as well. An mInstantGroupItemId of 0 matches nothing, since ids
   // start at 1.
   if (item->id == mInstantGroupItemId)
      colour = profile->mFontColorHL;
   const RectI textBox(x + mTextOffset, offset.y, textWidth + 2 * mTextOffset, mCellSize.y);
   if (item->has(Item::Selected))
      DGL::fillRect(textBox, profile->mFillColorHL);
   else if (item->has(Item::MouseOverText))
      DGL::fillRect(textBox, profile->mFontColorNA);
   DGL::setDrawModulation(ColorF(colour));
   S32 textY = offset.y;
   const S32 gap = (mItemHeight - S32(font->getHeight())) / 2;
   if (gap > 0)
      textY += gap;
   DGL::drawTextUtf8(font, Point2I(x + mTextOffset + 2, textY), text.c_str(), profile->mFontColors, 9);
}

void GuiTreeViewCtrl::renderControl(const Point2I& offset, const RectI& updateRect)
{
   Parent::renderControl(offset, updateRect);
   DGL::setDrawClipRect(updateRect);
   if (mDropMode == 0 || !mMouseDragging)
      return;
   // Mode 1 marks the top edge of mDragRow and any other non-zero mode its bottom edge. With rows
   // of 20 and mDragRow 3, the line lies 60 or 80 below the offset.
   const S32 y = offset.y + (mDropMode == 1 ? mDragRow : mDragRow + 1) * mItemHeight;
   const ColorI grey(128, 128, 128, 255);
   glLineWidth(2.0f);
   DGL::drawLineXY(offset.x, y, offset.x + 250, y, grey);
   DGL::setDrawModulation(ColorF(0.5f, 0.5f, 0.5f, 1.0f));
   DGL::drawRotatedSquare(Point2F(F32(offset.x + 125), F32(y)), 6.0f, 90.0f);
   DGL::resetDrawModulation();
   // Line width is global OpenGL state, so it is put back to keep later lines from coming out
   // thick.
   glLineWidth(1.0f);
}
