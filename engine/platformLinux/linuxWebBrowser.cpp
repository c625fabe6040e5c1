// The web browser through xdg-open, the desktop's opener. The address is its
// only argument, with no shell between, so no text in it can become a command.
// A thread waits for each opener, so none is left as a zombie.
#include "platform/webBrowser.h"

#include "platform/threads/thread.h"

#include <cerrno>
#include <cstdint>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <vector>

extern char** environ;

namespace
{
void waitForChild(void* argument)
{
   const pid_t child = pid_t(reinterpret_cast<intptr_t>(argument));
   while (waitpid(child, nullptr, 0) < 0 && errno == EINTR)
   {
   }
}

// Waiting threads, pruned as they finish. Never destroyed: the end of the
// process must not wait for a browser to close.
std::vector<Thread*>& waitingThreads()
{
   static std::vector<Thread*>* threads = new std::vector<Thread*>;
   return *threads;
}

void waitInBackground(pid_t child)
{
   std::vector<Thread*>& threads = waitingThreads();
   for (size_t i = 0; i < threads.size();)
   {
      if (threads[i]->isRunning())
         ++i;
      else
      {
         delete threads[i];
         threads.erase(threads.begin() + std::ptrdiff_t(i));
      }
   }
   threads.push_back(new Thread(&waitForChild, reinterpret_cast<void*>(intptr_t(child)), true));
}
} // namespace

namespace Platform
{
bool openWebBrowser(const char* address)
{
   char opener[] = "xdg-open";
   std::string argument(address);
   char* const arguments[] = {opener, &argument[0], nullptr};
   pid_t child;
   if (posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ) != 0)
      return false;
   waitInBackground(child);
   return true;
}
} // namespace Platform
