// GuiTreeViewCtrl: a tree of script items, or of the objects of a set
// hierarchy (inspector items), shown as the rows of a one-column cell grid,
// with connector lines, expand buttons, icons, multi-selection, keyboard
// navigation and restructuring, and drag and drop between sets.
#pragma once

#include "console/objects/simObject.h"
#include "dgl/textureManager.h"
#include "gui/core/guiArrayCtrl.h"

#include <memory>
#include <string>
#include <vector>

class SimSet;

class GuiTreeViewCtrl : public GuiArrayCtrl
{
   DECLARE_SCRIPT_CLASS(GuiTreeViewCtrl, GuiArrayCtrl);

public:
   // Ids are 16-bit: at most this many item slots.
   static const S32 MaxItems = 0x7fff;
   static const S32 IconCount = 32;
   static const S32 DefaultIcon = 29;

   struct Item
   {
      enum Flags : U32
      {
         Selected = 0x01,
         Expanded = 0x02,
         MouseOverImage = 0x08,
         MouseOverText = 0x10,
         InspectorData = 0x20,
         BuildOnExpand = 0x40
      };

      U32 flags = 0;
      S16 id = 0;
      S16 tabLevel = 0;
      Item* parent = nullptr;
      Item* child = nullptr;
      Item* next = nullptr;
      Item* previous = nullptr;
      S32 icon = 0;
      U8 normalImage = 0;
      U8 expandedImage = 0;
      std::string text;
      std::string value;
      SafeObjectPtr object;
      // Changes every time the slot is given out again: a snapshot entry
      // (id, generation) names this very item and no later one.
      U32 generation = 0;
      // False while the slot waits on the free list.
      bool live = false;

      bool isInspector() const { return (flags & InspectorData) != 0; }
      bool has(U32 flag) const { return (flags & flag) != 0; }
   };

   // An item remembered across script calls: valid while its slot still
   // holds the same item.
   struct ItemRef
   {
      S16 id = 0;
      U32 generation = 0;
      // False while the slot waits on the free list.
      bool live = false;
   };

   enum HitFlags : U32
   {
      OnIndent = 1,
      OnImage = 2,
      OnText = 4,
      OnRow = 8
   };

   enum TreeFlags : U32
   {
      RebuildVisible = 0x01,
      Editable = 0x04,
      DrawLines = 0x08,
      Rebuilding = 0x10
   };

   GuiTreeViewCtrl();
   ~GuiTreeViewCtrl() override;
   static void declareFields();

   // Items and structure.
   Item* getItem(S32 id) const;
   S32 insertItem(S32 parentId, const char* text, const char* value, const char* iconClass, S32 normalImage,
                  S32 expandedImage);
   bool editItem(S32 id, const char* text, const char* value);
   // Id 0 clears the tree. The objects of the removed inspector items are deleted.
   bool removeItem(S32 id);
   void removeAllChildren(S32 id);
   bool moveItemUp(S32 id);
   bool moveItemDown(S32 id);
   bool setItemExpanded(S32 id, bool expand);
   void buildVisibleTree(bool force);
   bool buildIconTable(const char* icons);
   void open(SimSet* set, bool editable);
   void destroyTree();
   std::string getTextToRoot(S32 id, const char* delimiter);
   S32 findItemByName(const char* name) const;
   S32 findItemByObjectId(S32 objectId) const;
   S32 getItemCount() const { return mItemCount; }
   S32 getFirstRootItem() const { return mRoot ? mRoot->id : 0; }
   std::string getDisplayText(const Item* item) const;
   bool isParent(const Item* item) const;
   bool isExpanded(const Item* item) const;
   void setExpanded(Item* item, bool on);
   S32 visibleRowCount() const { return S32(mVisibleRows.size()); }
   // The item of a visible row; null for a row whose item was destroyed.
   Item* rowItem(S32 row) const;
   static S32 iconForClass(const char* className);

   // Texts and values with the messages for inspector items.
   const char* getItemText(Item* item) const;
   const char* getItemValue(Item* item) const;

   // Selection.
   void addSelection(S32 id);
   void removeSelection(S32 id);
   bool setItemSelected(S32 id, bool select);
   void clearSelection();
   void deleteSelection();
   void lockSelection(bool lock);
   S32 getSelectedItemId() const { return mSelectedItemId; }
   S32 getSelectedObjectId() const;
   S32 getSelectedItemsCount() const { return S32(mSelectedItems.size()); }
   std::string getSelectedItemList() const;
   bool scrollVisible(Item* item);
   bool scrollVisibleByObjectId(S32 objectId);
   bool hitTest(const Point2I& canvasPoint, Item*& item, U32& flags);

   // Operations that subclasses may change.
   virtual bool buildChildItems(Item* item, bool force);
   virtual bool expandHook(Item* item) { return true; }
   virtual bool collapseHook(Item* item) { return true; }
   virtual void notifyItemSelected(Item* item);

   bool onWake() override;
   void onSleep() override;
   void onPreRender() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void drawCell(const Point2I& offset, const Point2I& cell, bool selected, bool mouseOver) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   void onMiddleButtonDown(const GuiEventInfo& event) override {}
   bool onKeyDown(const GuiEventInfo& event) override;

   U32 treeFlags() const { return mTreeFlags; }
   S32 itemHeight() const { return mItemHeight; }
   S32 dropMode() const { return mDropMode; }

private:
   Item* createItem(S32 icon);
   // Unlinks the item and frees its slot; with deleteObject the inspected
   // object is deleted afterwards (scripts may run then).
   void destroyItem(Item* item, bool deleteObject);
   // Removes the item and everything below it; objects are deleted only on
   // the explicit script paths.
   bool removeItemTree(Item* item, bool deleteObjects);
   // Everything below the item, children before their parents.
   void collectSubtree(Item* item, std::vector<ItemRef>& out) const;
   ItemRef refOf(const Item* item) const { return {item->id, item->generation}; }
   Item* liveItem(const ItemRef& ref) const;
   // lastChild, when given, is the parent's last child, which the new item
   // follows (spares walking the children).
   Item* addInspectorItem(Item* parent, SimObject* object, Item* lastChild = nullptr);
   void buildItem(Item* item, S32 level, bool force);
   void syncSelection();
   bool reportItemLimit();

   void unlinkItem(Item* item);
   void linkAsLastChild(Item* parent, Item* item);
   void linkAsFirstChild(Item* parent, Item* item);
   void linkAfter(Item* sibling, Item* item);
   void linkBefore(Item* sibling, Item* item);
   static SimSet* parentSetOf(const Item* item);
   // After a move of the item: its object (or, for a script item, the
   // objects below it) leaves the old set for the set of its new parent, and
   // takes its place in front of the next inspector sibling's object.
   void placeMovedItem(Item* item, SimSet* oldSet, const Item* oldParent);
   static void moveObjectBetweenSets(SimObject* object, SimSet* oldSet, SimSet* newSet);
   Item* findInspectorItem(S32 objectId) const;

   void raise(const char* callback, S32 number);
   void raise(const char* callback);
   bool isSelectedItem(const Item* item) const;
   void dropFromSelectedItems(const Item* item);
   void eraseSelectedId(S32 id);
   void pushSelectedId(S32 id);
   S32 selectionIdOf(const Item* item) const;
   S32 rowOf(const Item* item) const;
   bool keyRestructure(Item* item, U8 keyCode);
   bool keyNavigate(Item* item, const GuiEventInfo& event);
   void dropSelection(Item* target, S32 dropMode);
   void clearHover(S32 row);
   void markHover(const Point2I& point);

   std::vector<std::unique_ptr<Item>> mItemStore;
   std::vector<S16> mFreeIds;
   std::vector<ItemRef> mVisibleRows;
   std::vector<Item*> mSelectedItems;
   std::vector<S32> mSelectedIds;
   S32 mItemCount = 0;
   Item* mRoot = nullptr;
   S32 mInstantGroupItemId = 0;
   S32 mMaxRowWidth = 0;
   S32 mSelectedItemId = 0;
   U32 mTreeFlags = DrawLines;
   U32 mNextGeneration = 1;
   bool mLimitReported = false;
   TextureRef mIcons[IconCount];

   S32 mTabSize = 16;
   S32 mTextOffset = 2;
   bool mFullRowSelect = false;
   S32 mItemHeight = 20;
   bool mDestroyOnSleep = true;
   bool mMouseDragging = true;
   bool mMultipleSelections = true;
   bool mDeleteObjectAllowed = true;
   bool mDragToItemAllowed = true;

   S32 mDropRow = 0;
   S32 mDragRow = 0;
   S32 mPreviousDragRow = 0;
   S32 mDropMode = 0;
   bool mDragging = false;
   S32 mPreRenderCount = 0;
   S32 mRebuildInterval = 30;
};
