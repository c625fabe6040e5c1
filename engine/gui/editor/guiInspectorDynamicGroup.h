// GuiInspectorDynamicGroup: the inspector's "Dynamic Fields" group, one row
// per dynamic field of the object, sorted by name, and an add button that
// makes a new field; GuiInspectorDynamicField: such a row, which can also
// rename and clear its field.
//
// A row finds its field by name on each use, so a field cleared or renamed
// elsewhere leaves the row reading nothing. The commands the rows hand to
// scripts carry field names as quoted literals, never as script text.
#pragma once

#include "console/objects/simFieldDictionary.h"
#include "gui/editor/guiInspector.h"
#include "gui/editor/guiInspectorField.h"

class GuiInspectorDynamicGroup : public GuiInspectorGroup
{
   DECLARE_SCRIPT_CLASS(GuiInspectorDynamicGroup, GuiInspectorGroup);

public:
   GuiInspectorDynamicGroup() = default;
   GuiInspectorDynamicGroup(SimObject* target, const char* groupName, GuiInspector* inspector);

   // Rebuilds the rows from the object's dynamic fields; the rows it drops are
   // deleted.
   bool inspectGroup() override;
   bool createContent() override;

   // The object's dynamic field of that name, ignoring case; null when none.
   DynamicFieldTable::Entry* findDynamicFieldEntry(StringEntry fieldName) const;
   // A new field "dynamicField" (or "dynamicField001" ...) of "defaultValue".
   void addDynamicField();

private:
   SafeObjectPtr mAddRow;
};

class GuiInspectorDynamicField : public GuiInspectorField
{
   DECLARE_SCRIPT_CLASS(GuiInspectorDynamicField, GuiInspectorField);

public:
   GuiInspectorDynamicField();
   GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target, StringEntry fieldName);

   bool onAdd() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   StringEntry getFieldName() override;
   // Stores the edit control's text, its escape sequences decoded.
   void setData(const char* text) override;
   const char* getData() override;

   // Moves the value to a field of the new name and clears the old one.
   void renameField(StringEntry newName);
   GuiControl* getRenameControl() const { return mRenameCtrl.getAs<GuiControl>(); }

private:
   DynamicFieldTable::Entry* entry() const;
   bool createRenameControl();
   // The delete button's command for the row's current field name.
   void setDeleteCommand();
   // The edit control's and the delete button's commands after a rename.
   void setFieldCommands();

   StringEntry mDynamicFieldName = nullptr;
   SafeObjectPtr mRenameCtrl;
   SafeObjectPtr mDeleteButton;
};
