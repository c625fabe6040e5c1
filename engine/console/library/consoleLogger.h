// ConsoleLogger: a script object that copies every console message at or
// above its level into a file of its own, one line each, from the moment it
// is made until it is detached or deleted. Any number may be attached.
#pragma once

#include "console/console.h"
#include "console/objects/simObject.h"
#include "core/fileStream.h"

#include <string>

class ConsoleLogger : public SimObject
{
   DECLARE_SCRIPT_CLASS(ConsoleLogger, SimObject);

public:
   ConsoleLogger();
   ~ConsoleLogger() override;

   static void declareFields();

   // (fileName [, append]): the logger attaches itself at once; without a
   // file name the object is not made.
   bool processArguments(S32 argc, const char** argv) override;

   // Opens the file (emptied, or appended to) and starts logging; false when
   // it is attached already or the file may not or can't be written.
   bool attach();
   // Closes the file; false when it wasn't attached.
   bool detach();

   bool isAttached() const { return mAttached; }

private:
   static void logMessage(ConsoleLogLevel level, const char* text);
   static void listenToConsole();

   bool mAttached;
   FileStream mStream;
   bool mAppend;
   std::string mFileName;
   S32 mLevel;
};
