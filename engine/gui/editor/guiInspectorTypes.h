// The inspector rows for particular console types: pop-ups for enumerations
// and GUI profiles, a check box for booleans, and a text edit with a "..."
// button for file names and colours. Each class claims its console type when
// the class registry starts, so the inspector's groups find the row by type.
#pragma once

#include "gui/editor/guiInspectorField.h"

class GuiInspectorTypeEnum : public GuiInspectorField
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeEnum, GuiInspectorField);

public:
   static void declareFields();

   GuiControl* constructEditControl() override;
   // Shows the text in the pop-up.
   void setValue(const char* text) override;
   // The element without index, and without the object's inspect hooks.
   void setData(const char* text) override;
   const char* getData() override;
};

class GuiInspectorTypeCheckBox : public GuiInspectorField
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeCheckBox, GuiInspectorField);

public:
   static void declareFields();
   GuiControl* constructEditControl() override;
};

class GuiInspectorTypeGuiProfile : public GuiInspectorTypeEnum
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeGuiProfile, GuiInspectorTypeEnum);

public:
   static void declareFields();
   GuiControl* constructEditControl() override;
};

// A text edit with a button beside it whose command hands the field's text to
// a script function; the file-name and colour rows are both of this shape.
// It has no class record of its own: its rows are the classes below.
class GuiInspectorButtonRow : public GuiInspectorField
{
public:
   GuiControl* constructEditControl() override;
   void resize(const Point2I& newPosition, const Point2I& newExtent) override;
   // Also gives the button the text now shown.
   void setValue(const char* text) override;
   GuiControl* getButton() const { return mButton.getAs<GuiControl>(); }

protected:
   // The button's command, with the field's text as a quoted literal.
   virtual std::string buttonCommand(const char* text) const = 0;

   SafeObjectPtr mButton;
};

class GuiInspectorTypeFileName : public GuiInspectorButtonRow
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeFileName, GuiInspectorButtonRow);

public:
   static void declareFields();

protected:
   std::string buttonCommand(const char* text) const override;
};

class GuiInspectorTypeColor : public GuiInspectorButtonRow
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeColor, GuiInspectorButtonRow);

protected:
   std::string buttonCommand(const char* text) const override;
   // The script function that picks a colour.
   StringEntry mPicker = nullptr;
};

class GuiInspectorTypeColorI : public GuiInspectorTypeColor
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeColorI, GuiInspectorTypeColor);

public:
   GuiInspectorTypeColorI();
   static void declareFields();
};

class GuiInspectorTypeColorF : public GuiInspectorTypeColor
{
   DECLARE_SCRIPT_CLASS(GuiInspectorTypeColorF, GuiInspectorTypeColor);

public:
   GuiInspectorTypeColorF();
   static void declareFields();
};
