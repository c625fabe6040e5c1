// MessageBoxes: the alert boxes of the engine itself (start-up failures,
// assertions). PrintedMessageBoxes is their unattended form, used without a
// desktop and always with KORVAL_HEADLESS=1: title and text go to stderr and
// the box takes its default answer, so a run without a person never waits.
// Back-ends hold what they take from the system (SDL objects, GL names, AL
// buffers and sources, FreeType faces) in RAII wrappers from the moment it
// exists (backEnd.h).
#pragma once

#include "platform/backEnd.h"

class MessageBoxes : public BackEnd
{
public:
   const char* deviceName() const override { return "message boxes"; }

   // An information box with OK.
   virtual void info(const char* title, const char* text) = 0;
   // Retry and Cancel; true for Retry. The default answer is Cancel.
   virtual bool askRetry(const char* title, const char* text) = 0;
   // OK and Cancel; true for OK. The default answer is Cancel.
   virtual bool confirm(const char* title, const char* text) = 0;
};

class PrintedMessageBoxes : public MessageBoxes
{
public:
   void info(const char* title, const char* text) override;
   bool askRetry(const char* title, const char* text) override;
   bool confirm(const char* title, const char* text) override;
};
