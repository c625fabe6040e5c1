// GuiInputCtrl: while awake it holds the mouse and the keyboard and reports
// every button or key press, and every release of a modifier key, to its
// script as device and key names (key-binding screens).
#pragma once

#include "gui/core/guiControl.h"

class GuiInputCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiInputCtrl, GuiControl);

public:
   // Whatever its profile says: a capture that held the mouse but not the
   // keys would leave its screen dead to both.
   bool takesKeyFocus() const override { return true; }
   bool onWake() override;
   void onSleep() override;
   bool onInputEvent(const InputEvent& event) override;
};
