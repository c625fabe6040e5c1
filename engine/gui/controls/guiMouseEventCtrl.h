// GuiMouseEventCtrl: forwards every mouse event over it to script callbacks
// with the modifier mask, the canvas point and the click count; with
// "lockMouse" it keeps the mouse while a button is held.
#pragma once

#include "gui/core/guiControl.h"

class GuiMouseEventCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiMouseEventCtrl, GuiControl);

public:
   static void declareFields();

   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseMove(const GuiEventInfo& event) override;
   void onMouseDragged(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseDown(const GuiEventInfo& event) override;
   void onRightMouseUp(const GuiEventInfo& event) override;
   void onRightMouseDragged(const GuiEventInfo& event) override;

private:
   void raise(const char* callback, const GuiEventInfo& event);

   bool mLockMouse = false;
};
