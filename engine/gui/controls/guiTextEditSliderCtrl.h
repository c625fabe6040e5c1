// GuiTextEditSliderCtrl: a numeric text edit with two arrow buttons on its
// right edge. It owns the value held in "range", its shown text through
// "format" (only a single floating-point conversion is let through), and the
// stepping by arrow presses, held arrows and drags above or below it.
#pragma once

#include "gui/controls/guiTextEditCtrl.h"
#include "math/point2.h"

#include <string>

class GuiTextEditSliderCtrl : public GuiTextEditCtrl
{
   DECLARE_SCRIPT_CLASS(GuiTextEditSliderCtrl, GuiTextEditCtrl);

public:
   // The arrow column's width.
   static const S32 ArrowWidth = 14;

   enum ArrowState : S32
   {
      ArrowNone = 0,
      ArrowDragging = 1,
      ArrowUpHeld = 2,
      ArrowDownHeld = 3
   };

   GuiTextEditSliderCtrl();
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   bool onKeyDown(const GuiEventInfo& event) override { return Parent::onKeyDown(event); }
   void setText(const char* text) override;

   F32 getSliderValue() const { return mValue; }
   S32 getArrowState() const { return mArrowState; }
   // The value formatted in the C locale; a format that is not literal text
   // with "%%" and exactly one e, E, f, F, g or G conversion (flags "-+ #0",
   // at most two width and two precision digits) formats as "%3.2f".
   static std::string formatValue(const char* format, double value);
   static bool isSafeFormat(const char* format);

private:
   void clampValue();
   void rebuildText();
   // The per-frame stepping of held arrows and drags.
   void stepValue();

   Point2F mRange = Point2F(0.0f, 1.0f);
   F32 mIncrement = 1.0f;
   F32 mValue = 0.0f;
   F32 mAccumulator = 0.0f;
   F32 mRate = 0.0f;
   StringEntry mFormat = nullptr;
   U32 mPressTime = 0;
   S32 mArrowState = ArrowNone;
};
