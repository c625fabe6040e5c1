// The web browser through xdg-open, the desktop's opener. The address is its
// only argument, with no shell between, so no text in it can become a command;
// one that starts with '-' would be read as an option and is refused. The
// opener leads a session of its own, away from our terminal, and writes to
// our stderr.
#include "platform/webBrowser.h"

#include "platform/childProcess.h"

namespace Platform
{
bool openWebBrowser(const char* address)
{
   if (!address || address[0] == '-')
      return false;
   ChildStart start;
   start.arguments = {"xdg-open", address};
   start.searchPath = true;
   start.newSession = true;
   start.outputDescriptor = 2;
   const S32 child = startChild(start);
   if (child < 0)
      return false;
   reapInBackground(child);
   return true;
}
} // namespace Platform
