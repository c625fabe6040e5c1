// The button base: states, radio groups, sounds, mouse, keys, accelerators and
// the action. Code that goes on after a script callback first checks that the
// button is still registered and otherwise stops quietly.
#include "gui/controls/guiButtonBaseCtrl.h"

#include "audio/audioLayer.h"
#include "audio/audioProfile.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/keyCodes.h"
#include "platform/platformString.h"

DEFINE_SCRIPT_CLASS(GuiButtonBaseCtrl);

namespace
{
const EnumNameTable::Entry buttonTypeEntries[] = {
   {GuiButtonBaseCtrl::PushButton, "PushButton"},
   {GuiButtonBaseCtrl::ToggleButton, "ToggleButton"},
   {GuiButtonBaseCtrl::RadioButton, "RadioButton"},
};
const EnumNameTable buttonTypeTable = {S32(countOf(buttonTypeEntries)), buttonTypeEntries};

bool isActivationKey(const GuiEventInfo& event)
{
   return (event.keyCode == KeyCode::Return || event.keyCode == KeyCode::Space) && event.modifier == 0;
}
} // namespace

GuiButtonBaseCtrl::GuiButtonBaseCtrl() : mButtonText(StringTable::intern("Button", true))
{
   mActive = true;
}

void GuiButtonBaseCtrl::declareFields()
{
   Parent::declareFields();
   openFieldGroup("GuiButtonBaseCtrl");
   registerField("text", TypeCaseString, fieldOffset(&GuiButtonBaseCtrl::mButtonText));
   registerField("textID", TypeString, fieldOffset(&GuiButtonBaseCtrl::mButtonTextID));
   registerField("groupNum", TypeS32, fieldOffset(&GuiButtonBaseCtrl::mRadioGroup));
   registerFieldArray("buttonType", TypeEnum, fieldOffset(&GuiButtonBaseCtrl::mButtonType), 1, &buttonTypeTable);
   registerField("useMouseEvents", TypeBool, fieldOffset(&GuiButtonBaseCtrl::mUseMouseEvents));
   closeFieldGroup("GuiButtonBaseCtrl");
}

void GuiButtonBaseCtrl::setText(const char* text)
{
   mButtonText = StringTable::intern(text ? text : "", true);
}

S32 GuiButtonBaseCtrl::setTextID(const char* variableName)
{
   const S32 id = Con::readIntVariable(variableName, -1);
   if (id == -1)
      return -1;
   mButtonTextID = StringTable::intern(variableName);
   if (const char* text = lookupLangString(id))
      setText(text);
   return id;
}

bool GuiButtonBaseCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   if (mVariable && *mVariable)
      mStateOn = Con::readBoolVariable(mVariable, false);
   if (mButtonTextID && *mButtonTextID)
      setTextID(mButtonTextID);
   return true;
}

// ---------------------------------------------------------------------------
// State

void GuiButtonBaseCtrl::setStateOn(bool on)
{
   if (!mActive)
      return;
   if (mButtonType == ToggleButton)
      mStateOn = on;
   else if (mButtonType == RadioButton)
   {
      messageSiblings(mRadioGroup);
      mStateOn = on;
   }
   invalidate();
}

const char* GuiButtonBaseCtrl::getValue()
{
   return mStateOn ? "1" : "0";
}

void GuiButtonBaseCtrl::setValue(const char* value)
{
   mStateOn = parseBool(value);
   writeBoundVariable(mStateOn ? "1" : "0");
   invalidate();
}

void GuiButtonBaseCtrl::onSiblingMessage(GuiControl* sender, S32 message)
{
   if (message != mRadioGroup || mButtonType != RadioButton)
      return;
   invalidate();
   mStateOn = sender == this;
}

// ---------------------------------------------------------------------------
// Sounds

void GuiButtonBaseCtrl::playSound(AudioProfile* sound)
{
   // Without a sound device the layer gives no handle and the button goes
   // on silently.
   AudioLayer* layer = sound ? audioLayer() : nullptr;
   if (!layer)
      return;
   if (const U32 handle = layer->createSoundFromProfile(sound, nullptr))
      layer->playSoundHandle(handle);
}

void GuiButtonBaseCtrl::playPressSound()
{
   playSound(getProfile()->mSoundButtonDown.get());
}

void GuiButtonBaseCtrl::playHoverSound()
{
   playSound(getProfile()->mSoundButtonOver.get());
}

// ---------------------------------------------------------------------------
// Mouse

void GuiButtonBaseCtrl::pressByMouse()
{
   if (getProfile()->mCanKeyFocus)
   {
      setFirstResponder();
      if (!isRegistered())
         return;
   }
   playPressSound();
   lockMouse();
   mDepressed = true;
   invalidate();
}

void GuiButtonBaseCtrl::releaseByMouse()
{
   unlockMouse();
   if (!isRegistered())
      return;
   invalidate();
   // The first release ends the press for the key too, so it acts once.
   mPressingKey = 0;
   const bool acts = mDepressed;
   mDepressed = false;
   if (acts)
      onAction();
}

void GuiButtonBaseCtrl::onMouseDown(const GuiEventInfo&)
{
   if (mActive)
      pressByMouse();
}

void GuiButtonBaseCtrl::onMouseUp(const GuiEventInfo&)
{
   if (mActive)
      releaseByMouse();
}

void GuiButtonBaseCtrl::onMouseEnter(const GuiEventInfo&)
{
   invalidate();
   if (mUseMouseEvents)
   {
      Con::callScriptMethod(this, 1, "onMouseEnter");
      if (!isRegistered())
         return;
   }
   if (holdsMouseLock())
   {
      mDepressed = true;
      mMouseOver = true;
      return;
   }
   if (mActive)
      playHoverSound();
   mMouseOver = true;
}

void GuiButtonBaseCtrl::onMouseLeave(const GuiEventInfo&)
{
   invalidate();
   if (mUseMouseEvents)
   {
      Con::callScriptMethod(this, 1, "onMouseLeave");
      if (!isRegistered())
         return;
   }
   if (holdsMouseLock())
      mDepressed = false;
   mMouseOver = false;
}

void GuiButtonBaseCtrl::onRightMouseUp(const GuiEventInfo&)
{
   Con::callScriptMethod(this, 1, "onRightClick");
}

// ---------------------------------------------------------------------------
// Accelerators and keys

void GuiButtonBaseCtrl::onAcceleratorDown(S32)
{
   if (!mActive)
      return;
   mDepressed = true;
   if (getProfile()->mTab)
      setFirstResponder();
}

void GuiButtonBaseCtrl::onAcceleratorUp(S32)
{
   if (!mActive)
      return;
   if (mDepressed)
   {
      mDepressed = false;
      onAction();
      if (!isRegistered())
         return;
   }
   invalidate();
}

bool GuiButtonBaseCtrl::onKeyDown(const GuiEventInfo& event)
{
   if (!mActive)
      return true;
   if (isActivationKey(event))
   {
      // The key's auto-repeat keeps the press without sounding it again.
      if (mPressingKey == event.keyCode)
         return true;
      playPressSound();
      mPressingKey = event.keyCode;
      mDepressed = true;
      invalidate();
      return true;
   }
   return Parent::onKeyDown(event);
}

bool GuiButtonBaseCtrl::onKeyRelease(const GuiEventInfo& event)
{
   if (!mActive)
      return true;
   // Only the release of the key that pressed the button acts: the release
   // of a key pressed elsewhere, or with the mouse or an accelerator holding
   // the button, would act without a press of its own and again at the
   // mouse's or the accelerator's release.
   if (mPressingKey && event.keyCode == mPressingKey)
   {
      // A modifier held at the release takes the press back.
      const bool acts = isActivationKey(event);
      mPressingKey = 0;
      mDepressed = false;
      // The mouse's press ends with it, or coming back over the button
      // would press it again.
      if (holdsMouseLock())
         unlockMouse();
      invalidate();
      if (acts)
         onAction();
      return true;
   }
   return Parent::onKeyRelease(event);
}

void GuiButtonBaseCtrl::cancelKeyPress()
{
   if (!mPressingKey)
      return;
   mPressingKey = 0;
   if (!holdsMouseLock())
      mDepressed = false;
   invalidate();
}

void GuiButtonBaseCtrl::onLoseFirstResponder()
{
   // The key's release goes to the new responder: the press would stay.
   cancelKeyPress();
   Parent::onLoseFirstResponder();
}

void GuiButtonBaseCtrl::onSleep()
{
   cancelKeyPress();
   Parent::onSleep();
}

// ---------------------------------------------------------------------------
// Action

bool GuiButtonBaseCtrl::raiseOnClick()
{
   invalidate();
   callIfDefined("onClick");
   return isRegistered();
}

void GuiButtonBaseCtrl::onAction()
{
   if (!mActive)
      return;
   if (mButtonType == ToggleButton)
   {
      mStateOn = !mStateOn;
      writeBoundVariable(mStateOn ? "1" : "0");
   }
   else if (mButtonType == RadioButton)
   {
      mStateOn = true;
      messageSiblings(mRadioGroup);
      if (!isRegistered())
         return;
   }
   // An "onClick" that deletes the button stops here: no command and no
   // "onAction" for it.
   if (raiseOnClick())
      Parent::onAction();
}
