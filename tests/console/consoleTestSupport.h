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

// The log buffer's lines from index first on.
std::vector<std::string> logBufferLinesFrom(unsigned first);
unsigned logBufferCount();
