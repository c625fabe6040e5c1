// Outside programs started from scripts: shellExecute's start rules, and the
// thread that watches each started program and tells the main thread, through
// an event on the RootGroup, that it has ended ("onExecuteDone").
#pragma once

#include "console/objects/simEvents.h"
#include "platform/threads/thread.h"

// Watches one child: waitpid(WNOHANG) every 200 ms until the child ends or a
// stop is asked, then posts an ExecuteCleanupEvent (ended or stopped).
class ExecuteThread : public Thread
{
public:
   explicit ExecuteThread(S32 child);
   ~ExecuteThread() override;
   void execute(void* argument) override;

private:
   S32 mChild;
};

// Runs on the main thread: calls "onExecuteDone" with 1 when the program
// ended (whatever its exit status), 0 when the wait was stopped, and deletes
// the thread.
class ExecuteCleanupEvent : public SimEvent
{
public:
   ExecuteCleanupEvent(ExecuteThread* thread, bool ended) : mThread(thread), mEnded(ended) {}
   void run(SimObject* destination) override;

private:
   ExecuteThread* mThread;
   bool mEnded;
};

// Starts the program without a shell. A regular executable file runs with
// argv = its absolute path followed by the split arguments, in the directory
// (ours when empty); any other existing file or folder is handed to xdg-open
// as its one argument. True when a program started and is being watched;
// false (no event will come) for a missing path or a failed start.
bool shellExecute(const char* executable, const char* arguments, const char* directory);

// At shut-down, before the object model closes: stops every waiting thread
// (their programs keep running).
void stopExecuteThreads();
