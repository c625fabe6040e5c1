// The SDL form of a message box: its buttons (each with its result code as
// its id, Return on the first, Escape on Cancel or else No) and its icon
// flags, built apart from showing it so the table can be checked.
#pragma once

#include "platform/messageBoxes.h"

#include <SDL.h>

#include <vector>

struct SdlMessageBoxData
{
   std::vector<SDL_MessageBoxButtonData> buttons;
   // Points into buttons: keep the record where it was built.
   SDL_MessageBoxData box;

   SdlMessageBoxData(const char* title, const char* text, MessageBoxButtons kind, MessageBoxIcon icon,
                     SDL_Window* parent);
   SdlMessageBoxData(const SdlMessageBoxData&) = delete;
   SdlMessageBoxData& operator=(const SdlMessageBoxData&) = delete;
};
