// Process entry of the korval executable on Linux.
#include "console/console.h"
#include "core/stringTable.h"

#include <csignal>

int main(int argc, char** argv)
{
   // A closed pipe on stdout or a socket must never end the run.
   std::signal(SIGPIPE, SIG_IGN);
   (void)argc;
   (void)argv;
   StringTable::startUp();
   Con::startUp();
   Con::closeDown();
   StringTable::closeDown();
   return 0;
}
