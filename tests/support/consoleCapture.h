// Captures what the console prints, as its output listeners see it, for any
// test binary.
#pragma once

#include "console/console.h"

#include <string>
#include <vector>

struct CapturedLine
{
   ConsoleLogLevel level;
   std::string text;
};

// Collects every message printed while it lives; captures may nest (the
// innermost one collects).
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
   // The texts of the error lines only, in order.
   std::vector<std::string> errorTexts() const;
   void clear() { mLines.clear(); }

private:
   static void listen(ConsoleLogLevel level, const char* text);
   std::vector<CapturedLine> mLines;
   OutputCapture* mOuter;
};

// Whether one of the captured texts is exactly this line.
inline bool hasLine(const OutputCapture& capture, const std::string& text)
{
   for (const CapturedLine& line : capture.lines())
      if (line.text == text)
         return true;
   return false;
}

