// The dynamic-field group and its rows: rebuilding the rows from the object's
// dynamic fields, adding, renaming and clearing fields, and the rows' rename
// and delete controls.
#include "gui/editor/guiInspectorDynamicGroup.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/scriptEscapes.h"
#include "gui/controls/guiIconButtonCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "platform/platformString.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Shows an object's dynamic fields as a stack of rows. createContent makes the add button in a row
// of its own; inspectGroup throws away the field rows and builds one for each field, and both
// addDynamicField and the rows' delete commands end by running it again. A row has a rename
// control on the left, the base class's edit control on the right and a delete button at the right
// edge. These act through script commands that hold object ids and sometimes the field name, so a
// rename has to rewrite them.
DEFINE_SCRIPT_CLASS(GuiInspectorDynamicGroup);
DEFINE_SCRIPT_CLASS(GuiInspectorDynamicField);

using InspectorText::idOf;
using InspectorText::literal;
using InspectorText::assignField;

GuiInspectorDynamicGroup::GuiInspectorDynamicGroup(SimObject* target, const char* groupName,
                                                   GuiInspector* inspector)
   : GuiInspectorGroup(target, groupName, inspector)
{
}

// The parent's content comes first, since the add row goes into its stack. A control that cannot
// be registered is freed and fails the whole call.
bool GuiInspectorDynamicGroup::createContent()
{
   if (!Parent::createContent())
      return false;
   GuiIconButtonCtrl* button = new GuiIconButtonCtrl();
   button->setIconBitmap("tools/gui/images/iconAdd");
   GuiControlProfile* profile = nullptr;
   if (Sim::findGuiControlProfile("EditorButton", profile))
      button->setProfile(profile);
   const std::string command = idOf(this) + ".addDynamicField();";
   assignField(button, "command", command.c_str());
   button->setSizingModes(GuiControl::SizingLeft, GuiControl::SizingCenter);
   // Keeps to the right edge: in a group 200 wide the button spans x 180 to 196.
   button->resize(Point2I(mExtent.x - 20, 2), Point2I(16, 16));
   if (!button->addToSimulationWithName("zAddButton"))
   {
      delete button;
      return false;
   }

   GuiControl* addRow = new GuiControl();
   assignField(addRow, "profile", "GuiTransparentProfile");
   if (!addRow->addToSimulation())
   {
      delete addRow;
      // The button is registered by now, so it goes through deleteSelf, while the unregistered row
      // takes a plain delete.
      button->deleteSelf();
      return false;
   }
   addRow->resize(Point2I(0, 0), Point2I(mExtent.x, 28));
   addRow->addObject(button);
   // Kept so that inspectGroup can lift this row out of the stack and put it back, instead of
   // deleting it with the field rows.
   mAddRow = addRow;
   if (GuiStackControl* stack = getContentStack())
      stack->addObject(addRow);
   return true;
}

// Compares without case, so "Foo" finds a field "foo". addDynamicField uses it to test whether a
// name is taken, renameField to confirm that the new field exists.
DynamicFieldTable::Entry* GuiInspectorDynamicGroup::findDynamicFieldEntry(StringEntry fieldName) const
{
   SimObject* target = mTarget.get();
   DynamicFieldTable* table = target ? target->dynamicFields() : nullptr;
   if (!table || !fieldName)
      return nullptr;
   for (DynamicFieldTable::Iterator it(*table); it.entry(); it.advance())
      if (compareStringNoCase(it.entry()->name, fieldName) == 0)
         return const_cast<DynamicFieldTable::Entry*>(it.entry());
   return nullptr;
}

// Returns false when the target or the stack is missing, or when the group or the target
// disappears during the rebuild. After false the group itself may be gone, so a caller must not go
// on using it.
bool GuiInspectorDynamicGroup::inspectGroup()
{
   SimObject* target = mTarget.get();
   GuiStackControl* stack = getContentStack();
   if (!target || !stack)
      return false;
   DeferredDestructionScope scope;
   SafeObjectPtr self(this);
   GuiControl* addRow = mAddRow.getAs<GuiControl>();
   // Parked in the GUI group, so that it is not among the stack members gathered for deletion
   // below.
   if (addRow)
      Sim::guiGroup()->addObject(addRow);
   // The rows dropped here are never shown again: deleted, not left as orphans.
   std::vector<SafeObjectPtr> dropped;
   // Listed before the stack is emptied, and through safe pointers: a row that goes away along
   // with another then reads as null and is skipped.
   for (U32 i = 0; i < stack->count(); ++i)
      dropped.emplace_back(stack->at(i));
   stack->removeAllMembers();
   for (SafeObjectPtr& row : dropped)
      if (SimObject* object = row.get())
         object->deleteSelf();
   mRows.clear();
   if (!self || !mTarget)
      return false;
   if (addRow && mAddRow)
      stack->addObject(addRow);

   // The names are copied out before a row is made, so a change to the table while rows are being
   // built cannot upset the iteration.
   std::vector<StringEntry> names;
   if (DynamicFieldTable* table = target->dynamicFields())
      for (DynamicFieldTable::Iterator it(*table); it.entry(); it.advance())
         names.push_back(it.entry()->name);
   // Case is ignored, so "beta", "Alpha" becomes "Alpha", "beta"; names that differ only in case
   // keep the table's order.
   std::stable_sort(names.begin(), names.end(),
                    [](StringEntry a, StringEntry b) { return compareStringNoCase(a, b) < 0; });
   for (StringEntry name : names)
   {
      adoptRow(new GuiInspectorDynamicField(this, target, name));
      // The raw pointers target and stack are used again only while the group and its target are
      // known to exist, hence the test after each row.
      if (!self || !mTarget)
         return false;
   }
   // The add row went in ahead of the field rows, so its place is set again once they are all
   // there.
   if (GuiControl* live = mAddRow.getAs<GuiControl>())
      stack->reorderChild(live, nullptr);
   invalidate();
   return true;
}

void GuiInspectorDynamicGroup::addDynamicField()
{
   SimObject* target = mTarget.get();
   if (!target || !getContentStack())
   {
      Con::printWarning("GuiInspectorDynamicGroup::addDynamicField - no target SimObject to add a dynamic field to.");
      return;
   }
   std::string name = "dynamicField";
   // Looks for a free name: with dynamicField and dynamicField001 both taken, the second pass
   // settles on dynamicField002. A field spelled "DynamicField" counts as taken too.
   for (S32 counter = 1; findDynamicFieldEntry(StringTable::intern(name.c_str())) && counter < 100; ++counter)
   {
      char numbered[32];
      std::snprintf(numbered, sizeof(numbered), "dynamicField%03d", counter);
      name = numbered;
   }
   DeferredDestructionScope scope;
   SafeObjectPtr self(this);
   target->assignFieldValue(StringTable::intern(name.c_str()), nullptr, "defaultValue");
   // The group may not outlive the assignment, so self is tested before inspectGroup is called.
   // The animation comes last because it needs the rebuilt rows.
   if (!self || !inspectGroup())
      return;
   animateToContents();
}

GuiInspectorDynamicField::GuiInspectorDynamicField()
{
   mExtent = Point2I(100, 20);
}

// mField stays null and the caption stays empty. The value is found through entry() instead, and
// the base class draws no caption in the column that the rename control fills.
GuiInspectorDynamicField::GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target,
                                                   StringEntry fieldName)
   : GuiInspectorDynamicField()
{
   mGroup = group;
   mTarget = target;
   mDynamicFieldName = fieldName;
}

DynamicFieldTable::Entry* GuiInspectorDynamicField::entry() const
{
   SimObject* target = mTarget.get();
   DynamicFieldTable* table = target ? target->dynamicFields() : nullptr;
   return table && mDynamicFieldName ? table->find(mDynamicFieldName) : nullptr;
}

// The base class builds the edit control's registered name from this, so a field foo gives a name
// that ends in _foo_Field.
StringEntry GuiInspectorDynamicField::getFieldName()
{
   return entry() ? mDynamicFieldName : StringTable::intern("", true);
}

const char* GuiInspectorDynamicField::getData()
{
   DynamicFieldTable::Entry* field = entry();
   return field ? field->text() : "";
}

// The value stored comes from the edit control; the argument is only shown afterwards. When the
// field is gone nothing is written or shown.
void GuiInspectorDynamicField::setData(const char* text)
{
   DynamicFieldTable::Entry* field = entry();
   if (!field)
      return;
   GuiControl* edit = getEditControl();
   const char* shown = edit ? edit->getValue() : nullptr;
   std::string value = shown ? shown : "";
   // Decoding changes the buffer in place, which is why value is a copy and not the control's own
   // text.
   decodeEscapes(&value[0]);
   mTarget->dynamicFields()->assignValue(mDynamicFieldName, value.c_str());
   setValue(text);
}

// For field foo of object 1234 in group 1300 the command is 1234.setFieldValue("foo",
// "");1300.inspectGroup(); and the second half rebuilds the rows. The name is fixed in the text,
// so this must run again after a rename.
void GuiInspectorDynamicField::setDeleteCommand()
{
   if (GuiControl* button = mDeleteButton.getAs<GuiControl>())
   {
      const std::string command = idOf(mTarget.get()) + ".setFieldValue(" + literal(mDynamicFieldName) +
                                  ", \"\");" + idOf(getGroup()) + ".inspectGroup();";
      assignField(button, "command", command.c_str());
   }
}

// Until a rename the edit control keeps the apply command from the base class. From then on it
// writes to the object directly, under the new name.
void GuiInspectorDynamicField::setFieldCommands()
{
   if (GuiControl* edit = getEditControl())
   {
      const std::string command = idOf(mTarget.get()) + ".setFieldValue(" + literal(mDynamicFieldName) + ", " +
                                  idOf(edit) + ".getText());";
      assignField(edit, "altCommand", command.c_str());
      assignField(edit, "validate", command.c_str());
   }
   setDeleteCommand();
}

// The base class runs first because it makes the edit control that is narrowed here. A row without
// its rename control fails, but one without a delete button is still accepted.
bool GuiInspectorDynamicField::onAdd()
{
   if (!Parent::onAdd() || !createRenameControl())
      return false;
   GuiControl* edit = getEditControl();
   reorderChild(edit, nullptr);
   // At width 200 the plain layout gives the edit x 101 and width 95; with 20 taken off it ends at
   // 176, which leaves the right edge for the button.
   edit->setExtentX(edit->getExtent().x - 20);

   GuiIconButtonCtrl* button = new GuiIconButtonCtrl();
   assignField(button, "iconBitmap", "^tools/gui/images/iconDelete");
   assignField(button, "text", "X");
   button->setSizingModes(GuiControl::SizingLeft, GuiControl::SizingCenter);
   button->resize(Point2I(mPosition.x + mExtent.x - 20, 2), Point2I(16, mExtent.y - 4));
   if (!button->addToSimulation())
   {
      delete button;
      return true;
   }
   addObject(button);
   mDeleteButton = button;
   setDeleteCommand();
   return true;
}

bool GuiInspectorDynamicField::createRenameControl()
{
   GuiTextEditCtrl* rename = new GuiTextEditCtrl();
   assignField(rename, "profile", "GuiInspectorTextEditRightProfile");
   const std::string name = std::string("IE_") + rename->getClassName() + "_" + idOf(mTarget.get()) + "_" +
                            mDynamicFieldName + "_Rename";
   // Registered under a name such as IE_GuiTextEditCtrl_1234_foo_Rename, made of the control's
   // class, the target's id and the field name.
   if (!rename->addToSimulationWithName(name.c_str()))
   {
      delete rename;
      return false;
   }
   rename->setText(mDynamicFieldName);
   const std::string id = idOf(rename);
   // Built after registration because it contains the control's id. The script tests for an empty
   // text itself, so clearing the control does not call renameField.
   const std::string command =
      "if( " + id + ".getText() !$= \"\" ) " + idOf(this) + ".renameField(" + id + ".getText());";
   assignField(rename, "altCommand", command.c_str());
   assignField(rename, "validate", command.c_str());
   rename->resize(Point2I(mPosition.x, 0), Point2I(captionWidth(), mExtent.y));
   addObject(rename);
   mRenameCtrl = rename;
   return true;
}

// The parent lays the edit control out afresh each time, so the 20 taken off here does not add up
// over repeated resizes.
void GuiInspectorDynamicField::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   if (GuiControl* rename = getRenameControl())
      rename->resize(Point2I(mPosition.x, 0), Point2I(captionWidth(), mExtent.y));
   if (GuiControl* edit = getEditControl())
      edit->setExtentX(edit->getExtent().x - 20);
}

void GuiInspectorDynamicField::renameField(StringEntry newName)
{
   SimObject* target = mTarget.get();
   GuiInspectorGroup* group = getGroup();
   if (!target || !entry() || !group || !getEditControl())
   {
      Con::printWarning("GuiInspectorDynamicField::renameField - No target object or dynamic field data found!");
      return;
   }
   if (!newName)
   {
      Con::printWarning("GuiInspectorDynamicField::renameField - Invalid field name specified!");
      return;
   }
   // Both altCommand and validate lead here, so one edit may arrive twice; the second time the
   // names match and nothing is done. A change of case alone is ignored as well.
   if (compareStringNoCase(newName, mDynamicFieldName) == 0)
      return;
   GuiInspectorDynamicGroup* dynamicGroup = dynamic_cast<GuiInspectorDynamicGroup*>(group);
   if (!dynamicGroup)
   {
      Con::printWarning("GuiInspectorDynamicField::renameField - Unable to locate GuiInspectorDynamicGroup parent!");
      return;
   }
   // Copied, since getData() returns the table entry's own text and the assignments below change
   // the table.
   const std::string value = getData();
   // The new field is written and found before the old one is cleared. If the name did not become
   // a dynamic field, the old field and the row's name stay as they were.
   target->assignFieldValue(newName, nullptr, value.c_str());
   DynamicFieldTable::Entry* renamed = dynamicGroup->findDynamicFieldEntry(newName);
   if (!renamed)
   {
      Con::printWarning("GuiInspectorDynamicField::renameField - Unable to find new field!");
      return;
   }
   target->assignFieldValue(mDynamicFieldName, nullptr, "");
   // Takes the spelling held in the table, then replaces the commands that still carry the old
   // name. The row keeps its place until the next inspectGroup sorts the names again.
   mDynamicFieldName = renamed->name;
   setFieldCommands();
}
