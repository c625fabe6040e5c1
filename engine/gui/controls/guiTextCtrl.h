// GuiTextCtrl: one line of text in the profile's font, justification and
// colour, taken from the "text" field, a language-table id ("textID"), script
// calls or the bound variable it follows every frame; with the profile's
// auto-size flags it fits the text. Base of the text-showing controls.
#pragma once

#include "gui/core/guiControl.h"

#include <string>

class GuiTextCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiTextCtrl, GuiControl);

public:
   // Bytes of the text that are drawn; scripts always get the whole text.
   static const U32 DisplayCapacity = 1024;

   GuiTextCtrl();
   static void declareFields();

   bool onAdd() override;
   void onInspectPostApply() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   bool onWake() override;
   void onPreRender() override;
   const char* getValue() override { return mText.c_str(); }
   void setValue(const char* value) override { setText(value); }

   // Null keeps the text. Nothing at all while the control has no profile.
   virtual void setText(const char* text);
   // The id read from the variable, or -1 (and no change) when it holds none.
   virtual S32 setTextID(const char* variableName);
   // The table's text for the id, shown and returned; null changes nothing.
   virtual const char* setTextFromLangKey(S32 id);

   const char* getText() const { return mText.c_str(); }
   // The bytes drawn: the text cut at the display capacity, at a whole code point.
   U32 displayedLength() const;
   S32 getMaxLength() const { return mMaxLength; }

protected:
   // The extent the profile's auto-size flags give the shown text; the
   // current extent without a font or without the flags.
   Point2I autoSizeExtent();
   // Draws the shown part of the text justified into (offset, extent).
   void renderDisplayedText(const Point2I& offset, const Point2I& extent);

   StringEntry mInitialText = nullptr;
   StringEntry mInitialTextID = nullptr;
   std::string mText;
   S32 mMaxLength = DisplayCapacity;

private:
   static bool setTextField(ConsoleObject* object, const char* data);
   static const char* readTextField(ConsoleObject* object, const char* data);
};
