// shellExecute: starting a program (or opening a document) with an argument
// vector and no shell, and the threads that wait for the programs to end.
#include "console/library/shellExecute.h"

#include "console/console.h"
#include "console/objects/simSet.h"
#include "console/objects/simManager.h"
#include "platform/childProcess.h"
#include "platform/commandLine.h"
#include "platform/platform.h"
#include "platform/platformPaths.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// Starts a program, or passes a document to xdg-open, and tells scripts when it ends. shellExecute
// starts the child and an ExecuteThread that polls it; when polling stops, the thread queues an
// ExecuteCleanupEvent, which deletes the thread and calls onExecuteDone. The thread list records
// which threads still have to be deleted, so an event that runs after stopExecuteThreads finds no
// entry and deletes nothing.
const U32 waitStepMs = 200;
const U32 stopCheckMs = 10;

// The threads still waiting or whose event has not run yet; main thread only.
std::vector<ExecuteThread*>& executeThreads()
{
   static std::vector<ExecuteThread*> threads;
   return threads;
}
} // namespace

ExecuteThread::ExecuteThread(S32 child) : mChild(child)
{
}

ExecuteThread::~ExecuteThread()
{
   // The flag must be set before the wait, or the wait would last until the child ends by itself.
   mStopRequested.store(true, std::memory_order_release);
   waitForExit();
}

void ExecuteThread::execute(void*)
{
   bool ended = false;
   while (!isStopRequested())
   {
      if (Platform::hasChildEnded(mChild))
      {
         ended = true;
         break;
      }
      // Sleeping in steps of 10 ms lets a stop request through quickly, while the child is polled
      // only about every 200 ms.
      for (U32 slept = 0; slept < waitStepMs && !isStopRequested(); slept += stopCheckMs)
         Platform::sleepMs(stopCheckMs);
   }
   // A child still running after a stop is handed on, so that its exit status is still collected.
   if (!ended)
      Platform::reapInBackground(mChild);
   Sim::queueEvent(Sim::rootGroup(), new ExecuteCleanupEvent(this, ended), Sim::AtCurrentTime);
}

void ExecuteCleanupEvent::run(SimObject*)
{
   std::vector<ExecuteThread*>& threads = executeThreads();
   const auto found = std::find(threads.begin(), threads.end(), mThread);
   if (found != threads.end())
   {
      threads.erase(found);
      delete mThread;
   }
   Con::callScriptFunction(2, "onExecuteDone", mEnded ? "1" : "0");
}

bool shellExecute(const char* executable, const char* arguments, const char* directory)
{
   if (!executable || !executable[0])
      return false;
   Platform::ChildStart start;
   const std::string program = Platform::fullPath(executable);
   if (directory && directory[0])
      start.directory = Platform::fullPath(directory);
   struct stat status;
   if (program.empty() || stat(program.c_str(), &status) != 0)
      return false;
   // Only a regular file with execute permission is run directly; a folder or a plain document
   // goes to xdg-open.
   if (S_ISREG(status.st_mode) && access(program.c_str(), X_OK) == 0)
   {
      start.arguments.push_back(program);
      Vector<char*> split;
      splitCommandLine(arguments ? arguments : "", split);
      for (char* argument : split)
      {
         // The argument is copied into the list before its array, which this loop owns, is freed.
         start.arguments.push_back(argument);
         delete[] argument;
      }
   }
   else
   {
      start.arguments = {"xdg-open", program};
      start.searchPath = true;
   }
   start.outputDescriptor = 2;
   const S32 child = Platform::startChild(start);
   if (child < 0)
      return false;
   ExecuteThread* thread = new ExecuteThread(child);
   if (!thread->launch())
   {
      delete thread;
      Platform::reapInBackground(child);
      return false;
   }
   executeThreads().push_back(thread);
   return true;
}

void stopExecuteThreads()
{
   std::vector<ExecuteThread*>& threads = executeThreads();
   // Each delete requests a stop and waits for that thread, so none is running when the list is
   // cleared.
   for (ExecuteThread* thread : threads)
      delete thread;
   threads.clear();
}
