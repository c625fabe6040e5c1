// Shared by the console tests: the console started once for the whole binary,
// and a scratch folder to work in.
#pragma once

#include "console/console.h"
#include "support/consoleCapture.h"
#include "support/scratchFolder.h"

#include <string>
#include <vector>

// A scratch folder that is the working directory while it lives.
class WorkingFolder
{
public:
   WorkingFolder();
   ~WorkingFolder();
   WorkingFolder(const WorkingFolder&) = delete;
   WorkingFolder& operator=(const WorkingFolder&) = delete;

   const std::string& path() const { return mFolder.path(); }
   const ScratchFolder& folder() const { return mFolder; }
   // The whole content of a file in the folder ("" when missing).
   std::string read(const std::string& name) const { return mFolder.readFile(name); }
   bool exists(const std::string& name) const;

private:
   ScratchFolder mFolder;
   std::string mPrevious;
};

// The number the next line added to the log buffer gets.
U64 logLineMark();
// The kept lines of the log buffer numbered mark and later.
std::vector<std::string> logBufferLinesFrom(U64 mark);
// The kept line numbered mark, or null when it was dropped or not printed.
const ConsoleLogLine* logBufferLine(U64 mark);
unsigned logBufferCount();
