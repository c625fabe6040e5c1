// The rows of particular console types, and the console types they claim.
#include "gui/editor/guiInspectorTypes.h"

#include "console/consoleTypes.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "gui/controls/guiButtonCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/editor/guiInspector.h"
#include "platform/platformString.h"

#include <algorithm>
#include <string>
#include <vector>

// Gives particular console types their own edit controls in place of the plain text edit. Each
// declareFields records a row class name in the console type, and the row then builds its control
// in constructEditControl when it is added. Enumerations and GUI profiles fill a pop-up, booleans
// get a check box, and file names and colours pair a text edit with a button. The button's command
// contains the field's current text, so setValue has to rebuild it whenever the shown text
// changes.
DEFINE_SCRIPT_CLASS(GuiInspectorTypeEnum);
DEFINE_SCRIPT_CLASS(GuiInspectorTypeCheckBox);
DEFINE_SCRIPT_CLASS(GuiInspectorTypeGuiProfile);
DEFINE_SCRIPT_CLASS(GuiInspectorTypeFileName);
DEFINE_SCRIPT_CLASS(GuiInspectorTypeColor);
DEFINE_SCRIPT_CLASS(GuiInspectorTypeColorI);
DEFINE_SCRIPT_CLASS(GuiInspectorTypeColorF);

namespace
{
// Records the row class by name in the console type; an id with no type is passed over.
void claimType(S32 typeId, const char* rowClass)
{
   if (ConsoleBaseType* type = ConsoleBaseType::typeById(typeId))
      type->inspectorFieldType = rowClass;
}
} // namespace

using InspectorText::idOf;
using InspectorText::literal;
using InspectorText::assignField;

// ---------------------------------------------------------------------------
// Enumerations

void GuiInspectorTypeEnum::declareFields()
{
   Parent::declareFields();
   claimType(TypeEnum, "GuiInspectorTypeEnum");
}

// Needs mField to be set. Without an enum table the pop-up has no entries and shows only the
// field's current text.
GuiControl* GuiInspectorTypeEnum::constructEditControl()
{
   GuiPopUpMenuCtrl* popUp = static_cast<GuiPopUpMenuCtrl*>(makePopUp());
   if (!popUp)
      return nullptr;
   setAssignAndInspectCommand(popUp);
   if (const EnumNameTable* table = mField->table)
      for (S32 i = 0; i < table->count; ++i)
         popUp->add(table->entries[i].name, table->entries[i].value, 0);
   return popUp;
}

// The base version fills text edits only, so a pop-up needs its own. The GUI profile row inherits
// this one.
void GuiInspectorTypeEnum::setValue(const char* text)
{
   if (GuiPopUpMenuCtrl* popUp = mEdit.getAs<GuiPopUpMenuCtrl>())
      popUp->setText(text);
}

void GuiInspectorTypeEnum::setData(const char* text)
{
   if (!mField || !mTarget)
      return;
   // Copied because the text may be what getData returned, which the assignment can change.
   const std::string value = text ? text : "";
   mTarget->assignFieldValue(mField->name, nullptr, value.c_str());
   setValue(value.c_str());
}

const char* GuiInspectorTypeEnum::getData()
{
   if (!mField || !mTarget)
      return "";
   return mTarget->lookupFieldValue(mField->name, nullptr);
}

// ---------------------------------------------------------------------------
// Booleans

void GuiInspectorTypeCheckBox::declareFields()
{
   Parent::declareFields();
   claimType(TypeBool, "GuiInspectorTypeCheckBox");
}

GuiControl* GuiInspectorTypeCheckBox::constructEditControl()
{
   GuiCheckBoxCtrl* checkBox = new GuiCheckBoxCtrl();
   assignField(checkBox, "profile", "InspectorTypeCheckboxProfile");
   assignField(checkBox, "text", "");
   // The initial state is set here because the inherited setValue reaches text edits only, and so
   // has no effect on a check box.
   checkBox->setValue(getData());
   if (!registerEditControl(checkBox))
      return nullptr;
   // Comes after registration, since the command contains the control's id; it reads the box with
   // getValue, not getText.
   assignField(checkBox, "command", applyCommand(checkBox, "getValue").c_str());
   return checkBox;
}

// ---------------------------------------------------------------------------
// GUI profiles

void GuiInspectorTypeGuiProfile::declareFields()
{
   Parent::declareFields();
   claimType(TypeGuiProfile, "GuiInspectorTypeGuiProfile");
}

GuiControl* GuiInspectorTypeGuiProfile::constructEditControl()
{
   GuiPopUpMenuCtrl* popUp = static_cast<GuiPopUpMenuCtrl*>(makePopUp());
   if (!popUp)
      return nullptr;
   // Unlike the enumeration row it derives from, this one sends the choice to the row's apply and
   // does not ask the inspector to show the object again.
   assignField(popUp, "command", applyCommand(popUp, "getText").c_str());
   std::vector<const char*> names;
   if (SimGroup* profiles = Sim::guiDataGroup())
   {
      for (U32 i = 0; i < profiles->count(); ++i)
      {
         SimObject* member = profiles->at(i);
         // The group may hold objects other than profiles, so the type is checked; those without a
         // name cannot be chosen and are left out.
         if (member->getName() && dynamic_cast<GuiControlProfile*>(member))
            names.push_back(member->getName());
      }
   }
   // Sorted without regard to case, so "alpha" comes before "Beta".
   std::stable_sort(names.begin(), names.end(),
                    [](const char* a, const char* b) { return compareStringNoCase(a, b) < 0; });
   for (const char* name : names)
      popUp->add(name, 0, 0);
   return popUp;
}

// ---------------------------------------------------------------------------
// Rows with a button

GuiControl* GuiInspectorButtonRow::constructEditControl()
{
   // Calls the plain row's version by name for the text edit. The button is an extra: if it cannot
   // be registered it is deleted and the row works with the edit alone.
   GuiControl* edit = GuiInspectorField::constructEditControl();
   if (!edit)
      return nullptr;
   GuiButtonCtrl* button = new GuiButtonCtrl();
   assignField(button, "text", "...");
   assignField(button, "profile", "GuiInspectorTypeFileNameProfile");
   // Built from getData() because setValue cannot reach the button until mButton is set. When
   // onAdd later calls setValue, the command is made again.
   assignField(button, "command", buttonCommand(getData()).c_str());
   if (button->addToSimulation())
   {
      addObject(button);
      button->resize(Point2I(mPosition.x + mExtent.x - 26, mPosition.y + 2), Point2I(20, mExtent.y - 4));
      mButton = button;
   }
   else
      delete button;
   return edit;
}

// Replaces the plain layout that the parent has just set: at width 200 the edit control runs from
// x 99 to 176, and the button is 20 wide.
void GuiInspectorButtonRow::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   const S32 cw = captionWidth();
   if (GuiControl* edit = getEditControl())
      edit->resize(Point2I(cw - 1, 0), Point2I(mExtent.x - cw - 23, mExtent.y));
   if (GuiControl* button = getButton())
      button->resize(Point2I(mPosition.x + mExtent.x - 26, 2), Point2I(20, mExtent.y - 4));
}

// The text is written into the command as a literal and not read when the button is pressed, so an
// old command would hand over an old value.
void GuiInspectorButtonRow::setValue(const char* text)
{
   Parent::setValue(text);
   if (GuiControl* button = getButton())
      assignField(button, "command", buttonCommand(text).c_str());
}

void GuiInspectorTypeFileName::declareFields()
{
   Parent::declareFields();
   claimType(TypeFilename, "GuiInspectorTypeFileName");
}

// For row 1350 showing art/a.png the command is getLoadFilename("*.*", "1350.apply", "art/a.png");
// where the second argument names the method that takes the chosen file.
std::string GuiInspectorTypeFileName::buttonCommand(const char* text) const
{
   return "getLoadFilename(\"*.*\", \"" + std::to_string(getId()) + ".apply\", " + literal(text) + ");";
}

// Here the text comes first and the method second, as in getColorI("255 0 0 255", "1350.apply");
// for row 1350. The function name comes from mPicker, which the derived constructors set.
std::string GuiInspectorTypeColor::buttonCommand(const char* text) const
{
   return std::string(mPicker ? mPicker : "") + "(" + literal(text) + ", \"" + std::to_string(getId()) +
          ".apply\");";
}

GuiInspectorTypeColorI::GuiInspectorTypeColorI()
{
   // The colour rows differ only in this function name and in the console type they claim; the
   // command and the layout are inherited.
   mPicker = StringTable::intern("getColorI", true);
}

void GuiInspectorTypeColorI::declareFields()
{
   Parent::declareFields();
   claimType(TypeColorI, "GuiInspectorTypeColorI");
}

GuiInspectorTypeColorF::GuiInspectorTypeColorF()
{
   mPicker = StringTable::intern("getColorF", true);
}

void GuiInspectorTypeColorF::declareFields()
{
   Parent::declareFields();
   // Float colours are a console type of their own, so they need a separate claim and row class
   // beside the one for TypeColorI.
   claimType(TypeColorF, "GuiInspectorTypeColorF");
}
