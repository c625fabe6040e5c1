// Clipboard: the system clipboard's text. It needs the desktop: the headless
// clipboard reads as empty and refuses writes. Back-ends hold what they take
// from the system (SDL objects, GL names, AL buffers and sources, FreeType
// faces) in RAII wrappers from the moment it exists (backEnd.h).
#pragma once

#include "platform/backEnd.h"

#include <string>

class Clipboard : public BackEnd
{
public:
   const char* deviceName() const override { return "clipboard"; }

   // The clipboard's text (UTF-8); "" when it holds none.
   virtual std::string readText() = 0;
   // Puts the text on the clipboard; false when it can't.
   virtual bool writeText(const char* text) = 0;
};

class HeadlessClipboard : public Clipboard
{
public:
   std::string readText() override { return std::string(); }
   bool writeText(const char*) override { return false; }
};
