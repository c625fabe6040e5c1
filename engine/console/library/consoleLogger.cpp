// Console loggers, the one output listener they share, and their script class
// (its script methods are in consoleLoggerBindings.cpp).
#include "console/library/consoleLogger.h"

#include "console/consoleTypes.h"
#include "console/scriptFileNames.h"
#include "platform/platformString.h"

#include <algorithm>
#include <vector>

// Copies console messages into files through one static listener that serves a shared list of
// attached loggers. The listener is registered with the console once; for each message it walks
// the list and writes to the stream of every logger whose level admits it. Attaching opens the
// file first and joins the list last, and detaching closes the file and leaves the list, so a
// listed logger has an open stream.
DEFINE_SCRIPT_CLASS(ConsoleLogger);

namespace
{
const EnumNameTable::Entry levelNames[] = {
   {ConsoleLogNormal, "normal"}, {ConsoleLogWarning, "warning"}, {ConsoleLogError, "error"}};
// The count must match the number of rows in levelNames.
const EnumNameTable levelTable = {3, levelNames};

// The attached loggers in the order they attached.
std::vector<ConsoleLogger*>& attachedLoggers()
{
   static std::vector<ConsoleLogger*> loggers;
   return loggers;
}
// Never cleared: once registered, the listener stays, and with no logger attached it walks an
// empty list.
bool gListening = false;
} // namespace

ConsoleLogger::ConsoleLogger() : mAttached(false), mAppend(false), mLevel(ConsoleLogNormal)
{
}

ConsoleLogger::~ConsoleLogger()
{
   // Without this the list would keep a pointer to a destroyed logger, and the next message would
   // be written through it.
   detach();
}

void ConsoleLogger::declareFields()
{
   Parent::declareFields();
   openFieldGroup("Logging");
   registerFieldArray("level", TypeEnum, fieldOffset(&ConsoleLogger::mLevel), 1, &levelTable);
   closeFieldGroup("Logging");
}

void ConsoleLogger::listenToConsole()
{
   if (gListening)
      return;
   Con::attachOutputListener(&ConsoleLogger::logMessage);
   gListening = true;
}

void ConsoleLogger::logMessage(ConsoleLogLevel level, const char* text)
{
   // Nothing called from this loop may attach or detach a logger, since changing the vector would
   // invalidate the iteration.
   for (ConsoleLogger* logger : attachedLoggers())
   {
      if (logger->mLevel <= level)
         logger->mStream.putLine(text);
   }
}

bool ConsoleLogger::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return false;
   // Only a call with exactly two arguments can ask for appending; the count test also keeps
   // argv[1] from being read when it isn't there.
   mAppend = argc == 2 && parseBool(argv[1]);
   mFileName = argv[0];
   listenToConsole();
   // The result is not passed on: the object is made even when its file can't be opened, and a
   // script can call attach again later.
   attach();
   return true;
}

bool ConsoleLogger::attach()
{
   if (mFileName.empty())
   {
      Con::printError("ConsoleLogger failed to attach: no filename supplied.");
      return false;
   }
   listenToConsole();
   // Tested before the file is opened, so a second attach can't empty the log being written.
   if (mAttached)
      return false;
   const File::AccessMode mode = mAppend ? File::WriteAppend : File::Write;
   // A logger that writes nothing must not look attached.
   if (!openScriptFileToWrite(mStream, mFileName.c_str(), "ConsoleLogger::attach", mode))
      return false;
   if (mAppend)
      mStream.seek(mStream.totalSize());
   attachedLoggers().push_back(this);
   mAttached = true;
   return true;
}

bool ConsoleLogger::detach()
{
   if (!mAttached)
      return false;
   mStream.closeFile();
   std::vector<ConsoleLogger*>& loggers = attachedLoggers();
   // mAttached is true only while the logger is in the list, so the search always finds it; erase
   // must not be given the end position.
   loggers.erase(std::find(loggers.begin(), loggers.end(), this));
   mAttached = false;
   return true;
}
