// Collects what the console prints while it is alive (the console writes to
// stdout or stderr depending on how it is set up; both are captured).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class ConsoleOutput
{
public:
   ConsoleOutput()
   {
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
   }

   ~ConsoleOutput()
   {
      if (!mTaken)
         lines();
   }

   // The printed lines, in order (stdout's first); ends the capture.
   std::vector<std::string> lines()
   {
      mTaken = true;
      const std::string text = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
      std::vector<std::string> result;
      std::istringstream stream(text);
      for (std::string line; std::getline(stream, line);)
         result.push_back(line);
      return result;
   }

private:
   bool mTaken = false;
};
