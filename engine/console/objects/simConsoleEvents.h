// SimConsoleEvent, SimConsoleThreadExecEvent and ConsoleResultHolder (the names
// are kept; they run script, not the console). Timed events that run script: a
// function or method call posted for later (schedule, console lines), and a
// call another thread asks the main thread to make, whose result goes back to
// the waiting thread.
#pragma once

#include "console/objects/simEvents.h"
#include "platform/threads/semaphore.h"

#include <string>

class SimConsoleEvent : public SimEvent
{
public:
   // Copies the argument texts. On an object, argv[0] is the method and
   // argv[1] the object's slot; otherwise argv[0] is a function, "Ns::fn"
   // naming a function of a namespace.
   SimConsoleEvent(S32 argc, const char** argv, bool onObject);
   ~SimConsoleEvent() override;

   void run(SimObject* destination) override;

protected:
   // Runs the call as a method or a global function; "Ns::fn" forms are the
   // plain event's own.
   const char* runCall(SimObject* destination);

   S32 mArgc;
   // One block: argc text pointers, then the texts.
   char** mArgv;
   bool mOnObject;
};

// Where a thread waits for the result of a call the main thread makes for it.
class ConsoleResultHolder
{
public:
   ConsoleResultHolder() : mSemaphore(0) {}

   // Keeps a copy of the text and wakes the waiting thread.
   void postResult(const char* text);
   // Waits without time limit; the text lives as long as the holder.
   const char* waitForResult();

private:
   Semaphore mSemaphore;
   std::string mResult;
};

class SimConsoleThreadExecEvent : public SimConsoleEvent
{
public:
   SimConsoleThreadExecEvent(S32 argc, const char** argv, bool onObject, ConsoleResultHolder* holder);
   // An event deleted without running still wakes its thread, with "".
   ~SimConsoleThreadExecEvent() override;

   void run(SimObject* destination) override;

private:
   void answer(const char* text);

   ConsoleResultHolder* mHolder;
};
