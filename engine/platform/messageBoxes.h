// MessageBoxes: the message boxes of scripts (messageBox) and the engine's own
// alert boxes (start-up failures, assertions). PrintedMessageBoxes is their
// unattended form, used without a desktop and always with KORVAL_HEADLESS=1:
// title and text go to stderr and the box takes its default answer, so a run
// without a person never waits. Back-ends hold what they take from the
// system (SDL objects, GL names, AL buffers and sources, FreeType faces) in
// RAII wrappers from the moment it exists (backEnd.h).
#pragma once

#include "platform/backEnd.h"
#include "platform/types.h"

// The buttons of a box, by their script names' order.
enum class MessageBoxButtons
{
   Ok,
   OkCancel,
   RetryCancel,
   SaveDontSave,
   SaveDontSaveCancel
};

// The icon of a box, by their script names' order.
enum class MessageBoxIcon
{
   Warning,
   Information,
   Question,
   Stop
};

// What a box answers: the values of "$MROk".."$MRDontSave"; None when no
// button was pressed.
enum MessageBoxResult : S32
{
   MessageBoxNone = 0,
   MessageBoxOk = 1,
   MessageBoxCancel = 2,
   MessageBoxRetry = 3,
   MessageBoxDontSave = 4
};

// Script names, letter case ignored: "Ok", "OkCancel", "RetryCancel",
// "SaveDontSave", "SaveDontSaveCancel"; OkCancel when absent or unknown.
MessageBoxButtons messageBoxButtonsNamed(const char* name);
// "Information", "Warning", "Stop", "Question"; Information when absent or unknown.
MessageBoxIcon messageBoxIconNamed(const char* name);

// The answer nobody gives: Cancel where the box has one, otherwise the first
// button.
S32 unattendedAnswer(MessageBoxButtons buttons);

class MessageBoxes : public BackEnd
{
public:
   const char* deviceName() const override { return "message boxes"; }

   // Whether a box shown now waits on the screen for a person (false where
   // it is printed).
   virtual bool waitsOnScreen() const { return false; }
   // Shows the box and gives the pressed button's result code.
   virtual S32 show(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon icon) = 0;

   // An information box with OK.
   void info(const char* title, const char* text);
   // Retry and Cancel; true for Retry.
   bool askRetry(const char* title, const char* text);
   // OK and Cancel; true for OK.
   bool confirm(const char* title, const char* text);
};

class PrintedMessageBoxes : public MessageBoxes
{
public:
   S32 show(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon icon) override;
};

namespace Platform
{
// A box of the application's message boxes; the pressed button's result code.
S32 messageBox(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon icon);
} // namespace Platform
