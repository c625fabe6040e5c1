// Shared by the console tests: the console started once for the whole binary,
// a capture of everything printed, and a scratch folder to work in.
#pragma once

#include "console/console.h"

#include <string>
#include <vector>

struct CapturedLine
{
   ConsoleLogLevel level;
   std::string text;
};

// Collects every message printed while it lives, as listeners see it.
class OutputCapture
{
public:
   OutputCapture();
   ~OutputCapture();
   OutputCapture(const OutputCapture&) = delete;
   OutputCapture& operator=(const OutputCapture&) = delete;

   const std::vector<CapturedLine>& lines() const { return mLines; }
   // The texts only, in order.
   std::vector<std::string> texts() const;
   void clear() { mLines.clear(); }

private:
   static void listen(ConsoleLogLevel level, const char* text);
   std::vector<CapturedLine> mLines;
   OutputCapture* mOuter;
};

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
