// Test helper: captures the lines that syntax-error reports print.
#pragma once

#include <string>
#include <vector>

// While it lives, every printed report line is kept as "<level>/<message
// type> <text>" (level 1 warning, 2 error).
class PrintedLines
{
public:
   PrintedLines();
   ~PrintedLines();
   PrintedLines(const PrintedLines&) = delete;
   PrintedLines& operator=(const PrintedLines&) = delete;

   const std::vector<std::string>& lines() const;
   void clear();
};
