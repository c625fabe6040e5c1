// The inspector's groups: which field records each group takes, the rows it
// makes or refreshes, and the inspector building one group per field group.
#include "gui/editor/guiInspector.h"

#include "console/consoleTypes.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/editor/guiInspectorDynamicGroup.h"
#include "gui/editor/guiInspectorField.h"
#include "platform/platformString.h"

#include <string>

// Turns an object's class record into groups of editable rows. GuiInspector::inspect makes the
// groups, and registering a group runs its onAdd, which builds the content stack and then calls
// inspectGroup to fill it. Inspecting the same object again calls inspectGroup on the existing
// groups, which refreshes rows instead of making them anew. Registration can run scripts that
// delete things, so groups, rows and targets are held by safe pointers and tested again after such
// steps.
DEFINE_SCRIPT_CLASS(GuiInspectorGroup);
DEFINE_SCRIPT_CLASS(GuiInspector);

GuiInspectorGroup::GuiInspectorGroup()
{
   mPosition = Point2I(0, 0);
   mExtent = Point2I(200, 20);
   mCanSave = false;
}

// Only stores what onAdd needs later. The caption is also the name that inspectGroup compares with
// the field groups, so it decides which fields the group takes.
GuiInspectorGroup::GuiInspectorGroup(SimObject* target, const char* groupName, GuiInspector* inspector)
   : GuiInspectorGroup()
{
   mTarget = target;
   mInspector = inspector;
   mCaption = StringTable::intern(groupName, true);
}

void GuiInspectorGroup::declareFields()
{
   Parent::declareFields();
   // Declared again under the same name; look-ups find the rollout's record.
   registerField("Caption", TypeCaseString, fieldOffset(&GuiInspectorGroup::mCaption));
}

GuiInspector* GuiInspectorGroup::getInspector() const
{
   return mInspector.getAs<GuiInspector>();
}

bool GuiInspectorGroup::onAdd()
{
   assignFieldValue(StringTable::intern("profile"), nullptr, "GuiInspectorGroupProfile");
   // The content stack must exist before inspectGroup, which gives up without one. If either step
   // fails, registration fails and adoptGroup deletes the group.
   if (!Parent::onAdd() || !createContent())
      return false;
   inspectGroup();
   return true;
}

bool GuiInspectorGroup::createContent()
{
   GuiStackControl* stack = new GuiStackControl();
   stack->assignFieldValue(StringTable::intern("profile"), nullptr, "GuiTransparentProfile");
   if (!stack->addToSimulation())
   {
      delete stack;
      return false;
   }
   addObject(stack);
   stack->assignFieldValue(StringTable::intern("padding"), nullptr, "0");
   mStack = stack;
   return true;
}

Vector<GuiInspectorField*> GuiInspectorGroup::rows() const
{
   // Entries of deleted rows stay in mRows as null pointers and are skipped here. The result is a
   // copy, so callers can loop over it while mRows changes.
   Vector<GuiInspectorField*> live;
   for (const SafeObjectPtr& row : mRows)
      if (GuiInspectorField* field = row.getAs<GuiInspectorField>())
         live.pushBack(field);
   return live;
}

GuiInspectorField* GuiInspectorGroup::findField(const char* fieldName)
{
   for (GuiInspectorField* row : rows())
      if (compareStringNoCase(row->getFieldName(), fieldName) == 0)
         return row;
   return nullptr;
}

// Takes ownership of the row: after a false result the pointer must not be used again.
bool GuiInspectorGroup::adoptRow(GuiInspectorField* row)
{
   if (!row->addToSimulation())
   {
      delete row;
      return false;
   }
   mRows.push_back(row);
   if (GuiStackControl* stack = getContentStack())
      stack->addObject(row);
   return true;
}

bool GuiInspectorGroup::inspectGroup()
{
   SimObject* target = mTarget.get();
   GuiStackControl* stack = getContentStack();
   if (!target || !stack)
      return false;
   DeferredDestructionScope scope;
   SafeObjectPtr self(this);
   // The stack is held still while rows are added and laid out once at the end.
   stack->suspendUpdates(true);

   const bool general = compareStringNoCase(mCaption, "General") == 0;
   bool inside = false;
   bool madeRow = false;
   // A row's registration may run scripts (profiles, wake); the object or
   // this group may go meanwhile.
   const AbstractClassRep* record = target->classRecord();
   for (const AbstractClassRep::FieldRecord& field : record->fields())
   {
      if (!self || !mTarget)
         return false;
      if (field.type == AbstractClassRep::FieldRecord::StartGroupField ||
          field.type == AbstractClassRep::FieldRecord::EndGroupField)
      {
         // A group record's name is the group's with '_' for blanks and a suffix.
         if (general || compareStringNoCase(field.group, mCaption) == 0)
            inside = field.type == AbstractClassRep::FieldRecord::StartGroupField;
         continue;
      }
      // The general group takes fields while "inside" is false, a named group while it is true. So
      // a field is skipped when the two flags are equal: both true is a grouped field seen by
      // "General", both false an ungrouped field seen by a named group.
      if (field.type == AbstractClassRep::FieldRecord::DeprecatedField || inside == general)
         continue;

      // An array gets one row per element, with the index added to the name: a field "skin" of 3
      // elements gives skin0, skin1 and skin2. A single field gets one row under its plain name.
      const S32 elements = field.elementCount > 1 ? field.elementCount : 1;
      for (S32 i = 0; i < elements; ++i)
      {
         const std::string index = std::to_string(i);
         const std::string rowName = field.elementCount > 1 ? field.name + index : std::string(field.name);
         if (GuiInspectorField* existing = findField(rowName.c_str()))
         {
            // The row is already there from an earlier pass, so it only reads the field's present
            // value again.
            existing->setValue(existing->getData());
            continue;
         }
         GuiInspectorField* row = constructField(field.type);
         if (row)
         {
            // constructField knows only the type, so the row still has to be told its object,
            // group and field. The plain row below gets them in its constructor and needs setField
            // again only for an array index.
            row->setTarget(target);
            row->setGroup(this);
            row->setField(&field, field.elementCount > 1 ? index.c_str() : nullptr);
         }
         else
         {
            row = new GuiInspectorField(this, target, &field);
            if (field.elementCount > 1)
               row->setField(&field, index.c_str());
         }
         if (adoptRow(row))
            madeRow = true;
         if (!self || !mTarget)
            return false;
      }
   }

   // Fetched again, since a script run by a row's registration may have removed the stack.
   if (GuiStackControl* content = getContentStack())
   {
      content->suspendUpdates(false);
      content->updateStack();
   }
   // A pass that only refreshed texts leaves the group's size alone. An empty group is still
   // sized, as it has no new row to cause it.
   if (madeRow || rows().isEmpty())
   {
      sizeToContents();
      invalidate();
   }
   return true;
}

void GuiInspectorGroup::animateToContents()
{
   // The regions are laid out first because the target height is read from them; a group without
   // children shrinks to its header.
   layoutRegions();
   startHeightAnimation(mObjects.isEmpty() ? mHeader.extent.y : mExpanded.extent.y);
}

// The caller owns the returned row, which is not yet registered. Datablock types come first,
// whatever field class the type names. A null result makes inspectGroup use a plain row.
GuiInspectorField* GuiInspectorGroup::constructField(S32 typeId)
{
   ConsoleBaseType* type = ConsoleBaseType::typeById(typeId);
   if (!type)
      return nullptr;
   if (type->isDatablockType())
      return new GuiInspectorDatablockField(type->getTypeName());
   if (!type->inspectorFieldType)
      return nullptr;
   ConsoleObject* object = ConsoleObject::createByClassName(type->inspectorFieldType);
   // The type gives its row class by name, so the object made may be of another kind; it is then
   // deleted, which does nothing for null.
   if (GuiInspectorField* row = dynamic_cast<GuiInspectorField*>(object))
      return row;
   delete object;
   return nullptr;
}

GuiInspector::GuiInspector()
{
   mPadding = 1;
}

void GuiInspector::onParentResized(const Point2I& oldParentExtent, const Point2I& newParentExtent)
{
   // In a scroll control the width leaves room for the scroll bar and 4 more pixels: a parent 300
   // wide with a bar of 16 gives 280.
   if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent()))
      setExtentX(newParentExtent.x - scroll->getBarThickness() - 4);
   else
      Parent::onParentResized(oldParentExtent, newParentExtent);
}

Vector<GuiInspectorGroup*> GuiInspector::groups() const
{
   Vector<GuiInspectorGroup*> live;
   for (const SafeObjectPtr& group : mGroups)
      if (GuiInspectorGroup* inspectorGroup = group.getAs<GuiInspectorGroup>())
         live.pushBack(inspectorGroup);
   return live;
}

bool GuiInspector::findGroup(const char* groupName) const
{
   for (GuiInspectorGroup* group : groups())
      if (compareStringNoCase(group->getGroupName(), groupName) == 0)
         return true;
   return false;
}

void GuiInspector::onWatchedDeleted(SimObject* object)
{
   Parent::onWatchedDeleted(object);
   // The only object the inspector watches is the one it shows.
   clearGroups();
}

void GuiInspector::clearGroups()
{
   DeferredDestructionScope scope;
   // The watch ends and the target is dropped before any group is deleted, so nothing that runs
   // during the deletions finds the old object still shown.
   if (SimObject* shown = mTarget.get())
      unwatchDeletion(shown);
   mTarget = nullptr;
   // groups() returns a copy, so a deletion cannot upset this loop.
   for (GuiInspectorGroup* group : groups())
      if (group->isRegistered())
         group->deleteSelf();
   mGroups.clear();
}

// Takes ownership of the group. Its rows are built during registration, before it is listed in
// mGroups or added to the stack.
bool GuiInspector::adoptGroup(GuiInspectorGroup* group)
{
   if (!group->addToSimulation())
   {
      delete group;
      return false;
   }
   mGroups.push_back(group);
   addObject(group);
   return true;
}

void GuiInspector::inspect(SimObject* object)
{
   GuiCanvas* canvas = getCanvas();
   if (!canvas || !object)
      return;
   DeferredDestructionScope scope;
   SafeObjectPtr self(this);
   SafeObjectPtr target(object);
   const SafeObjectPtr firstResponder(canvas->getFirstResponder());
   // Whatever runs below may take the keyboard focus; it goes back to where it was.
   auto restoreFocus = [&]() {
      // The canvas is looked up again, as the inspector may have been deleted or taken off it. A
      // first responder deleted meanwhile comes back as null.
      if (GuiCanvas* live = self ? getCanvas() : nullptr)
         live->setFirstResponderChild(firstResponder.getAs<GuiControl>());
   };

   if (object == mTarget.get())
   {
      for (GuiInspectorGroup* group : groups())
      {
         group->inspectGroup();
         if (!self)
            return;
      }
      restoreFocus();
      return;
   }

   // Must come before the new target is stored, because clearGroups ends the watch on whatever
   // mTarget holds.
   clearGroups();
   mTarget = object;
   watchDeletion(object);
   GuiInspectorGroup* general = new GuiInspectorGroup(object, "General", this);
   // adoptGroup deletes a group that refuses registration, so "general" may dangle afterwards; the
   // safe pointer shows whether it is still there.
   SafeObjectPtr generalGroup(general);
   adoptGroup(general);
   for (const AbstractClassRep::FieldRecord& field : object->classRecord()->fields())
   {
      if (!self || !target)
         return;
      // A class record may open the same group more than once. One group is enough, since its
      // inspectGroup walks all the records and collects the fields of each stretch.
      if (field.type != AbstractClassRep::FieldRecord::StartGroupField || findGroup(field.group))
         continue;
      adoptGroup(new GuiInspectorGroup(object, field.group, this));
   }
   if (!self || !target)
      return;
   adoptGroup(new GuiInspectorDynamicGroup(object, "Dynamic Fields", this));
   if (!self)
      return;

   general = generalGroup.getAs<GuiInspectorGroup>();
   GuiStackControl* generalRows = general ? general->getContentStack() : nullptr;
   // An object whose fields all belong to groups leaves "General" without rows, so it is removed
   // and the stack closes the gap.
   if (general && (!generalRows || generalRows->count() == 0))
   {
      for (auto it = mGroups.begin(); it != mGroups.end(); ++it)
      {
         if (it->get() == general)
         {
            mGroups.erase(it);
            break;
         }
      }
      general->deleteSelf();
      updateStack();
   }
   restoreFocus();
}
