// Shared by the console tests: the console started once for the whole binary,
// and a scratch folder to work in.
#pragma once

#include "console/console.h"
#include "support/consoleCapture.h"

#include <string>
#include <vector>

// A fresh folder that becomes the working directory while it lives.
class ScratchFolder
{
public:
   ScratchFolder();
   ~ScratchFolder();
   ScratchFolder(const ScratchFolder&) = delete;
   ScratchFolder& operator=(const ScratchFolder&) = delete;

   const std::string& path() const { return mPath; }
   // The whole content of a file in the folder ("" when missing).
   std::string read(const std::string& name) const;
   bool exists(const std::string& name) const;

private:
   std::string mPath;
   std::string mPrevious;
};

// The log buffer's lines from index first on.
std::vector<std::string> logBufferLinesFrom(unsigned first);
unsigned logBufferCount();
