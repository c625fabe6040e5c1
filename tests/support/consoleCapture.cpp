// Console output read back from stderr.
#include "support/consoleCapture.h"

#include <gtest/gtest.h>

#include <sstream>

OutputCapture::OutputCapture() : mCapturing(true)
{
   testing::internal::CaptureStderr();
}

OutputCapture::~OutputCapture()
{
   collect(false);
}

void OutputCapture::collect(bool goOn) const
{
   if (!mCapturing)
      return;
   std::istringstream printed(testing::internal::GetCapturedStderr());
   for (std::string line; std::getline(printed, line);)
      mTexts.push_back(line);
   mCapturing = goOn;
   if (goOn)
      testing::internal::CaptureStderr();
}

std::vector<std::string> OutputCapture::texts() const
{
   collect(true);
   return mTexts;
}
