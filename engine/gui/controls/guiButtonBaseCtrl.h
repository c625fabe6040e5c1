// GuiButtonBaseCtrl: what every button shares: the caption (plain or from the
// language table), the pressed, hover and on states, push, toggle and radio
// behaviour with radio groups of siblings, the profile's press and hover
// sounds, Return and Space, accelerators and the "onClick" callback.
#pragma once

#include "gui/core/guiControl.h"

class AudioProfile;

class GuiButtonBaseCtrl : public GuiControl
{
   DECLARE_SCRIPT_CLASS(GuiButtonBaseCtrl, GuiControl);

public:
   enum ButtonType : S32
   {
      PushButton = 0,
      ToggleButton = 1,
      RadioButton = 2
   };

   GuiButtonBaseCtrl();
   static void declareFields();

   bool onWake() override;
   const char* getValue() override;
   void setValue(const char* value) override;
   void onMouseUp(const GuiEventInfo& event) override;
   void onMouseDown(const GuiEventInfo& event) override;
   void onMouseEnter(const GuiEventInfo& event) override;
   void onMouseLeave(const GuiEventInfo& event) override;
   void onRightMouseUp(const GuiEventInfo& event) override;
   void onAcceleratorDown(S32 index) override;
   void onAcceleratorUp(S32 index) override;
   bool onKeyDown(const GuiEventInfo& event) override;
   bool onKeyRelease(const GuiEventInfo& event) override;
   void onLoseFirstResponder() override;
   void onSleep() override;
   void onAction() override;
   void onSiblingMessage(GuiControl* sender, S32 message) override;

   void setStateOn(bool on);
   bool isStateOn() const { return mStateOn; }
   bool isDepressed() const { return mDepressed; }
   bool isMouseOver() const { return mMouseOver; }
   S32 getButtonType() const { return mButtonType; }
   void setText(const char* text);
   const char* getText() const { return mButtonText; }
   // The id read from the variable, or -1 (and no change) when it holds none.
   S32 setTextID(const char* variableName);

protected:
   void playPressSound();
   void playHoverSound();
   // Mouse press and release without the inactive check, for the check box
   // that takes clicks while inactive.
   void pressByMouse();
   void releaseByMouse();
   // The toggle and radio state changes of an action, then the repaint,
   // "onClick" and the command; false when "onClick" removed the button.
   bool raiseOnClick();

   StringEntry mButtonText;
   StringEntry mButtonTextID = nullptr;
   bool mDepressed = false;
   bool mMouseOver = false;
   bool mStateOn = false;
   S32 mButtonType = PushButton;
   S32 mRadioGroup = -1;
   bool mUseMouseEvents = false;
   // The key (Return or Space) whose press holds the button down, 0 for none.
   U8 mPressingKey = 0;

private:
   void playSound(AudioProfile* sound);
   // Lets go of a key's press without acting; a press the mouse also holds
   // stays.
   void cancelKeyPress();
};
