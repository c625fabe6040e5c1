// GuiInspectorField: one row of the object inspector, a caption in the left
// half and an edit control in the right half that shows one field of the
// inspected object and writes it back through the object model. The plain row
// edits the field as text; rows for particular console types derive from it.
#pragma once

#include "console/objects/consoleObject.h"
#include "gui/core/guiControl.h"

#include <string>

class GuiInspectorGroup;

// What the inspector's pieces share when they set up controls and commands.
namespace InspectorText
{
// Sets an object's field from text, by field name.
void assignField(SimObject* object, const char* field, const char* value);
// An object's id in decimal; "0" for none.
std::string idOf(SimObject* object);
// A script string literal that holds the text whole, whatever it contains.
std::string literal(const char* text);
} // namespace InspectorText

class GuiInspectorField : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiInspectorField, GuiControl);

public:
   GuiInspectorField();
   // A plain row for the field, caption = the field's name.
   GuiInspectorField(GuiInspectorGroup* group, SimObject* target, const AbstractClassRep::FieldRecord* field);

   bool onAdd() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   // Shows the text in the edit control (a text edit's text; nothing otherwise).
   void setValue(const char* text) override;

   virtual void setTarget(SimObject* target) { mTarget = target; }
   virtual void setGroup(GuiInspectorGroup* group);
   // The index is the element's decimal text, or null for an unindexed field.
   virtual void setField(const AbstractClassRep::FieldRecord* field, const char* arrayIndex);
   virtual GuiControl* constructEditControl();
   // The field's name followed by the index; "" without a field.
   virtual StringEntry getFieldName();
   // Writes the field between the object's inspect hooks.
   virtual void setData(const char* text);
   virtual const char* getData();

   SimObject* getTarget() const { return mTarget.get(); }
   GuiInspectorGroup* getGroup() const;
   GuiControl* getEditControl() const { return mEdit.getAs<GuiControl>(); }
   StringEntry getCaption() const { return mCaption; }

   // Half the row's width: the caption column.
   S32 captionWidth() const { return S32(mExtent.x * 0.5f); }

protected:
   // The edit control registered under the row's naming rule; deleted and
   // null when it cannot be registered.
   bool registerEditControl(GuiControl* edit);
   // The edit control's place in the plain layout.
   void placeEditControl();
   // The script command text "<row>.apply(<edit>.<getter>());".
   std::string applyCommand(GuiControl* edit, const char* getter) const;
   // A pop-up showing the field's text, registered and named; null on failure.
   GuiControl* makePopUp();
   // The pop-up's command that assigns its text to the field by script and
   // has the inspector show the object again.
   void setAssignAndInspectCommand(GuiControl* popUp);

   StringEntry mCaption;
   SafeObjectPtr mGroup;
   SafeObjectPtr mTarget;
   const AbstractClassRep::FieldRecord* mField = nullptr;
   StringEntry mFieldArrayIndex = nullptr;
   SafeObjectPtr mEdit;
};

// The row of a field whose console type holds datablocks: a pop-up of every
// datablock of the type's class and its subclasses.
class GuiInspectorDatablockField : public GuiInspectorField
{
   DECLARE_SCRIPT_CLASS(GuiInspectorDatablockField, GuiInspectorField);

public:
   GuiInspectorDatablockField() = default;
   explicit GuiInspectorDatablockField(const char* className);

   // The registered class of that name, ignoring case; none (and one warning)
   // when no class has it.
   void setClassName(const char* className);
   GuiControl* constructEditControl() override;

private:
   AbstractClassRep* mDataBlockClass = nullptr;
};
