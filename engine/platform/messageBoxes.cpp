// The message boxes' names and unattended answers, the printed boxes, and the
// engine's box calls, which show the application's boxes (printed ones until
// there is an application object).
#include "platform/messageBoxes.h"

#include "platform/gameInterface.h"
#include "platform/platform.h"

#include <cstdio>
#include <strings.h>

namespace
{
// Game is tested on every call, so callers move from the printed boxes to the application's as
// soon as there is an application object.
MessageBoxes& currentBoxes()
{
   static PrintedMessageBoxes printed;
   return Game ? Game->services().messageBoxes() : printed;
}

template <typename Choice, size_t Count>
Choice namedChoice(const char* name, const char* const (&names)[Count], Choice fallback)
{
   // A null name ends the loop before strcasecmp could read it, so it gives the fallback just as
   // an unknown name does.
   for (size_t i = 0; name && i < Count; ++i)
   {
      // The index itself becomes the enumerator, so each names table must keep its enum's order:
      // "stop" matches index 3, which is MessageBoxIcon::Stop.
      if (strcasecmp(name, names[i]) == 0)
         return Choice(i);
   }
   return fallback;
}
} // namespace

MessageBoxButtons messageBoxButtonsNamed(const char* name)
{
   static const char* const names[] = {"Ok", "OkCancel", "RetryCancel", "SaveDontSave", "SaveDontSaveCancel"};
   return namedChoice(name, names, MessageBoxButtons::OkCancel);
}

MessageBoxIcon messageBoxIconNamed(const char* name)
{
   static const char* const names[] = {"Warning", "Information", "Question", "Stop"};
   return namedChoice(name, names, MessageBoxIcon::Information);
}

S32 unattendedAnswer(MessageBoxButtons buttons)
{
   switch (buttons)
   {
   case MessageBoxButtons::Ok:
   // This box has no Cancel, so its first button answers, and that shares the code MessageBoxOk.
   case MessageBoxButtons::SaveDontSave:
      return MessageBoxOk;
   case MessageBoxButtons::OkCancel:
   case MessageBoxButtons::RetryCancel:
   case MessageBoxButtons::SaveDontSaveCancel:
      return MessageBoxCancel;
   }
   // Reached only by a value outside the enumerators, since every named case returns above.
   return MessageBoxNone;
}

void MessageBoxes::info(const char* title, const char* text)
{
   show(title, text, MessageBoxButtons::Ok, MessageBoxIcon::Information);
}

bool MessageBoxes::askRetry(const char* title, const char* text)
{
   // Printed boxes answer RetryCancel with Cancel, so this is false without a person and a loop
   // that retries while it is true ends.
   return show(title, text, MessageBoxButtons::RetryCancel, MessageBoxIcon::Information) == MessageBoxRetry;
}

bool MessageBoxes::confirm(const char* title, const char* text)
{
   return show(title, text, MessageBoxButtons::OkCancel, MessageBoxIcon::Information) == MessageBoxOk;
}

S32 PrintedMessageBoxes::show(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon)
{
   // Passing null for %s is undefined, so a missing title or text prints as an empty line.
   std::fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
   std::fflush(stderr);
   return unattendedAnswer(buttons);
}

namespace Platform
{
void alertInfo(const char* title, const char* text)
{
   currentBoxes().info(title, text);
}

void alertStartUpFailure(const char* title, const char* text)
{
   MessageBoxes& boxes = currentBoxes();
   // Printed first, because the box on screen may hold the thread until someone answers. Boxes
   // that don't wait skip this, which keeps printed ones from writing the message twice.
   if (boxes.waitsOnScreen())
      PrintedMessageBoxes().info(title, text);
   boxes.info(title, text);
}

bool askRetry(const char* title, const char* text)
{
   return currentBoxes().askRetry(title, text);
}

bool alertConfirm(const char* title, const char* text)
{
   return currentBoxes().confirm(title, text);
}

S32 messageBox(const char* title, const char* text, MessageBoxButtons buttons, MessageBoxIcon icon)
{
   return currentBoxes().show(title, text, buttons, icon);
}
} // namespace Platform
