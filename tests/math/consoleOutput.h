// Collects what the console prints while it is alive, as its output listeners
// see it.
#pragma once

#include "console/console.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class ConsoleOutput
{
public:
   ConsoleOutput()
   {
      text().clear();
      Con::attachOutputListener(&ConsoleOutput::listen);
   }

   ~ConsoleOutput()
   {
      if (!mTaken)
         lines();
   }

   // The printed lines, in order; ends the capture.
   std::vector<std::string> lines()
   {
      if (!mTaken)
         Con::detachOutputListener(&ConsoleOutput::listen);
      mTaken = true;
      std::vector<std::string> result;
      std::istringstream stream(text());
      for (std::string line; std::getline(stream, line);)
         result.push_back(line);
      return result;
   }

private:
   static std::string& text()
   {
      static std::string captured;
      return captured;
   }
   static void listen(ConsoleLogLevel, const char* line)
   {
      text() += line;
      text() += '\n';
   }

   bool mTaken = false;
};
