// Captures what the console prints.
#include "support/consoleCapture.h"

namespace
{
// Live captures form a stack: gCapture is the innermost and mOuter links to the one around it.
// Only the outermost attaches and detaches the shared listener, so nesting does not record a line
// twice. Captures must end in the reverse order of their creation.
OutputCapture* gCapture = nullptr;
} // namespace

OutputCapture::OutputCapture() : mOuter(gCapture)
{
   if (!mOuter)
      Con::attachOutputListener(&OutputCapture::listen);
   gCapture = this;
}

OutputCapture::~OutputCapture()
{
   gCapture = mOuter;
   if (!mOuter)
      Con::detachOutputListener(&OutputCapture::listen);
}

void OutputCapture::listen(ConsoleLogLevel level, const char* text)
{
   if (gCapture)
      gCapture->mLines.push_back(CapturedLine{level, text});
}

std::vector<std::string> OutputCapture::texts() const
{
   std::vector<std::string> result;
   for (const CapturedLine& line : mLines)
      result.push_back(line.text);
   return result;
}

std::vector<std::string> OutputCapture::errorTexts() const
{
   std::vector<std::string> result;
   for (const CapturedLine& line : mLines)
      if (line.level == ConsoleLogError)
         result.push_back(line.text);
   return result;
}

