// The printed message boxes, and the engine's alert calls, which show the
// application's boxes (printed ones until there is an application object).
#include "platform/messageBoxes.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <cstdio>

namespace
{
void printBox(const char* title, const char* text)
{
   std::fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
   std::fflush(stderr);
}

MessageBoxes& currentBoxes()
{
   static PrintedMessageBoxes printed;
   return Game ? Game->services().messageBoxes() : printed;
}
} // namespace

void PrintedMessageBoxes::info(const char* title, const char* text)
{
   printBox(title, text);
}

bool PrintedMessageBoxes::askRetry(const char* title, const char* text)
{
   printBox(title, text);
   return false;
}

bool PrintedMessageBoxes::confirm(const char* title, const char* text)
{
   printBox(title, text);
   return false;
}

namespace Platform
{
void alertInfo(const char* title, const char* text)
{
   currentBoxes().info(title, text);
}

bool askRetry(const char* title, const char* text)
{
   return currentBoxes().askRetry(title, text);
}

bool alertConfirm(const char* title, const char* text)
{
   return currentBoxes().confirm(title, text);
}
} // namespace Platform
