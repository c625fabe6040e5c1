// The inspector's plain row: its layout, caption drawing, naming rule and the
// field read and write; and the datablock row's pop-up.
#include "gui/editor/guiInspectorField.h"

#include "console/console.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/scriptEscapes.h"
#include "dgl/dgl.h"
#include "dgl/gFont.h"
#include "gui/controls/guiPopUpMenuCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiControlProfile.h"
#include "gui/editor/guiInspector.h"
#include "platform/platformString.h"

#include <algorithm>
#include <vector>

// Puts one field of an object on screen with a control to edit it. When a row is added, onAdd asks
// the virtual constructEditControl for the control, keeps it in mEdit, lays it out and fills it
// from getData. Edits come back as script commands that name the row or the object by id, and
// setData writes a value to the object and shows it. Rows for other types replace the control but
// reuse the registration, command and pop-up helpers, as the datablock row does. The group, target
// and control are held through safe pointers and have to be tested on use.
DEFINE_SCRIPT_CLASS(GuiInspectorField);
DEFINE_SCRIPT_CLASS(GuiInspectorDatablockField);

void InspectorText::assignField(SimObject* object, const char* field, const char* value)
{
   object->assignFieldValue(StringTable::intern(field), nullptr, value);
}

// A null object gives "0", so a command built from it still has a number before the dot.
std::string InspectorText::idOf(SimObject* object)
{
   return std::to_string(object ? S32(object->getId()) : 0);
}

// The text is escaped before it is quoted, so a quote inside it cannot end the literal: say "hi"
// becomes "say \"hi\"". Null gives an empty literal.
std::string InspectorText::literal(const char* text)
{
   return "\"" + encodeEscapes(text ? text : "") + "\"";
}

using InspectorText::assignField;

GuiInspectorField::GuiInspectorField() : mCaption(StringTable::intern("", true))
{
   mPosition = Point2I(0, 0);
   mExtent = Point2I(100, 18);
   mCanSave = false;
}

GuiInspectorField::GuiInspectorField(GuiInspectorGroup* group, SimObject* target,
                                     const AbstractClassRep::FieldRecord* field)
   : GuiInspectorField()
{
   mGroup = group;
   mTarget = target;
   mField = field;
   if (field)
      mCaption = field->name;
}

GuiInspectorGroup* GuiInspectorField::getGroup() const
{
   return mGroup.getAs<GuiInspectorGroup>();
}

void GuiInspectorField::setGroup(GuiInspectorGroup* group)
{
   mGroup = group;
}

// The caption is taken last because getFieldName reads the two members set before it: field color
// with index "2" gives the caption color2.
void GuiInspectorField::setField(const AbstractClassRep::FieldRecord* field, const char* arrayIndex)
{
   mField = field;
   mFieldArrayIndex = arrayIndex ? StringTable::intern(arrayIndex, true) : nullptr;
   mCaption = getFieldName();
}

// Also goes into the edit control's registered name, where the index keeps the elements of one
// array apart.
StringEntry GuiInspectorField::getFieldName()
{
   if (!mField)
      return StringTable::intern("", true);
   if (!mFieldArrayIndex)
      return mField->name;
   return StringTable::intern((std::string(mField->name) + mFieldArrayIndex).c_str(), true);
}

// Fails without a target, or when constructEditControl returns null. Derived rows change the
// control by overriding that method and getData, not this order of steps.
bool GuiInspectorField::onAdd()
{
   if (!Parent::onAdd() || !mTarget)
      return false;
   GuiControl* edit = constructEditControl();
   if (!edit)
      return false;
   // Has to be set before placeEditControl and setValue, which find the control through mEdit and
   // do nothing while it is null.
   mEdit = edit;
   addObject(edit);
   placeEditControl();
   assignField(this, "profile", "GuiInspectorFieldProfile");
   setValue(getData());
   return true;
}

void GuiInspectorField::placeEditControl()
{
   GuiControl* edit = getEditControl();
   if (!edit)
      return;
   const S32 cw = captionWidth();
   // With a row of 100 by 18 the caption column is 50 wide and the edit control gets x 51, width
   // 45 and height 17, which leaves 4 free at the right.
   edit->resize(Point2I(cw + 1, 1), Point2I(mExtent.x - cw - 5, mExtent.y - 1));
}

// Restores the plain layout on each call; rows with extra controls call this first and then adjust
// the result.
void GuiInspectorField::resize(const Point2I& newPosition, const Point2I& newExtent)
{
   Parent::resize(newPosition, newExtent);
   placeEditControl();
}

// Takes over the control on failure: it is deleted here, so the caller must not touch it after
// false. A name looks like IE_GuiTextEditCtrl_1234_color2_Field.
bool GuiInspectorField::registerEditControl(GuiControl* edit)
{
   SimObject* target = mTarget.get();
   const std::string name = std::string("IE_") + edit->getClassName() + "_" +
                            std::to_string(target ? S32(target->getId()) : 0) + "_" + getFieldName() + "_Field";
   if (edit->addToSimulationWithName(name.c_str()))
      return true;
   delete edit;
   return false;
}

// For row 1350 and control 1400 with getText this gives 1350.apply(1400.getText()); so the control
// must be registered before its id is put into the text.
std::string GuiInspectorField::applyCommand(GuiControl* edit, const char* getter) const
{
   return std::to_string(getId()) + ".apply(" + std::to_string(edit->getId()) + "." + getter + "());";
}

// The text is set directly on the pop-up, as mEdit is not yet set while the control is being made.
// Callers cast the result to GuiPopUpMenuCtrl, and null stays null through that cast.
GuiControl* GuiInspectorField::makePopUp()
{
   GuiPopUpMenuCtrl* popUp = new GuiPopUpMenuCtrl();
   assignField(popUp, "profile", "InspectorTypeEnumProfile");
   popUp->setText(getData());
   return registerEditControl(popUp) ? popUp : nullptr;
}

// Needs mField to be set. For field color of object 1234, pop-up 1400 and inspector 1200 the
// command is 1234.color = 1400.getText();1200.inspect(1234); and it does not pass through the
// row's apply.
void GuiInspectorField::setAssignAndInspectCommand(GuiControl* popUp)
{
   GuiInspectorGroup* group = getGroup();
   const std::string targetId = InspectorText::idOf(mTarget.get());
   const std::string command = targetId + "." + mField->name + " = " + InspectorText::idOf(popUp) +
                               ".getText();" + InspectorText::idOf(group ? group->getInspector() : nullptr) +
                               ".inspect(" + targetId + ");";
   assignField(popUp, "command", command.c_str());
}

GuiControl* GuiInspectorField::constructEditControl()
{
   GuiTextEditCtrl* edit = new GuiTextEditCtrl();
   assignField(edit, "profile", "GuiInspectorTextEditProfile");
   if (!registerEditControl(edit))
      return nullptr;
   const std::string command = applyCommand(edit, "getText");
   assignField(edit, "altCommand", command.c_str());
   assignField(edit, "validate", command.c_str());
   return edit;
}

void GuiInspectorField::setValue(const char* text)
{
   if (GuiTextEditCtrl* edit = mEdit.getAs<GuiTextEditCtrl>())
      edit->setText(text);
}

// The text is copied first, because it may point at storage that the hooks or the assignment
// change, such as the result of getData.
void GuiInspectorField::setData(const char* text)
{
   if (!mField || !mTarget)
      return;
   DeferredDestructionScope scope;
   // The hooks reach scripts (the editor's callbacks), which may delete the
   // object or this row.
   const std::string value = text ? text : "";
   mTarget->onInspectPreApply();
   // The row may have been unregistered by the hook; the scope opened above is what lets its
   // members still be read here.
   if (!isRegistered() || !mTarget)
      return;
   mTarget->assignFieldValue(mField->name, mFieldArrayIndex, value.c_str());
   setValue(value.c_str());
   // Tested again, since the assignment too may have removed the object.
   if (mTarget)
      mTarget->onInspectPostApply();
}

const char* GuiInspectorField::getData()
{
   if (!mField || !mTarget)
      return "";
   return mTarget->lookupFieldValue(mField->name, mFieldArrayIndex);
}

void GuiInspectorField::renderControl(const Point2I& offset, const RectI& updateRect)
{
   if (mCaption && *mCaption)
   {
      const S32 cw = captionWidth();
      // The clip rectangle and the modulation colour are shared drawing state, so both are saved
      // here and put back before the parent draws.
      const RectI saved = DGL::getDrawClipRect();
      // Limits the caption to its own column and to the area already being drawn; when the two do
      // not overlap the caption is skipped.
      RectI clip(offset, Point2I(cw, mExtent.y));
      if (clip.intersectWith(saved))
      {
         GuiControlProfile* profile = getProfile();
         GFont* font = profile->getFont();
         if (font)
         {
            ColorI modulation;
            DGL::getDrawModulation(&modulation);
            DGL::setDrawClipRect(clip);
            DGL::setModulationColor(profile->mFontColor);
            // Right-aligned with a gap of 6: in a column 100 wide a caption of 40 starts at 54.
            // One of 120 starts at -26, so its beginning is clipped and its end stays visible.
            const S32 x = offset.x + cw - S32(font->textWidth(mCaption)) - 6;
            const S32 y = offset.y + S32((mExtent.y - S32(font->getHeight())) * 0.5f);
            DGL::drawTextUtf8(font, Point2I(x, y), mCaption);
            DGL::setModulationColor(modulation);
            DGL::setDrawClipRect(saved);
         }
      }
   }
   Parent::renderControl(offset, updateRect);
}

GuiInspectorDatablockField::GuiInspectorDatablockField(const char* className)
{
   setClassName(className);
}

// Takes the first class in the registry whose name matches. Without a match the class is null, and
// the pop-up then lists no datablocks.
void GuiInspectorDatablockField::setClassName(const char* className)
{
   for (AbstractClassRep* walk = AbstractClassRep::firstClass(); walk; walk = walk->nextClass())
   {
      if (className && compareStringNoCase(walk->className(), className) == 0)
      {
         mDataBlockClass = walk;
         return;
      }
   }
   mDataBlockClass = nullptr;
   Con::printWarning("GuiInspectorDatablockField::setClassName - no class '%s' found!", className);
}

GuiControl* GuiInspectorDatablockField::constructEditControl()
{
   GuiPopUpMenuCtrl* popUp = static_cast<GuiPopUpMenuCtrl*>(makePopUp());
   if (!popUp)
      return nullptr;
   setAssignAndInspectCommand(popUp);

   std::vector<const char*> names;
   SimGroup* dataBlocks = Sim::dataBlockGroup();
   if (mDataBlockClass && dataBlocks)
   {
      for (U32 i = 0; i < dataBlocks->count(); ++i)
      {
         SimObject* dataBlock = dataBlocks->at(i);
         // Datablocks without a name are left out, since the list and the assignment both work by
         // name.
         if (dataBlock->getName() && dataBlock->isInstanceOf(mDataBlockClass))
            names.push_back(dataBlock->getName());
      }
   }
   std::stable_sort(names.begin(), names.end(),
                    [](const char* a, const char* b) { return compareStringNoCase(a, b) > 0; });
   for (const char* name : names)
      popUp->add(name, 0, 0);
   return popUp;
}
