// Reading /proc for a process under test.
#include "net/support/processStatus.h"

#include <fstream>

// The field needs its colon: with "VmRSS:" a line "VmRSS:   1234 kB" gives 1234, as stol skips
// blanks and stops at the unit. Without a match, or without the file, the result is -1.
long statusKiB(pid_t pid, const std::string& field)
{
   std::ifstream status("/proc/" + std::to_string(pid) + "/status");
   std::string line;
   while (std::getline(status, line))
   {
      if (line.compare(0, field.size(), field) == 0)
         return std::stol(line.substr(field.size()));
   }
   return -1;
}

bool mapsLibrary(pid_t pid, const char* name)
{
   std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
   std::string line;
   while (std::getline(maps, line))
   {
      // Matches any part of a line, so a fragment of the library's path is enough.
      if (line.find(name) != std::string::npos)
         return true;
   }
   return false;
}
