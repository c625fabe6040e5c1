// GuiCheckBoxCtrl: a toggle drawn as a check picture from the profile's
// bitmap array (off, on, off pressed, on pressed) beside its text, with an
// optional third, inactive state that clicks cycle through; GuiRadioCtrl is
// a check box in radio mode.
#pragma once

#include "gui/controls/guiButtonBaseCtrl.h"

class GuiCheckBoxCtrl : public GuiButtonBaseCtrl
{
   DECLARE_SCRIPT_CLASS(GuiCheckBoxCtrl, GuiButtonBaseCtrl);

public:
   GuiCheckBoxCtrl();
   static void declareFields();

   bool onWake() override;
   void renderControl(const Point2I& offset, const RectI& updateRect) override;
   const char* getValue() override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onAction() override;

   // A negative state makes a three-state box inactive, 0 or more active and
   // off or on; without the third state, any state but 0 is on.
   void setCheckState(S32 state);

private:
   bool mUseInactiveState = false;
};

class GuiRadioCtrl : public GuiCheckBoxCtrl
{
   DECLARE_SCRIPT_CLASS(GuiRadioCtrl, GuiCheckBoxCtrl);

public:
   GuiRadioCtrl();
};
