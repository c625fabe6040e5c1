// Script calls as timed events: copying their arguments, running them as a
// method, a global function or a namespace's function, and the round trip of
// a call made for another thread.
#include "console/objects/simConsoleEvents.h"

#include "console/console.h"
#include "console/consoleHooks.h"
#include "console/variableTable.h"
#include "console/namespace.h"
#include "console/objects/simManager.h"
#include "console/objects/simSet.h"
#include "console/stringStack.h"
#include "platform/platformString.h"

namespace
{
// "Ns::fn" runs fn of namespace Ns (made when missing); without such a
// function nothing runs and nothing is printed.
void runNamespaceFunction(S32 argc, const char** argv, const char* namespaceName, const char* functionName)
{
   Namespace* nameSpace = Namespace::find(StringTable::intern(namespaceName, false));
   StringEntry name = StringTable::find(functionName, false);
   NamespaceEntry* entry = name ? nameSpace->findEntry(name) : nullptr;
   if (!entry)
      return;
   argv[0] = functionName;
   const StringStack::Position position = gStringStack.position();
   entry->execute(argc, argv, &gEvalState);
   gStringStack.restore(position);
}

// Con::executeFunction on another thread: the main thread makes the call at
// its next advance, and this thread waits for the result.
const char* executeOnMainThread(S32 argc, const char** argv)
{
   ConsoleResultHolder holder;
   Sim::queueEvent(Sim::rootGroup(), new SimConsoleThreadExecEvent(argc, argv, false, &holder),
                   Sim::AtCurrentTime);
   thread_local std::string result;
   result = holder.waitForResult();
   return result.c_str();
}

struct ThreadCallHook
{
   ThreadCallHook() { Con::hooks.executeOnMainThread = &executeOnMainThread; }
} gThreadCallHook;
} // namespace

SimConsoleEvent::SimConsoleEvent(S32 argc, const char** argv, bool onObject) : mArgc(argc), mOnObject(onObject)
{
   size_t textBytes = 0;
   for (S32 i = 0; i < argc; ++i)
      textBytes += stringLength(argv[i]) + 1;
   const size_t pointerBytes = sizeof(char*) * size_t(argc);
   char* block = new char[pointerBytes + textBytes];
   mArgv = reinterpret_cast<char**>(block);
   char* text = block + pointerBytes;
   for (S32 i = 0; i < argc; ++i)
   {
      mArgv[i] = text;
      const size_t length = stringLength(argv[i]);
      copyMemory(text, argv[i], length + 1);
      text += length + 1;
   }
}

SimConsoleEvent::~SimConsoleEvent()
{
   delete[] reinterpret_cast<char*>(mArgv);
}

const char* SimConsoleEvent::runCall(SimObject* destination)
{
   const char** argv = const_cast<const char**>(mArgv);
   if (mOnObject)
      return Con::execute(destination, mArgc, argv);
   return Con::executeFunction(mArgc, argv);
}

void SimConsoleEvent::run(SimObject* destination)
{
   char* separator = mOnObject || mArgc < 1 ? nullptr : findSubstring(mArgv[0], "::");
   if (!separator)
   {
      runCall(destination);
      return;
   }
   *separator = 0;
   runNamespaceFunction(mArgc, const_cast<const char**>(mArgv), mArgv[0], separator + 2);
}

void ConsoleResultHolder::postResult(const char* text)
{
   mResult = text ? text : "";
   mSemaphore.post();
}

const char* ConsoleResultHolder::waitForResult()
{
   mSemaphore.wait(true);
   return mResult.c_str();
}

SimConsoleThreadExecEvent::SimConsoleThreadExecEvent(S32 argc, const char** argv, bool onObject,
                                                     ConsoleResultHolder* holder)
   : SimConsoleEvent(argc, argv, onObject), mHolder(holder)
{
}

SimConsoleThreadExecEvent::~SimConsoleThreadExecEvent()
{
   answer("");
}

void SimConsoleThreadExecEvent::run(SimObject* destination)
{
   answer(runCall(destination));
}

void SimConsoleThreadExecEvent::answer(const char* text)
{
   // The waiting thread may free the holder as soon as it wakes.
   ConsoleResultHolder* holder = mHolder;
   mHolder = nullptr;
   if (holder)
      holder->postResult(text);
}
