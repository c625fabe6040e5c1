// GuiColorPickerCtrl: a colour field (swatch, hue bars, brightness and blend
// boxes, alpha ramps, or nothing over what lies beneath) with a selector the
// mouse places. After the next draw the pixel under the selector is read
// back from the frame and becomes the picked colour.
#pragma once

#include "gui/core/guiControl.h"
#include "math/color.h"

#include <string>

class GuiColorPickerCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiColorPickerCtrl, GuiControl);

public:
   enum DisplayMode : S32
   {
      Pallet = 0,
      HorizColor,
      VertColor,
      HorizBrightnessColor,
      VertBrightnessColor,
      BlendColor,
      HorizAlpha,
      VertAlpha,
      Dropper
   };

   GuiColorPickerCtrl();
   static void declareFields();

   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   const char* getValue() override;
   // Up to four numbers into the base colour; the missing ones keep theirs.
   void setValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override { mMouseOver = true; }
   void onMouseLeave(const GuiEventInfo& event) override { mMouseOver = false; }

   // In control coordinates, held inside the mode's area; the colour is read
   // at the next draw.
   void setSelectorPos(const Point2I& point);
   const Point2I& getSelectorPos() const { return mSelectorPos; }
   void requestColorUpdate() { mUpdatePending = true; }
   const ColorF& getPickColor() const { return mPickColor; }

private:
   void renderField(const RectI& inner);
   void renderSelectorLines(const RectI& inner, const Point2I& selector, bool vertical, bool horizontal);
   // The back buffer's pixel at the selector; unread outside the drawable.
   void readPickedColor(const Point2I& offset);

   ColorF mPickColor = ColorF(0.0f, 0.0f, 0.0f, 1.0f);
   ColorF mBaseColor = ColorF(1.0f, 0.0f, 1.0f, 1.0f);
   S32 mDisplayMode = Pallet;
   Point2I mSelectorPos = Point2I(0, 0);
   bool mUpdatePending = false;
   bool mMouseOver = false;
   bool mMouseDown = false;
   bool mActionOnMove = false;
   S32 mSelectorGap = 1;
   std::string mValueText;
};
